-- General database of an installation: its companies and users.
-- Schema version 1.

CREATE TABLE USUARIO (
    USUA_COD     VARCHAR(10) NOT NULL,
    USUA_NOMBRE  VARCHAR(60),
    USUA_ADMIN   CHAR(1) DEFAULT 'N',   -- 'S' = administrator: passes every access check
    FECCON       DATE,                  -- last day the user connected; NULL after a clean exit
    CONSTRAINT PK_USUARIO PRIMARY KEY (USUA_COD)
);

CREATE TABLE COMPANIA (
    COMP_COD                CHAR(3) NOT NULL,
    COM_NOMBRE              VARCHAR(80),
    COMP_NIT                VARCHAR(20),
    COMP_DV                 VARCHAR(2),     -- NIT check digit
    COMP_LOGO               BLOB SUB_TYPE 0,
    COMP_DIR                VARCHAR(140),
    COMP_TELS               VARCHAR(140),
    COMP_ENCABEZADO         VARCHAR(140),
    COMP_MATRICULA          VARCHAR(20),
    COMP_RESPONSABILIDADES  VARCHAR(100),
    COMP_TIPOID             SMALLINT,
    COMP_REGIMEN            SMALLINT,
    COMP_PERSONA            SMALLINT,
    CONSTRAINT PK_COMPANIA PRIMARY KEY (COMP_COD)
);

-- Schema versions already applied to this database.
CREATE TABLE VERSION_ESQUEMA (
    VERSION   INTEGER NOT NULL PRIMARY KEY,
    APLICADA  TIMESTAMP DEFAULT CURRENT_TIMESTAMP
);

GRANT ALL ON USUARIO TO PUBLIC;
GRANT ALL ON COMPANIA TO PUBLIC;
GRANT ALL ON VERSION_ESQUEMA TO PUBLIC;
