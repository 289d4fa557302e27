#pragma once

#include "base/comun/dinero.h"
#include "base/datos/camposalida.h"
#include "base/datos/consultalibre.h"

#include <QDate>
#include <QObject>

class Tfdm;

/// Third parties: customers, suppliers, employees, sellers, collectors, drivers. Each rule
/// is one keyed query of the company database; the terms of a customer or supplier go into
/// the caller's fields (datos::CampoSalida), left untouched when the third party is not
/// found.
class Tfdmter : public QObject
{
    Q_OBJECT
public:
    using Campo = datos::CampoSalida;
    /// The result of a customer validation that refused an inactive or blocked customer.
    static inline const QString kInactivo = QStringLiteral("**__INACTIVO__**");

    explicit Tfdmter(Tfdm &fdm, QObject *padre = nullptr);

    bool existe_nit(const QString &nit);
    /// The check digit of the tax authority for a NIT of up to 15 digits. Throws
    /// std::invalid_argument with a message for a character that is not a digit or a NIT
    /// longer than 15 digits.
    static int dv(const QString &nit);
    QString nom_tercero(const QString &nit);

    // --- suppliers ----------------------------------------------------------------------
    QString nombre_proveedor(const QString &nit);
    QString valide_proveedor(const QString &nit);
    /// Writes the supplier's withholdings and regime; a supplier of the simplified regime
    /// gets the company-wide VAT withholding of the setting.
    QString valide_proveedor_ret(const QString &nit,
                                 Campo &retefte,
                                 Campo &rteiva,
                                 Campo &rteica,
                                 Campo &rtcree,
                                 Campo &simplificado);
    QString valide_retenciones(
        const QString &nit, Campo &retefte, Campo &rtcree, Campo &rteiva, Campo &rteica);
    Dinero base_rtfte(const QString &nit);
    Dinero base_rtica(const QString &nit);
    /// What the supplier charges: the server's COSTO_PROVEEDOR with (articulo, proveedor,
    /// cantidad, unidad, fecha, sucursal); 0 without article or supplier (no query).
    Dinero precio_proveedor(const QString &articulo,
                            const QString &proveedor,
                            const QString &unidad,
                            const QDate &fecha,
                            const Dinero &cantidad,
                            int sucursal);
    /// As precio_proveedor, with the supplier's quantity scales (COSTO_PROVEEDOR_ESCALA).
    Dinero precio_proveedor_escala(const QString &articulo,
                                   const QString &proveedor,
                                   const QString &unidad,
                                   const QDate &fecha,
                                   const Dinero &cantidad,
                                   int sucursal);

    // --- customers ----------------------------------------------------------------------
    /// Refuses only an inactive customer ("I"), with the message and kInactivo.
    QString valide_cliente(const QString &nit,
                           Campo &rtefte,
                           Campo &rteiva,
                           Campo &rteica,
                           Campo &rtcree,
                           Campo &vendedor);
    /// For invoicing: accepts only an active customer ("A").
    QString valide_cliente_fac(const QString &nit,
                               Campo &rtefte,
                               Campo &rteiva,
                               Campo &rteica,
                               Campo &rtcree,
                               Campo &vendedor);
    QString nombre_cliente(const QString &nit);
    QString valide_solocliente(const QString &nit);
    Dinero base_rtfte_cli(const QString &nit);
    Dinero descuento_max(const QString &nit);
    Dinero cupo_credito(const QString &nit);
    int cobrador_cliente(const QString &nit);
    /// The customer's overdue balance at the date (VENCIDO_CLIENTE); 0 for an empty NIT,
    /// without a query.
    Dinero cartera_vencida_cliente(const QString &nit, const QDate &fecha);
    /// The customer's collector when active (else an empty field); the customer's name.
    QString valide_clientCartera(const QString &nit, Campo &cobrador);
    QString valide_retenCartera(const QString &nit,
                                Campo &rtefte,
                                Campo &rtcree,
                                Campo &rteiva,
                                Campo &rteica,
                                Campo &cobrador);

    // --- others -------------------------------------------------------------------------
    QString nombre_empleado(const QString &nit);
    /// A code that is not a number names no seller.
    QString nombre_vendedor(const QString &codigo);
    /// False, after the message, for a third party that is missing or inactive.
    bool valide_tercero(const QString &nit);
    bool valide_conductor(const QString &nit);
    QString nombre_conductor(const QString &nit);

private:
    QString validarCliente(bool factura,
                           const QString &nit,
                           Campo &rtefte,
                           Campo &rteiva,
                           Campo &rteica,
                           Campo &rtcree,
                           Campo &vendedor);
    QString texto(const QString &sql, const QString &nit);
    Dinero monto(const QString &sql, const QString &nit);
    Dinero costo(const QString &procedimiento,
                 const QString &articulo,
                 const QString &proveedor,
                 const QString &unidad,
                 const QDate &fecha,
                 const Dinero &cantidad,
                 int sucursal);

    Tfdm &m_fdm;
    datos::ConsultaLibre m_tercero;
};
