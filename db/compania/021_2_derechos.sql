-- Company database, schema version 21, second part: the server enforces the rights.
--
-- The program checks a user's rights (ACCESO_USUARIO) before it opens a window; the server
-- checks them again on every write, for CURRENT_USER, so that a user who attaches with
-- another client can do no more than the program lets him:
--
-- - an administrator is a member of the role ADMINISTRADOR who attached with it (the program
--   always asks for it), or the database owner;
-- - movements of the INVENTARIO module need option 10 (entries), 20 (exits), 30 (returns);
--   a user with an assigned point (USUARIO.PTVT_ID) stores entries and exits only there;
-- - deleting a movement needs option 11 and leaves the row, the user and the server's time
--   in MOVIMIENTO_INVENTARIO_BORRADO, which only the owner may change;
-- - a stored movement's unit, point, direction, date and return mark never change;
-- - a movement is never dated ahead of the server's clock by more than ten minutes (scans
--   stored late from a station's journal carry their own earlier time);
-- - counts need option 40; trips and their remissions need option 20, and a closed trip
--   neither opens again nor changes its remissions;
-- - control points and operators are kept by users without an assigned point;
-- - users, rights, settings and the schema version are written only by administrators
--   (grants, see the installer); users are read through USUARIO_PUBLICO, without the mail
--   password, which each user reads only for himself (MI_CLAVE_CORREO).

CREATE EXCEPTION ACCESO_DENEGADO 'Acceso no permitido. comuníquese con el administrador del sistema.';
CREATE EXCEPTION MOVIMIENTO_INMUTABLE 'Un movimiento guardado no se modifica.';
CREATE EXCEPTION MOVIMIENTO_FUTURO 'La fecha del movimiento es posterior a la del servidor.';

CREATE TABLE MOVIMIENTO_INVENTARIO_BORRADO (
    BORR_ID          BIGINT NOT NULL,
    BORR_USUARIO     VARCHAR(63) NOT NULL,
    BORR_FECHA       TIMESTAMP NOT NULL,
    MVIN_ID          INTEGER NOT NULL,
    BODC_COD         INTEGER,
    BDOP_ID          INTEGER,
    MVIN_FECHA       TIMESTAMP,
    MVIN_VEHICULO    VARCHAR(8),
    MVIN_NRODOC      VARCHAR(30),
    MVIN_CODIGO      VARCHAR(50),
    MVIN_ARTICULO    VARCHAR(15),
    MVIN_ENTRADA     CHAR(1),
    MVIN_MOTIVODEV   VARCHAR(60),
    MVIN_VIAJE       INTEGER,
    MVIN_DEVOLUCION  CHAR(1),
    CONSTRAINT PK_MOVIMIENTO_INV_BORRADO PRIMARY KEY (BORR_ID)
);
CREATE INDEX IX_MVIN_BORRADO_CODIGO ON MOVIMIENTO_INVENTARIO_BORRADO (MVIN_CODIGO);
CREATE SEQUENCE GEN_BORR_ID;

INPUT 'rutinas/ES_PROPIETARIO.sql';
INPUT 'rutinas/ES_ADMINISTRADOR.sql';
INPUT 'rutinas/TIENE_DERECHO.sql';
INPUT 'rutinas/PUNTO_ASIGNADO.sql';
INPUT 'rutinas/EXIJA_DERECHO.sql';
INPUT 'rutinas/MOVIMIENTO_INVENTARIO_DERECHO.sql';
INPUT 'rutinas/MOVIMIENTO_INVENTARIO_INMUTABLE.sql';
INPUT 'rutinas/MOVIMIENTO_INVENTARIO_BORRE.sql';
INPUT 'rutinas/MOVIMIENTO_INVENTARIO_BORRADO.sql';
INPUT 'rutinas/MOVIMIENTO_INV_BORRADO_FIJO.sql';
INPUT 'rutinas/BODEGA_CONTROL_CONTEO_DERECHO.sql';
INPUT 'rutinas/BODEGA_CONTROL_CONTEO_DET_DER.sql';
INPUT 'rutinas/VIAJES_DESPACHO_DERECHO.sql';
INPUT 'rutinas/VIAJES_DESPACHO_REM_DERECHO.sql';
INPUT 'rutinas/EXIJA_SIN_PUNTO.sql';
INPUT 'rutinas/BODEGA_CONTROL_DERECHO.sql';
INPUT 'rutinas/BODEGA_OPERARIO_DERECHO.sql';
INPUT 'rutinas/MI_CLAVE_CORREO.sql';

CREATE VIEW USUARIO_PUBLICO AS
SELECT USER_COD, USER_NOMBRE, USER_APELLIDO, USER_CARGO, USER_DEPARTAMENTO, USER_ANOCNT,
       USER_PERCNT, SUCU_ID, USER_EMAIL, USER_MAILSERVER, USER_MAILUSER, VEND_COD, CAJA_ID,
       ENTG_ID, PTVT_ID, COCI_ID, COND_NIT, BODE_COD
  FROM USUARIO;

GRANT SELECT ON ACCESO_USUARIO TO FUNCTION TIENE_DERECHO;
GRANT SELECT ON USUARIO TO FUNCTION PUNTO_ASIGNADO;
GRANT SELECT ON USUARIO TO PROCEDURE EXIJA_SIN_PUNTO;
GRANT SELECT ON USUARIO TO PROCEDURE MI_CLAVE_CORREO;
GRANT SELECT ON VIAJES_DESPACHO TO TRIGGER VIAJES_DESPACHO_REM_DERECHO;
GRANT INSERT ON MOVIMIENTO_INVENTARIO_BORRADO TO TRIGGER MOVIMIENTO_INVENTARIO_BORRADO;
GRANT USAGE ON SEQUENCE GEN_BORR_ID TO TRIGGER MOVIMIENTO_INVENTARIO_BORRADO;
GRANT SELECT ON USUARIO TO VIEW USUARIO_PUBLICO;
