#pragma once

#include <QString>

namespace plataforma {

/// Why a file that decides whom the program trusts (the chat's root certificates, the list
/// of database locations) may not be honoured; empty when it may.
///
/// Checked as ssh checks its own files: the file and every folder above it up to the root
/// belong to the administrator (root) or to the user running the program, and neither
/// their group nor other users may write them, since whoever can write one of them can put
/// his own file in its place. A folder with the sticky bit (as /tmp) may be writable by
/// everybody: nobody can remove or rename there what another user put. Symbolic links are
/// followed first. A file that is not there is not refused here. On Windows, where the
/// folders' access lists decide, nothing is refused.
QString motivoDesconfianza(const QString &ruta);

} // namespace plataforma
