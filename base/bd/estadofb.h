#pragma once

// Internal to the access layer: turning a Firebird status vector into ErrorBD.

#include "base/bd/errorbd.h"

#include <ibase.h>

#include <QStringDecoder>
#include <QStringList>

#include <cstring>

namespace bd::detalle {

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

/// What the status vector means. The first code says it, but a lock or an update conflict
/// may come as the second one, behind a general "update conflicts with concurrent update".
inline bd::ErrorBD::Tipo tipoEstado(const ISC_STATUS *estado)
{
    using T = bd::ErrorBD::Tipo;
    // A file that exists but is no database: Firebird says so ("is not a valid database"),
    // or fails to read it (an empty or cut-short file, a folder), where a missing file
    // fails to open instead. isc_io_error carries the operation and the file as its first
    // two arguments.
    if (estado[1] == isc_io_error)
        return estado[2] == isc_arg_string &&
                       std::strcmp(reinterpret_cast<const char *>(estado[3]), "read") == 0
                   ? T::ArchivoDanado
                   : T::ArchivoNoEncontrado;
    for (const ISC_STATUS *p = estado; *p != isc_arg_end;) {
        if (*p == isc_arg_gds) {
            switch (p[1]) {
            case isc_bad_db_format:
                return T::ArchivoDanado;
            case isc_unique_key_violation:
            case isc_no_dup:
                return T::ClaveDuplicada;
            case isc_foreign_key:
                return T::ClaveForanea;
            case isc_deadlock:
            case isc_lock_conflict:
            case isc_lock_timeout:
                return T::Bloqueo;
            case isc_update_conflict:
                return T::ConflictoActualizacion;
            case isc_network_error:
            case isc_net_connect_err:
            // What a server that is stopping answers an attach its listener still took.
            case isc_connect_reject:
            case isc_net_read_err:
            case isc_net_write_err:
            case isc_conn_lost:
            case isc_shutdown:
            case isc_att_shutdown:
                return T::Red;
            case isc_login:
                return T::Acceso;
            case isc_except:
                return T::ReglaDelServidor;
            case isc_no_priv:
                return T::SinPermiso;
            default:
                break;
            }
        }
        // Each argument is a type and one value, a counted string two values.
        p += *p == isc_arg_cstring ? 3 : 2;
    }
    return T::Otro;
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

} // namespace bd::detalle
