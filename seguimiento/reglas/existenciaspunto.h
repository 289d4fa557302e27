#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QDate>
#include <QObject>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// The data behind the stock browsers, without widgets: what is at a control point at the
/// end of a cut-off day, units per article (procedure INVENTARIO_CONTROL) and the units of
/// one article (INVENTARIO_CONTROL_DET). The data sets are its children and keep their
/// names, so the core module wires them to the error path.
class ExistenciasPunto : public QObject
{
    Q_OBJECT
public:
    /// The search text is bound as a VARCHAR of this length (the description's).
    static constexpr int kLargoBusqueda = 300;

    explicit ExistenciasPunto(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// The stock statement: units per article at `punto` on `corte`, only the articles
    /// whose description holds `texto` (any letter case) when there is one; every value
    /// bound.
    static QString compone_query(const QVariant &punto,
                                 const QDate &corte,
                                 const QString &texto,
                                 QVariantList &valores);
    /// The units statement: the unit codes of `articulo` at `punto` on `corte`.
    static QString componeQueryDetalle(const QVariant &punto,
                                       const QDate &corte,
                                       const QString &articulo,
                                       QVariantList &valores);
    void preparar(const QVariant &punto, const QDate &corte, const QString &texto);
    void prepararDetalle(const QVariant &punto, const QDate &corte, const QString &articulo);

    datos::Proveedor PInventario, PInventarioDet;
    datos::ConjuntoDatos CInventario, CInventarioDet;
};

} // namespace seguimiento
