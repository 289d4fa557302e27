#pragma once

// Internal to the access layer: turning a Firebird status vector into ErrorBD.

#include "core/db/errorbd.h"

#include <ibase.h>

#include <QStringDecoder>
#include <QStringList>

#include <cstring>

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

inline QStringList lineasEstado(const ISC_STATUS *estado)
{
    QStringList lineas;
    char linea[1024];
    const ISC_STATUS *p = estado;
    while (fb_interpret(linea, sizeof linea, &p))
        lineas << deTextoServidor(linea);
    return lineas;
}

inline QString textoEstado(const ISC_STATUS *estado)
{
    return lineasEstado(estado).join(QStringLiteral(" - "));
}

/// A file that exists but is no database: Firebird says so ("is not a valid database"), or
/// fails to read it (an empty or cut-short file, a folder), where a missing file fails to
/// open instead.
inline bd::ErrorBD::Tipo tipoEstado(const ISC_STATUS *estado)
{
    if (estado[1] == isc_bad_db_format)
        return bd::ErrorBD::Tipo::ArchivoDanado;
    // isc_io_error carries the operation and the file as its first two arguments.
    if (estado[1] == isc_io_error && estado[2] == isc_arg_string &&
        std::strcmp(reinterpret_cast<const char *>(estado[3]), "read") == 0)
        return bd::ErrorBD::Tipo::ArchivoDanado;
    return bd::ErrorBD::Tipo::Otro;
}

[[noreturn]] inline void lanzar(const ISC_STATUS *estado, const QString &sentencia = {})
{
    QStringList lineas = lineasEstado(estado);
    // A rule of the database raises its own exception ("exception 1", its name, its text,
    // where it was raised): the text is written for the user, and it is what we keep.
    if (estado[1] == isc_except && lineas.size() >= 3)
        lineas = QStringList{lineas.at(2)};
    throw bd::ErrorBD::deFirebird(lineas.join(QStringLiteral(" - ")),
                                  long(estado[1]),
                                  int(isc_sqlcode(estado)),
                                  sentencia,
                                  tipoEstado(estado));
}

} // namespace fb::detalle
