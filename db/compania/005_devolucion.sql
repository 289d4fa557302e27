-- Schema version 5 of a company database: a return says it is one.
--
-- MVIN_DEVOLUCION 'S' marks a return: a unit sent back to the point before the one it
-- reached, stored as an entry there. Until version 4 the route rule took a movement with
-- a reason (MVIN_MOTIVODEV) for a return and one without for an entry, so a return whose
-- reason was left empty was refused as an entry. The rows stored before keep their
-- meaning: those with a reason were returns.

ALTER TABLE MOVIMIENTO_INVENTARIO ADD MVIN_DEVOLUCION CHAR(1) DEFAULT 'N';

UPDATE MOVIMIENTO_INVENTARIO SET MVIN_DEVOLUCION = IIF(MVIN_MOTIVODEV IS NULL, 'N', 'S');

SET TERM ^ ;

-- This version's body, replaced later: the current one is rutinas/MOVIMIENTO_INVENTARIO_RUTA.sql.
CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_RUTA FOR MOVIMIENTO_INVENTARIO
ACTIVE BEFORE INSERT POSITION 100
AS
DECLARE VARIABLE C VARCHAR(50);
DECLARE VARIABLE P INTEGER;
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE MENSAJE VARCHAR(250);
BEGIN
    IF (NEW.MVIN_DEVOLUCION IS NULL) THEN
        NEW.MVIN_DEVOLUCION = 'N';
    C = NEW.MVIN_CODIGO;
    P = NEW.BODC_COD;
    IF (C IS NULL OR NOT EXISTS (SELECT 1 FROM BODEGA_CONTROL WHERE BODC_COD = :P)) THEN
        EXIT;
    EXECUTE PROCEDURE RUTA_BLOQUEE (:C) RETURNING_VALUES :MAXIMO, :SALIDA;
    EXECUTE PROCEDURE RUTA_RECHAZO (:C, :P, NEW.MVIN_ENTRADA,
                                    IIF(NEW.MVIN_DEVOLUCION = 'S', 1, 0))
        RETURNING_VALUES :MENSAJE;
    IF (MENSAJE IS NOT NULL) THEN
        EXCEPTION RUTA_UNIDAD MENSAJE;
    UPDATE UNIDAD_RUTA
       SET URUT_MAXIMO = IIF(URUT_MAXIMO >= :P, URUT_MAXIMO, :P),
           URUT_SALIDA = IIF(NEW.MVIN_ENTRADA = 'S' OR URUT_SALIDA >= :P, URUT_SALIDA, :P)
     WHERE MVIN_CODIGO = :C;
END^

SET TERM ; ^
