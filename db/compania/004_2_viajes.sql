-- Schema version 4 of a company database, second part: dispatch trips.
--
-- MVIN_VIAJE holds a trip id (VIDE_ID, an INTEGER): as a SMALLINT it stopped exits after
-- trip 32767. The rows keep their values.
--
-- A trip is open (VIDE_ABIERTO 'S') from its creation until the exit window closes it;
-- a closed trip takes no further exits and no further remissions. The server refuses them
-- too, so that a station still holding a closed trip cannot add to it.

ALTER TABLE MOVIMIENTO_INVENTARIO ALTER COLUMN MVIN_VIAJE TYPE INTEGER;

CREATE EXCEPTION VIAJE_CERRADO 'El viaje está cerrado.';

SET TERM ^ ;

-- This version's body, replaced later: the current one is rutinas/MOVIMIENTO_INVENTARIO_VIAJE.sql.
CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_VIAJE FOR MOVIMIENTO_INVENTARIO
ACTIVE BEFORE INSERT POSITION 90
AS
BEGIN
    IF (COALESCE(NEW.MVIN_VIAJE, 0) <> 0 AND EXISTS (
            SELECT 1 FROM VIAJES_DESPACHO
             WHERE VIDE_ID = NEW.MVIN_VIAJE AND VIDE_ABIERTO = 'N')) THEN
        EXCEPTION VIAJE_CERRADO 'El viaje ' || NEW.MVIN_VIAJE
            || ' está cerrado: no admite más salidas.';
END^

SET TERM ; ^

INPUT 'rutinas/VIAJES_DESPACHO_REM_CERRADO.sql';

GRANT SELECT ON VIAJES_DESPACHO TO TRIGGER MOVIMIENTO_INVENTARIO_VIAJE;
GRANT SELECT ON VIAJES_DESPACHO TO TRIGGER VIAJES_DESPACHO_REM_CERRADO;
