// HTML export: a document that browsers and spreadsheets open and that is also well-formed
// XML, so it can be checked with an XML reader.

#include "base/exportar/escritores.h"

#include <QStringList>

namespace exportar {

namespace {

QString escapar(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        switch (c.unicode()) {
        case '&':
            r += QStringLiteral("&amp;");
            break;
        case '<':
            r += QStringLiteral("&lt;");
            break;
        case '>':
            r += QStringLiteral("&gt;");
            break;
        case '"':
            r += QStringLiteral("&quot;");
            break;
        case '\'':
            r += QStringLiteral("&#39;");
            break;
        case '\r':
            if (i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            r += QStringLiteral("<br/>");
            break;
        case '\n':
            r += QStringLiteral("<br/>");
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

bool alineadaDerecha(const Celda &c)
{
    const Clase k = claseDe(c.valor);
    return k == Clase::Entero || k == Clase::Decimal;
}

} // namespace

QByteArray documentoHtml(const Tabla &tabla)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\"/>\r\n"
                        "<title>Inventario</title>\r\n<style>\r\n"
                        "table { border-collapse: collapse; font-family: Arial, sans-serif; "
                        "font-size: 10pt; }\r\n"
                        "th, td { border: 1px solid #808080; padding: 2px 4px; }\r\n"
                        "th { background: #c0c0c0; }\r\n.n { text-align: right; }\r\n"
                        "</style>\r\n</head>\r\n<body>\r\n<table>\r\n<thead>\r\n<tr>");
    for (const QString &t : tabla.titulos)
        h += QStringLiteral("<th>") + escapar(t) + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\r\n</thead>\r\n<tbody>\r\n");
    for (const QList<Celda> &fila : tabla.filas) {
        h += QStringLiteral("<tr>");
        for (const Celda &c : fila)
            h +=
                (alineadaDerecha(c) ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>")) +
                escapar(textoVisible(c)) + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\r\n");
    }
    h += QStringLiteral("</tbody>\r\n</table>\r\n</body>\r\n</html>\r\n");
    return h.toUtf8();
}

} // namespace exportar
