#pragma once

#include <QIcon>

/// The program's icon, in every size it is drawn at (windows, the main window's picture,
/// the about box).
QIcon iconoPrograma();

/// The vendor's mark, the link to its web page on the main window.
QIcon marcaProveedor();
