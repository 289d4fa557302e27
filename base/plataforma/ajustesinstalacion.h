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

/// The message for a setting that is not there: the registry key on Windows, the settings
/// file and the key elsewhere, so that whoever reads it knows what to fix.
QString mensajeFalta(const QString &clave);

/// Path of a file of the install folder ("conexion.cfg", "SERVIDORES.cfg", "ERRORES.TXT").
/// An empty `carpeta` (the setting "Directorio" is missing) gives the file in the current
/// folder, for reading and writing alike: what the program writes there it finds again.
QString archivoInstalacion(const QString &carpeta, const QString &nombre);

} // namespace ajustes
} // namespace plataforma
