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

SET TERM ^ ;

------------------------------------------------------------------------------
-- New keys. Called with EXECUTE PROCEDURE; since they end with SUSPEND they
-- also answer a SELECT with one row.
------------------------------------------------------------------------------

CREATE OR ALTER PROCEDURE CAMBIE_ID_MOVINV
RETURNS (ID INTEGER)
AS
BEGIN
    ID = NEXT VALUE FOR GEN_MVIN_ID;
    SUSPEND;
END^

CREATE OR ALTER PROCEDURE CAMBIE_ID_VIAJED
RETURNS (ID INTEGER)
AS
BEGIN
    ID = NEXT VALUE FOR GEN_VIDE_ID;
    SUSPEND;
END^

CREATE OR ALTER PROCEDURE CAMBIE_ID_BODCONT
RETURNS (ID INTEGER)
AS
BEGIN
    ID = NEXT VALUE FOR GEN_BCCN_ID;
    SUSPEND;
END^

------------------------------------------------------------------------------
-- Movements browser
------------------------------------------------------------------------------

-- Movements of a control point between two dates, in the order they were made.
CREATE OR ALTER PROCEDURE MOVIMIENTO_CONTROL (
    BODEGA INTEGER,
    DESDE DATE,
    HASTA DATE)
RETURNS (
    ARTICULO VARCHAR(15),
    DESCRIPCION VARCHAR(300),
    CODIGO VARCHAR(50),
    CODBOD INTEGER,
    ENTRADA CHAR(1),
    FECHA TIMESTAMP,
    OPER VARCHAR(60))
AS
DECLARE VARIABLE INICIO TIMESTAMP;
DECLARE VARIABLE FIN TIMESTAMP;
BEGIN
    INICIO = CAST(DESDE AS TIMESTAMP);
    FIN = DATEADD(1 DAY TO CAST(HASTA AS TIMESTAMP));
    FOR SELECT M.MVIN_ARTICULO, A.ARTI_DES, M.MVIN_CODIGO, M.BODC_COD,
               M.MVIN_ENTRADA, M.MVIN_FECHA, O.BDOP_NOMBRE
          FROM MOVIMIENTO_INVENTARIO M
          LEFT JOIN ARTICULO A ON A.ARTI_COD = M.MVIN_ARTICULO
          LEFT JOIN BODEGA_OPERARIO O ON O.BDOP_ID = M.BDOP_ID
         WHERE M.BODC_COD = :BODEGA
           AND M.MVIN_FECHA >= :INICIO
           AND M.MVIN_FECHA < :FIN
         ORDER BY M.MVIN_FECHA, M.MVIN_ID
          INTO :ARTICULO, :DESCRIPCION, :CODIGO, :CODBOD,
               :ENTRADA, :FECHA, :OPER
    DO
        SUSPEND;
END^

-- Per-article summary of the movements of MOVIMIENTO_CONTROL (SOLO_ENTRADAS
-- = 'S': entries only). UNIDADES counts the movements; CODIGO is the unit of
-- the latest one.
CREATE OR ALTER PROCEDURE MOVIMIENTO_RESUMEN_CONTROL (
    BODEGA INTEGER,
    DESDE DATE,
    HASTA DATE,
    SOLO_ENTRADAS CHAR(1))
RETURNS (
    ARTICULO VARCHAR(15),
    DESCRIPCION VARCHAR(300),
    CODIGO VARCHAR(60),
    UNIDADES INTEGER,
    CODGRP VARCHAR(2),
    CODSUBG VARCHAR(3),
    CODMARC VARCHAR(3),
    CODFABR VARCHAR(3),
    NOMGRP VARCHAR(30),
    NOMSUBG VARCHAR(30),
    NOMMARC VARCHAR(30),
    NOMFABR VARCHAR(60))
AS
DECLARE VARIABLE INICIO TIMESTAMP;
DECLARE VARIABLE FIN TIMESTAMP;
BEGIN
    INICIO = CAST(DESDE AS TIMESTAMP);
    FIN = DATEADD(1 DAY TO CAST(HASTA AS TIMESTAMP));
    FOR SELECT T.ART, A.ARTI_DES, T.COD, T.N,
               TRIM(A.GRUP_COD), TRIM(A.SUBG_COD), TRIM(A.MARC_COD), TRIM(A.FABR_COD),
               G.GRUP_NOMBRE, S.SUBG_NOMBRE, MA.MARC_NOMBRE, F.FABR_NOMBRE
          FROM (SELECT M.MVIN_ARTICULO AS ART, M.MVIN_CODIGO AS COD,
                       COUNT(*) OVER (PARTITION BY M.MVIN_ARTICULO) AS N,
                       ROW_NUMBER() OVER (PARTITION BY M.MVIN_ARTICULO
                                          ORDER BY M.MVIN_FECHA DESC, M.MVIN_ID DESC) AS ULTIMO
                  FROM MOVIMIENTO_INVENTARIO M
                 WHERE M.BODC_COD = :BODEGA
                   AND M.MVIN_FECHA >= :INICIO
                   AND M.MVIN_FECHA < :FIN
                   AND (:SOLO_ENTRADAS IS DISTINCT FROM 'S' OR M.MVIN_ENTRADA = 'S')) T
          LEFT JOIN ARTICULO A ON A.ARTI_COD = T.ART
          LEFT JOIN GRUPO G ON G.GRUP_COD = A.GRUP_COD
          LEFT JOIN SUBGRUPO S ON S.GRUP_COD = A.GRUP_COD AND S.SUBG_COD = A.SUBG_COD
          LEFT JOIN MARCAS MA ON MA.MARC_COD = A.MARC_COD
          LEFT JOIN FABRICANTES F ON F.FABR_COD = A.FABR_COD
         WHERE T.ULTIMO = 1
         ORDER BY T.ART
          INTO :ARTICULO, :DESCRIPCION, :CODIGO, :UNIDADES,
               :CODGRP, :CODSUBG, :CODMARC, :CODFABR,
               :NOMGRP, :NOMSUBG, :NOMMARC, :NOMFABR
    DO
        SUSPEND;
END^

-- Units moved at the point from the first day of the month of HASTA to the end of
-- HASTA, by manufacturer and brand (ordered by name). The brand rows of each
-- manufacturer are followed by its subtotal with an empty MARCA; the total
-- comes last with FABRICANTE and MARCA empty. No movements, no rows.
CREATE OR ALTER PROCEDURE MOVIMIENTO_DASHBOARD (
    BODEGA INTEGER,
    HASTA DATE,
    SOLO_ENTRADAS CHAR(1))
RETURNS (
    FABRICANTE VARCHAR(60),
    MARCA VARCHAR(60),
    UNIDADES NUMERIC(15,2))
AS
DECLARE VARIABLE INICIO TIMESTAMP;
DECLARE VARIABLE FIN TIMESTAMP;
DECLARE VARIABLE FAB VARCHAR(60);
DECLARE VARIABLE MAR VARCHAR(60);
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE FAB_ANTERIOR VARCHAR(60);
DECLARE VARIABLE SUBTOTAL INTEGER = 0;
DECLARE VARIABLE TOTAL INTEGER = 0;
BEGIN
    INICIO = CAST(DATEADD(1 - EXTRACT(DAY FROM HASTA) DAY TO HASTA) AS TIMESTAMP);
    FIN = DATEADD(1 DAY TO CAST(HASTA AS TIMESTAMP));
    FOR SELECT T.FAB, T.MAR, COUNT(*)
          FROM (SELECT COALESCE(NULLIF(TRIM(F.FABR_NOMBRE), ''), 'Sin fabricante') AS FAB,
                       COALESCE(NULLIF(TRIM(MA.MARC_NOMBRE), ''), 'Sin marca') AS MAR
                  FROM MOVIMIENTO_INVENTARIO M
                  LEFT JOIN ARTICULO A ON A.ARTI_COD = M.MVIN_ARTICULO
                  LEFT JOIN FABRICANTES F ON F.FABR_COD = A.FABR_COD
                  LEFT JOIN MARCAS MA ON MA.MARC_COD = A.MARC_COD
                 WHERE M.BODC_COD = :BODEGA
                   AND M.MVIN_FECHA >= :INICIO
                   AND M.MVIN_FECHA < :FIN
                   AND (:SOLO_ENTRADAS IS DISTINCT FROM 'S' OR M.MVIN_ENTRADA = 'S')) T
         GROUP BY T.FAB, T.MAR
         ORDER BY T.FAB, T.MAR
          INTO :FAB, :MAR, :N
    DO
    BEGIN
        IF (FAB_ANTERIOR IS NOT NULL AND FAB <> FAB_ANTERIOR) THEN
        BEGIN
            FABRICANTE = FAB_ANTERIOR;
            MARCA = '';
            UNIDADES = SUBTOTAL;
            SUSPEND;
            SUBTOTAL = 0;
        END
        FAB_ANTERIOR = FAB;
        SUBTOTAL = SUBTOTAL + N;
        TOTAL = TOTAL + N;
        FABRICANTE = FAB;
        MARCA = MAR;
        UNIDADES = N;
        SUSPEND;
    END
    IF (FAB_ANTERIOR IS NOT NULL) THEN
    BEGIN
        FABRICANTE = FAB_ANTERIOR;
        MARCA = '';
        UNIDADES = SUBTOTAL;
        SUSPEND;
        FABRICANTE = '';
        MARCA = '';
        UNIDADES = TOTAL;
        SUSPEND;
    END
END^

------------------------------------------------------------------------------
-- Stock per control point
------------------------------------------------------------------------------

-- Units at the point at the end of day CORTE, one row per unit. FECDOC is the
-- time of the entry that put it there. Walks the entries of the point up to the
-- cut-off (point and date index) and, for each, looks through the unit-code
-- index for a later movement of the unit.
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

------------------------------------------------------------------------------
-- Physical counts
------------------------------------------------------------------------------

-- Lines of a count grouped by article.
CREATE OR ALTER PROCEDURE RESUMEN_CONTEO (
    ID INTEGER)
RETURNS (
    ARTICULO VARCHAR(15),
    UNIDADES INTEGER)
AS
BEGIN
    FOR SELECT D.BCCD_ARTICULO, COUNT(*)
          FROM BODEGA_CONTROL_CONTEO_DET D
         WHERE D.BCCN_ID = :ID
         GROUP BY D.BCCD_ARTICULO
         ORDER BY D.BCCD_ARTICULO
          INTO :ARTICULO, :UNIDADES
    DO
        SUSPEND;
END^

------------------------------------------------------------------------------
-- Dispatch trips and remissions
------------------------------------------------------------------------------

-- What a trip dispatched (exits with MVIN_VIAJE = VIAJE) against what its
-- remissions ask for, one row per article found on either side.
-- DIFEREN = UNIDADES - REMISION: positive when too much was loaded, negative
-- when something is missing. VOLUMEN in cubic metres (article sizes in cm);
-- CAPDISP = vehicle capacity - volume dispatched on the whole trip.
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

-- Remissions dated from DESDE to HASTA that no trip carries yet.
CREATE OR ALTER PROCEDURE REMISIONES_SIN_DESPACHO (
    DESDE DATE,
    HASTA DATE)
RETURNS (
    IDREM INTEGER,
    PREF VARCHAR(4),
    NUMERO VARCHAR(8),
    FECHA DATE,
    CLIENTE VARCHAR(60),
    ITEMS INTEGER)
AS
BEGIN
    FOR SELECT R.REVT_ID, R.PREF_PRE, R.REVT_NUMERO, R.REVT_FECHA, T.TERC_NOM,
               (SELECT COUNT(*) FROM REMISIONES_VENTA_DETALLE D WHERE D.REVT_ID = R.REVT_ID)
          FROM REMISIONES_VENTA R
          LEFT JOIN TERCEROS T ON T.TERC_NIT = R.TERC_NIT
         WHERE R.REVT_FECHA BETWEEN :DESDE AND :HASTA
           AND NOT EXISTS (SELECT 1 FROM VIAJES_DESPACHO_REMISIONES V
                            WHERE V.VIDR_IDREM = R.REVT_ID)
         ORDER BY R.REVT_ID DESC
          INTO :IDREM, :PREF, :NUMERO, :FECHA, :CLIENTE, :ITEMS
    DO
        SUSPEND;
END^

------------------------------------------------------------------------------
-- Internal messages
------------------------------------------------------------------------------

-- Messages received ('E': sent to the user, or to 'Todos' by someone else) and
-- sent ('S': written by the user). REMITE is the other party: the author of
-- a received message, the recipient of a sent one.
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

-- A message stored with MENS_ID 0 (or none) gets a new id, and its author is
-- always the connected user. Only SYSDBA, when loading or moving data, may
-- keep the author the row brings.
CREATE OR ALTER TRIGGER MENSAJERIA_BI FOR MENSAJERIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.MENS_ID IS NULL OR NEW.MENS_ID = 0) THEN
        NEW.MENS_ID = NEXT VALUE FOR GEN_MENS_ID;
    IF (CURRENT_USER <> 'SYSDBA' OR COALESCE(NEW.MENS_AUTOR, '') = '') THEN
        NEW.MENS_AUTOR = LEFT(CURRENT_USER, 10);
    IF (NEW.MENS_LEIDO IS NULL) THEN
        NEW.MENS_LEIDO = 'N';
    IF (NEW.MENS_RESPUESTA IS NULL) THEN
        NEW.MENS_RESPUESTA = 0;
END^

-- Date and time of reading when a message becomes read.
CREATE OR ALTER TRIGGER MENSAJERIA_BU FOR MENSAJERIA
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    IF (NEW.MENS_LEIDO = 'S' AND OLD.MENS_LEIDO IS DISTINCT FROM 'S') THEN
    BEGIN
        NEW.MENS_FECLEIDO = CURRENT_DATE;
        NEW.MENS_HORALEIDO = CURRENT_TIME;
    END
END^

SET TERM ; ^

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
