-- Schema version 20, second part: one document per prefix and number, kept by the server.
--
-- Up to here the header tables had a plain index on prefix and number (IX_<table>_NUM),
-- and a window made sure a number was free by reading it before storing: two stations
-- storing the same number at the same moment could both pass. Each such index becomes a
-- unique constraint UQ_<table>_NUM on the same columns; CARGA_REMESA, shared by two
-- document types, also keys on TIDO_COD. Left as they are: NOMINA (year and period, not a
-- document number) and LIQUIDACION (keyed by third party).
--
-- An installation may already hold two documents with one number (that is what the race
-- left behind). The server cannot make such a table's index unique, and the upgrade must
-- not stop over it: a table with a repeated number keeps its plain index, every other table
-- gets its constraint. Running this block again (as the owner) once the repeated numbers
-- have been mended converts what was left; a table already converted is skipped.
--
-- Like the server's unique keys, rows whose key columns are all NULL never clash, and a
-- NULL in one column compares equal to another NULL there.

SET TERM ^ ;

EXECUTE BLOCK
AS
DECLARE VARIABLE INDICE VARCHAR(63);
DECLARE VARIABLE TABLA VARCHAR(63);
DECLARE VARIABLE COLUMNA VARCHAR(63);
DECLARE VARIABLE COLUMNAS VARCHAR(400);
DECLARE VARIABLE ALGUNA VARCHAR(1000);
DECLARE VARIABLE REPETIDOS INTEGER;
BEGIN
    FOR SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME)
          FROM RDB$INDICES I
         WHERE TRIM(I.RDB$INDEX_NAME) LIKE 'IX\_%\_NUM' ESCAPE '\'
           AND I.RDB$RELATION_NAME NOT IN ('NOMINA', 'LIQUIDACION')
           AND COALESCE(I.RDB$UNIQUE_FLAG, 0) = 0
           AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C
                            WHERE C.RDB$CONSTRAINT_NAME = 'UQ' || SUBSTRING(TRIM(I.RDB$INDEX_NAME) FROM 3))
         ORDER BY I.RDB$RELATION_NAME
          INTO :INDICE, :TABLA DO
    BEGIN
        COLUMNAS = '';
        ALGUNA = '';
        FOR SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS S
             WHERE S.RDB$INDEX_NAME = :INDICE
             ORDER BY S.RDB$FIELD_POSITION
              INTO :COLUMNA DO
        BEGIN
            IF (COLUMNAS <> '') THEN
            BEGIN
                COLUMNAS = COLUMNAS || ', ';
                ALGUNA = ALGUNA || ' OR ';
            END
            COLUMNAS = COLUMNAS || COLUMNA;
            ALGUNA = ALGUNA || COLUMNA || ' IS NOT NULL';
        END
        -- Remittances and their dispatch documents share the table and number apart.
        IF (TABLA = 'CARGA_REMESA') THEN
        BEGIN
            COLUMNAS = COLUMNAS || ', TIDO_COD';
            ALGUNA = ALGUNA || ' OR TIDO_COD IS NOT NULL';
        END

        EXECUTE STATEMENT 'SELECT COUNT(*) FROM (SELECT 1 AS X FROM ' || TABLA || ' WHERE '
                          || ALGUNA || ' GROUP BY ' || COLUMNAS || ' HAVING COUNT(*) > 1)'
            INTO :REPETIDOS;
        IF (REPETIDOS = 0) THEN
        BEGIN
            -- The constraint's own index serves the existence test from now on.
            EXECUTE STATEMENT 'DROP INDEX ' || INDICE;
            EXECUTE STATEMENT 'ALTER TABLE ' || TABLA || ' ADD CONSTRAINT UQ'
                              || SUBSTRING(INDICE FROM 3) || ' UNIQUE (' || COLUMNAS || ')';
        END
    END
END^

SET TERM ; ^
