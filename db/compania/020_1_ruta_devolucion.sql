-- Schema version 20, first part: a returned unit moves forward again.
--
-- Up to version 19 the route state of a unit kept its furthest point and its highest exit
-- over its whole history, also after a return. A unit sent back from point 2 to point 1
-- still counted as having reached 2: it could never enter 2 again (a repaired unit could
-- not be re-delivered), while it could enter 3 straight from 1 and leave 2 without being
-- there.
--
-- From this version a return starts the unit's route again at the point it was returned
-- to: the furthest point and the highest exit are those of the movements from the latest
-- return on (the return itself is the entry at its point), and an exit "after an entry at
-- the point" looks only at those movements. Every other refusal stays as it was. The
-- latest return is the one stored last (highest MVIN_ID): the order the server stored the
-- unit's movements in, which is the order the route rule saw them in.

ALTER TABLE UNIDAD_RUTA ADD URUT_DEVOLUCION INTEGER; -- MVIN_ID of the latest return, NULL without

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

-- A unit's row recomputed from its movements (after a delete or an update).
CREATE OR ALTER PROCEDURE RUTA_RECALCULE (CODIGO VARCHAR(50))
AS
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE DESDE INTEGER;
DECLARE VARIABLE MOVIMIENTOS INTEGER;
DECLARE VARIABLE PUNTO INTEGER;
DECLARE VARIABLE ENTRADA CHAR(1);
DECLARE VARIABLE FECHA TIMESTAMP;
DECLARE VARIABLE ULTIMO INTEGER;
DECLARE VARIABLE ARTICULO VARCHAR(15);
BEGIN
    IF (CODIGO IS NULL) THEN
        EXIT;
    EXECUTE PROCEDURE RUTA_BLOQUEE (:CODIGO) RETURNING_VALUES :MAXIMO, :SALIDA;
    SELECT COUNT(*), MAX(IIF(MVIN_DEVOLUCION = 'S', MVIN_ID, NULL))
      FROM MOVIMIENTO_INVENTARIO
     WHERE MVIN_CODIGO = :CODIGO
      INTO :MOVIMIENTOS, :DESDE;
    IF (MOVIMIENTOS = 0) THEN
    BEGIN
        DELETE FROM UNIDAD_RUTA WHERE MVIN_CODIGO = :CODIGO;
        EXIT;
    END
    SELECT MAX(BODC_COD), MAX(IIF(MVIN_ENTRADA = 'S', NULL, BODC_COD))
      FROM MOVIMIENTO_INVENTARIO
     WHERE MVIN_CODIGO = :CODIGO AND MVIN_ID >= COALESCE(:DESDE, MVIN_ID)
      INTO :MAXIMO, :SALIDA;
    SELECT FIRST 1 BODC_COD, MVIN_ENTRADA, MVIN_FECHA, MVIN_ID, MVIN_ARTICULO
      FROM MOVIMIENTO_INVENTARIO
     WHERE MVIN_CODIGO = :CODIGO
     ORDER BY MVIN_FECHA DESC, MVIN_ID DESC
      INTO :PUNTO, :ENTRADA, :FECHA, :ULTIMO, :ARTICULO;
    UPDATE UNIDAD_RUTA
       SET URUT_MAXIMO = :MAXIMO, URUT_SALIDA = :SALIDA, URUT_DEVOLUCION = :DESDE,
           URUT_PUNTO = IIF(:ENTRADA = 'S', :PUNTO, NULL),
           URUT_FECHA = :FECHA, URUT_ULTIMO = :ULTIMO, URUT_ARTICULO = :ARTICULO
     WHERE MVIN_CODIGO = :CODIGO;
END^

CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_RUTA FOR MOVIMIENTO_INVENTARIO
ACTIVE BEFORE INSERT POSITION 100
AS
DECLARE VARIABLE C VARCHAR(50);
DECLARE VARIABLE P INTEGER;
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE MENSAJE VARCHAR(250);
BEGIN
    IF (NEW.MVIN_DEVOLUCION IS NULL) THEN
        NEW.MVIN_DEVOLUCION = 'N';
    C = NEW.MVIN_CODIGO;
    P = NEW.BODC_COD;
    IF (C IS NULL OR NOT EXISTS (SELECT 1 FROM BODEGA_CONTROL WHERE BODC_COD = :P)) THEN
        EXIT;
    EXECUTE PROCEDURE RUTA_BLOQUEE (:C) RETURNING_VALUES :MAXIMO, :SALIDA;
    EXECUTE PROCEDURE RUTA_RECHAZO (:C, :P, NEW.MVIN_ENTRADA,
                                    IIF(NEW.MVIN_DEVOLUCION = 'S', 1, 0))
        RETURNING_VALUES :MENSAJE;
    IF (MENSAJE IS NOT NULL) THEN
        EXCEPTION RUTA_UNIDAD MENSAJE;
    -- One statement: every assignment sees the row as it was. A return starts the route
    -- again at its point; any other movement carries it forward (one stored before the
    -- latest return, which a recompute would not count either, leaves it as it is). The
    -- latest movement on record moves forward only when this one is later.
    UPDATE UNIDAD_RUTA
       SET URUT_MAXIMO = IIF(NEW.MVIN_DEVOLUCION = 'S', :P,
                             IIF(URUT_MAXIMO >= :P OR NEW.MVIN_ID < URUT_DEVOLUCION,
                                 URUT_MAXIMO, :P)),
           URUT_SALIDA = IIF(NEW.MVIN_DEVOLUCION = 'S', NULL,
                             IIF(NEW.MVIN_ENTRADA = 'S' OR URUT_SALIDA >= :P
                                 OR NEW.MVIN_ID < URUT_DEVOLUCION, URUT_SALIDA, :P)),
           URUT_DEVOLUCION = IIF(NEW.MVIN_DEVOLUCION = 'S', NEW.MVIN_ID, URUT_DEVOLUCION),
           URUT_PUNTO = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                            OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                            IIF(NEW.MVIN_ENTRADA = 'S', :P, NULL), URUT_PUNTO),
           URUT_ARTICULO = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                               OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                               NEW.MVIN_ARTICULO, URUT_ARTICULO),
           URUT_ULTIMO = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                             OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                             NEW.MVIN_ID, URUT_ULTIMO),
           URUT_FECHA = IIF(URUT_FECHA IS NULL OR NEW.MVIN_FECHA > URUT_FECHA
                            OR (NEW.MVIN_FECHA = URUT_FECHA AND NEW.MVIN_ID > URUT_ULTIMO),
                            NEW.MVIN_FECHA, URUT_FECHA)
     WHERE MVIN_CODIGO = :C;
END^

-- A return's mark changed on a stored movement moves where the unit's route starts again.
CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_RUTA_BU FOR MOVIMIENTO_INVENTARIO
ACTIVE AFTER UPDATE POSITION 100
AS
BEGIN
    IF (NEW.MVIN_CODIGO IS DISTINCT FROM OLD.MVIN_CODIGO
        OR NEW.BODC_COD IS DISTINCT FROM OLD.BODC_COD
        OR NEW.MVIN_ENTRADA IS DISTINCT FROM OLD.MVIN_ENTRADA
        OR NEW.MVIN_FECHA IS DISTINCT FROM OLD.MVIN_FECHA
        OR NEW.MVIN_ARTICULO IS DISTINCT FROM OLD.MVIN_ARTICULO
        OR NEW.MVIN_DEVOLUCION IS DISTINCT FROM OLD.MVIN_DEVOLUCION) THEN
    BEGIN
        EXECUTE PROCEDURE RUTA_RECALCULE (OLD.MVIN_CODIGO);
        IF (NEW.MVIN_CODIGO IS DISTINCT FROM OLD.MVIN_CODIGO) THEN
            EXECUTE PROCEDURE RUTA_RECALCULE (NEW.MVIN_CODIGO);
    END
END^

SET TERM ; ^

-- The units an installation already holds that were returned: their route starts again
-- at the point of their latest return.
MERGE INTO UNIDAD_RUTA U
USING (SELECT M.MVIN_CODIGO, D.DESDE, MAX(M.BODC_COD) AS MAXIMO,
              MAX(IIF(M.MVIN_ENTRADA = 'S', NULL, M.BODC_COD)) AS SALIDA
         FROM (SELECT MVIN_CODIGO, MAX(MVIN_ID) AS DESDE FROM MOVIMIENTO_INVENTARIO
                WHERE MVIN_DEVOLUCION = 'S' GROUP BY MVIN_CODIGO) D
         JOIN MOVIMIENTO_INVENTARIO M
           ON M.MVIN_CODIGO = D.MVIN_CODIGO AND M.MVIN_ID >= D.DESDE
        GROUP BY M.MVIN_CODIGO, D.DESDE) R
   ON U.MVIN_CODIGO = R.MVIN_CODIGO
 WHEN MATCHED THEN
    UPDATE SET URUT_MAXIMO = R.MAXIMO, URUT_SALIDA = R.SALIDA, URUT_DEVOLUCION = R.DESDE;
