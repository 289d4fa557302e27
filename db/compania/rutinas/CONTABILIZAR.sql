-- One posting of a document: the body of every posting procedure. ORIGEN names the
-- procedure (one voucher per procedure and document), AREA the interfaces it may use,
-- TIPO the document kind, CODIGO the kind under which its errors are recorded, LIBRO 'L'
-- (local) or 'N' (NIIF, linked to the local voucher LOCAL).
-- The document's earlier errors under CODIGO go first; this procedure's earlier voucher
-- goes only when the new one is written and balances. Errors recorded (ERRO_CODIGO):
-- 1 unknown interface (missing, of another area or of another kind), 2 interface without
-- accounts for the book, 3 document not stored, 4 document dated inside the accounting
-- lock, 5 NIIF phase without its local voucher, 6 nothing to post (no value for any
-- account), 7 a voucher that does not balance, 8 an accounting lock setting that is not a
-- date. Answers one row: the number of errors, ESTADO 'S' only without errors (else 'N')
-- and the voucher written (0 with errors).
SET TERM ^ ;

CREATE OR ALTER PROCEDURE CONTABILIZAR (
    ORIGEN VARCHAR(31), AREA CHAR(1), TIPO INTEGER, CODIGO INTEGER, ID INTEGER,
    INTERFAZ INTEGER, LIBRO CHAR(1), LOCAL INTEGER)
RETURNS (NERRORES INTEGER, ESTADO CHAR(1), COMPROBANTE INTEGER)
AS
DECLARE FECHA DATE;
DECLARE NIT VARCHAR(20);
DECLARE CIERRE DATE;
DECLARE TEXTO VARCHAR(100);
DECLARE CONCEPTO VARCHAR(20);
DECLARE CUENTA VARCHAR(20);
DECLARE NATURALEZA CHAR(1);
DECLARE VALOR NUMERIC(18,2);
DECLARE DEBITOS NUMERIC(18,2) = 0;
DECLARE CREDITOS NUMERIC(18,2) = 0;
DECLARE LINEAS INTEGER = 0;
DECLARE ANTERIOR INTEGER;
DECLARE TRASPASADOS INTEGER = 0;
BEGIN
    NERRORES = 0;
    COMPROBANTE = 0;
    DELETE FROM ERRORES WHERE ERRO_TIPODOC = :CODIGO AND ERRO_IDDOC = :ID;

    IF (NOT EXISTS (SELECT 1 FROM INTERFACES WHERE INTE_ID = :INTERFAZ AND INTE_AREA = :AREA
                                             AND TIDO_COD = :TIPO)) THEN
    BEGIN
        INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
        VALUES (:CODIGO, :ID, 1, 'La interfaz ' || COALESCE(:INTERFAZ, 0) ||
                ' no existe para el tipo de documento ' || :TIPO || '.');
        NERRORES = NERRORES + 1;
    END
    ELSE IF (NOT EXISTS (SELECT 1 FROM INTERFACES_CUENTAS WHERE INTE_ID = :INTERFAZ
                                                           AND CUEN_LIBRO = :LIBRO)) THEN
    BEGIN
        INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
        VALUES (:CODIGO, :ID, 2, 'La interfaz ' || :INTERFAZ || ' no tiene cuentas ' ||
                TRIM(IIF(:LIBRO = 'N', 'NIIF.', 'locales.')));
        NERRORES = NERRORES + 1;
    END

    SELECT DOCO_FECHA, TERC_NIT FROM DOCUMENTOS_CONTABLES
     WHERE TIDO_COD = :TIPO AND DOCO_IDDOC = :ID
      INTO :FECHA, :NIT;
    IF (FECHA IS NULL) THEN
    BEGIN
        INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
        VALUES (:CODIGO, :ID, 3, 'El documento ' || :TIPO || '-' || COALESCE(:ID, 0) ||
                ' no existe.');
        NERRORES = NERRORES + 1;
    END
    ELSE
    BEGIN
        SELECT TRIM(CONF_VALOR) FROM CONFIGURACION
         WHERE CONF_MODULO = 'CONTABILIDAD' AND CONF_CATEGORIA = 'GENERAL'
           AND CONF_PROPIEDAD = 'FECHA DE BLOQUEO'
          INTO :TEXTO;
        IF (COALESCE(TEXTO, '') <> '') THEN
        BEGIN
            IF (CHAR_LENGTH(TEXTO) = 8) THEN
            BEGIN
                CIERRE = CAST(SUBSTRING(TEXTO FROM 1 FOR 4) || '-' ||
                              SUBSTRING(TEXTO FROM 5 FOR 2) || '-' ||
                              SUBSTRING(TEXTO FROM 7 FOR 2) AS DATE);
                WHEN ANY DO
                    CIERRE = NULL;
            END
            IF (CIERRE IS NULL) THEN
            BEGIN
                INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
                VALUES (:CODIGO, :ID, 8, 'La fecha de bloqueo contable ''' || :TEXTO ||
                        ''' no es una fecha.');
                NERRORES = NERRORES + 1;
            END
        END
        IF (CIERRE IS NOT NULL AND FECHA <= CIERRE) THEN
        BEGIN
            INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
            VALUES (:CODIGO, :ID, 4, 'La fecha del documento ' || :FECHA ||
                    ' está dentro del cierre contable ' || :CIERRE || '.');
            NERRORES = NERRORES + 1;
        END
    END

    IF (LIBRO = 'N' AND NOT EXISTS (SELECT 1 FROM COMPROBANTES WHERE COMP_ID = :LOCAL
                                       AND COMP_LIBRO = 'L' AND TIDO_COD = :TIPO
                                       AND COMP_IDDOC = :ID)) THEN
    BEGIN
        INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
        VALUES (:CODIGO, :ID, 5, 'No existe el comprobante local ' || COALESCE(:LOCAL, 0) ||
                ' del documento.');
        NERRORES = NERRORES + 1;
    END

    IF (NERRORES = 0) THEN
    BEGIN
        -- The voucher is written in a block of its own: when it turns out empty or
        -- unbalanced, everything the block did is undone (a block without a handler
        -- is undone as a whole) and the earlier voucher is back as it was.
        BEGIN
            BEGIN
                SELECT COMP_ID FROM COMPROBANTES WHERE COMP_ORIGEN = :ORIGEN AND COMP_IDDOC = :ID
                  INTO :ANTERIOR;
                IF (ANTERIOR IS NOT NULL) THEN
                BEGIN
                    -- The NIIF vouchers of the earlier one stay, waiting for the new one; they
                    -- would go with it otherwise.
                    UPDATE COMPROBANTES SET COMP_LOCAL = NULL WHERE COMP_LOCAL = :ANTERIOR;
                    TRASPASADOS = ROW_COUNT;
                    DELETE FROM COMPROBANTES WHERE COMP_ID = :ANTERIOR;
                END
                COMPROBANTE = NEXT VALUE FOR GEN_COMPROBANTES;
                INSERT INTO COMPROBANTES (COMP_ID, COMP_ORIGEN, COMP_LIBRO, TIDO_COD, COMP_IDDOC,
                                          COMP_FECHA, INTE_ID, COMP_LOCAL)
                VALUES (:COMPROBANTE, :ORIGEN, :LIBRO, :TIPO, :ID, :FECHA, :INTERFAZ,
                        IIF(:LIBRO = 'N', :LOCAL, NULL));
                IF (TRASPASADOS > 0) THEN
                    UPDATE COMPROBANTES SET COMP_LOCAL = :COMPROBANTE
                     WHERE COMP_LOCAL IS NULL AND COMP_LIBRO = 'N' AND TIDO_COD = :TIPO
                       AND COMP_IDDOC = :ID;
                FOR SELECT C.CUEN_CONCEPTO, C.CUEN_CUENTA, C.CUEN_NATURALEZA,
                           (SELECT SUM(V.DCVA_VALOR) FROM DOCUMENTOS_CONTABLES_VALORES V
                             WHERE V.TIDO_COD = :TIPO AND V.DOCO_IDDOC = :ID
                               AND V.DCVA_CONCEPTO = C.CUEN_CONCEPTO)
                      FROM INTERFACES_CUENTAS C
                     WHERE C.INTE_ID = :INTERFAZ AND C.CUEN_LIBRO = :LIBRO
                     ORDER BY C.CUEN_ID
                      INTO :CONCEPTO, :CUENTA, :NATURALEZA, :VALOR
                DO
                BEGIN
                    IF (COALESCE(VALOR, 0) <> 0) THEN
                    BEGIN
                        -- A negative value goes to the other side.
                        IF (VALOR < 0) THEN
                        BEGIN
                            VALOR = -VALOR;
                            NATURALEZA = IIF(NATURALEZA = 'D', 'C', 'D');
                        END
                        INSERT INTO COMPROBANTES_DETALLE (CODE_ID, COMP_ID, CODE_CONCEPTO,
                                                          CODE_CUENTA, TERC_NIT, CODE_DEBITO,
                                                          CODE_CREDITO)
                        VALUES (NEXT VALUE FOR GEN_COMPROBANTES_DETALLE, :COMPROBANTE, :CONCEPTO,
                                :CUENTA, :NIT, IIF(:NATURALEZA = 'D', :VALOR, 0),
                                IIF(:NATURALEZA = 'C', :VALOR, 0));
                        IF (NATURALEZA = 'D') THEN
                            DEBITOS = DEBITOS + VALOR;
                        ELSE
                            CREDITOS = CREDITOS + VALOR;
                        LINEAS = LINEAS + 1;
                    END
                END
                IF (LINEAS = 0 OR DEBITOS <> CREDITOS) THEN
                    EXCEPTION COMPROBANTE_DESCUADRADO;
            END
            WHEN EXCEPTION COMPROBANTE_DESCUADRADO DO
                COMPROBANTE = 0;
        END
        IF (LINEAS = 0) THEN
        BEGIN
            INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
            VALUES (:CODIGO, :ID, 6, 'El documento no tiene valores para las cuentas de la ' ||
                    'interfaz ' || :INTERFAZ || '.');
            NERRORES = NERRORES + 1;
        END
        ELSE IF (DEBITOS <> CREDITOS) THEN
        BEGIN
            INSERT INTO ERRORES (ERRO_TIPODOC, ERRO_IDDOC, ERRO_CODIGO, ERRO_CADENA)
            VALUES (:CODIGO, :ID, 7, 'El comprobante no cuadra: débitos ' || :DEBITOS ||
                    ', créditos ' || :CREDITOS || '.');
            NERRORES = NERRORES + 1;
        END
    END
    ESTADO = IIF(NERRORES = 0, 'S', 'N');
    SUSPEND;
END^

SET TERM ; ^
