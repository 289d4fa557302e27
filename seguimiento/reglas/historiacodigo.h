#pragma once

#include "seguimiento/reglas/reglasruta.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// One movement of a unit, as the history shows it.
struct PasoHistoria
{
    int id = 0; ///< MVIN_ID
    QDateTime fecha;
    int punto = 0; ///< BODC_COD
    QString nombrePunto;
    Movimiento movimiento = Movimiento::Entrada;
    QString operario;  ///< the operator's name, empty when the movement names none
    QString documento; ///< MVIN_NRODOC
    int viaje = 0;     ///< the trip (VIDE_ID) of a dispatch, 0 without one
    QString vehiculo;
    QString remision; ///< the trip's remissions that carry the unit's article
    QString motivo;   ///< the reason of a return
    QString articulo;

    bool operator==(const PasoHistoria &) const = default;
};

/// Where a unit is now, by its latest movement (date, then id), as the server's route
/// record keeps it: at the point of an entry or a return, out of the point of an exit.
struct Ubicacion
{
    enum class Estado { SinMovimientos, EnPunto, Fuera };
    Estado estado = Estado::SinMovimientos;
    int punto = 0;
    QString nombrePunto;
    QDateTime desde;
    bool devuelta = false; ///< it got there by a return
    int viaje = 0;         ///< the trip that took it out, 0 without one
    QString vehiculo;

    /// The line the history window shows above its grid.
    QString texto(const QString &codigo) const;
};

/// The whole history of one unit code.
struct Historia
{
    QString codigo; ///< as looked up (without surrounding blanks)
    QList<PasoHistoria> pasos;
    Ubicacion ubicacion;
    /// The code names a unit that has movements.
    bool conocida() const { return !pasos.isEmpty(); }
};

/// The history of a unit code across every control point, without widgets: every movement
/// in time order with the point's and the operator's names, its document, trip and
/// remissions, and where the unit is now, all from one read of the movements by their
/// unit-code index. The history window binds it; a benchmark or a test calls it alone.
///
/// A code that cannot be stored in the movements' code column (longer than it, or with a
/// character its character set lacks) answers as a code without movements, and the database
/// is not asked.
class HistoriaCodigo
{
public:
    /// Characters of the movements' code column (MVIN_CODIGO).
    static constexpr int kLargoCodigo = 50;

    explicit HistoriaCodigo(bd::Conexion &tramvel);
    ~HistoriaCodigo();
    HistoriaCodigo(const HistoriaCodigo &) = delete;
    HistoriaCodigo &operator=(const HistoriaCodigo &) = delete;

    /// The code could name a stored unit: not empty, at most kLargoCodigo characters,
    /// all of them Latin-1.
    static bool codigoAdmisible(const QString &codigo);
    /// Where a unit is after these movements, in time order.
    static Ubicacion ubicacionTras(const QList<PasoHistoria> &pasos);

    /// Reads the history of `codigo` (blanks around it are ignored). Throws bd::ErrorBD.
    Historia consultar(const QString &codigo);

private:
    bd::Conexion &m_db;
    struct Lectura;
    std::unique_ptr<Lectura> m_lectura; ///< the statement, prepared at the first look-up
};

} // namespace seguimiento
