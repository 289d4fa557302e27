-- Every user notes his own connection day (FECCON, the only column granted to all);
-- anything else about a user is the administrators'.
SET TERM ^ ;

CREATE OR ALTER TRIGGER USUARIO_PROPIO FOR USUARIO
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
    IF (CURRENT_ROLE <> 'ADMINISTRADOR' AND CURRENT_USER <> 'SYSDBA'
        AND CURRENT_USER IS DISTINCT FROM (SELECT RDB$OWNER_NAME FROM RDB$RELATIONS
                                            WHERE RDB$RELATION_NAME = 'VERSION_ESQUEMA')
        AND UPPER(OLD.USUA_COD) IS DISTINCT FROM CURRENT_USER) THEN
        EXCEPTION ACCESO_DENEGADO 'Acceso no permitido: cada usuario anota solo su propia conexión.';
END^

SET TERM ; ^
