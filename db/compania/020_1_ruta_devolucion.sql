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

INPUT 'rutinas/RUTA_RECHAZO.sql';
INPUT 'rutinas/RUTA_RECALCULE.sql';
INPUT 'rutinas/MOVIMIENTO_INVENTARIO_RUTA.sql';
INPUT 'rutinas/MOVIMIENTO_INVENTARIO_RUTA_BU.sql';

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
