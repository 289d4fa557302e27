#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QObject>

namespace bd {
class Conexion;
}

namespace articulos {

/// The unit codes of one article registered at the control points (procedure
/// ARTICULOS_CONTROL_INV: SERIAL, BODCOD, BODNOM, FECHA), read-only. The data set is its
/// child and keeps its name, so the core module wires it to the error path.
class SerialesArticulo : public QObject
{
    Q_OBJECT
public:
    SerialesArticulo(bd::Conexion &tramvel, const QString &articulo, QObject *padre = nullptr);

    const QString &articulo() const { return m_articulo; }
    /// Runs the procedure again and reads every row.
    void leer();
    /// The field names and every row, for the pivot.
    QStringList campos() const;
    QList<QVariantList> filas() const;

    datos::Proveedor PBarrasart;
    datos::ConjuntoDatos CArticuloBarras;

private:
    QString m_articulo;
};

} // namespace articulos
