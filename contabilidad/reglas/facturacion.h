#pragma once

#include "base/comun/dinero.h"
#include "base/datos/consultalibre.h"

#include <QObject>

class Tfdm;

/// Invoicing: what a customer's branch adds and what the customer always gets off.
class Tfdmfact : public QObject
{
    Q_OBJECT
public:
    explicit Tfdmfact(Tfdm &fdm, QObject *padre = nullptr);
    /// The surcharge percentage of the customer's branch; 0 when none.
    Dinero recargo_cliente(const QString &nit, const QString &sucursal);
    /// The customer's standing discount percentage; 0 when none.
    Dinero descuento_cliente(const QString &nit);

private:
    datos::ConsultaLibre m_consulta;
};

/// Imports: the names of the international carrier and of the bonded warehouse.
class Tfdmimport : public QObject
{
    Q_OBJECT
public:
    explicit Tfdmimport(Tfdm &fdm, QObject *padre = nullptr);
    QString nombre_transportador(const QString &nit);
    /// The bonded warehouse's name; keeps its code in deposito_cod (0 when not found).
    QString nombre_deposito(int codigo);

    int deposito_cod = 0;

private:
    datos::ConsultaLibre m_consulta;
};
