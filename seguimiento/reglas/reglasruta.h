#pragma once

#include <QHash>
#include <QString>
#include <QVariantList>

#include <memory>

namespace bd {
class Conexion;
class Sentencia;
} // namespace bd
class TfdmArt;

/// The rules of the control-point route that the scanning windows apply to each code,
/// without any widget: what a control point allows, whether a scanned code names an
/// existing article, and whether the unit may make a movement at a point now.
///
/// The route rule itself is the server's (procedure RUTA_RECHAZO): the same one guards
/// every store of a movement, so a code refused here is refused there with the same text.
namespace seguimiento {

/// What a control point asks of its movements (a row of BODEGA_CONTROL).
struct PuntoControl
{
    bool existe = false;
    int orden = 0;         ///< 0 for a point that does not exist
    bool entradas = false; ///< entries are allowed
    bool salidas = false;  ///< exits and returns are allowed
    bool documento = false;
    bool vehiculo = false;
    bool operario = false;
};

enum class Movimiento { Entrada, Salida, Devolucion };

/// The shape of a unit code at one window: its shortest length and how many characters
/// follow the article code.
struct FormaCodigo
{
    int largoMinimo = 12;
    int sufijo = 9;
};

/// What the check of a scanned code decided.
struct Revision
{
    enum class Resultado { Aceptado, Corto, ArticuloInexistente, FueraDeRuta };
    Resultado resultado = Resultado::Aceptado;
    QString articulo;    ///< derived from the code (empty when the code is short)
    QString descripcion; ///< of the article, empty when it does not exist
    QString mensaje;     ///< what the operator is told, empty when accepted
    bool aceptado() const { return resultado == Resultado::Aceptado; }
};

class ReglasRuta
{
public:
    ReglasRuta(bd::Conexion &tramvel, TfdmArt &articulos);
    ~ReglasRuta();

    PuntoControl punto(int codigo);
    /// The point of the order before `orden` (the first by code when several share it); 0
    /// when there is none.
    int anterior(int orden);
    /// Why the unit may not make this movement at the point now; empty when it may.
    QString rechazo(const QString &codigo, int punto, Movimiento movimiento);
    /// The whole check of a scanned code at a point: length, article, route.
    Revision revisar(const QString &codigo, FormaCodigo forma, int punto, Movimiento movimiento);

private:
    /// Runs one of the rules' statements, prepared once per connection, in a read-only
    /// transaction (a scan must not pay a commit for reading), and answers its rows.
    QList<QVariantList> leer(std::unique_ptr<bd::Sentencia> &sentencia,
                             const QString &sql,
                             const QVariantList &valores);
    bd::Conexion &m_db;
    TfdmArt &m_articulos;
    std::unique_ptr<bd::Sentencia> m_punto, m_rechazo, m_anterior;
    QHash<int, PuntoControl> m_conocidos; ///< the points as last read
    quint64 m_generacion = 0;
};

} // namespace seguimiento
