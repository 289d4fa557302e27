-- Company database, schema version 21, third part: messages are private.
--
-- Nobody but the owner reads MENSAJERIA directly. A user reads the messages he wrote, those
-- addressed to him and those to 'Todos' through MIS_MENSAJES, HISTORIA_MENSAJES and
-- MENSAJES_PENDIENTES, all keyed on CURRENT_USER (the owner, acting for a user, names him).
-- A stored message keeps its author, text, addressee and time; only MENSAJE_LEIDO marks it
-- read, for its addressee. Deleting is granted to nobody; were it granted, only the author
-- or an administrator could.

CREATE EXCEPTION MENSAJE_AJENO 'El mensaje no es suyo.';

CREATE VIEW MIS_MENSAJES AS
SELECT MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_FECHA, MENS_HORA, MENS_NIVEL, MENS_DESTINO,
       MENS_LEIDO, MENS_FECLEIDO, MENS_HORALEIDO, MENS_RESPUESTA
  FROM MENSAJERIA
 WHERE UPPER(MENS_DESTINO) = CURRENT_USER OR MENS_DESTINO = 'Todos'
    OR UPPER(MENS_AUTOR) = CURRENT_USER;

INPUT 'rutinas/HISTORIA_MENSAJES.sql';
INPUT 'rutinas/MENSAJES_PENDIENTES.sql';
INPUT 'rutinas/MENSAJE_LEIDO.sql';
INPUT 'rutinas/MENSAJERIA_FIJO.sql';
INPUT 'rutinas/MENSAJERIA_BORRE.sql';

GRANT SELECT ON MENSAJERIA TO PROCEDURE MENSAJES_PENDIENTES;
GRANT SELECT ON MENSAJERIA_PENDIENTE TO PROCEDURE MENSAJES_PENDIENTES;
GRANT SELECT ON MENSAJERIA TO PROCEDURE HISTORIA_MENSAJES;
GRANT SELECT ON MENSAJERIA TO VIEW MIS_MENSAJES;
