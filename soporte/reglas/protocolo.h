#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// What the assistant service speaks: two JSON bodies laid out byte for byte as it expects
/// them, and the two marks its answers are read by. The service reads its answers as text,
/// not as JSON, so neither side is parsed as JSON here either.
namespace soporte {

inline constexpr auto kRutaLogin = "/chatBot/login";
inline constexpr auto kRutaPregunta = "/chatBot/gemini";

/// A text as the contents of a JSON string (without the quotes): the quote, the backslash
/// and the control characters escaped, everything else as UTF-8.
QByteArray cadenaJson(const QString &texto);

/// `{ "ruta":"…",` CR LF `"user":"…","password":"…" }`
QByteArray cuerpoLogin(const QString &ruta, const QString &usuario, const QString &clave);

/// `{ "sender":"…",` CR LF `"message":"ERRORES:…"}`, every line of the question
/// HTML-encoded and joined with nothing between them.
QByteArray cuerpoPregunta(const QString &remitente, const QStringList &lineas);

/// The token of a login answer: the text after the first `"token":"` up to the next double
/// quote; empty when there is no such member or no closing quote.
QString tokenDe(const QString &cuerpo);

/// The answer texts: each runs from after a `"text":"` to the next `"}`, with every
/// backslash-n turned into CR LF and no other escape decoded.
QStringList textosRespuesta(const QString &cuerpo);

/// A body as it may be written to the log: the values of its "token" and "password"
/// members masked, whatever blanks surround their colon, escaped quotes in them included.
QByteArray ocultarSecretos(const QByteArray &cuerpo);

/// The lines of a multi-line text box: none for an empty text, and a final line break does
/// not start another line.
QStringList lineasDe(const QString &texto);

} // namespace soporte
