-- An exit on a closed trip is refused (VIAJE_CERRADO). The exit reads its trip under a lock
-- of the trip's row, so a close that has marked the trip and not yet committed makes it wait;
-- once the close commits the exit is refused, and if the close is undone the exit goes on.
SET TERM ^ ;

CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_VIAJE FOR MOVIMIENTO_INVENTARIO
ACTIVE BEFORE INSERT POSITION 90
AS
DECLARE VARIABLE ABIERTO CHAR(1);
DECLARE VARIABLE INTENTOS INTEGER = 0;
BEGIN
    IF (COALESCE(NEW.MVIN_VIAJE, 0) = 0) THEN
        EXIT;
    WHILE (INTENTOS >= 0) DO
    BEGIN
        ABIERTO = NULL;
        -- A lock that meets a version committed meanwhile (another exit, or the close)
        -- is taken again on that version.
        SELECT VIDE_ABIERTO FROM VIAJES_DESPACHO WHERE VIDE_ID = NEW.MVIN_VIAJE
          WITH LOCK INTO :ABIERTO;
        INTENTOS = -1;
        WHEN GDSCODE UPDATE_CONFLICT, GDSCODE DEADLOCK, GDSCODE LOCK_CONFLICT DO
        BEGIN
            INTENTOS = INTENTOS + 1;
            IF (INTENTOS > 100) THEN
                EXCEPTION;
        END
    END
    IF (ABIERTO = 'N') THEN
        EXCEPTION VIAJE_CERRADO 'El viaje ' || NEW.MVIN_VIAJE
            || ' está cerrado: no admite más salidas.';
END^

SET TERM ; ^
