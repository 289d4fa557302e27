-- The route check of a new movement (after the triggers that fill in columns): takes the
-- unit's lock, asks RUTA_RECHAZO, refuses with RUTA_UNIDAD, and carries the unit's row
-- forward. A movement without unit code or with an unknown point is left to the table's own
-- constraints; a missing return mark is stored as 'N'.
SET TERM ^ ;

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
    -- One statement: every assignment sees the row as it was. A return starts the route
    -- again at its point; any other movement carries it forward (one stored before the
    -- latest return, which a recompute would not count either, leaves it as it is). The
    -- latest movement on record moves forward only when this one is later.
    UPDATE UNIDAD_RUTA
       SET URUT_MAXIMO = IIF(NEW.MVIN_DEVOLUCION = 'S', :P,
                             IIF(URUT_MAXIMO >= :P OR NEW.MVIN_ID < URUT_DEVOLUCION,
                                 URUT_MAXIMO, :P)),
           URUT_SALIDA = IIF(NEW.MVIN_DEVOLUCION = 'S', NULL,
                             IIF(NEW.MVIN_ENTRADA = 'S' OR URUT_SALIDA >= :P
                                 OR NEW.MVIN_ID < URUT_DEVOLUCION, URUT_SALIDA, :P)),
           URUT_DEVOLUCION = IIF(NEW.MVIN_DEVOLUCION = 'S', NEW.MVIN_ID, URUT_DEVOLUCION),
           URUT_PUNTO = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                            OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                            IIF(NEW.MVIN_ENTRADA = 'S', :P, NULL), URUT_PUNTO),
           URUT_ARTICULO = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                               OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                               NEW.MVIN_ARTICULO, URUT_ARTICULO),
           URUT_ULTIMO = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                             OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                             NEW.MVIN_ID, URUT_ULTIMO),
           URUT_FECHA = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                            OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                            NEW.MVIN_FECHA, URUT_FECHA)
     WHERE MVIN_CODIGO = :C;
END^

SET TERM ; ^
