#include "base/errores/html.h"

namespace errores {

// The order of the replacements matters in both directions: "&" must be escaped first and
// restored last, or an entity would be escaped (or undone) twice.

QString Htmlencode(const QString &texto)
{
    QString r = texto;
    r.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    r.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    r.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    r.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    r.replace(QLatin1Char('\\'), QLatin1Char('-'));
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    r.replace(QLatin1Char('\r'), QLatin1Char(' '));
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return r;
}

QString Htmldecode(const QString &texto)
{
    QString r = texto;
    r.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    r.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    r.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    r.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return r;
}

} // namespace errores
