-- Schema version 6 of a company database: control-point codes ascend with their order.
--
-- Every route rule compares point codes as if they were the route's order (the furthest
-- point a unit reached is its highest BODC_COD). A point whose code is lower than the
-- code of a point of lower order would make every later route check of the units that
-- pass through it answer wrongly, so the server refuses such a store and names the two
-- points. Points of one order may have any codes among themselves.

CREATE EXCEPTION ORDEN_BODEGAS 'Los códigos de los puntos de control deben crecer con su orden.';

SET TERM ^ ;

CREATE OR ALTER TRIGGER BODEGA_CONTROL_ORDEN FOR BODEGA_CONTROL
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
DECLARE VARIABLE OTRO INTEGER;
DECLARE VARIABLE ORDEN SMALLINT;
BEGIN
    IF (UPDATING) THEN
        IF (NEW.BODC_COD = OLD.BODC_COD AND NEW.BODC_ORDEN = OLD.BODC_ORDEN) THEN
            EXIT;
    -- a point before this one in the route with a higher code
    OTRO = NULL;
    SELECT FIRST 1 BODC_COD, BODC_ORDEN FROM BODEGA_CONTROL
     WHERE BODC_ORDEN < NEW.BODC_ORDEN AND BODC_COD > NEW.BODC_COD
     ORDER BY BODC_COD DESC
      INTO :OTRO, :ORDEN;
    IF (OTRO IS NOT NULL) THEN
        EXCEPTION ORDEN_BODEGAS 'El punto de control ' || NEW.BODC_COD || ' (orden '
            || NEW.BODC_ORDEN || ') tiene un código menor que el punto ' || OTRO
            || ' (orden ' || ORDEN || '): los códigos deben crecer con el orden.';
    -- a point after this one in the route with a lower code
    SELECT FIRST 1 BODC_COD, BODC_ORDEN FROM BODEGA_CONTROL
     WHERE BODC_ORDEN > NEW.BODC_ORDEN AND BODC_COD < NEW.BODC_COD
     ORDER BY BODC_COD
      INTO :OTRO, :ORDEN;
    IF (OTRO IS NOT NULL) THEN
        EXCEPTION ORDEN_BODEGAS 'El punto de control ' || NEW.BODC_COD || ' (orden '
            || NEW.BODC_ORDEN || ') tiene un código mayor que el punto ' || OTRO
            || ' (orden ' || ORDEN || '): los códigos deben crecer con el orden.';
END^

SET TERM ; ^
GRANT USAGE ON EXCEPTION ORDEN_BODEGAS TO PUBLIC;
