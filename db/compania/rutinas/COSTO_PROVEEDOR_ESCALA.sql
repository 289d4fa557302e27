-- The price a supplier charges for CANTIDAD units of an article in a unit (empty: the
-- rows without a unit) at FECHA: among the rows dated on or before FECHA, of the branch
-- SUCURSAL or of every branch, with a minimum up to CANTIDAD, the highest minimum wins,
-- then the branch's own row, then the latest date. Always one row, COSTO 0 when none.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE COSTO_PROVEEDOR_ESCALA (
    ARTICULO VARCHAR(50), PROVEEDOR VARCHAR(50), CANTIDAD NUMERIC(15,4), UNIDAD VARCHAR(50),
    FECHA DATE, SUCURSAL INTEGER)
RETURNS (COSTO NUMERIC(15,2))
AS
BEGIN
    COSTO = 0;
    SELECT FIRST 1 PRPV_COSTO FROM PRECIOS_PROVEEDOR
     WHERE ARTI_COD = :ARTICULO AND TERC_NIT = :PROVEEDOR
       AND PRPV_UNIDAD = COALESCE(:UNIDAD, '') AND PRPV_FECHA <= :FECHA
       AND PRPV_CANTMIN <= COALESCE(:CANTIDAD, 0)
       AND (COALESCE(SUCU_ID, 0) = 0 OR SUCU_ID = :SUCURSAL)
     ORDER BY PRPV_CANTMIN DESC, IIF(COALESCE(SUCU_ID, 0) = 0, 1, 0), PRPV_FECHA DESC,
              PRPV_ID DESC
      INTO :COSTO;
    SUSPEND;
END^

SET TERM ; ^
