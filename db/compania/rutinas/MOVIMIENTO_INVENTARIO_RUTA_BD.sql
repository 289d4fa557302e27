-- A deleted movement (the movements browser deletes single ones) leaves the
-- unit's row to be recomputed from the movements that remain.
SET TERM ^ ;

CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_RUTA_BD FOR MOVIMIENTO_INVENTARIO
ACTIVE AFTER DELETE POSITION 100
AS
BEGIN
    EXECUTE PROCEDURE RUTA_RECALCULE (OLD.MVIN_CODIGO);
END^

SET TERM ; ^
