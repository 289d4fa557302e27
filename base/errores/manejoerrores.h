#pragma once

#include "base/comun/interlocutor.h"
#include "base/errores/avisos.h"
#include "base/errores/fallo.h"

#include <QString>

#include <exception>
#include <functional>

namespace errores {

/// The program's one error path: every exception that no code catches, every failed edit,
/// post or delete of a client data set and every failed save of a provider ends here. It
/// logs the raw message in ERRORES.TXT, writes it over the status bar, turns the known
/// database messages into Spanish and shows the result in the error dialog. A failure of
/// the database that nobody caught (a connection that cannot open, say) puts the Spanish
/// message on the status bar instead of the client library's English.
///
/// The caller always abandons what failed: the edit, post or delete of a client data set is
/// dropped, and a save stops at its first failing row with nothing committed.
///
/// Our driver is our own access layer, so "a message of the database driver" is a failure
/// raised by it (Fallo::deBaseDatos), and the server's phrases are looked for anywhere in
/// the message, whatever the driver puts before them.
class ManejoErrores
{
public:
    /// What the error path needs of the core data module.
    struct Servicios
    {
        std::function<QString()> carpetaInstalacion;         ///< Diraplicacion: "" when unknown
        std::function<QString()> usuario;                    ///< user code, "" before sign-in
        std::function<QString(const QString &)> nombreCampo; ///< nombre_campo
    };

    ManejoErrores(Interlocutor &interlocutor, Avisos &avisos, Servicios servicios);

    /// Provider path: a save through a provider failed. `conjuntoProveedor` is the component
    /// name of the provider's data set ("TBodega"); without its type letter it names the
    /// table in the message.
    void ManejarError(const QString &conjuntoProveedor, const Fallo &fallo);
    /// Client path: an edit, post or delete of the client data set failed.
    void ManejarError(const DatosConjunto &conjunto, const Fallo &fallo);
    /// Application path: a failure nobody caught.
    void ManejarError(const Fallo &fallo);

    /// The update-error handler of every provider.
    void ManejarError(const QString &conjuntoProveedor, const std::exception &e);
    /// The edit, post and delete error handler of every client data set.
    void ManejarClientError(const DatosConjunto &conjunto, const std::exception &e);
    /// The application's handler of unhandled exceptions. An AbortoSilencioso is ignored.
    void ENoManejada(const std::exception &e);

    /// Error box without buttons that closes itself (about 5 s, or 0.5 s after Esc).
    void mensaje_error(const QString &mensaje);
    /// Plain information box.
    void mensaje_FE(const QString &mensaje);
    /// Writes a line to the error log (the install folder's, else the user's own) with the
    /// signed-in user and the time, showing nothing. Never throws.
    void anotar(const QString &mensaje);

private:
    void registrar(const Fallo &fallo);
    QString usuario() const; ///< the signed-in user's code, "" before sign-in
    void mostrar(const QString &mensaje, const Fallo &fallo);
    QString mensajeCliente(const DatosConjunto &conjunto, const Fallo &fallo);

    Interlocutor &m_interlocutor;
    Avisos &m_avisos;
    Servicios m_servicios;
};

/// The Spanish message of the application path for a failure, without showing it.
QString mensajeAplicacion(const Fallo &fallo, const QString &usuario = {});

} // namespace errores
