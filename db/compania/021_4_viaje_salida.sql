-- Company database, schema version 21, fourth part: an exit and the close of its trip
-- wait for each other.
--
-- An exit reads its trip under a lock of the trip's row, so a close that has marked the
-- trip and not yet committed makes the exit wait; once the close commits the exit is
-- refused as on a closed trip, and if the close is undone (units and remissions differ) the
-- exit goes on. A close that finds an exit holding the row waits for it and starts again
-- (the program retries a close that meets a newer version of the row), so the exit is
-- counted. Two exits of one trip hold the row one after the other, for the moment of their
-- commit.

INPUT 'rutinas/MOVIMIENTO_INVENTARIO_VIAJE.sql';

GRANT UPDATE ON VIAJES_DESPACHO TO TRIGGER MOVIMIENTO_INVENTARIO_VIAJE;
