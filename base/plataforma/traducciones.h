#pragma once

namespace plataforma {

/// Installs Qt's own Spanish texts (standard buttons, the print preview, the file and printer
/// dialogs, the context menu of a text box, the command-line parser's errors) in the running
/// application, whatever the machine's language. The program's own number and date formats
/// are not touched: only the texts Qt draws itself change. Returns whether the catalogue was
/// found; without it Qt keeps its English texts and the program goes on.
bool traduccionesQt();

} // namespace plataforma
