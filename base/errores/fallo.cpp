#include "base/errores/fallo.h"

#include "base/bd/errorbd.h"

namespace errores {

Fallo Fallo::de(const std::exception &e)
{
    // Our exceptions carry UTF-8 in what(); ErrorBD's what() is its driver and database
    // texts together, which is what the log and the status bar show.
    if (const auto *bd = dynamic_cast<const bd::ErrorBD *>(&e))
        return {bd->texto(), true, bd->tipo()};
    if (const auto *t = dynamic_cast<const FalloTipificado *>(&e))
        return {QString::fromUtf8(e.what()), false, t->clase()};
    return {QString::fromUtf8(e.what()), false};
}

} // namespace errores
