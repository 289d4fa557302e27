/*
 * Gives payables their public lookups, validation, balance and postings on top of
 * DocumentosCuenta. An id search also leaves the document's amounts in the inherited public
 * members, while a validation writes to the caller's fields instead.
 */
#pragma once

#include "contabilidad/reglas/documentoscuenta.h"

/// Payables: documents of suppliers.
class Tfdmcxp : public DocumentosCuenta
{
    Q_OBJECT
public:
    explicit Tfdmcxp(Tfdm &fdm, QObject *padre = nullptr);

    // Answers 0 when the document is missing or refused, with no message, and overwrites saldo_doc
    // and the other inherited amounts; read them before the next search.
    int id_doc(int tipo,
               const QString &prefijo,
               const QString &numero,
               const QString &nit,
               const QDate &fecha);
    /// As id_doc, by the supplier's own number of the document.
    int id_doc_p(int tipo,
                 const QString &prefijo,
                 const QString &numero,
                 const QString &nit,
                 const QDate &fecha);
    // On refusal the id and amounts are set to zero and `numprov` is emptied, so old values do not
    // survive.
    bool valide_doc_cxpagar(const QString &nit,
                            int tipo,
                            const QString &prefijo,
                            const QString &numero,
                            const QDate &fecha,
                            Campo &id,
                            Campo &rtfte,
                            Campo &rtiva,
                            Campo &rtica,
                            Campo &rcree,
                            Campo &dtof,
                            Campo &saldo,
                            Campo &numprov);
    // An advance whose EGRE_ID is 0 comes back negated; one without its advance row gives zero.
    Dinero saldo_doc_cxpagar(int tipo, int id, const QDate &fecha);

    int contabilice_notadb(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kNotadbProveedor, id, interfaz, fecha);
    }
    int contabilice_notacr(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kNotacrProveedor, id, interfaz, fecha);
    }
    int contabilice_aplicapr(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kAplicapr, id, interfaz, fecha);
    }
};
