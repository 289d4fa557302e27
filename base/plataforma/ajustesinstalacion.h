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

/// The user's own settings: HKEY_CURRENT_USER\Software\VEXA\Tramvel2026 on Windows,
/// $XDG_CONFIG_HOME/VEXA/Tramvel2026.conf elsewhere (default ~/.config). They hold what the
/// program remembers for this user alone.
namespace propios {

/// The database location the login dialog remembers for this user, where the user cannot
/// write the install folder's "conexion.cfg".
inline constexpr auto kUbicacion = "Ubicacion";

/// Value of one of the user's settings; empty when absent.
QString leer(const QString &clave);
/// Writes one of the user's settings, or removes it when `valor` is empty. Returns an empty
/// text on success, else a message for the user.
QString escribir(const QString &clave, const QString &valor);

} // namespace propios

/// Whether this user may create and replace files in `carpeta` (the current folder when
/// empty): a folder that is not there, or whose permissions or file system forbid it, is
/// not writable.
bool carpetaEscribible(const QString &carpeta);

/// Path of a file of the install folder ("conexion.cfg", "SERVIDORES.cfg", "ERRORES.TXT").
/// An empty `carpeta` (the setting "Directorio" is missing) gives the file in the current
/// folder, for reading and writing alike: what the program writes there it finds again.
QString archivoInstalacion(const QString &carpeta, const QString &nombre);

} // namespace ajustes
} // namespace plataforma
