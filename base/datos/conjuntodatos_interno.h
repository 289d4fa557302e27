#pragma once

// The rows and detail links of a data set, shared by the files that define ConjuntoDatos.

#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"
#include "base/datos/conjuntodatos.h"

namespace datos {

struct ConjuntoDatos::Registro
{
    enum class Cambio { Ninguno, Insertado, Modificado };
    QVariantList actual;
    QVariantList original; // as read; empty for an inserted row
    Cambio cambio = Cambio::Ninguno;
};

struct ConjuntoDatos::Detalle
{
    ConjuntoDatos *conjunto;
    QStringList maestro;
    QStringList detalle;
};

} // namespace datos
