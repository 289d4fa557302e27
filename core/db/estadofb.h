#pragma once

// Internal to the access layer: turning a Firebird status vector into ErrorBD.

#include "core/db/errorbd.h"

#include <ibase.h>

namespace fb::detalle {

inline bool fallo(const ISC_STATUS *estado)
{
    return estado[0] == 1 && estado[1] != 0;
}

inline QString textoEstado(const ISC_STATUS *estado)
{
    QString texto;
    char linea[1024];
    const ISC_STATUS *p = estado;
    while (fb_interpret(linea, sizeof linea, &p)) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" - ");
        texto += QString::fromLocal8Bit(linea);
    }
    return texto;
}

[[noreturn]] inline void lanzar(const ISC_STATUS *estado, const QString &sentencia = {})
{
    throw bd::ErrorBD::deFirebird(textoEstado(estado), long(estado[1]), int(isc_sqlcode(estado)),
                                  sentencia);
}

} // namespace fb::detalle
