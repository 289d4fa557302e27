#pragma once

#include <QString>

namespace plataforma {

/// Hands a folder made by the installer to the local database server's account, so that a
/// server running as its own user can create and open databases in it. Does nothing where
/// the server runs as the same user or the account does not exist. Returns an empty text on
/// success, else what went wrong.
QString entregarAlServidor(const QString &carpeta);

/// Writes a small text file whole (create or replace). Returns an empty text on success,
/// else a message for the user.
QString escribirArchivo(const QString &ruta, const QByteArray &contenido);

} // namespace plataforma

namespace plataforma {

/// Resident memory of this process in bytes (0 where the system does not tell).
qint64 memoriaResidente();

/// Blanks a command-line argument in this process's own memory, where the process list
/// (ps, /proc/PID/cmdline) reads it, once its text has been copied. On Windows the system
/// keeps its own copy of the command line: nothing is hidden there.
void borrarArgumento(char *argumento);

} // namespace plataforma
