#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QObject>
#include <QSet>

#include <optional>

namespace bd {
class Conexion;
}
class TfdmArt;

namespace seguimiento {

/// A physical count at a control point, without widgets: a header (point, date, confirmed)
/// with one line per unit code found, stored together under an id drawn from the server
/// (CAMBIE_ID_BODCONT), then summarised per article by the server (RESUMEN_CONTEO).
///
/// A code is checked as it is added: at least 12 characters, its article (the code without
/// its last 11 characters) must exist, and a code already in the count is refused. Lines
/// are numbered 1, 2, 3 ... as they are begun; a refused repeat keeps its number used.
class ConteoInventario : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLargoMinimo = 12;
    static constexpr int kSufijo = 11;

    ConteoInventario(bd::Conexion &tramvel, TfdmArt &articulos, QObject *padre = nullptr);

    /// The control point an operator works at (BODEGA_OPERARIO); none when the operator is
    /// unknown or has no point assigned: such an operator cannot count.
    std::optional<int> puntoDelOperario(int operario) const;
    /// A new count at `punto`, today, not confirmed, without lines.
    void nuevo(int punto);
    /// Adds a line for a scanned code; empty when added, else why not (the text the
    /// operator is told).
    QString agregar(const QString &codigo);
    int lineas() const { return CConteodet.abierto() ? CConteodet.filas() : 0; }
    /// Takes a line off the count (its number stays used).
    void quitar(int fila);
    void setConfirmado(bool confirmado);
    /// Stores the header and its lines in one transaction under the count's id, drawn from
    /// the server before the first attempt and kept for every later one; the id, or 0 when
    /// the store was refused (reported by the error path; everything stays pending, ready
    /// to be stored again). A later attempt whose count is on the server already (an
    /// earlier commit landed, but its answer was lost with the connection) stores nothing
    /// again and answers the id; so does any call once the count is stored.
    int grabar();
    /// The count's id once drawn, else 0.
    int id() const { return m_id; }
    /// Drops the count and its lines.
    void descartar();
    /// Reads the server's summary of a stored count, units per article with descriptions.
    void resumir(int id);

    datos::Proveedor TConteo, TConteodet, PResumen;
    datos::ConjuntoDatos CConteo, CConteodet, CResumen;

private:
    bd::Conexion &m_db;
    TfdmArt &m_articulos;
    int m_contador = 0;
    int m_id = 0;
    bool m_grabado = false;
    QSet<QString> m_codigos; ///< codes already in the count: a repeat is found at once
};

} // namespace seguimiento
