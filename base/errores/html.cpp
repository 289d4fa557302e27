#include "base/errores/html.h"

using namespace Qt::StringLiterals;

namespace errores {

// The order of the replacements matters in both directions: "&" must be escaped first and
// restored last, or an entity would be escaped (or undone) twice.

QString Htmlencode(const QString &texto)
{
    QString r = texto;
    r.replace(QLatin1Char('&'), u"&amp;"_s);
    r.replace(QLatin1Char('"'), u"&quot;"_s);
    r.replace(QLatin1Char('<'), u"&lt;"_s);
    r.replace(QLatin1Char('>'), u"&gt;"_s);
    r.replace(QLatin1Char('\\'), QLatin1Char('-'));
    r.replace(u"\r\n"_s, u" "_s);
    r.replace(QLatin1Char('\r'), QLatin1Char(' '));
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return r;
}

QString Htmldecode(const QString &texto)
{
    QString r = texto;
    r.replace(u"&quot;"_s, u"\""_s);
    r.replace(u"&lt;"_s, u"<"_s);
    r.replace(u"&gt;"_s, u">"_s);
    r.replace(u"&amp;"_s, u"&"_s);
    return r;
}

} // namespace errores
