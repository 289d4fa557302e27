#pragma once

#include "base/datos/conjuntodatos.h"

namespace datos {

/// The free-statement pair of a window (`PBorrar` and `CBorrar`): one-off lookups and
/// changes over the core module's company connection. Each call sets the statement, runs
/// it, reads the first row and closes again, so nothing stays open between calls.
class ConsultaLibre : public QObject
{
    Q_OBJECT
public:
    ConsultaLibre(bd::Conexion *conexion, QObject *duenio);

    /// The first row of a query (empty when there is none).
    QVariantList primeraFila(const QString &sql, const QVariantList &valores = {});
    /// Every row of a query, in the order it returns them.
    QList<QVariantList> filas(const QString &sql, const QVariantList &valores = {});
    /// The first column of the first row; an invalid QVariant when there is no row.
    QVariant valor(const QString &sql, const QVariantList &valores = {});

    Proveedor PBorrar;
    ConjuntoDatos CBorrar;
};

} // namespace datos
