-- The article a text names, and its default unit. TIPO 1: the text is an article code;
-- 2: a barcode of BARRAS_ARTICULO; 3 (VALIDE_ARTICULO_CMP only): a supplier's reference;
-- 0: none (the other columns NULL). ID is the article's own code; UNIDAD its base unit
-- (lowest UNAR_ORDEN; with VENTAS 'S' the lowest of the units offered in sales), NULL when
-- it has none; LOTE 'L' for an article under lot control (ARTI_EXIST 'L'). With
-- PROVEEDOR, a reference counts only when that supplier gave it; without, any supplier's.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE ARTICULO_RESUELVA (
    CODIGO VARCHAR(50), PROVEEDOR VARCHAR(20), REFERENCIAS CHAR(1), VENTAS CHAR(1))
RETURNS (TIPO SMALLINT, DESCRIPCION VARCHAR(60), UNIDAD VARCHAR(8), ID VARCHAR(15),
         LOTE CHAR(1))
AS
DECLARE VARIABLE EXISTE CHAR(1);
BEGIN
    TIPO = 0;
    ID = NULL;
    IF (CODIGO IS NOT NULL AND CHAR_LENGTH(CODIGO) <= 15) THEN
        SELECT ARTI_COD FROM ARTICULO WHERE ARTI_COD = :CODIGO INTO :ID;
    IF (ID IS NOT NULL) THEN
        TIPO = 1;
    ELSE
    BEGIN
        SELECT FIRST 1 ARTI_COD FROM BARRAS_ARTICULO WHERE COBA_COD = :CODIGO INTO :ID;
        IF (ID IS NOT NULL) THEN
            TIPO = 2;
        ELSE IF (REFERENCIAS = 'S') THEN
        BEGIN
            SELECT FIRST 1 ARTI_COD FROM REFERENCIAS_PROVEEDOR
             WHERE REPR_REFERENCIA = :CODIGO
               AND (COALESCE(:PROVEEDOR, '') = '' OR TERC_NIT = :PROVEEDOR)
             ORDER BY TERC_NIT
              INTO :ID;
            IF (ID IS NOT NULL) THEN
                TIPO = 3;
        END
    END
    IF (TIPO <> 0) THEN
    BEGIN
        SELECT ARTI_DES, ARTI_EXIST FROM ARTICULO WHERE ARTI_COD = :ID
          INTO :DESCRIPCION, :EXISTE;
        LOTE = IIF(EXISTE = 'L', 'L', 'N');
        SELECT FIRST 1 UNAR_UNIDAD FROM UNIDADES_ARTICULO
         WHERE ARTI_COD = :ID AND (:VENTAS <> 'S' OR COALESCE(UNAR_VENTAS, 'S') = 'S')
         ORDER BY UNAR_ORDEN, UNAR_UNIDAD
          INTO :UNIDAD;
    END
    SUSPEND;
END^

SET TERM ; ^
