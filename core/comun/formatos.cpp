/*
 * Writes a date in long form with Spanish names, whatever the system's language.
 */
#include "core/comun/formatos.h"

#include <QLocale>

namespace formatos {

QString fechaLarga(const QDate &d)
{
    return QLocale(QLocale::Spanish).toString(d, QStringLiteral("dddd, MMMM dd, yyyy"));
}

} // namespace formatos
