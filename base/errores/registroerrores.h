#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace errores {

/// The error log "ERRORES.TXT" of the install folder: one line per error, appended, never
/// truncated. The file is read by people on Windows, so it is written in Latin-1 (the ANSI
/// code page of Spanish Windows for these texts) with CR LF line ends; a character Latin-1
/// cannot hold is written as '?'.
namespace registro {

inline constexpr auto kArchivo = "ERRORES.TXT";

/// Path of the log in `carpeta`. An empty folder (the install folder is not known) puts the
/// log in the current folder, where conexion.cfg and SERVIDORES.cfg are then looked for too.
QString ruta(const QString &carpeta);

/// One line: date "yyyy/MM/dd", time "HH:mm:ss", user code and the message unchanged (it
/// may hold commas and line breaks of its own), separated by commas and ended by CR LF.
QByteArray linea(const QDateTime &momento, const QString &usuario, const QString &mensaje);

/// Opens the log (creating it when missing), appends the line for now and closes it.
/// Throws std::runtime_error when the line cannot be written.
void anotar(const QString &carpeta, const QString &usuario, const QString &mensaje);

/// The user's own folder for a log the install folder cannot take (created when missing):
/// the program's folder among the user's application data.
QString carpetaPropia();

} // namespace registro
} // namespace errores
