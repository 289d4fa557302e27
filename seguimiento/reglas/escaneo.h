#pragma once

#include "base/comun/clasefallo.h"
#include "seguimiento/reglas/diario.h"
#include "seguimiento/reglas/registromovimiento.h"
#include "seguimiento/reglas/reglasruta.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class TfdmArt;

namespace seguimiento {

/// One scan as the operator makes it: the unit code and the plain values its movement
/// carries. A movement ignores the values it does not use.
struct Lectura
{
    QString codigo;    ///< MVIN_CODIGO as scanned
    int punto = 0;     ///< where it is scanned (BODC_COD); a return: the operator's own point
    int operario = 0;  ///< BDOP_ID; 0 for none
    QString documento; ///< MVIN_NRODOC
    QString vehiculo;  ///< MVIN_VEHICULO
    int viaje = 0;     ///< MVIN_VIAJE, the dispatch trip of an exit; 0 for none
    QString motivo;    ///< MVIN_MOTIVODEV, why a unit is returned
    QDateTime momento; ///< MVIN_FECHA; when not valid, the record's own time
};

/// What became of one scan.
struct ResultadoEscaneo
{
    enum class Estado {
        Grabado,   ///< the movement is stored
        Rechazado, ///< refused by a rule or by the server: nothing stored
        Retenido,  ///< accepted; the movement waits for more values and a store (F2)
        Pendiente, ///< written to the station's journal: the server does not answer
    };
    Estado estado = Estado::Rechazado;
    QString codigo;
    QString articulo;      ///< derived from the code; empty when the code is too short
    QString descripcion;   ///< of the article; empty when it does not exist or was not asked
    QString mensaje;       ///< why it was refused: the rule's text, or the server's
    bool alGrabar = false; ///< refused by the store itself, after the checks took it
    bool avisado = false;  ///< the error path has told the operator already
    /// The kind of the store's failure, when the store failed.
    std::optional<ClaseFallo> claseFallo;
    QDateTime momento;  ///< MVIN_FECHA of the stored or pending movement
    int pendientes = 0; ///< scans in the journal after a pending one
    /// A failure the operator is to hear about through the error path; the scan went on
    /// after it (the server going away during the check) or stopped (the journal's disk).
    std::exception_ptr fallo;
    /// What the journal's replay did before this scan, when it was tried.
    std::optional<ResultadoReproduccion> reproduccion;

    bool grabado() const { return estado == Estado::Grabado; }
    /// The line shown under the code box after a stored or pending scan; empty otherwise.
    QString aviso() const;
};

/// The one operation "register this scan" of a scanning station, without widgets: for
/// one kind of movement (entry, exit, return) it applies what the control point asks,
/// checks the code against the route, stores the movement, or writes it to the station's
/// journal when the server does not answer. The entry, exit and return windows, the
/// journal's replay, the test stations and the benchmarks all scan through it.
///
/// It owns the movement record (a one-record data set that windows bind their boxes to,
/// and whose store the error path watches) and the route rules. A scan's values come as
/// plain values (Lectura) and the answer is typed (ResultadoEscaneo); nothing here calls
/// back into whoever asked.
class Escaneo : public QObject
{
    Q_OBJECT
public:
    /// `diario`: the station's journal; null when it could not be opened (a scan the
    /// server cannot take is then refused).
    Escaneo(bd::Conexion &tramvel,
            TfdmArt &articulos,
            Movimiento movimiento,
            std::shared_ptr<DiarioEstacion> diario,
            QObject *padre = nullptr);
    ~Escaneo() override;

    Movimiento movimiento() const { return m_movimiento; }
    /// The shape of the unit codes this movement takes.
    FormaCodigo forma() const;

    /// What a control point asks, read from the server once (a window reads its point when
    /// it opens; scans and the time without server use what was read).
    PuntoControl punto(int codigo);
    /// Why this movement may not be registered at `punto`; empty when it may. `delUsuario`
    /// words it for the point assigned to the user.
    QString rechazoDelPunto(int punto, bool delUsuario = false);
    /// The point a unit returned from `punto` goes back to; 0 when there is none.
    int destinoDevolucion(int punto);

    /// Registers a scan: the journal's pending scans first, the point, the code and the
    /// route, the movement's own rules, then the store (or the hold, at points that ask
    /// for more before storing; or the journal, while the server does not answer).
    ResultadoEscaneo registrar(const Lectura &lectura);
    /// Stores the movement the record holds with these values (F2), without checking the
    /// route again: the server guards it.
    ResultadoEscaneo grabar(const Lectura &lectura);
    /// Stores the journal's pending scans, in scan order.
    ResultadoReproduccion reproducir();

    /// A fresh record (MVIN_ID 0, MVIN_FECHA now), also while the server is away; the one
    /// a store left ready, when there is one.
    void nuevo();
    /// Drops what the record holds.
    void descartar();
    /// The movement record, for the boxes a window binds to it.
    datos::ConjuntoDatos &registro() { return m_registro.CActivo; }

    /// Scans of the station waiting in its journal for the server.
    int pendientes() const;
    /// Whether the server did not answer the last attempt.
    bool sinServidor() const { return m_sinServidor; }

    /// Runs between the checks and the store, with the code being stored; for tests that
    /// put another station's store in that moment.
    std::function<void(const QString &codigo)> antesDeGrabar;

private:
    const PuntoControl &conocido(int punto);
    bool permite(const PuntoControl &p) const;
    /// Why the movement's own rules refuse a scan the route took; empty when they do not.
    QString rechazoDelMovimiento(const Lectura &l);
    /// Whether an accepted scan waits for more values before it is stored.
    bool retener(const Lectura &l);
    int puntoDeRuta(const Lectura &l);
    /// Puts the scan's values in the record, a fresh one when the last was used.
    void volcar(const Lectura &l);
    void asignar(const QString &campo, const QVariant &valor);
    void reabrir();
    /// A fresh record once a movement was stored or refused by the server.
    void renovar();
    ResultadoEscaneo tomarSinServidor(const Lectura &l, ResultadoEscaneo r);
    ResultadoEscaneo grabarRegistro(const Lectura &l, ResultadoEscaneo r);
    ResultadoEscaneo anotar(ResultadoEscaneo r);
    bool conexionPerdidaDesde(quint64 generacion) const;

    bd::Conexion &m_db;
    Movimiento m_movimiento;
    ReglasRuta m_reglas;
    RegistroMovimiento &m_registro;
    std::shared_ptr<DiarioEstacion> m_diario;
    QHash<int, PuntoControl> m_puntos;
    QHash<int, int> m_destinos; ///< the point a return goes to, by the point it leaves
    bool m_sinServidor = false;
    bool m_usado = false;    ///< the record went to a store or to the journal
    bool m_renovado = false; ///< fresh since the last store, untouched
};

} // namespace seguimiento
