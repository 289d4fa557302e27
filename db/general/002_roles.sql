-- General database, schema version 2: the administrator role.
--
-- Users who administer the installation are granted ADMINISTRADOR; the program asks for
-- it on every connection and the server gives it only to its members. Only the role may
-- write the users, the companies and the schema version.

CREATE ROLE ADMINISTRADOR;

CREATE EXCEPTION ACCESO_DENEGADO 'Acceso no permitido. comuníquese con el administrador del sistema.';

INPUT 'rutinas/USUARIO_PROPIO.sql';
