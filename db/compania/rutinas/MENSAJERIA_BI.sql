-- A message stored with MENS_ID 0 (or none) gets a new id, and its author is
-- always the connected user. Only SYSDBA, when loading or moving data, may
-- keep the author the row brings.
SET TERM ^ ;

CREATE OR ALTER TRIGGER MENSAJERIA_BI FOR MENSAJERIA
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.MENS_ID IS NULL OR NEW.MENS_ID = 0) THEN
        NEW.MENS_ID = NEXT VALUE FOR GEN_MENS_ID;
    IF (CURRENT_USER <> 'SYSDBA' OR COALESCE(NEW.MENS_AUTOR, '') = '') THEN
        NEW.MENS_AUTOR = LEFT(CURRENT_USER, 10);
    IF (NEW.MENS_LEIDO IS NULL) THEN
        NEW.MENS_LEIDO = 'N';
    IF (NEW.MENS_RESPUESTA IS NULL) THEN
        NEW.MENS_RESPUESTA = 0;
END^

SET TERM ; ^
