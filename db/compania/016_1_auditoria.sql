-- Schema version 16, first part: the audit trail of documents, which the voiding reason
-- reads.
--
-- AUDITORIA: one row per operation on a document (AUDI_OPER 'A' = voided), with the reason
-- the user typed, the user code and the day. When a document was voided more than once the
-- latest row wins (latest AUDI_FECHA, then highest AUDI_ID).

CREATE TABLE AUDITORIA (
    AUDI_ID       INTEGER NOT NULL,
    TIDO_COD      INTEGER NOT NULL,
    AUDI_IDDOC    INTEGER NOT NULL,
    AUDI_OPER     CHAR(1) NOT NULL,
    AUDI_RAZON    VARCHAR(200),
    AUDI_USUARIO  VARCHAR(31),
    AUDI_FECHA    DATE DEFAULT CURRENT_DATE NOT NULL,
    CONSTRAINT PK_AUDITORIA PRIMARY KEY (AUDI_ID)
);
CREATE INDEX IX_AUDITORIA_DOC ON AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER);
CREATE SEQUENCE GEN_AUDITORIA;

INPUT 'rutinas/AUDITORIA_BI.sql';

GRANT ALL ON AUDITORIA TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_AUDITORIA TO PUBLIC;
