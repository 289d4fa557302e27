#pragma once

#include <QString>

namespace bd {

/// A database location as the installation files write it: "host/port:folder" or
/// "host:folder" for a Firebird server, or a plain folder for the embedded engine.
/// The databases of an installation lie below it, in "datos".
struct Ubicacion
{
    QString host;    ///< empty for an embedded (local) location
    int puerto = 0;  ///< 0 when the location names none (the server's default, 3050)
    QString carpeta; ///< folder on the server, or the local folder

    static Ubicacion leer(const QString &texto);
    bool embebida() const { return host.isEmpty(); }
    /// The folder is a Windows path: a drive letter or a backslash in it.
    bool carpetaWindows() const;
    bool hostLocal() const;
};

/// General database of a location. The first connection of a command-line start composes
/// the path with backslashes where the folder is a Windows path; every other one uses
/// slashes, which Firebird takes on every system.
QString rutaGeneral(const QString &ubicacion, bool primeraConexion = false);

/// Company database of a location: location/datos/<code>/tramvel.fdb.
QString rutaCompania(const QString &ubicacion, const QString &compania);

/// Database of the stock look-ups in another company: the configured value itself when it
/// holds ":" (a whole location such as srv/3050:D:\otra\base.fdb), else the company
/// database of that company code at the same location.
///
/// The session's login goes wherever the value points, so it must stay on the session's
/// own server: a whole location names the same host and port as `ubicacion` (both local
/// hosts count as one; no port is 3050), or, for a local `ubicacion`, a local path; a
/// company code is a plain folder name. Anything else throws std::invalid_argument with a
/// message for the user, before any connection is tried.
QString rutaConsultaExistencias(const QString &valor, const QString &ubicacion);

/// The location "conexion.cfg" holds: its text less one line end at its end (CR LF as the
/// login dialog writes it, or the LF or CR of other editors), read as UTF-8 or, failing
/// that, as Latin-1 (a file written by hand on Windows). Empty when that text is no
/// location: empty, longer than 255 characters, or holding a control character such as a
/// further line break (a damaged file).
QString ubicacionDeConexion(const QByteArray &contenido);

} // namespace bd
