-- Schema version 19: the trip check counts a remission line in base units, as the units
-- are scanned. A line in boxes of 12 (RVDE_UNIDAD 'CAJA', UNAR_FACTOR_CANT 12) asked 2 and
-- the trip dispatched 24 units: up to version 18 the check showed a difference of 22 and the
-- trip could not be closed. A line whose unit the article does not have (or without a unit)
-- counts as given, as before. Same parameters and columns; REMISION is in base units.

INPUT 'rutinas/VALIDE_VIAJE.sql';
