#pragma once

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <exception>
#include <memory>

namespace bd {
class Conexion;
class ErrorBD;
struct Credenciales;
} // namespace bd

namespace seguimiento {

/// A scan the station took and has not stored yet: the movement's record as the window
/// held it when the operator scanned the code.
struct LecturaPendiente
{
    qint64 numero = 0;               ///< order of the scan in the journal, from 1
    QDateTime momento;               ///< when it was scanned: the movement's MVIN_FECHA
    QString codigo;                  ///< MVIN_CODIGO
    QHash<QString, QVariant> campos; ///< the record's other columns (MVIN_ID when drawn)
    QString rechazo;                 ///< why the server refused it; empty while pending
};

/// The station's journal of scans not yet stored: a file of its own in the user's data
/// folder, one per company database and user. Every scan that could not be stored is
/// written and flushed to disk before the operator is told it was taken, so that a
/// closed window, a stopped program or a killed one loses none of them; when the server
/// answers again they are stored in scan order (reproducir()), each through the server's
/// route rule, and each one stored or refused is marked so.
///
/// The file is UTF-8 text, one JSON object per line, appended to and never rewritten in
/// place:
///   {"n":N,"op":"lectura","t":"<ISO time with ms>","c":"<code>","campos":{...}}
///   {"n":N,"op":"id","id":<MVIN_ID drawn for it>}
///   {"n":N,"op":"grabada"}
///   {"n":N,"op":"rechazada","motivo":"<server's reason>"}
///   {"n":N,"op":"descartada","usuario":"<user>","t":"<ISO time>"}
/// A field of "campos" is [type id, value as text] (null: [type id, null]). A last line
/// without its end of line is a write that never finished (the operator was not told the
/// scan was taken) and is dropped; any other line that cannot be read makes the whole file
/// move aside (apartado()) and a new one start, so that nothing in it is lost. Once no
/// scan is pending or refused, the file starts empty again.
class DiarioEstacion
{
public:
    /// The journal at `ruta` (the file is created at the first scan it keeps).
    explicit DiarioEstacion(QString ruta);
    ~DiarioEstacion();
    DiarioEstacion(const DiarioEstacion &) = delete;
    DiarioEstacion &operator=(const DiarioEstacion &) = delete;

    /// The journal file of a user on a company database, in `carpeta`.
    static QString
    rutaPara(const QString &carpeta, const QString &baseDatos, const QString &usuario);
    /// The one journal of the program for `ruta` (every window of the station shares it).
    static std::shared_ptr<DiarioEstacion> de(const QString &ruta);
    /// The journal of the session signed in with `credenciales`, in `carpeta`.
    static std::shared_ptr<DiarioEstacion> deSesion(const QString &carpeta,
                                                    const bd::Credenciales &credenciales);

    QString ruta() const { return m_ruta; }
    /// Where an unreadable journal was moved when it was opened; empty when it was fine.
    QString apartado() const { return m_apartado; }

    /// Writes a scan to disk (flushed and synced) and answers its number. Throws
    /// std::runtime_error when the disk refuses it: the scan was then not taken.
    qint64
    anotar(const QDateTime &momento, const QString &codigo, const QHash<QString, QVariant> &campos);
    /// The movement id drawn for a pending scan, written before the movement is stored, so
    /// that a store whose answer was lost is recognised instead of stored twice.
    void identificar(qint64 numero, qint64 id);
    /// The same for several scans, written and synced together.
    void identificar(const QList<std::pair<qint64, qint64>> &numerosEIds);
    void grabada(qint64 numero);
    void rechazada(qint64 numero, const QString &motivo);
    /// A pending or refused scan the user chose to drop.
    void descartada(qint64 numero, const QString &usuario);

    /// Scans still to be stored, in scan order.
    QList<LecturaPendiente> pendientes() const;
    /// Scans the server refused, in scan order.
    QList<LecturaPendiente> rechazadas() const;
    int cuantasPendientes() const;
    /// Whether `codigo` is pending already.
    bool pendiente(const QString &codigo) const;

private:
    void cargar();
    /// Appends lines; `sincronizar` waits until the disk holds them (what the operator or
    /// the server is told next depends on them).
    void escribir(const QByteArray &lineas, bool sincronizar = true);
    void compactarSiVacio();
    QString m_ruta;
    QString m_apartado;
    QFile m_archivo;
    qint64 m_ultimo = 0;
    QList<LecturaPendiente> m_lecturas; ///< pending and refused, in scan order
};

/// What a replay of the journal did.
struct ResultadoReproduccion
{
    int grabadas = 0;
    int rechazadas = 0;
    bool sinServidor = false; ///< stopped because the server did not answer
    QStringList motivos;      ///< "<code>: <reason>" of each scan refused now
    /// A failure other than the server's absence, for the error path: nothing was stored
    /// after it.
    std::exception_ptr fallo;
    /// Whether every pending scan was stored or refused.
    bool completa() const { return !sinServidor && !fallo; }
    /// The line shown under the code box after a replay that stored or refused scans;
    /// `quedan`: scans still pending.
    QString aviso(int quedan) const;
    /// What the operator is told of the scans the server refused now; empty when none.
    QString avisoDeRechazadas() const;
};

/// The text a server rule raised for the user, without the engine's frame; the error's own
/// text when it is no rule's.
QString motivoDelServidor(const bd::ErrorBD &e);

/// Stores the journal's pending scans in scan order, each in a transaction of its own
/// with the time it was scanned, through the server's route rule. A scan refused by the
/// server goes to the refused list with the server's reason; when the server does not
/// answer, the replay stops and what is left stays pending.
ResultadoReproduccion reproducir(DiarioEstacion &diario, bd::Conexion &db);

} // namespace seguimiento
