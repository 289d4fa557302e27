-- The balance of one document: its value less what was applied before FECHA, and with
-- HASTA = 1 also on FECHA itself (NULL FECHA: everything applied). No row for a document
-- that does not exist.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE SALDO_DOCUMENTO (
    CUENTA CHAR(1), TIPO INTEGER, ID INTEGER, FECHA DATE, HASTA INTEGER)
RETURNS (SALDO NUMERIC(15,2))
AS
BEGIN
    FOR SELECT D.DOCU_VALOR - COALESCE((SELECT SUM(A.ABON_VALOR) FROM ABONOS_DOCUMENTO A
                                        WHERE A.DOCU_CUENTA = D.DOCU_CUENTA
                                          AND A.TIDO_COD = D.TIDO_COD
                                          AND A.DOCU_ID = D.DOCU_ID
                                          AND (:FECHA IS NULL OR A.ABON_FECHA < :FECHA
                                               OR (:HASTA = 1 AND A.ABON_FECHA = :FECHA))), 0)
          FROM DOCUMENTOS_CUENTA D
         WHERE D.DOCU_CUENTA = :CUENTA AND D.TIDO_COD = :TIPO AND D.DOCU_ID = :ID
          INTO :SALDO
    DO
        SUSPEND;
END^

SET TERM ; ^
