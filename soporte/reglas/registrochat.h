#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// "LOGRESTCH.TXT" of the install folder: one record per exchange with the assistant
/// service, appended when the request completes.
namespace soporte::registro {

inline constexpr auto kArchivo = "LOGRESTCH.TXT";

QString ruta(const QString &carpeta);

/// One record: date "yyyy/MM/dd", a comma, time "HH:mm:ss", a comma, the exchange's text
/// (several lines), CR LF, the body as it came with its secrets masked, CR LF. UTF-8.
QByteArray registro(const QDateTime &momento, const QString &texto, const QByteArray &cuerpo);

/// Appends a record (the file is created when missing). Throws std::runtime_error with a
/// message for the user when the file cannot be written.
void anotar(const QString &carpeta, const QString &texto, const QByteArray &cuerpo);

} // namespace soporte::registro
