#pragma once

#include <QString>

namespace errores {

/// Escapes a text that leaves the program (clipboard, support chat): &, ", <, > as
/// entities, the backslash as "-" and every line break as one blank. The backslash does not
/// come back with Htmldecode.
QString Htmlencode(const QString &texto);

/// Undoes the entities of Htmlencode. The ampersand goes last, so "&amp;lt;" gives "&lt;".
QString Htmldecode(const QString &texto);

} // namespace errores
