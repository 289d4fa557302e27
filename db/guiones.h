#pragma once

#include <QList>
#include <QString>

namespace db {

/// One schema script shipped with the program: db/<base>/NNN_name.sql, where NNN is the
/// schema version it belongs to, or a piece of one. Several files of one version run in
/// name order. A version script applies the routine files (db/<base>/rutinas/NAME.sql, each
/// the current body of one procedure, function or trigger) it names on lines
/// "INPUT 'rutinas/NAME.sql';": each is a script of its own in that place, between the
/// pieces of the version script before and after it.
struct Guion
{
    int version = 0;
    QString nombre; ///< file name ("002_ruta.sql", "rutinas/RUTA_BLOQUEE.sql"), for messages
    QString texto;  ///< a piece of a version script keeps its line numbers
};

/// The schema scripts of "general" or "compania" in the order they run: by version, then
/// by name, each version script with its routine files in place.
QList<Guion> esquema(const QString &base);

/// Highest schema version this program ships for a base.
int versionActual(const QString &base);

/// Rows every new database of a base starts with (its configuration, field names...),
/// empty when there are none.
QString base(const QString &base);

/// A demo data script ("general", "compania", then "compania_comercial"), empty when
/// there is none.
QString demo(const QString &base);

} // namespace db
