/*
 * Gives a Unix process a default TZ and does nothing on other systems.
 */
#include "base/plataforma/zonahoraria.h"

#include <QByteArray>

namespace plataforma {

void zonaHorariaFija()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
#endif
}

} // namespace plataforma
