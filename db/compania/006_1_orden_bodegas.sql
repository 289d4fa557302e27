-- Schema version 6 of a company database: control-point codes ascend with their order.
--
-- Every route rule compares point codes as if they were the route's order (the furthest
-- point a unit reached is its highest BODC_COD). A point whose code is lower than the
-- code of a point of lower order would make every later route check of the units that
-- pass through it answer wrongly, so the server refuses such a store and names the two
-- points. Points of one order may have any codes among themselves.

CREATE EXCEPTION ORDEN_BODEGAS 'Los códigos de los puntos de control deben crecer con su orden.';

INPUT 'rutinas/BODEGA_CONTROL_ORDEN.sql';

GRANT USAGE ON EXCEPTION ORDEN_BODEGAS TO PUBLIC;
