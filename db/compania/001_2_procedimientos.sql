-- Company database: procedures and triggers.
-- Schema version 1; applied after 001_1_tablas.sql.
--
-- Stock rule: a unit (MVIN_CODIGO) is at control point P on day D when its
-- last movement up to the end of D (by MVIN_FECHA, then by MVIN_ID for equal
-- timestamps) is an entry (MVIN_ENTRADA = 'S') at P. An exit from P takes it
-- out of P; a return is stored as an entry at the previous point and so
-- leaves it there.
--
-- Date ranges run from the start of the first day to the end of the last one:
-- MVIN_FECHA >= DESDE and MVIN_FECHA < HASTA + 1 day.

------------------------------------------------------------------------------
-- New keys. Called with EXECUTE PROCEDURE; since they end with SUSPEND they
-- also answer a SELECT with one row.
------------------------------------------------------------------------------

INPUT 'rutinas/CAMBIE_ID_MOVINV.sql';
INPUT 'rutinas/CAMBIE_ID_VIAJED.sql';
INPUT 'rutinas/CAMBIE_ID_BODCONT.sql';

------------------------------------------------------------------------------
-- Movements browser
------------------------------------------------------------------------------

INPUT 'rutinas/MOVIMIENTO_CONTROL.sql';
INPUT 'rutinas/MOVIMIENTO_RESUMEN_CONTROL.sql';
INPUT 'rutinas/MOVIMIENTO_DASHBOARD.sql';

SET TERM ^ ;

------------------------------------------------------------------------------
-- Stock per control point
------------------------------------------------------------------------------

-- Units at the point at the end of day CORTE, one row per unit. FECDOC is the
-- time of the entry that put it there. Walks the entries of the point up to the
-- cut-off (point and date index) and, for each, looks through the unit-code
-- index for a later movement of the unit.
-- This version's body, replaced later: the current one is rutinas/INVENTARIO_CONTROL_DET.sql.
CREATE OR ALTER PROCEDURE INVENTARIO_CONTROL_DET (
    BODEGA INTEGER,
    CORTE DATE)
RETURNS (
    ARTICULO VARCHAR(15),
    DESCRIPCION VARCHAR(300),
    CODIGO VARCHAR(60),
    FECDOC TIMESTAMP)
AS
DECLARE VARIABLE FIN TIMESTAMP;
BEGIN
    FIN = DATEADD(1 DAY TO CAST(CORTE AS TIMESTAMP));
    FOR SELECT M.MVIN_ARTICULO, A.ARTI_DES, M.MVIN_CODIGO, M.MVIN_FECHA
          FROM MOVIMIENTO_INVENTARIO M
          LEFT JOIN ARTICULO A ON A.ARTI_COD = M.MVIN_ARTICULO
         WHERE M.BODC_COD = :BODEGA
           AND M.MVIN_FECHA < :FIN
           AND M.MVIN_ENTRADA = 'S'
           AND NOT EXISTS (
                 SELECT 1
                   FROM MOVIMIENTO_INVENTARIO P
                  WHERE P.MVIN_CODIGO = M.MVIN_CODIGO
                    AND P.MVIN_FECHA < :FIN
                    AND (P.MVIN_FECHA > M.MVIN_FECHA
                         OR (P.MVIN_FECHA = M.MVIN_FECHA AND P.MVIN_ID > M.MVIN_ID)))
         ORDER BY M.MVIN_ARTICULO, M.MVIN_CODIGO
          INTO :ARTICULO, :DESCRIPCION, :CODIGO, :FECDOC
    DO
        SUSPEND;
END^

-- Number of units per article at the point at the end of day CORTE.
-- This version's body, replaced later: the current one is rutinas/INVENTARIO_CONTROL.sql.
CREATE OR ALTER PROCEDURE INVENTARIO_CONTROL (
    BODEGA INTEGER,
    CORTE DATE)
RETURNS (
    ARTICULO VARCHAR(15),
    DESCRIPCION VARCHAR(300),
    CANTIDAD NUMERIC(15,4))
AS
DECLARE VARIABLE FIN TIMESTAMP;
BEGIN
    FIN = DATEADD(1 DAY TO CAST(CORTE AS TIMESTAMP));
    FOR SELECT T.ART, A.ARTI_DES, T.N
          FROM (SELECT M.MVIN_ARTICULO AS ART, COUNT(*) AS N
                  FROM MOVIMIENTO_INVENTARIO M
                 WHERE M.BODC_COD = :BODEGA
                   AND M.MVIN_FECHA < :FIN
                   AND M.MVIN_ENTRADA = 'S'
                   AND NOT EXISTS (
                         SELECT 1
                           FROM MOVIMIENTO_INVENTARIO P
                          WHERE P.MVIN_CODIGO = M.MVIN_CODIGO
                            AND P.MVIN_FECHA < :FIN
                            AND (P.MVIN_FECHA > M.MVIN_FECHA
                                 OR (P.MVIN_FECHA = M.MVIN_FECHA AND P.MVIN_ID > M.MVIN_ID)))
                 GROUP BY M.MVIN_ARTICULO) T
          LEFT JOIN ARTICULO A ON A.ARTI_COD = T.ART
         ORDER BY T.ART
          INTO :ARTICULO, :DESCRIPCION, :CANTIDAD
    DO
        SUSPEND;
END^

SET TERM ; ^

------------------------------------------------------------------------------
-- Physical counts
------------------------------------------------------------------------------

INPUT 'rutinas/RESUMEN_CONTEO.sql';

SET TERM ^ ;

------------------------------------------------------------------------------
-- Dispatch trips and remissions
------------------------------------------------------------------------------

-- What a trip dispatched (exits with MVIN_VIAJE = VIAJE) against what its
-- remissions ask for, one row per article found on either side.
-- DIFEREN = UNIDADES - REMISION: positive when too much was loaded, negative
-- when something is missing. VOLUMEN in cubic metres (article sizes in cm);
-- CAPDISP = vehicle capacity - volume dispatched on the whole trip.
-- This version's body, replaced later: the current one is rutinas/VALIDE_VIAJE.sql.
CREATE OR ALTER PROCEDURE VALIDE_VIAJE (
    VIAJE INTEGER)
RETURNS (
    VEHI VARCHAR(10),
    ARTICULO VARCHAR(15),
    DESCRIPCION VARCHAR(300),
    UNIDADES NUMERIC(15,2),
    REMISION NUMERIC(15,2),
    DIFEREN NUMERIC(15,2),
    VOLUMEN NUMERIC(15,2),
    CAPDISP NUMERIC(15,2),
    CAPTOTAL NUMERIC(15,2))
AS
DECLARE VARIABLE CAPACIDAD NUMERIC(18,4);
DECLARE VARIABLE VOLUMEN_VIAJE NUMERIC(18,6) = 0;
DECLARE VARIABLE VOLUMEN_UNIDAD NUMERIC(18,6);
DECLARE VARIABLE DESPACHADAS NUMERIC(18,4);
DECLARE VARIABLE REMISIONADAS NUMERIC(18,4);
BEGIN
    SELECT D.VIDE_VEHICULO, COALESCE(V.VEHI_CAPACIDAD, 0)
      FROM VIAJES_DESPACHO D
      LEFT JOIN VEHICULOS V ON V.VEHI_COD = D.VIDE_VEHICULO
     WHERE D.VIDE_ID = :VIAJE
      INTO :VEHI, :CAPACIDAD;
    IF (CAPACIDAD IS NULL) THEN
        CAPACIDAD = 0;

    -- Volume dispatched on the whole trip.
    SELECT COALESCE(SUM(CAST(CAST(A.ARTI_ANCHO * A.ARTI_LARGO AS NUMERIC(18,4))
                             * A.ARTI_ALTO / 1000000 AS NUMERIC(18,6))), 0)
      FROM MOVIMIENTO_INVENTARIO M
      JOIN ARTICULO A ON A.ARTI_COD = M.MVIN_ARTICULO
     WHERE M.MVIN_VIAJE = :VIAJE
       AND M.MVIN_ENTRADA = 'N'
      INTO :VOLUMEN_VIAJE;

    CAPTOTAL = CAPACIDAD;
    CAPDISP = CAPACIDAD - VOLUMEN_VIAJE;

    FOR SELECT T.ART, SUM(T.DESP), SUM(T.REM)
          FROM (SELECT M.MVIN_ARTICULO AS ART,
                       CAST(1 AS NUMERIC(18,4)) AS DESP,
                       CAST(0 AS NUMERIC(18,4)) AS REM
                  FROM MOVIMIENTO_INVENTARIO M
                 WHERE M.MVIN_VIAJE = :VIAJE
                   AND M.MVIN_ENTRADA = 'N'
                UNION ALL
                SELECT D.ARTI_COD, CAST(0 AS NUMERIC(18,4)), CAST(D.RVDE_CANT AS NUMERIC(18,4))
                  FROM VIAJES_DESPACHO_REMISIONES R
                  JOIN REMISIONES_VENTA_DETALLE D ON D.REVT_ID = R.VIDR_IDREM
                 WHERE R.VIDE_ID = :VIAJE) T
         GROUP BY T.ART
         ORDER BY T.ART
          INTO :ARTICULO, :DESPACHADAS, :REMISIONADAS
    DO
    BEGIN
        DESCRIPCION = NULL;
        VOLUMEN_UNIDAD = NULL;
        SELECT A.ARTI_DES,
               CAST(CAST(A.ARTI_ANCHO * A.ARTI_LARGO AS NUMERIC(18,4))
                    * A.ARTI_ALTO / 1000000 AS NUMERIC(18,6))
          FROM ARTICULO A
         WHERE A.ARTI_COD = :ARTICULO
          INTO :DESCRIPCION, :VOLUMEN_UNIDAD;
        IF (DESCRIPCION IS NULL) THEN
            SELECT FIRST 1 D.RVDE_DESC
              FROM VIAJES_DESPACHO_REMISIONES R
              JOIN REMISIONES_VENTA_DETALLE D ON D.REVT_ID = R.VIDR_IDREM
             WHERE R.VIDE_ID = :VIAJE
               AND D.ARTI_COD = :ARTICULO
              INTO :DESCRIPCION;
        UNIDADES = DESPACHADAS;
        REMISION = REMISIONADAS;
        DIFEREN = DESPACHADAS - REMISIONADAS;
        VOLUMEN = DESPACHADAS * COALESCE(VOLUMEN_UNIDAD, 0);
        SUSPEND;
    END
END^

SET TERM ; ^

INPUT 'rutinas/REMISIONES_SIN_DESPACHO.sql';

SET TERM ^ ;

------------------------------------------------------------------------------
-- Internal messages
------------------------------------------------------------------------------

-- Messages received ('E': sent to the user, or to 'Todos' by someone else) and
-- sent ('S': written by the user). REMITE is the other party: the author of
-- a received message, the recipient of a sent one.
-- This version's body, replaced later: the current one is rutinas/HISTORIA_MENSAJES.sql.
CREATE OR ALTER PROCEDURE HISTORIA_MENSAJES (
    USUARIO VARCHAR(10))
RETURNS (
    ID INTEGER,
    EOS CHAR(1),
    FECHA DATE,
    HORA TIME,
    REMITE VARCHAR(10),
    MENSAJE VARCHAR(255),
    LEIDO CHAR(1))
AS
BEGIN
    FOR SELECT H.ID, H.EOS, H.FECHA, H.HORA, H.REMITE, H.MENSAJE, H.LEIDO
          FROM (SELECT M.MENS_ID AS ID, CAST('E' AS CHAR(1)) AS EOS,
                       M.MENS_FECHA AS FECHA, M.MENS_HORA AS HORA,
                       M.MENS_AUTOR AS REMITE, M.MENS_MENSAJE AS MENSAJE,
                       M.MENS_LEIDO AS LEIDO
                  FROM MENSAJERIA M
                 WHERE M.MENS_DESTINO = :USUARIO
                    OR (M.MENS_DESTINO = 'Todos' AND M.MENS_AUTOR IS DISTINCT FROM :USUARIO)
                UNION ALL
                SELECT M.MENS_ID, CAST('S' AS CHAR(1)),
                       M.MENS_FECHA, M.MENS_HORA,
                       M.MENS_DESTINO, M.MENS_MENSAJE,
                       M.MENS_LEIDO
                  FROM MENSAJERIA M
                 WHERE M.MENS_AUTOR = :USUARIO) H
         ORDER BY H.FECHA DESC, H.HORA DESC, H.ID DESC
          INTO :ID, :EOS, :FECHA, :HORA, :REMITE, :MENSAJE, :LEIDO
    DO
        SUSPEND;
END^

SET TERM ; ^

INPUT 'rutinas/MENSAJERIA_BI.sql';
INPUT 'rutinas/MENSAJERIA_BU.sql';

GRANT EXECUTE ON PROCEDURE CAMBIE_ID_MOVINV TO PUBLIC;
GRANT EXECUTE ON PROCEDURE CAMBIE_ID_VIAJED TO PUBLIC;
GRANT EXECUTE ON PROCEDURE CAMBIE_ID_BODCONT TO PUBLIC;
GRANT EXECUTE ON PROCEDURE MOVIMIENTO_CONTROL TO PUBLIC;
GRANT EXECUTE ON PROCEDURE MOVIMIENTO_RESUMEN_CONTROL TO PUBLIC;
GRANT EXECUTE ON PROCEDURE MOVIMIENTO_DASHBOARD TO PUBLIC;
GRANT EXECUTE ON PROCEDURE INVENTARIO_CONTROL_DET TO PUBLIC;
GRANT EXECUTE ON PROCEDURE INVENTARIO_CONTROL TO PUBLIC;
GRANT EXECUTE ON PROCEDURE RESUMEN_CONTEO TO PUBLIC;
GRANT EXECUTE ON PROCEDURE VALIDE_VIAJE TO PUBLIC;
GRANT EXECUTE ON PROCEDURE REMISIONES_SIN_DESPACHO TO PUBLIC;
GRANT EXECUTE ON PROCEDURE HISTORIA_MENSAJES TO PUBLIC;
