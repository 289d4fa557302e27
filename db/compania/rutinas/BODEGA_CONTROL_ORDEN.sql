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
