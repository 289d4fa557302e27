#pragma once

// Internal to the access layer: turning a Firebird status vector into ErrorBD.

#include "core/db/errorbd.h"

#include <ibase.h>

#include <QStringDecoder>

namespace fb::detalle {

inline bool fallo(const ISC_STATUS *estado)
{
    return estado[0] == 1 && estado[1] != 0;
}

/// The server writes its messages in the connection's character set (ISO8859_1: a user
/// exception "El código ..."), but echoes paths as they were given (UTF-8): whatever decodes
/// as UTF-8 is taken so, the rest as Latin-1.
inline QString deTextoServidor(const char *bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString t = utf8(QByteArrayView(bytes));
    return utf8.hasError() ? QString::fromLatin1(bytes) : t;
}

inline QString textoEstado(const ISC_STATUS *estado)
{
    QString texto;
    char linea[1024];
    const ISC_STATUS *p = estado;
    while (fb_interpret(linea, sizeof linea, &p)) {
        if (!texto.isEmpty())
            texto += QStringLiteral(" - ");
        texto += deTextoServidor(linea);
    }
    return texto;
}

[[noreturn]] inline void lanzar(const ISC_STATUS *estado, const QString &sentencia = {})
{
    throw bd::ErrorBD::deFirebird(textoEstado(estado), long(estado[1]), int(isc_sqlcode(estado)),
                                  sentencia);
}

} // namespace fb::detalle
