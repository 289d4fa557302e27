-- The lists with a price for the article, by code. With VIGENTES 'S' only those valid at
-- FECHA and HORA (dates, hours and weekday of FECHA; NULL dates open); with SUCURSAL other
-- than 0 only those of that branch or of every branch. CERO is kept for the callers that
-- pass it and not used.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE LISTAS_ARTICULO (ARTICULO VARCHAR(15), FECHA DATE, CERO INTEGER,
    VIGENTES VARCHAR(10), HORA TIME, SUCURSAL INTEGER)
RETURNS (CODLISTA INTEGER, NOMLISTA VARCHAR(30))
AS
DECLARE VARIABLE DIA INTEGER;
BEGIN
    -- Firebird counts Sunday as 0; the mask numbers Monday 1 ... Sunday 7.
    DIA = EXTRACT(WEEKDAY FROM FECHA);
    IF (DIA = 0) THEN DIA = 7;
    FOR SELECT L.LIPR_COD, L.LIPR_NOMBRE FROM LISTA_PRECIOS L
         WHERE EXISTS (SELECT 1 FROM PRECIOS_ARTICULO P
                        WHERE P.ARTI_COD = :ARTICULO AND P.LIPR_COD = L.LIPR_COD)
           AND (COALESCE(:SUCURSAL, 0) = 0 OR COALESCE(L.SUCU_ID, 0) IN (0, :SUCURSAL))
           AND (COALESCE(:VIGENTES, 'N') <> 'S'
                OR ((L.LIPR_FECINI IS NULL OR L.LIPR_FECINI <= :FECHA)
                    AND (L.LIPR_FECFIN IS NULL OR L.LIPR_FECFIN >= :FECHA)
                    AND COALESCE(L.LIPR_HORAINI, '00:00:00') <= :HORA
                    AND COALESCE(L.LIPR_HORAFIN, '23:59:59') >= :HORA
                    AND (COALESCE(L.LIPR_DIASEM, 0) = 0
                         OR BIN_AND(L.LIPR_DIASEM, BIN_SHL(1, :DIA)) <> 0)))
         ORDER BY L.LIPR_COD
          INTO :CODLISTA, :NOMLISTA
    DO SUSPEND;
END^

SET TERM ; ^
