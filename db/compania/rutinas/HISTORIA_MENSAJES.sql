-- The messages of the connected user, newest first: those addressed to him or to 'Todos'
-- (EOS 'E') and those he wrote ('S'). Only the owner may ask for another user's.
SET TERM ^ ;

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
DECLARE VARIABLE QUIEN VARCHAR(63);
BEGIN
    QUIEN = CURRENT_USER;
    IF (UPPER(USUARIO) IS DISTINCT FROM QUIEN AND ES_PROPIETARIO()) THEN
        QUIEN = UPPER(USUARIO);
    FOR SELECT H.ID, H.EOS, H.FECHA, H.HORA, H.REMITE, H.MENSAJE, H.LEIDO
          FROM (SELECT M.MENS_ID AS ID, CAST('E' AS CHAR(1)) AS EOS,
                       M.MENS_FECHA AS FECHA, M.MENS_HORA AS HORA,
                       M.MENS_AUTOR AS REMITE, M.MENS_MENSAJE AS MENSAJE,
                       M.MENS_LEIDO AS LEIDO
                  FROM MENSAJERIA M
                 WHERE UPPER(M.MENS_DESTINO) = :QUIEN
                    OR (M.MENS_DESTINO = 'Todos' AND UPPER(M.MENS_AUTOR) IS DISTINCT FROM :QUIEN)
                UNION ALL
                SELECT M.MENS_ID, CAST('S' AS CHAR(1)),
                       M.MENS_FECHA, M.MENS_HORA,
                       M.MENS_DESTINO, M.MENS_MENSAJE,
                       M.MENS_LEIDO
                  FROM MENSAJERIA M
                 WHERE UPPER(M.MENS_AUTOR) = :QUIEN) H
         ORDER BY H.FECHA DESC, H.HORA DESC, H.ID DESC
          INTO :ID, :EOS, :FECHA, :HORA, :REMITE, :MENSAJE, :LEIDO
    DO
        SUSPEND;
END^

SET TERM ; ^
