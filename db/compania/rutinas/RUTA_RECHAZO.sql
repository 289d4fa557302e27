-- Why unit CODIGO may not make a movement at point PUNTO now (ENTRADA 'S' an entry, else an
-- exit; DEVOLUCION 1 a return), or NULL when it may. The scanning windows ask it when a code
-- is scanned; the store trigger asks it again under the unit's lock. The furthest point and
-- the highest exit count from the unit's latest return on (URUT_DEVOLUCION). A movement
-- without unit code or with an unknown point gets NULL (the table's constraints decide).
SET TERM ^ ;

CREATE OR ALTER PROCEDURE RUTA_RECHAZO (
    CODIGO VARCHAR(50), PUNTO INTEGER, ENTRADA CHAR(1), DEVOLUCION SMALLINT)
RETURNS (MENSAJE VARCHAR(250))
AS
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE Q INTEGER;
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE DESDE INTEGER;
DECLARE VARIABLE ULTIMO INTEGER;
DECLARE VARIABLE ULTIMA_DEVOLUCION CHAR(1);
BEGIN
    MENSAJE = NULL;
    SELECT BODC_ORDEN FROM BODEGA_CONTROL WHERE BODC_COD = :PUNTO INTO :N;
    IF (CODIGO IS NULL OR N IS NULL) THEN
        EXIT;
    SELECT URUT_MAXIMO, URUT_SALIDA, URUT_DEVOLUCION FROM UNIDAD_RUTA
     WHERE MVIN_CODIGO = :CODIGO
      INTO :MAXIMO, :SALIDA, :DESDE;
    IF (MAXIMO IS NOT NULL) THEN
        M = COALESCE((SELECT BODC_ORDEN FROM BODEGA_CONTROL WHERE BODC_COD = :MAXIMO), 0);

    IF (ENTRADA = 'S' AND DEVOLUCION = 1) THEN
    BEGIN
        -- Scanned again right after being returned here.
        IF (DESDE IS NOT NULL) THEN
        BEGIN
            SELECT FIRST 1 BODC_COD, MVIN_DEVOLUCION FROM MOVIMIENTO_INVENTARIO
             WHERE MVIN_CODIGO = :CODIGO
             ORDER BY MVIN_FECHA DESC, MVIN_ID DESC
              INTO :ULTIMO, :ULTIMA_DEVOLUCION;
            IF (ULTIMO = PUNTO AND ULTIMA_DEVOLUCION = 'S') THEN
                MENSAJE = 'El código ' || CODIGO || ' ya fue devuelto a la bodega ' || PUNTO;
        END
        IF (MENSAJE IS NULL AND (MAXIMO IS NULL OR M <> N + 1)) THEN
            MENSAJE = 'El código ' || CODIGO || ' no existe en la bodega.';
    END
    ELSE IF (ENTRADA = 'S') THEN
    BEGIN
        IF (MAXIMO IS NULL) THEN
        BEGIN
            IF (N >= 2) THEN
                MENSAJE = 'El código ' || CODIGO || ' no tiene una entrada en la bodega previa.';
        END
        ELSE IF (N - M <= 0) THEN
            MENSAJE = 'El código ' || CODIGO || ' ya tiene una entrada en la bodega.';
        ELSE IF (N - M >= 2) THEN
            MENSAJE = 'El código ' || CODIGO || ' no tiene una entrada en la bodega previa.';
    END
    ELSE IF (N <= 1) THEN
        MENSAJE = 'No hay una bodega previa en donde dejar el código ' || CODIGO;
    ELSE
    BEGIN
        Q = (SELECT MIN(BODC_COD) FROM BODEGA_CONTROL WHERE BODC_ORDEN = :N - 1);
        IF (Q IS NULL) THEN
            MENSAJE = 'No se encontró la bodega anterior.';
        ELSE IF (SALIDA > Q) THEN
            MENSAJE = 'El código ' || CODIGO || ' ya salió de la bodega ' || PUNTO;
        ELSE IF (SALIDA < Q OR (SALIDA IS NULL AND NOT EXISTS (
                SELECT 1 FROM MOVIMIENTO_INVENTARIO
                 WHERE MVIN_CODIGO = :CODIGO AND MVIN_ENTRADA = 'S' AND BODC_COD + 0 = :PUNTO
                   AND MVIN_ID >= COALESCE(:DESDE, MVIN_ID)))) THEN
            MENSAJE = 'El código ' || CODIGO || ' no tiene una entrada en la bodega '
                || PUNTO || ' o una salida en la bodega ' || Q;
    END
END^

SET TERM ; ^
