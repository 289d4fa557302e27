#pragma once

#include <QString>

namespace bd {

/// Creates an empty database (dialect 3, page size 8192, default character set ISO8859_1)
/// through the Firebird client library; the driver we use for everything else cannot.
/// `ruta` is an embedded file path or host/port:path. Throws ErrorBD with the server's text.
void crearBaseDatos(const QString &ruta, const QString &usuario, const QString &clave);

/// Drops a database (the file goes with it). Throws ErrorBD.
void eliminarBaseDatos(const QString &ruta, const QString &usuario, const QString &clave);

/// Whether a database exists at `ruta`: a local file for the embedded engine; on a server,
/// whether it can be attached, where a missing file answers false and any other failure (a
/// wrong password, an unreachable server) throws ErrorBD, since it says nothing about the
/// file.
bool existeBaseDatos(const QString &ruta, const QString &usuario, const QString &clave);

} // namespace bd
