#pragma once

#include "base/datos/consultalibre.h"
#include "base/datos/proveedor.h"

#include <QDate>
#include <QObject>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// What the movements browser asks for: one control point between two dates, optionally a
/// text within the article code or description, optionally entries only.
struct FiltroMovimientos
{
    QVariant punto; ///< BODC_COD; null when no point was chosen
    QDate desde, hasta;
    QString texto;
    bool porDescripcion = false; ///< the text is looked for in the description, not the code
    bool soloEntradas = false;
};

/// One stored movement as the browser names it.
struct MovimientoGuardado
{
    QString codigo;
    QVariant fecha, punto, entrada;
};

/// The data behind the movements browser, without widgets: the movements of a point, the
/// summary per article and the dashboard by manufacturer and brand (procedures
/// MOVIMIENTO_CONTROL, MOVIMIENTO_RESUMEN_CONTROL and MOVIMIENTO_DASHBOARD) and the
/// deletion of one movement. The data sets are its children
/// and keep their names, so the core module wires them to the error path.
class MovimientosPunto : public QObject
{
    Q_OBJECT
public:
    /// The search text is bound as a VARCHAR of this length.
    static constexpr int kLargoBusqueda = 300;

    explicit MovimientosPunto(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// The movement statement for a filter, with its values (every typed value is bound).
    static QString compone_query(const FiltroMovimientos &filtro, QVariantList &valores);
    /// Sets the movements' statement for the filter; the caller opens it.
    void preparar(const FiltroMovimientos &filtro);
    /// Reads the summary per article for the filter's point, dates and entries choice.
    void resumir(const FiltroMovimientos &filtro);
    /// Reads the dashboard up to `hasta` for the filter's point and entries choice.
    void tablero(const FiltroMovimientos &filtro, const QDate &hasta);
    /// Deletes one movement; false when it no longer exists.
    bool eliminar(const MovimientoGuardado &m);

    datos::Proveedor PMovimiento, PResumen, PDashboard;
    datos::ConjuntoDatos CMovimiento, CResumen, CDashboard;

private:
    bd::Conexion &m_db;
};

} // namespace seguimiento
