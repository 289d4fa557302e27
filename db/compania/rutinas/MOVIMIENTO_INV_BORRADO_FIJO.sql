-- The trail is the owner's alone: grants give nobody else a write, and this stops a
-- write that a later grant might allow.
SET TERM ^ ;

CREATE OR ALTER TRIGGER MOVIMIENTO_INV_BORRADO_FIJO FOR MOVIMIENTO_INVENTARIO_BORRADO
ACTIVE BEFORE UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (NOT ES_PROPIETARIO()) THEN
        EXCEPTION ACCESO_DENEGADO 'El registro de movimientos borrados no se modifica.';
END^

SET TERM ; ^
