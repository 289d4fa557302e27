-- The article search. The words come as the search window builds them ('%word%', empty
-- when missing); the search text is the code (POR = 0) or the description (POR = 1),
-- compared upper-cased, and every non-empty word must occur in it. With CUALQUIERA 'N' the
-- first word must start the text instead of occurring anywhere. TODOS 'S' includes the
-- inactive articles (ESAR_COD 'I'); any other value leaves them out. FECHA and MODULO
-- are the day and the module the search is made for; this version's stock and prices do
-- not depend on them.
--
-- Per article: GRUPO and MARCA are the names of its group and brand; UNIDAD its base unit
-- (NULL without units); ESTADO 'Activo', 'Inactivo' or 'Suspendido' (ESAR_COD 'A', 'I',
-- 'S'); IVA the percentage of its VAT tariff and TIVA that tariff's code as a number (NULL
-- when the code is not a number); EXISTEN the number of its units that are at a control
-- point now (latest movement an entry); PRECIO its sale price; CONSUMO its consumption
-- tax; CLASE 'S' when it keeps stock, 'N' for a service (ARTI_EXIST).
SET TERM ^ ;

CREATE OR ALTER PROCEDURE CONSULTA_ARTICULOS_VTAS (
    FECHA DATE,
    TODOS CHAR(1),
    MODULO VARCHAR(30),
    PALABRA1 VARCHAR(100),
    CUALQUIERA CHAR(1),
    POR SMALLINT,
    PALABRA2 VARCHAR(100),
    PALABRA3 VARCHAR(100),
    PALABRA4 VARCHAR(100),
    PALABRA5 VARCHAR(100))
RETURNS (
    CODIGO VARCHAR(15),
    DES VARCHAR(60),
    GRUPO VARCHAR(30),
    MARCA VARCHAR(30),
    UNIDAD VARCHAR(8),
    ESTADO VARCHAR(30),
    IVA NUMERIC(15,2),
    EXISTEN NUMERIC(15,4),
    PRECIO NUMERIC(15,2),
    TIVA INTEGER,
    CONSUMO NUMERIC(15,2),
    CLASE CHAR(1))
AS
DECLARE VARIABLE P1 VARCHAR(100);
DECLARE VARIABLE P2 VARCHAR(100);
DECLARE VARIABLE P3 VARCHAR(100);
DECLARE VARIABLE P4 VARCHAR(100);
DECLARE VARIABLE P5 VARCHAR(100);
DECLARE VARIABLE TARIFA VARCHAR(3);
DECLARE VARIABLE ESTADO_COD CHAR(1);
BEGIN
    P1 = UPPER(COALESCE(PALABRA1, ''));
    IF (COALESCE(CUALQUIERA, 'S') <> 'S' AND P1 STARTING WITH '%') THEN
        P1 = SUBSTRING(P1 FROM 2);
    P2 = UPPER(COALESCE(PALABRA2, ''));
    P3 = UPPER(COALESCE(PALABRA3, ''));
    P4 = UPPER(COALESCE(PALABRA4, ''));
    P5 = UPPER(COALESCE(PALABRA5, ''));
    IF (P1 = '') THEN P1 = '%';
    IF (P2 = '') THEN P2 = '%';
    IF (P3 = '') THEN P3 = '%';
    IF (P4 = '') THEN P4 = '%';
    IF (P5 = '') THEN P5 = '%';
    FOR SELECT A.ARTI_COD, A.ARTI_DES, G.GRUP_NOMBRE, M.MARC_NOMBRE, A.ESAR_COD,
               T.TAIV_PORC, A.TAIV_COD, A.ARTI_PRECIO, A.ARTI_CONSUMO,
               COALESCE(A.ARTI_EXIST, 'S')
          FROM ARTICULO A
          LEFT JOIN GRUPO G ON G.GRUP_COD = A.GRUP_COD
          LEFT JOIN MARCAS M ON M.MARC_COD = A.MARC_COD
          LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD
         WHERE (:TODOS = 'S' OR COALESCE(A.ESAR_COD, 'A') <> 'I')
           AND UPPER(COALESCE(IIF(:POR = 0, A.ARTI_COD, A.ARTI_DES), '')) LIKE :P1
           AND UPPER(COALESCE(IIF(:POR = 0, A.ARTI_COD, A.ARTI_DES), '')) LIKE :P2
           AND UPPER(COALESCE(IIF(:POR = 0, A.ARTI_COD, A.ARTI_DES), '')) LIKE :P3
           AND UPPER(COALESCE(IIF(:POR = 0, A.ARTI_COD, A.ARTI_DES), '')) LIKE :P4
           AND UPPER(COALESCE(IIF(:POR = 0, A.ARTI_COD, A.ARTI_DES), '')) LIKE :P5
          INTO :CODIGO, :DES, :GRUPO, :MARCA, :ESTADO_COD, :IVA, :TARIFA, :PRECIO, :CONSUMO,
               :CLASE
    DO
    BEGIN
        ESTADO = CASE ESTADO_COD WHEN 'A' THEN 'Activo' WHEN 'I' THEN 'Inactivo'
                                 WHEN 'S' THEN 'Suspendido' ELSE ESTADO_COD END;
        TIVA = IIF(TARIFA SIMILAR TO '[0-9]{1,3}', CAST(TARIFA AS INTEGER), NULL);
        UNIDAD = NULL;
        SELECT FIRST 1 UNAR_UNIDAD FROM UNIDADES_ARTICULO
         WHERE ARTI_COD = :CODIGO ORDER BY UNAR_ORDEN, UNAR_UNIDAD INTO :UNIDAD;
        SELECT COUNT(*) FROM UNIDAD_RUTA
         WHERE URUT_ARTICULO = :CODIGO AND URUT_PUNTO IS NOT NULL INTO :EXISTEN;
        SUSPEND;
    END
END^

SET TERM ; ^
