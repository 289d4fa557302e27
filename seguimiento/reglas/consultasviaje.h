#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QDate>
#include <QObject>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// What the remission search asks for: the remissions of two dates that no trip carries
/// yet, optionally only those whose client's name holds a text (in any letter case).
struct FiltroRemisiones
{
    QDate desde, hasta;
    QString cliente;
};

/// The data behind the two dialogs of a dispatch trip, without widgets: the remissions not
/// dispatched yet (procedure REMISIONES_SIN_DESPACHO) with the lines of one of them, and
/// the trip's check per article (procedure VALIDE_VIAJE) with the unit codes of one article
/// that left on the trip. The data sets are its children and keep their names, so the core
/// module wires them to the error path.
class ConsultasViaje : public QObject
{
    Q_OBJECT
public:
    /// The client text is bound as a VARCHAR of this length (the client's name column).
    static constexpr int kLargoCliente = 60;

    explicit ConsultasViaje(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// The remissions' statement for a filter, with its values (the typed text is bound).
    static QString compone_query(const FiltroRemisiones &filtro, QVariantList &valores);
    /// Reads the remissions for the filter, newest first.
    void buscarRemisiones(const FiltroRemisiones &filtro);
    /// Reads the lines of the remission `id` (REVT_ID).
    void detalleRemision(int id);
    /// Reads the trip's check, one row per article in article order.
    void validarViaje(int viaje);
    /// Reads the unit codes of `articulo` that left on the trip, with their times.
    void codigosViaje(int viaje, const QString &articulo);

    datos::Proveedor PRemisionesSin, PDetalleRemision, PValoresViaje, PCodigosViaje;
    datos::ConjuntoDatos CRemisionesSin, CDetalleRemision, CValoresViaje, CCodigosViaje;
};

} // namespace seguimiento
