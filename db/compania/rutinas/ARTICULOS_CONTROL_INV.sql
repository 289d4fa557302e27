-- Every entry of a unit of the article at a control point: the unit code, the point, its
-- name and the day of the entry ('YYYY-MM-DD'), ordered by unit and date. A unit that
-- went through three points gives three rows.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE ARTICULOS_CONTROL_INV (ARTICULO VARCHAR(15))
RETURNS (
    SERIAL VARCHAR(50),
    BODCOD INTEGER,
    BODNOM VARCHAR(60),
    FECHA VARCHAR(30))
AS
DECLARE VARIABLE MOMENTO TIMESTAMP;
BEGIN
    FOR SELECT U.MVIN_CODIGO
          FROM UNIDAD_RUTA U
         WHERE U.URUT_ARTICULO = :ARTICULO
         ORDER BY U.MVIN_CODIGO
          INTO :SERIAL
    DO
        FOR SELECT M.BODC_COD, B.BODC_NOMBRE, M.MVIN_FECHA
              FROM MOVIMIENTO_INVENTARIO M
              LEFT JOIN BODEGA_CONTROL B ON B.BODC_COD = M.BODC_COD
             WHERE M.MVIN_CODIGO = :SERIAL AND M.MVIN_ENTRADA = 'S'
             ORDER BY M.MVIN_FECHA, M.MVIN_ID
              INTO :BODCOD, :BODNOM, :MOMENTO
        DO
        BEGIN
            FECHA = CAST(CAST(MOMENTO AS DATE) AS VARCHAR(30));
            SUSPEND;
        END
END^

SET TERM ; ^
