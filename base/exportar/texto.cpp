// The two plain-text formats: tab-separated text and comma-separated values.

#include "base/exportar/escritores.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace exportar {

namespace {

const QByteArray kMarcaUtf8("\xEF\xBB\xBF");
const QByteArray kFinLinea("\r\n");

/// A tab-separated line has no way to quote, so separators inside a cell become blanks.
QString sinSeparadores(QString texto)
{
    // The pair goes first, so "a\r\nb" gets one blank; the loop below would make it two.
    texto.replace(u"\r\n"_s, u" "_s);
    for (QChar &c : texto)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return texto;
}

// Quotes only where needed: rojo stays as it is, while 5" tubo becomes "5"" tubo".
QString entreComillas(const QString &texto)
{
    // The emptiness test must come before front() and back(), which need at least one character.
    const bool comillas = texto.contains(u',') || texto.contains(u'"') || texto.contains(u'\n') ||
                          texto.contains(u'\r') ||
                          (!texto.isEmpty() && (texto.front().isSpace() || texto.back().isSpace()));
    if (!comillas)
        return texto;
    QString r = texto;
    // Inner quotes are doubled before the outer pair is added, or the outer ones would be doubled
    // too.
    r.replace(u'"', u"\"\""_s);
    return u'"' + r + u'"';
}

} // namespace

// The title line is written even when there are no rows, and the last row also ends in CR LF.
QByteArray textoTabulado(const Tabla &tabla)
{
    QByteArray r = kMarcaUtf8;
    QStringList celdas;
    for (const QString &t : tabla.titulos)
        celdas << sinSeparadores(t);
    r += celdas.join(u'\t').toUtf8() + kFinLinea;
    for (const QList<Celda> &fila : tabla.filas) {
        celdas.clear();
        for (const Celda &c : fila)
            celdas << sinSeparadores(textoVisible(c));
        r += celdas.join(u'\t').toUtf8() + kFinLinea;
    }
    return r;
}

// Uses textoPlano(), unlike the tabbed format: money shown as 1,234.50 goes out as 1234.50, with
// no thousands comma to force quotes.
QByteArray valoresComas(const Tabla &tabla)
{
    QByteArray r = kMarcaUtf8;
    QStringList celdas;
    for (const QString &t : tabla.titulos)
        celdas << entreComillas(t);
    r += celdas.join(u',').toUtf8() + kFinLinea;
    for (const QList<Celda> &fila : tabla.filas) {
        celdas.clear();
        for (const Celda &c : fila)
            celdas << entreComillas(textoPlano(c));
        r += celdas.join(u',').toUtf8() + kFinLinea;
    }
    return r;
}

} // namespace exportar
