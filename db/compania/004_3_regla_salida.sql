-- Schema version 4 of a company database, third part: an exit refused because the point
-- before the exit point is missing says so in the exit window's own words ("No se
-- encontró la bodega anterior."). The rest of the rule is the one of version 3.

SET TERM ^ ;

-- This version's body, replaced later: the current one is rutinas/RUTA_RECHAZO.sql.
CREATE OR ALTER PROCEDURE RUTA_RECHAZO (
    CODIGO VARCHAR(50), PUNTO INTEGER, ENTRADA CHAR(1), DEVOLUCION SMALLINT)
RETURNS (MENSAJE VARCHAR(250))
AS
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE Q INTEGER;
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE ULTIMO INTEGER;
DECLARE VARIABLE ULTIMA_ENTRADA CHAR(1);
BEGIN
    MENSAJE = NULL;
    SELECT BODC_ORDEN FROM BODEGA_CONTROL WHERE BODC_COD = :PUNTO INTO :N;
    IF (CODIGO IS NULL OR N IS NULL) THEN
        EXIT;
    SELECT URUT_MAXIMO, URUT_SALIDA FROM UNIDAD_RUTA WHERE MVIN_CODIGO = :CODIGO
      INTO :MAXIMO, :SALIDA;
    IF (MAXIMO IS NOT NULL) THEN
        M = COALESCE((SELECT BODC_ORDEN FROM BODEGA_CONTROL WHERE BODC_COD = :MAXIMO), 0);

    IF (ENTRADA = 'S' AND DEVOLUCION = 1) THEN
    BEGIN
        IF (MAXIMO IS NULL OR M <> N + 1) THEN
            MENSAJE = 'El código ' || CODIGO || ' no existe en la bodega.';
        ELSE
        BEGIN
            SELECT FIRST 1 BODC_COD, MVIN_ENTRADA FROM MOVIMIENTO_INVENTARIO
             WHERE MVIN_CODIGO = :CODIGO
             ORDER BY MVIN_FECHA DESC, MVIN_ID DESC
              INTO :ULTIMO, :ULTIMA_ENTRADA;
            IF (ULTIMO = PUNTO AND ULTIMA_ENTRADA = 'S') THEN
                MENSAJE = 'El código ' || CODIGO || ' ya fue devuelto a la bodega ' || PUNTO;
        END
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
                 WHERE MVIN_CODIGO = :CODIGO AND MVIN_ENTRADA = 'S' AND BODC_COD + 0 = :PUNTO))) THEN
            MENSAJE = 'El código ' || CODIGO || ' no tiene una entrada en la bodega '
                || PUNTO || ' o una salida en la bodega ' || Q;
    END
END^

SET TERM ; ^
