#pragma once

#include <QString>

namespace plataforma {

/// The machine-wide settings of an installation: the install folder ("Directorio"),
/// the support chat service and the vendor's web page.
///
/// On Windows they live in HKEY_LOCAL_MACHINE\Software\VEXA\Tramvel2026; elsewhere in the
/// file VEXA/Tramvel2026.conf of the first folder of $XDG_CONFIG_DIRS (default /etc/xdg).
/// Every read goes to the store afresh: an administrator may change it while we run.
namespace ajustes {

inline constexpr auto kDirectorio = "Directorio";
inline constexpr auto kServicioChat = "ServicioChat";
inline constexpr auto kIdentificadorInstalacion = "IdentificadorInstalacion";
inline constexpr auto kPaginaWeb = "PaginaWeb";

/// Value of one setting; `encontrado` is set to false when the key is absent.
QString leer(const QString &clave, bool *encontrado = nullptr);

/// Writes settings; returns an empty text on success, else a message for the user.
QString escribir(const QList<QPair<QString, QString>> &valores);

/// Where the settings are kept, for messages (a file path, or the registry key).
QString ubicacion();

} // namespace ajustes
} // namespace plataforma
