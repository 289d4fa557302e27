-- Control points and operators: the program lets only users without an assigned point
-- keep them.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE EXIJA_SIN_PUNTO (QUE VARCHAR(80))
AS
BEGIN
    IF (NOT ES_ADMINISTRADOR() AND (PUNTO_ASIGNADO() <> 0 OR NOT EXISTS (
            SELECT 1 FROM USUARIO WHERE USER_COD = CURRENT_USER))) THEN
        EXCEPTION ACCESO_DENEGADO 'Acceso no permitido: ' || :QUE
            || ' lo hacen solo los usuarios sin punto de control asignado.';
END^

SET TERM ; ^
