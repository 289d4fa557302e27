SET TERM ^ ;

CREATE OR ALTER PROCEDURE EXIJA_DERECHO (MODULO VARCHAR(20), OPCION INTEGER, QUE VARCHAR(80))
AS
BEGIN
    IF (NOT TIENE_DERECHO(:MODULO, :OPCION)) THEN
        EXCEPTION ACCESO_DENEGADO 'Acceso no permitido: el usuario ' || CURRENT_USER
            || ' no tiene derecho a ' || :QUE || ' (opción ' || :OPCION || ' de ' || :MODULO
            || '). Comuníquese con el administrador del sistema.';
END^

SET TERM ; ^
