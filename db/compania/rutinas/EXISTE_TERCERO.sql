-- OK 'S' when the third party exists and is active (TERC_ESTADO 'S'), else 'N'; always one
-- row.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE EXISTE_TERCERO (NIT VARCHAR(50))
RETURNS (OK CHAR(1))
AS
BEGIN
    OK = 'N';
    IF (EXISTS (SELECT 1 FROM TERCEROS WHERE TERC_NIT = :NIT AND TERC_ESTADO = 'S')) THEN
        OK = 'S';
    SUSPEND;
END^

SET TERM ; ^
