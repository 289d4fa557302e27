-- Units moved at the point from the first day of the month of HASTA to the end of
-- HASTA, by manufacturer and brand (ordered by name). The brand rows of each
-- manufacturer are followed by its subtotal with an empty MARCA; the total
-- comes last with FABRICANTE and MARCA empty. No movements, no rows.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE MOVIMIENTO_DASHBOARD (
    BODEGA INTEGER,
    HASTA DATE,
    SOLO_ENTRADAS CHAR(1))
RETURNS (
    FABRICANTE VARCHAR(60),
    MARCA VARCHAR(60),
    UNIDADES NUMERIC(15,2))
AS
DECLARE VARIABLE INICIO TIMESTAMP;
DECLARE VARIABLE FIN TIMESTAMP;
DECLARE VARIABLE FAB VARCHAR(60);
DECLARE VARIABLE MAR VARCHAR(60);
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE FAB_ANTERIOR VARCHAR(60);
DECLARE VARIABLE SUBTOTAL INTEGER = 0;
DECLARE VARIABLE TOTAL INTEGER = 0;
BEGIN
    INICIO = CAST(DATEADD(1 - EXTRACT(DAY FROM HASTA) DAY TO HASTA) AS TIMESTAMP);
    FIN = DATEADD(1 DAY TO CAST(HASTA AS TIMESTAMP));
    FOR SELECT T.FAB, T.MAR, COUNT(*)
          FROM (SELECT COALESCE(NULLIF(TRIM(F.FABR_NOMBRE), ''), 'Sin fabricante') AS FAB,
                       COALESCE(NULLIF(TRIM(MA.MARC_NOMBRE), ''), 'Sin marca') AS MAR
                  FROM MOVIMIENTO_INVENTARIO M
                  LEFT JOIN ARTICULO A ON A.ARTI_COD = M.MVIN_ARTICULO
                  LEFT JOIN FABRICANTES F ON F.FABR_COD = A.FABR_COD
                  LEFT JOIN MARCAS MA ON MA.MARC_COD = A.MARC_COD
                 WHERE M.BODC_COD = :BODEGA
                   AND M.MVIN_FECHA >= :INICIO
                   AND M.MVIN_FECHA < :FIN
                   AND (:SOLO_ENTRADAS IS DISTINCT FROM 'S' OR M.MVIN_ENTRADA = 'S')) T
         GROUP BY T.FAB, T.MAR
         ORDER BY T.FAB, T.MAR
          INTO :FAB, :MAR, :N
    DO
    BEGIN
        IF (FAB_ANTERIOR IS NOT NULL AND FAB <> FAB_ANTERIOR) THEN
        BEGIN
            FABRICANTE = FAB_ANTERIOR;
            MARCA = '';
            UNIDADES = SUBTOTAL;
            SUSPEND;
            SUBTOTAL = 0;
        END
        FAB_ANTERIOR = FAB;
        SUBTOTAL = SUBTOTAL + N;
        TOTAL = TOTAL + N;
        FABRICANTE = FAB;
        MARCA = MAR;
        UNIDADES = N;
        SUSPEND;
    END
    IF (FAB_ANTERIOR IS NOT NULL) THEN
    BEGIN
        FABRICANTE = FAB_ANTERIOR;
        MARCA = '';
        UNIDADES = SUBTOTAL;
        SUSPEND;
        FABRICANTE = '';
        MARCA = '';
        UNIDADES = TOTAL;
        SUSPEND;
    END
END^

SET TERM ; ^
