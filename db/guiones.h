#pragma once

#include <QList>
#include <QString>

namespace db {

/// One schema script shipped with the program: db/<base>/NNN_name.sql, where NNN is the
/// schema version it belongs to. Several files of one version run in name order.
struct Guion
{
    int version = 0;
    QString nombre; ///< file name, for messages
    QString texto;
};

/// The schema scripts of "general" or "compania", sorted by version and name.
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
