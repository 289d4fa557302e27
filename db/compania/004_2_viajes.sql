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

CREATE OR ALTER TRIGGER VIAJES_DESPACHO_REM_CERRADO FOR VIAJES_DESPACHO_REMISIONES
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
    IF (EXISTS (SELECT 1 FROM VIAJES_DESPACHO
                 WHERE VIDE_ID = NEW.VIDE_ID AND VIDE_ABIERTO = 'N')) THEN
        EXCEPTION VIAJE_CERRADO 'El viaje ' || NEW.VIDE_ID
            || ' está cerrado: no admite más remisiones.';
END^

SET TERM ; ^

GRANT SELECT ON VIAJES_DESPACHO TO TRIGGER MOVIMIENTO_INVENTARIO_VIAJE;
GRANT SELECT ON VIAJES_DESPACHO TO TRIGGER VIAJES_DESPACHO_REM_CERRADO;
