-- Schema version 20, third part: a posting replaces a document's voucher only with a good one.
--
-- Up to here CONTABILIZAR deleted the voucher it had written for the document before, and
-- with it the NIIF voucher linked to it, before it checked anything: a second posting that
-- met an error (a date now inside the accounting lock, a wrong interface) left the books
-- without the voucher they had. Now the checks come first, the new voucher is written with
-- its lines, and the earlier one goes only once the new one has lines and balances, all in
-- the same statement; a voucher that does not balance is undone together with the removal
-- of the earlier one. A posting that records errors leaves the earlier voucher as it was.
--
-- A local voucher that is replaced hands its NIIF voucher over to the new one instead of
-- taking it along: the NIIF book keeps what it had until the NIIF posting writes its own
-- replacement, so an NIIF posting that records errors also leaves the earlier NIIF voucher
-- as it was (the errors it recorded say the two books disagree until the next posting).

CREATE EXCEPTION COMPROBANTE_DESCUADRADO 'El comprobante no cuadra.';

INPUT 'rutinas/CONTABILIZAR.sql';

GRANT USAGE ON EXCEPTION COMPROBANTE_DESCUADRADO TO PROCEDURE CONTABILIZAR;
GRANT USAGE ON EXCEPTION COMPROBANTE_DESCUADRADO TO PUBLIC;
