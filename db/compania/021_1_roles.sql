-- Company database, schema version 21: the administrator role.
--
-- The program asks for ADMINISTRADOR on every connection; the server gives it only to the
-- users granted it. The role is what the server's own checks mean by an administrator.

CREATE ROLE ADMINISTRADOR;
