-- Company database: schema version 2. The server keeps the route of every
-- unit, so that two stations scanning the same unit at the same moment cannot
-- both store a movement that the route allows only once.
--
-- The scanning windows check the route and then store the movement as a
-- separate statement. Here every store of a movement of unit c first takes
-- the lock of c's row in UNIDAD_RUTA, checks the movement against that row
-- and updates it, all inside the INSERT. A second station storing a movement
-- of c at the same moment waits on the lock (the client's transactions wait)
-- until the first one commits or rolls back, then reads the committed row and
-- is refused with the window's own message when the route no longer allows
-- its movement. The route rules are the windows' ones:
--
--   entry at P (order n), c without movements: n < 2;
--   entry at P, furthest point F (order m):    n - m = 1;
--   exit at P (order n > 1), Q the point of order n - 1:
--     the highest exit of c is at Q, or c has no exit and an entry at P;
--   return (an entry with MVIN_MOTIVODEV set) at P: F has order n + 1,
--     and c is not at P already (its latest movement is not an entry at P).
--
-- The furthest point of a unit is the highest BODC_COD among its movements.

------------------------------------------------------------------------------
-- Route state of each unit
------------------------------------------------------------------------------

-- One row per unit code with movements. The row is also the unit's lock: every
-- insert, delete or update of a movement of the unit writes it.
CREATE TABLE UNIDAD_RUTA (
    MVIN_CODIGO   VARCHAR(50) NOT NULL,
    URUT_MAXIMO   INTEGER,   -- furthest point: highest BODC_COD of any movement
    URUT_SALIDA   INTEGER,   -- highest BODC_COD of an exit, NULL without exits
    CONSTRAINT PK_UNIDAD_RUTA PRIMARY KEY (MVIN_CODIGO)
);

-- Raised with the refusal's own text (which names the unit).
CREATE EXCEPTION RUTA_UNIDAD 'El movimiento no sigue la ruta de la unidad.';

INPUT 'rutinas/RUTA_BLOQUEE.sql';

SET TERM ^ ;

-- Recomputes a unit's row from the movements it has left (after a delete or an
-- update of a movement); the row goes when no movement is left.
-- This version's body, replaced later: the current one is rutinas/RUTA_RECALCULE.sql.
CREATE OR ALTER PROCEDURE RUTA_RECALCULE (CODIGO VARCHAR(50))
AS
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE MOVIMIENTOS INTEGER;
BEGIN
    IF (CODIGO IS NULL) THEN
        EXIT;
    EXECUTE PROCEDURE RUTA_BLOQUEE (:CODIGO) RETURNING_VALUES :MAXIMO, :SALIDA;
    SELECT COUNT(*), MAX(BODC_COD), MAX(IIF(MVIN_ENTRADA = 'S', NULL, BODC_COD))
      FROM MOVIMIENTO_INVENTARIO
     WHERE MVIN_CODIGO = :CODIGO
      INTO :MOVIMIENTOS, :MAXIMO, :SALIDA;
    IF (MOVIMIENTOS = 0) THEN
        DELETE FROM UNIDAD_RUTA WHERE MVIN_CODIGO = :CODIGO;
    ELSE
        UPDATE UNIDAD_RUTA SET URUT_MAXIMO = :MAXIMO, URUT_SALIDA = :SALIDA
         WHERE MVIN_CODIGO = :CODIGO;
END^

-- The route check of a new movement. Runs after the other before-insert
-- triggers, which may fill in columns. A movement without unit code or with an
-- unknown point is left to the table's own constraints.
-- This version's body, replaced later: the current one is rutinas/MOVIMIENTO_INVENTARIO_RUTA.sql.
CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_RUTA FOR MOVIMIENTO_INVENTARIO
ACTIVE BEFORE INSERT POSITION 100
AS
DECLARE VARIABLE C VARCHAR(50);
DECLARE VARIABLE P INTEGER;
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE Q INTEGER;
DECLARE VARIABLE MAXIMO INTEGER;
DECLARE VARIABLE SALIDA INTEGER;
DECLARE VARIABLE ULTIMO INTEGER;
DECLARE VARIABLE ULTIMA_ENTRADA CHAR(1);
BEGIN
    C = NEW.MVIN_CODIGO;
    P = NEW.BODC_COD;
    SELECT BODC_ORDEN FROM BODEGA_CONTROL WHERE BODC_COD = :P INTO :N;
    IF (C IS NULL OR N IS NULL) THEN
        EXIT;

    EXECUTE PROCEDURE RUTA_BLOQUEE (:C) RETURNING_VALUES :MAXIMO, :SALIDA;
    -- A point whose row no longer exists counts as order 0.
    IF (MAXIMO IS NOT NULL) THEN
        M = COALESCE((SELECT BODC_ORDEN FROM BODEGA_CONTROL WHERE BODC_COD = :MAXIMO), 0);

    IF (NEW.MVIN_ENTRADA = 'S' AND NEW.MVIN_MOTIVODEV IS NOT NULL) THEN
    BEGIN
        -- A return: the unit goes back from its furthest point to the point
        -- before it, once.
        IF (MAXIMO IS NULL OR M <> N + 1) THEN
            EXCEPTION RUTA_UNIDAD 'El código ' || C || ' no existe en la bodega.';
        SELECT FIRST 1 BODC_COD, MVIN_ENTRADA FROM MOVIMIENTO_INVENTARIO
         WHERE MVIN_CODIGO = :C
         ORDER BY MVIN_FECHA DESC, MVIN_ID DESC
          INTO :ULTIMO, :ULTIMA_ENTRADA;
        IF (ULTIMO = P AND ULTIMA_ENTRADA = 'S') THEN
            EXCEPTION RUTA_UNIDAD 'El código ' || C || ' ya fue devuelto a la bodega ' || P;
    END
    ELSE IF (NEW.MVIN_ENTRADA = 'S') THEN
    BEGIN
        IF (MAXIMO IS NULL) THEN
        BEGIN
            IF (N >= 2) THEN
                EXCEPTION RUTA_UNIDAD 'El código ' || C || ' no tiene una entrada en la bodega previa.';
        END
        ELSE IF (N - M <= 0) THEN
            EXCEPTION RUTA_UNIDAD 'El código ' || C || ' ya tiene una entrada en la bodega.';
        ELSE IF (N - M >= 2) THEN
            EXCEPTION RUTA_UNIDAD 'El código ' || C || ' no tiene una entrada en la bodega previa.';
    END
    ELSE
    BEGIN
        -- An exit: after an entry at this point when the unit never left a
        -- point, or straight after leaving the point before; once per point.
        IF (N <= 1) THEN
            EXCEPTION RUTA_UNIDAD 'No hay una bodega previa en donde dejar el código ' || C;
        Q = (SELECT MIN(BODC_COD) FROM BODEGA_CONTROL WHERE BODC_ORDEN = :N - 1);
        IF (Q IS NULL) THEN
            EXCEPTION RUTA_UNIDAD 'No se encontró la bodega anterior para el código ' || C;
        IF (SALIDA > Q) THEN
            EXCEPTION RUTA_UNIDAD 'El código ' || C || ' ya salió de la bodega ' || P;
        IF (SALIDA < Q OR (SALIDA IS NULL AND NOT EXISTS (
                SELECT 1 FROM MOVIMIENTO_INVENTARIO
                 WHERE MVIN_CODIGO = :C AND MVIN_ENTRADA = 'S' AND BODC_COD + 0 = :P))) THEN
            EXCEPTION RUTA_UNIDAD 'El código ' || C || ' no tiene una entrada en la bodega '
                || P || ' o una salida en la bodega ' || Q;
    END

    UPDATE UNIDAD_RUTA
       SET URUT_MAXIMO = IIF(URUT_MAXIMO >= :P, URUT_MAXIMO, :P),
           URUT_SALIDA = IIF(NEW.MVIN_ENTRADA = 'S' OR URUT_SALIDA >= :P, URUT_SALIDA, :P)
     WHERE MVIN_CODIGO = :C;
END^

SET TERM ; ^

INPUT 'rutinas/MOVIMIENTO_INVENTARIO_RUTA_BD.sql';

SET TERM ^ ;

-- An update that moves a movement to another unit, point or direction (also
-- when a point's code changes and cascades here) recomputes both units' rows.
-- Updates are not checked against the route.
-- This version's body, replaced later: the current one is rutinas/MOVIMIENTO_INVENTARIO_RUTA_BU.sql.
CREATE OR ALTER TRIGGER MOVIMIENTO_INVENTARIO_RUTA_BU FOR MOVIMIENTO_INVENTARIO
ACTIVE AFTER UPDATE POSITION 100
AS
BEGIN
    IF (NEW.MVIN_CODIGO IS DISTINCT FROM OLD.MVIN_CODIGO
        OR NEW.BODC_COD IS DISTINCT FROM OLD.BODC_COD
        OR NEW.MVIN_ENTRADA IS DISTINCT FROM OLD.MVIN_ENTRADA) THEN
    BEGIN
        EXECUTE PROCEDURE RUTA_RECALCULE (OLD.MVIN_CODIGO);
        IF (NEW.MVIN_CODIGO IS DISTINCT FROM OLD.MVIN_CODIGO) THEN
            EXECUTE PROCEDURE RUTA_RECALCULE (NEW.MVIN_CODIGO);
    END
END^

SET TERM ; ^

-- The state of the movements an installation already holds. Runs after the
-- triggers exist, so that no movement stored meanwhile is missed.
MERGE INTO UNIDAD_RUTA U
USING (SELECT MVIN_CODIGO, MAX(BODC_COD) AS MAXIMO,
              MAX(IIF(MVIN_ENTRADA = 'S', NULL, BODC_COD)) AS SALIDA
         FROM MOVIMIENTO_INVENTARIO
        GROUP BY MVIN_CODIGO) R
   ON U.MVIN_CODIGO = R.MVIN_CODIGO
 WHEN MATCHED THEN
    UPDATE SET URUT_MAXIMO = R.MAXIMO, URUT_SALIDA = R.SALIDA
 WHEN NOT MATCHED THEN
    INSERT (MVIN_CODIGO, URUT_MAXIMO, URUT_SALIDA)
    VALUES (R.MVIN_CODIGO, R.MAXIMO, R.SALIDA);

-- Everyone reads the state; only the route's triggers and procedures write it.
GRANT SELECT ON UNIDAD_RUTA TO PUBLIC;
GRANT USAGE ON EXCEPTION RUTA_UNIDAD TO PUBLIC;
GRANT ALL ON UNIDAD_RUTA TO PROCEDURE RUTA_BLOQUEE;
GRANT ALL ON UNIDAD_RUTA TO PROCEDURE RUTA_RECALCULE;
GRANT ALL ON UNIDAD_RUTA TO TRIGGER MOVIMIENTO_INVENTARIO_RUTA;
GRANT SELECT ON MOVIMIENTO_INVENTARIO TO PROCEDURE RUTA_RECALCULE;
GRANT SELECT ON MOVIMIENTO_INVENTARIO TO TRIGGER MOVIMIENTO_INVENTARIO_RUTA;
GRANT SELECT ON BODEGA_CONTROL TO TRIGGER MOVIMIENTO_INVENTARIO_RUTA;
GRANT EXECUTE ON PROCEDURE RUTA_BLOQUEE TO PROCEDURE RUTA_RECALCULE;
GRANT EXECUTE ON PROCEDURE RUTA_BLOQUEE TO TRIGGER MOVIMIENTO_INVENTARIO_RUTA;
GRANT EXECUTE ON PROCEDURE RUTA_RECALCULE TO TRIGGER MOVIMIENTO_INVENTARIO_RUTA_BD;
GRANT EXECUTE ON PROCEDURE RUTA_RECALCULE TO TRIGGER MOVIMIENTO_INVENTARIO_RUTA_BU;
