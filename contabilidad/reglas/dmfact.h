#pragma once

#include "base/comun/dinero.h"
#include "base/datos/consultalibre.h"
#include "contabilidad/reglas/contabilizacion.h"

#include <QObject>

class Tfdm;

/// Invoicing: what a customer's branch adds and what the customer always gets off, and
/// the postings of sales documents.
class Tfdmfact : public contabilidad::ModuloContable
{
    Q_OBJECT
public:
    explicit Tfdmfact(Tfdm &fdm, QObject *padre = nullptr);

    /// A cash-sale invoice (its prefix's authorisation says so) is posted at once only
    /// when the setting asks for it; otherwise 0 and not posted.
    int contabilice_factura(int id, int interfaz, const QDate &fecha);
    int contabilice_remiclie(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kRemiclie, id, interfaz, fecha);
    }
    int contabilice_devolucion(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kDevolucion, id, interfaz, fecha);
    }
    int contabilice_rutero(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kRutero, id, interfaz, fecha);
    }
    int contabilice_factprofv(int id, int interfaz, const QDate &fecha)
    {
        return contabilizar(contabilidad::posteo::kFactprofv, id, interfaz, fecha);
    }

    /// The surcharge percentage of the customer's branch; 0 when none.
    Dinero recargo_cliente(const QString &nit, const QString &sucursal);
    /// The customer's standing discount percentage; 0 when none.
    Dinero descuento_cliente(const QString &nit);

private:
    datos::ConsultaLibre m_consulta;
};
