-- The label of copy COPIA of the documents of kind TIPO (the labels of kind 0 serve every
-- kind that has none of its own); no row when there is none.
SET TERM ^ ;

CREATE OR ALTER PROCEDURE NRO_COPIA (TIPO INTEGER, COPIA INTEGER)
RETURNS (NOMBRE VARCHAR(40))
AS
BEGIN
    FOR SELECT FIRST 1 CODO_NOMBRE FROM COPIAS_DOCUMENTO
         WHERE TIDO_COD IN (:TIPO, 0) AND CODO_COPIA = :COPIA
         ORDER BY TIDO_COD DESC
          INTO :NOMBRE
    DO
        SUSPEND;
END^

SET TERM ; ^
