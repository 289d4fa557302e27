-- Schema version 7 of a company database: messages to everybody, read by each user.
--
-- A message to 'Todos' is stored once. When it is stored, the server notes it as pending
-- for every user of the company but its author (MENSAJERIA_PENDIENTE); the poll reads a
-- user's own unread messages and the broadcasts still pending for the user, and marking
-- a broadcast read takes away only that user's pending row, so one user reading it does
-- not hide it from the others. Users added later do not get earlier broadcasts.
--
-- MENSAJE_LEIDO(ID, USUARIO) marks a message read for the user who connects: a message
-- addressed to somebody else is left as it is. Only the owner (SYSDBA), acting for a
-- user, is taken at its word for USUARIO.

CREATE TABLE MENSAJERIA_PENDIENTE (
    USER_COD  VARCHAR(10) NOT NULL,   -- upper-cased user code
    MENS_ID   INTEGER NOT NULL,
    CONSTRAINT PK_MENSAJERIA_PENDIENTE PRIMARY KEY (USER_COD, MENS_ID),
    CONSTRAINT FK_MENSAJERIA_PENDIENTE_MENS FOREIGN KEY (MENS_ID)
        REFERENCES MENSAJERIA (MENS_ID) ON DELETE CASCADE
);

INPUT 'rutinas/MENSAJERIA_AI.sql';

SET TERM ^ ;

-- This version's body, replaced later: the current one is rutinas/MENSAJE_LEIDO.sql.
CREATE OR ALTER PROCEDURE MENSAJE_LEIDO (
    ID INTEGER,
    USUARIO VARCHAR(10))
AS
DECLARE VARIABLE QUIEN VARCHAR(63);
BEGIN
    QUIEN = IIF(CURRENT_USER = 'SYSDBA', UPPER(USUARIO), CURRENT_USER);
    IF (EXISTS (SELECT 1 FROM MENSAJERIA WHERE MENS_ID = :ID AND MENS_DESTINO = 'Todos')) THEN
        DELETE FROM MENSAJERIA_PENDIENTE WHERE USER_COD = :QUIEN AND MENS_ID = :ID;
    ELSE
        UPDATE MENSAJERIA SET MENS_LEIDO = 'S'
         WHERE MENS_ID = :ID AND UPPER(MENS_DESTINO) = :QUIEN AND MENS_LEIDO = 'N';
END^

SET TERM ; ^

-- Broadcasts stored before this version are pending for nobody: they were never shown.

GRANT SELECT ON MENSAJERIA_PENDIENTE TO PUBLIC;
GRANT ALL ON MENSAJERIA_PENDIENTE TO TRIGGER MENSAJERIA_AI;
GRANT SELECT ON USUARIO TO TRIGGER MENSAJERIA_AI;
GRANT ALL ON MENSAJERIA_PENDIENTE TO PROCEDURE MENSAJE_LEIDO;
GRANT ALL ON MENSAJERIA TO PROCEDURE MENSAJE_LEIDO;
GRANT EXECUTE ON PROCEDURE MENSAJE_LEIDO TO PUBLIC;
