-- The overdue receivables of a customer at FECHA: the documents other than advances whose
-- due date (their own date when they have none) plus DIAS days of grace is before FECHA
-- and that still have a balance at FECHA. DETALLE 'S': one row per document, oldest due
-- first; otherwise one row with the total (0 when nothing is overdue).
SET TERM ^ ;

CREATE OR ALTER PROCEDURE VENCIDO_CLIENTE (
    NIT VARCHAR(50), FECHA DATE, DIAS INTEGER, DETALLE CHAR(1))
RETURNS (TIPO INTEGER, ID INTEGER, PREFIJO VARCHAR(4), NUMERO VARCHAR(8), VENCE DATE,
         DIAS_VENCIDO INTEGER, SALDO NUMERIC(15,2))
AS
DECLARE RESTA NUMERIC(15,2);
DECLARE TOTAL NUMERIC(18,2) = 0;
BEGIN
    FOR SELECT D.TIDO_COD, D.DOCU_ID, D.PREF_PRE, D.DOCU_NUMERO,
               COALESCE(D.DOCU_VENCE, D.DOCU_FECHA)
          FROM DOCUMENTOS_CUENTA D
         WHERE D.DOCU_CUENTA = 'C' AND D.TERC_NIT = :NIT AND D.TIDO_COD <> 45
           AND COALESCE(D.DOCU_VENCE, D.DOCU_FECHA) + COALESCE(:DIAS, 0) < :FECHA
         ORDER BY 5, D.TIDO_COD, D.DOCU_ID
          INTO :TIPO, :ID, :PREFIJO, :NUMERO, :VENCE
    DO
    BEGIN
        SELECT SALDO FROM SALDO_DOCUMENTO('C', :TIPO, :ID, :FECHA, 1) INTO :RESTA;
        IF (RESTA > 0) THEN
        BEGIN
            IF (DETALLE = 'S') THEN
            BEGIN
                SALDO = RESTA;
                DIAS_VENCIDO = FECHA - VENCE;
                SUSPEND;
            END
            ELSE
                TOTAL = TOTAL + RESTA;
        END
    END
    IF (DETALLE IS DISTINCT FROM 'S') THEN
    BEGIN
        TIPO = NULL; ID = NULL; PREFIJO = NULL; NUMERO = NULL; VENCE = NULL;
        DIAS_VENCIDO = NULL;
        SALDO = TOTAL;
        SUSPEND;
    END
END^

SET TERM ; ^
