-- Company database, schema version 21, fourth part: an exit and the close of its trip
-- wait for each other.
--
-- An exit reads its trip under a lock of the trip's row, so a close that has marked the
-- trip and not yet committed makes the exit wait; once the close commits the exit is
-- refused as on a closed trip, and if the close is undone (units and remissions differ) the
-- exit goes on. A close that finds an exit holding the row waits for it and starts again
-- (the program retries a close that meets a newer version of the row), so the exit is
-- counted. Two exits of one trip hold the row one after the other, for the moment of their
-- commit.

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

GRANT UPDATE ON VIAJES_DESPACHO TO TRIGGER MOVIMIENTO_INVENTARIO_VIAJE;
