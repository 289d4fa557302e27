#pragma once

#include "base/comun/dinero.h"
#include "base/datos/camposalida.h"
#include "base/datos/consultalibre.h"
#include "contabilidad/reglas/contabilizacion.h"

#include <QDate>
#include <QObject>

class Tfdm;

/// Cash registers: the cash a register holds, the payment documents (cheques, card
/// vouchers, bonds) still in it, bonds, the register's lock date, and the postings of cash
/// documents.
class Tfdmcja : public contabilidad::ModuloContable
{
    Q_OBJECT
public:
    using Campo = datos::CampoSalida;

    explicit Tfdmcja(Tfdm &fdm, QObject *padre = nullptr);

    /// The cash of the register at the end of `fecha`; warns, when the setting asks for
    /// it, that the cash does not cover `monto` (the answer is the same either way).
    Dinero efectivo_caja(int caja, const Dinero &monto, const QDate &fecha);
    /// Whether the payment document is still in the register; never for cash (form 1) or
    /// a document without bank, account or number.
    bool valide_doc_en_caja(
        int caja, int forma, const QString &banco, const QString &cuenta, const QString &numero);
    /// The amount of the payment document in the register (0 when it is not there), and
    /// its date into `fechaDoc` when one is passed.
    Dinero monto_doc_en_caja(int caja,
                             int forma,
                             Campo *fechaDoc,
                             const QString &banco,
                             const QString &cuenta,
                             const QString &numero);
    /// The VAT the cash receipt that brought the payment document in recorded with it.
    Dinero iva_doc_en_caja(int caja,
                           int forma,
                           Campo *fechaDoc,
                           const QString &banco,
                           const QString &cuenta,
                           const QString &numero);
    /// A bond of that value that can be redeemed at the date: its bank, account, number and
    /// date into the fields.
    bool valide_bono(const QDate &fecha,
                     const Dinero &valor,
                     Campo &banco,
                     Campo &cuenta,
                     Campo &numero,
                     Campo &fechaBono);
    /// The general date check, then the register's own lock: a date before it (the lock
    /// day itself passes) moves to the lock date after the message.
    void valide_fecha_caja(int caja, Campo &fecha);

    int contabilice_recibo(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kRecibo, id, interfaz, fecha);
    }
    /// A cash receipt; with `interfaz` 0, the first receipt interface of the prefix (none:
    /// the message and nothing posted).
    int contabilice_recicaja(int id, const QString &prefijo, int interfaz, const QDate &fecha);
    int contabilice_egreso(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kEgreso, id, interfaz, fecha);
    }
    int contabilice_consignatj(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kConsignatj, id, interfaz, fecha);
    }
    int contabilice_reciprov(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kReciprov, id, interfaz, fecha);
    }
    int contabilice_trascaja(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kTrascaja, id, interfaz, fecha);
    }

private:
    /// The payment document still in the register, or an empty row.
    QVariantList documentoEnCaja(
        int caja, int forma, const QString &banco, const QString &cuenta, const QString &numero);

    Tfdm &m_fdm;
    datos::ConsultaLibre m_consulta;
};
