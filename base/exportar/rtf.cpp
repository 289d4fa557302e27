// RTF export: one table in 7-bit RTF, readable by every word processor.

#include "base/exportar/escritores.h"

#include <algorithm>

namespace exportar {

namespace {

/// RTF is 7-bit: braces and backslashes are escaped, anything beyond ASCII goes as a
/// \uN escape of its UTF-16 unit (signed, as the format wants) with "?" for old readers.
QByteArray escapar(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size() + 8);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            r += '\\';
            r += char(c);
        } else if (c == u'\r') {
            if (i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            r += "\\line ";
        } else if (c == u'\n') {
            r += "\\line ";
        } else if (c == u'\t') {
            r += "\\tab ";
        } else if (c < 0x20) {
            r += ' ';
        } else if (c < 0x80) {
            r += char(c);
        } else {
            r += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
        }
    }
    return r;
}

constexpr char kBordes[] = "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                           "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";

/// The row definition: a right edge per column, in twips, widened for the longest text.
QByteArray definicionFila(const Tabla &tabla)
{
    QByteArray r = "\\trowd\\trgaph60\\trleft0";
    int borde = 0;
    for (int c = 0; c < tabla.columnas(); ++c) {
        qsizetype largo = tabla.titulos.at(c).size();
        for (const QList<Celda> &fila : tabla.filas)
            largo = std::max(largo, textoVisible(fila.at(c)).size());
        borde += int(std::clamp<qsizetype>(largo * 110 + 240, 700, 4500));
        r += kBordes;
        r += "\\cellx" + QByteArray::number(borde);
    }
    return r + "\r\n";
}

} // namespace

QByteArray textoRtf(const Tabla &tabla)
{
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
                   "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                   "\\viewkind4\\f0\\fs20\r\n";
    const QByteArray fila = definicionFila(tabla);
    if (tabla.columnas() > 0) {
        r += fila;
        for (const QString &t : tabla.titulos)
            r += "\\pard\\intbl\\ql{\\b " + escapar(t) + "}\\cell\r\n";
        r += "\\row\r\n";
    }
    for (const QList<Celda> &celdas : tabla.filas) {
        r += fila;
        for (const Celda &c : celdas) {
            const Clase k = claseDe(c.valor);
            const bool derecha = k == Clase::Entero || k == Clase::Decimal;
            r += (derecha ? "\\pard\\intbl\\qr " : "\\pard\\intbl\\ql ") +
                 escapar(textoVisible(c)) + "\\cell\r\n";
        }
        r += "\\row\r\n";
    }
    r += "\\pard\\par\r\n}\r\n";
    return r;
}

} // namespace exportar
