-- Schema version 18: the movements of a point come out of an index in the order the
-- browser shows them (date, then id), so that its first rows are read without sorting the
-- whole range first, however long the point's history.
--
-- IX_MVIN_PUNTO_ORDEN (BODC_COD, MVIN_FECHA, MVIN_ID) replaces IX_MVIN_BODC_FECHA, which is
-- its first two columns: every search by point and date uses the new one as it did the old.

CREATE INDEX IX_MVIN_PUNTO_ORDEN ON MOVIMIENTO_INVENTARIO (BODC_COD, MVIN_FECHA, MVIN_ID);
DROP INDEX IX_MVIN_BODC_FECHA;
