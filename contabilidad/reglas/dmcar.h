/*
 * Declares the customer side of the account documents: finding one, validating it, reading its
 * balance and posting it. The work is done in DocumentosCuenta, and the posting methods differ
 * only in the Posteo constant they pass to contabilizar, so a change to a procedure or error kind
 * belongs in that constant.
 */
#pragma once

#include "contabilidad/reglas/documentoscuenta.h"

/// Receivables: documents of customers.
class Tfdmcar : public DocumentosCuenta
{
    Q_OBJECT
public:
    explicit Tfdmcar(Tfdm &fdm, QObject *padre = nullptr);

    /// The id of a document that may be referenced, else 0; no message.
    int id_doc(int tipo,
               const QString &prefijo,
               const QString &numero,
               const QString &nit,
               const QDate &fecha);
    // The Campo arguments are passed by reference and handed on to the base's validation in this
    // same order.
    bool valide_doc_cartera(const QString &nit,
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
                            Campo &sucursal);
    Dinero saldo_doc_cartera(int tipo, int id, const QDate &fecha);

    int contabilice_notadb(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kNotadbCliente, id, interfaz, fecha);
    }
    int contabilice_notacr(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kNotacrCliente, id, interfaz, fecha);
    }
    int contabilice_aplica(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kAplica, id, interfaz, fecha);
    }
    // kDeterioro names no NIIF procedure, so Contabilizador runs just the local phase for it
    // whatever the date; the other three kinds here have both phases.
    int contabilice_deterioro(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kDeterioro, id, interfaz, fecha);
    }

protected:
    void aceptado(int tipo, int id, Campo &sucursal) override;
};
