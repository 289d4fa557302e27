-- Takes the lock of a unit's row, creating the row when the unit has none yet,
-- and answers its state. Two first movements of a unit at the same moment both
-- try to create the row: the second waits on the key until the first commits,
-- then finds the row and locks it. In a read-committed transaction that waits,
-- the lock waits for a concurrent owner and then locks the committed version.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE RUTA_BLOQUEE (CODIGO VARCHAR(50))
RETURNS (MAXIMO INTEGER, SALIDA INTEGER)
AS
DECLARE VARIABLE HAY SMALLINT = 0;
DECLARE VARIABLE INTENTOS SMALLINT = 0;
BEGIN
    WHILE (HAY = 0) DO
    BEGIN
        INTENTOS = INTENTOS + 1;
        IF (INTENTOS > 10) THEN
            EXCEPTION RUTA_UNIDAD 'El código ' || CODIGO
                || ' está siendo registrado en otra estación; intente de nuevo.';
        BEGIN
            MAXIMO = NULL;
            SALIDA = NULL;
            SELECT 1, URUT_MAXIMO, URUT_SALIDA FROM UNIDAD_RUTA
             WHERE MVIN_CODIGO = :CODIGO
              WITH LOCK
              INTO :HAY, :MAXIMO, :SALIDA;
            IF (HAY = 0) THEN
            BEGIN
                INSERT INTO UNIDAD_RUTA (MVIN_CODIGO) VALUES (:CODIGO);
                HAY = 1;
            END
            -- Another station created or changed the row first: read it again.
            WHEN GDSCODE UNIQUE_KEY_VIOLATION, GDSCODE NO_DUP, GDSCODE UPDATE_CONFLICT DO
                HAY = 0;
            -- Waiting would never end (each transaction holds what the other waits
            -- for) or was cut short: this store is refused, the other one goes on.
            WHEN GDSCODE DEADLOCK, GDSCODE LOCK_CONFLICT, GDSCODE LOCK_TIMEOUT DO
                EXCEPTION RUTA_UNIDAD 'El código ' || CODIGO
                    || ' está siendo registrado en otra estación; intente de nuevo.';
        END
    END
END^

SET TERM ; ^
