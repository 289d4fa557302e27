#pragma once

#include <QString>
#include <QUrl>

/// Where the assistant service is, from the installation settings `ServicioChat` (its base
/// address; the request paths are appended to it) and `IdentificadorInstalacion` (the
/// 14-character identifier sent as the sender). Read afresh every time.
namespace soporte::servicio {

inline constexpr int kLargoIdentificador = 14;

/// The base address when it is set and an HTTPS address; empty otherwise.
QUrl direccion();
QString identificador();
/// Whether the chat can be offered: an HTTPS address is set.
inline bool configurado()
{
    return !direccion().isEmpty();
}
/// The base address with `ruta` appended ("/chatBot/login").
QUrl url(const QUrl &base, const char *ruta);

/// Empty when `texto` may be stored as the service address, else why not.
QString revisarDireccion(const QString &texto);
/// Empty when `texto` may be stored as the identifier, else why not.
QString revisarIdentificador(const QString &texto);

} // namespace soporte::servicio
