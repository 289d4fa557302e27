-- Company database: schema version 3. The route rule in one place.
--
-- RUTA_RECHAZO answers why unit CODIGO may not make a movement at point PUNTO
-- now (ENTRADA 'S' an entry, else an exit; DEVOLUCION 1 for a return), or NULL
-- when it may. The scanning windows ask it when a code is scanned, to refuse
-- it at once; the store trigger asks it again under the unit's lock, so that
-- what two stations scan at the same moment is refused with the same text.
--
-- The rules (furthest point F of the unit: its highest BODC_COD; n the order
-- of PUNTO, m the order of F, a point without row counting as order 0):
--   entry, c without movements: n < 2;
--   entry, c with movements:    n - m = 1;
--   exit (n > 1), Q the point of order n - 1:
--     the highest exit of c is at Q, or c has no exit and an entry at PUNTO;
--   return: m = n + 1, and c is not at PUNTO already (its latest movement is
--     not an entry at PUNTO).
-- A movement without unit code or with an unknown point is left to the
-- table's own constraints (NULL).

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
            MENSAJE = 'No se encontró la bodega anterior para el código ' || CODIGO;
        ELSE IF (SALIDA > Q) THEN
            MENSAJE = 'El código ' || CODIGO || ' ya salió de la bodega ' || PUNTO;
        ELSE IF (SALIDA < Q OR (SALIDA IS NULL AND NOT EXISTS (
                SELECT 1 FROM MOVIMIENTO_INVENTARIO
                 WHERE MVIN_CODIGO = :CODIGO AND MVIN_ENTRADA = 'S' AND BODC_COD + 0 = :PUNTO))) THEN
            MENSAJE = 'El código ' || CODIGO || ' no tiene una entrada en la bodega '
                || PUNTO || ' o una salida en la bodega ' || Q;
    END
END^

-- The store of a movement: the unit's lock, the rule, the unit's new state.
-- This version's body, replaced later: the current one is rutinas/MOVIMIENTO_INVENTARIO_RUTA.sql.
CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_RUTA FOR MOVIMIENTO_INVENTARIO
ACTIVE BEFORE INSERT POSITION 100
AS
DECLARE VARIABLE C VARCHAR(50);
DECLARE VARIABLE P INTEGER;
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE MENSAJE VARCHAR(250);
BEGIN
    C = NEW.MVIN_CODIGO;
    P = NEW.BODC_COD;
    IF (C IS NULL OR NOT EXISTS (SELECT 1 FROM BODEGA_CONTROL WHERE BODC_COD = :P)) THEN
        EXIT;
    EXECUTE PROCEDURE RUTA_BLOQUEE (:C) RETURNING_VALUES :MAXIMO, :SALIDA;
    EXECUTE PROCEDURE RUTA_RECHAZO (:C, :P, NEW.MVIN_ENTRADA,
                                    IIF(NEW.MVIN_MOTIVODEV IS NULL, 0, 1))
        RETURNING_VALUES :MENSAJE;
    IF (MENSAJE IS NOT NULL) THEN
        EXCEPTION RUTA_UNIDAD MENSAJE;
    UPDATE UNIDAD_RUTA
       SET URUT_MAXIMO = IIF(URUT_MAXIMO >= :P, URUT_MAXIMO, :P),
           URUT_SALIDA = IIF(NEW.MVIN_ENTRADA = 'S' OR URUT_SALIDA >= :P, URUT_SALIDA, :P)
     WHERE MVIN_CODIGO = :C;
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE RUTA_RECHAZO TO PUBLIC;
GRANT EXECUTE ON PROCEDURE RUTA_RECHAZO TO TRIGGER MOVIMIENTO_INVENTARIO_RUTA;
GRANT SELECT ON UNIDAD_RUTA TO PROCEDURE RUTA_RECHAZO;
GRANT SELECT ON MOVIMIENTO_INVENTARIO TO PROCEDURE RUTA_RECHAZO;
GRANT SELECT ON BODEGA_CONTROL TO PROCEDURE RUTA_RECHAZO;
