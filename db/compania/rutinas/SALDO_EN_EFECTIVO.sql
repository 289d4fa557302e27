-- The cash in a register before FECHA: the sum of its cash movements dated before that
-- day. Always one row (0 for a register without movements or a register that does not
-- exist).
SET TERM ^ ;

CREATE OR ALTER PROCEDURE SALDO_EN_EFECTIVO (CAJA INTEGER, FECHA DATE)
RETURNS (SALDO NUMERIC(18,2))
AS
BEGIN
    SELECT COALESCE(SUM(MVCJ_EFECTIVO), 0) FROM MOVIMIENTO_CAJA
     WHERE CAJA_ID = :CAJA AND MVCJ_FECHA < :FECHA
      INTO :SALDO;
    SUSPEND;
END^

SET TERM ; ^
