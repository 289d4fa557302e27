#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QObject>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// A whole table of the tracking edited in a grid (the control points, the operators): all
/// its rows in one data set, stored together, with the rows that have no key dropped
/// silently when posted.
class TablaMaestra : public QObject
{
    Q_OBJECT
public:
    /// `tabla` by `clave`; `proveedor` and `conjunto` name the provider and the data set.
    TablaMaestra(bd::Conexion &tramvel,
                 const QString &tabla,
                 const QString &clave,
                 const QString &proveedor,
                 const QString &conjunto,
                 QObject *padre = nullptr);

    /// Stores the pending changes tolerating `maxErrores` failed rows (-1: any number);
    /// the number of rows that failed (reported by the error path) stay pending.
    int grabar(int maxErrores);
    /// Drops the pending changes and closes the data.
    void descartar();

    datos::Proveedor P;
    datos::ConjuntoDatos C;
};

} // namespace seguimiento
