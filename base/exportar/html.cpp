// HTML export: a document that browsers and spreadsheets open and that is also well-formed
// XML, so it can be checked with an XML reader.

#include "base/exportar/escritores.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace exportar {

namespace {

// Gives text that can stand inside an element or a quoted attribute: the five markup characters
// become entities and each line break becomes a break element. It walks UTF-16 units, so both
// halves of a surrogate pair are copied in turn and the character survives.
QString escapar(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        switch (c.unicode()) {
        case '&':
            r += u"&amp;"_s;
            break;
        case '<':
            r += u"&lt;"_s;
            break;
        case '>':
            r += u"&gt;"_s;
            break;
        case '"':
            r += u"&quot;"_s;
            break;
        case '\'':
            r += u"&#39;"_s;
            break;
        case '\r':
            // A CR LF pair counts as one break: the LF is skipped here, or "a\r\nb" would show an
            // empty line between a and b. A lone CR still gives its own break.
            if (i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            r += u"<br/>"_s;
            break;
        case '\n':
            r += u"<br/>"_s;
            break;
        default:
            // Control characters are not allowed in XML; nothing a user typed needs them.
            if (c.unicode() < 0x20 && c != u'\t')
                r += u' ';
            else
                r += c;
        }
    }
    return r;
}

// Goes by the stored value, not the shown text: money and integers align right, while a code such
// as "00123" held as text, or an empty cell, stays left.
bool alineadaDerecha(const Celda &c)
{
    const Clase k = claseDe(c.valor);
    return k == Clase::Entero || k == Clase::Decimal;
}

} // namespace

// Titles and cell texts go in only through escapar(), which keeps the document well-formed
// whatever the grid holds.
QByteArray documentoHtml(const Tabla &tabla)
{
    QString h;
    h += u"<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\"/>\r\n"
         "<title>Inventario</title>\r\n<style>\r\n"
         "table { border-collapse: collapse; font-family: Arial, sans-serif; "
         "font-size: 10pt; }\r\n"
         "th, td { border: 1px solid #808080; padding: 2px 4px; }\r\n"
         "th { background: #c0c0c0; }\r\n.n { text-align: right; }\r\n"
         "</style>\r\n</head>\r\n<body>\r\n<table>\r\n<thead>\r\n<tr>"_s;
    for (const QString &t : tabla.titulos)
        h += u"<th>"_s + escapar(t) + u"</th>"_s;
    h += u"</tr>\r\n</thead>\r\n<tbody>\r\n"_s;
    for (const QList<Celda> &fila : tabla.filas) {
        h += u"<tr>"_s;
        for (const Celda &c : fila)
            h += (alineadaDerecha(c) ? u"<td class=\"n\">"_s : u"<td>"_s) +
                 escapar(textoVisible(c)) + u"</td>"_s;
        h += u"</tr>\r\n"_s;
    }
    h += u"</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n"_s;
    // The encoding must stay the one the meta element in the head declares.
    return h.toUtf8();
}

} // namespace exportar
