/*
 * Reads the assistant service's settings, checks them and builds request addresses from them. An
 * unset address and a malformed one both come out of direccion() as an empty QUrl, so callers test
 * a single condition; the identifier is returned without a length check.
 */
#include "soporte/reglas/servicio.h"

#include "base/plataforma/ajustesinstalacion.h"

using namespace Qt::StringLiterals;

namespace soporte::servicio {

namespace {

QString leer(const char *clave)
{
    return plataforma::ajustes::leer(QString::fromLatin1(clave)).trimmed();
}

} // namespace

QString revisarDireccion(const QString &texto)
{
    const QUrl u(texto, QUrl::StrictMode);
    // The login sends the user's password: never over plain HTTP.
    if (!u.isValid() || u.scheme() != u"https"_s || u.host().isEmpty())
        return u"La dirección del servicio de chat debe ser una dirección "
               "https://servidor[:puerto][/ruta]: %1"_s.arg(texto);
    return {};
}

QString revisarIdentificador(const QString &texto)
{
    if (texto.size() != kLargoIdentificador)
        return u"El identificador de la instalación debe tener %1 caracteres: %2"_s
            .arg(kLargoIdentificador)
            .arg(texto);
    return {};
}

QUrl direccion()
{
    const QString texto = leer(plataforma::ajustes::kServicioChat);
    if (texto.isEmpty() || !revisarDireccion(texto).isEmpty())
        return {};
    return QUrl(texto);
}

QString identificador()
{
    return leer(plataforma::ajustes::kIdentificadorInstalacion);
}

QUrl url(const QUrl &base, const char *ruta)
{
    QUrl u = base;
    QString camino = u.path();
    // A base path may end in slashes while ruta starts with one: "/api/" and "/chatBot/login" give
    // "/api/chatBot/login", and a bare "/" is cut to nothing first.
    while (camino.endsWith(QLatin1Char('/')))
        camino.chop(1);
    u.setPath(camino + QLatin1String(ruta));
    return u;
}

} // namespace soporte::servicio
