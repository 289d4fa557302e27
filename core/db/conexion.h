#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace bd {

/// What a connection needs at run time; everything else is fixed (dialect 3, the
/// database's ISO8859_1 text, waiting on locks).
struct Credenciales
{
    QString baseDatos; ///< a path as composed by rutaGeneral/rutaCompania, or host/port:path
    QString usuario;
    QString clave;
};

/// Opens (or reopens) the named Qt connection on a Firebird database. Throws ErrorBD with the
/// server's text when the attach fails; the connection then stays closed.
QSqlDatabase conectar(const QString &nombreConexion, const Credenciales &credenciales);

/// Closes and forgets a named connection. Safe to call for a name that does not exist.
void desconectar(const QString &nombreConexion);

/// Runs one statement in a transaction of its own and checks the commit, which the driver
/// does not do for statements outside a transaction. Throws ErrorBD.
void ejecutar(QSqlDatabase &db, const QString &sentencia, const QVariantList &valores = {});

/// First column of the first row of a query, or an invalid QVariant when there is no row.
/// Throws ErrorBD.
QVariant valor(QSqlDatabase &db, const QString &consulta, const QVariantList &valores = {});

} // namespace bd
