/*
 * Writes the two request bodies by joining text, and reads answers by searching for fixed marks,
 * with no JSON parser on either side. Values go into the bodies through `miembro`, which relies on
 * `cadenaJson` for the escaping. `tokenDe` and `textosRespuesta` pick values out of an answer, and
 * `ocultarSecretos` prepares a body for the log. The functions keep no state between calls.
 */
#include "soporte/reglas/protocolo.h"

#include "base/errores/html.h"

using namespace Qt::StringLiterals;

namespace soporte {

namespace {

// These marks must match character for character: a blank after the colon is enough for `tokenDe`
// or `textosRespuesta` to find nothing.
const QString kMarcaToken = u"\"token\":\""_s;
const QString kMarcaTexto = u"\"text\":\""_s;
const QString kMarcaFin = u"\"}"_s;

// Only the value is escaped; `nombre` goes in as it is and must need no escaping.
QByteArray miembro(const char *nombre, const QString &valor)
{
    return QByteArray("\"") + nombre + "\":\"" + cadenaJson(valor) + '"';
}

} // namespace

QByteArray cadenaJson(const QString &texto)
{
    QByteArray r;
    const QByteArray utf8 = texto.toUtf8();
    r.reserve(utf8.size());
    // Working byte by byte is sound because every byte of a multi-byte UTF-8 character is 0x80 or
    // above and so cannot equal a quote, a backslash or a control character.
    for (const char c : utf8) {
        switch (c) {
        case '"':
            r += "\\\"";
            break;
        case '\\':
            r += "\\\\";
            break;
        case '\b':
            r += "\\b";
            break;
        case '\f':
            r += "\\f";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\r':
            r += "\\r";
            break;
        case '\t':
            r += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                r += QByteArray("\\u00") + QByteArray::number(int(c), 16).rightJustified(2, '0');
            else
                r += c;
        }
    }
    return r;
}

QByteArray cuerpoLogin(const QString &ruta, const QString &usuario, const QString &clave)
{
    return "{ " + miembro("ruta", ruta) + ",\r\n" + miembro("user", usuario) + ',' +
           miembro("password", clave) + " }";
}

QByteArray cuerpoPregunta(const QString &remitente, const QStringList &lineas)
{
    QString mensaje = u"ERRORES:"_s;
    // The HTML encoding comes first and the JSON escaping later, in `miembro`, over the finished
    // message.
    for (const QString &l : lineas)
        mensaje += errores::Htmlencode(l);
    return "{ " + miembro("sender", remitente) + ",\r\n" + miembro("message", mensaje) + '}';
}

// In `{"token":"abc"}` the mark is at 1 and is 9 long, so the value runs from 10 up to the quote
// at 13. An empty token and a missing one give the same empty result.
QString tokenDe(const QString &cuerpo)
{
    const qsizetype marca = cuerpo.indexOf(kMarcaToken);
    if (marca < 0)
        return {};
    const qsizetype desde = marca + kMarcaToken.size();
    const qsizetype hasta = cuerpo.indexOf(QLatin1Char('"'), desde);
    return hasta < 0 ? QString() : cuerpo.mid(desde, hasta - desde);
}

QStringList textosRespuesta(const QString &cuerpo)
{
    QStringList r;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype marca = cuerpo.indexOf(kMarcaTexto, pos);
        if (marca < 0)
            break;
        const qsizetype desde = marca + kMarcaTexto.size();
        const qsizetype fin = cuerpo.indexOf(kMarcaFin, desde);
        // A text without its end: no later text can have one either, since no end mark
        // follows this point.
        if (fin < 0)
            break;
        QString texto = cuerpo.mid(desde, fin - desde);
        // The search is for two characters, a backslash and an "n", as they stand in the undecoded
        // answer.
        texto.replace(u"\\n"_s, u"\r\n"_s);
        r << texto;
        pos = fin;
    }
    return r;
}

namespace {

// May return the size of the text, so callers test the bound before reading.
qsizetype saltarBlancos(const QByteArray &t, qsizetype i)
{
    while (i < t.size() &&
           (t.at(i) == ' ' || t.at(i) == '\t' || t.at(i) == '\r' || t.at(i) == '\n'))
        ++i;
    return i;
}

/// Where the string that starts after `desde` ends: its closing quote (one not escaped by a
/// backslash), or the end of the text.
qsizetype finDeCadena(const QByteArray &t, qsizetype desde)
{
    // A backslash skips the character after it: in `a\"b"` the quote at 2 is passed over and the
    // result is 4.
    for (qsizetype i = desde; i < t.size(); ++i) {
        if (t.at(i) == '\\')
            ++i;
        else if (t.at(i) == '"')
            return i;
    }
    return t.size();
}

} // namespace

QByteArray ocultarSecretos(const QByteArray &cuerpo)
{
    QByteArray r = cuerpo;
    for (const QByteArray &nombre : {QByteArray("\"token\""), QByteArray("\"password\"")}) {
        qsizetype pos = 0;
        while ((pos = r.indexOf(nombre, pos)) >= 0) {
            // Moving past the name before the checks lets each `continue` resume further on
            // instead of finding the same name again.
            pos += nombre.size();
            // A member however the service spaces it: "token" : "...".
            qsizetype i = saltarBlancos(r, pos);
            if (i >= r.size() || r.at(i) != ':')
                continue;
            i = saltarBlancos(r, i + 1);
            if (i >= r.size() || r.at(i) != '"')
                continue;
            const qsizetype desde = i + 1;
            // The quotes stay and only what is between them changes: `"token" : "abc"` becomes
            // `"token" : "***"`. A value with no closing quote is masked to the end of the text.
            r.replace(desde, finDeCadena(r, desde) - desde, "***");
            pos = desde + 3;
        }
    }
    return r;
}

QStringList lineasDe(const QString &texto)
{
    if (texto.isEmpty())
        return {};
    QStringList r = texto.split(QLatin1Char('\n'));
    // Only one empty piece is dropped: "a\r\nb\n" gives "a" and "b", while "a\n\n" gives "a" and
    // an empty line.
    if (r.last().isEmpty())
        r.removeLast();
    for (QString &l : r)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return r;
}

} // namespace soporte
