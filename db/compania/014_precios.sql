-- Schema version 14: price lists and the prices of the articles.
--
-- LISTA_PRECIOS: a list with its validity (dates, hours of the day, weekdays, branch).
-- PRECIOS_ARTICULO: an article's price in a list, plain or by quantity scale.
-- PUNTO_VENTA: the points of sale and their branch.
-- LISTAS_ARTICULO: the lists that price an article.

CREATE TABLE LISTA_PRECIOS (
    LIPR_COD      INTEGER NOT NULL,
    LIPR_NOMBRE   VARCHAR(30),
    LIPR_FECINI   DATE,                  -- NULL: open
    LIPR_FECFIN   DATE,                  -- NULL: open
    LIPR_HORAINI  TIME DEFAULT '00:00:00',
    LIPR_HORAFIN  TIME DEFAULT '23:59:59',
    LIPR_DIASEM   INTEGER DEFAULT 0,     -- weekday mask: Monday 2 ... Sunday 128; 0 every day
    SUCU_ID       INTEGER DEFAULT 0,     -- 0 or NULL: every branch
    CONSTRAINT PK_LISTA_PRECIOS PRIMARY KEY (LIPR_COD)
);

CREATE TABLE PRECIOS_ARTICULO (
    PRAR_ID       INTEGER NOT NULL,
    ARTI_COD      VARCHAR(15) NOT NULL,
    LIPR_COD      INTEGER NOT NULL,
    PRAR_FIJO     NUMERIC(15,2) DEFAULT 0,   -- price of one base unit
    PRAR_CONSUMO  NUMERIC(15,2),             -- consumption tax per base unit
    PRAR_CANTMIN  NUMERIC(15,4) DEFAULT 0,   -- minimum quantity, base units
    PRAR_REDON    SMALLINT,                  -- rounding digits; NULL: the setting's
    PRAR_ESCALAS  CHAR(1) DEFAULT 'N',       -- 'S': a quantity-scale price
    CONSTRAINT PK_PRECIOS_ARTICULO PRIMARY KEY (PRAR_ID),
    CONSTRAINT FK_PRAR_ARTICULO FOREIGN KEY (ARTI_COD)
        REFERENCES ARTICULO (ARTI_COD) ON DELETE CASCADE ON UPDATE CASCADE,
    CONSTRAINT FK_PRAR_LISTA FOREIGN KEY (LIPR_COD)
        REFERENCES LISTA_PRECIOS (LIPR_COD) ON DELETE CASCADE
);
CREATE INDEX IX_PRAR_ARTICULO_LISTA ON PRECIOS_ARTICULO (ARTI_COD, LIPR_COD);

CREATE TABLE PUNTO_VENTA (
    PTVT_ID      INTEGER NOT NULL,
    PTVT_NOMBRE  VARCHAR(60),
    SUCU_ID      INTEGER,
    CONSTRAINT PK_PUNTO_VENTA PRIMARY KEY (PTVT_ID)
);

SET TERM ^ ;

-- The lists with a price for the article, by code. With VIGENTES 'S' only those valid at
-- FECHA and HORA (dates, hours and weekday of FECHA; NULL dates open); with SUCURSAL other
-- than 0 only those of that branch or of every branch. CERO is kept for the callers that
-- pass it and not used.
CREATE OR ALTER PROCEDURE LISTAS_ARTICULO (ARTICULO VARCHAR(15), FECHA DATE, CERO INTEGER,
    VIGENTES VARCHAR(10), HORA TIME, SUCURSAL INTEGER)
RETURNS (CODLISTA INTEGER, NOMLISTA VARCHAR(30))
AS
DECLARE VARIABLE DIA INTEGER;
BEGIN
    -- Firebird counts Sunday as 0; the mask numbers Monday 1 ... Sunday 7.
    DIA = EXTRACT(WEEKDAY FROM FECHA);
    IF (DIA = 0) THEN DIA = 7;
    FOR SELECT L.LIPR_COD, L.LIPR_NOMBRE FROM LISTA_PRECIOS L
         WHERE EXISTS (SELECT 1 FROM PRECIOS_ARTICULO P
                        WHERE P.ARTI_COD = :ARTICULO AND P.LIPR_COD = L.LIPR_COD)
           AND (COALESCE(:SUCURSAL, 0) = 0 OR COALESCE(L.SUCU_ID, 0) IN (0, :SUCURSAL))
           AND (COALESCE(:VIGENTES, 'N') <> 'S'
                OR ((L.LIPR_FECINI IS NULL OR L.LIPR_FECINI <= :FECHA)
                    AND (L.LIPR_FECFIN IS NULL OR L.LIPR_FECFIN >= :FECHA)
                    AND COALESCE(L.LIPR_HORAINI, '00:00:00') <= :HORA
                    AND COALESCE(L.LIPR_HORAFIN, '23:59:59') >= :HORA
                    AND (COALESCE(L.LIPR_DIASEM, 0) = 0
                         OR BIN_AND(L.LIPR_DIASEM, BIN_SHL(1, :DIA)) <> 0)))
         ORDER BY L.LIPR_COD
          INTO :CODLISTA, :NOMLISTA
    DO SUSPEND;
END^

SET TERM ; ^

GRANT ALL ON LISTA_PRECIOS TO PUBLIC;
GRANT ALL ON PRECIOS_ARTICULO TO PUBLIC;
GRANT ALL ON PUNTO_VENTA TO PUBLIC;
GRANT SELECT ON LISTA_PRECIOS TO PROCEDURE LISTAS_ARTICULO;
GRANT SELECT ON PRECIOS_ARTICULO TO PROCEDURE LISTAS_ARTICULO;
GRANT EXECUTE ON PROCEDURE LISTAS_ARTICULO TO PUBLIC;
