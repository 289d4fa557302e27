/*
 * Manages named Qt connections to Firebird and runs statements on them, turning driver failures
 * into ErrorBD. ejecutar and valor share preparar, which binds values by position, but only
 * ejecutar opens a transaction.
 */
#include "core/db/conexion.h"

#include "core/db/errorbd.h"

#include <QSqlError>
#include <QSqlQuery>

namespace bd {

QSqlDatabase conectar(const QString &nombreConexion, const Credenciales &credenciales)
{
    // The false keeps Qt from opening the connection with its old credentials before the new ones
    // are set.
    QSqlDatabase db = QSqlDatabase::contains(nombreConexion)
                          ? QSqlDatabase::database(nombreConexion, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nombreConexion);
    if (!db.isValid())
        throw ErrorBD(QStringLiteral("El controlador de Firebird (QIBASE) no está instalado."));
    if (db.isOpen())
        db.close();
    db.setDatabaseName(credenciales.baseDatos);
    db.setUserName(credenciales.usuario);
    db.setPassword(credenciales.clave);
    if (!db.open())
        throw ErrorBD(db.lastError());
    return db;
}

void desconectar(const QString &nombreConexion)
{
    if (!QSqlDatabase::contains(nombreConexion))
        return;
    {
        // The handle lives in its own block because removeDatabase needs every QSqlDatabase copy
        // gone first.
        QSqlDatabase db = QSqlDatabase::database(nombreConexion, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(nombreConexion);
}

namespace {

QSqlQuery preparar(QSqlDatabase &db, const QString &sentencia, const QVariantList &valores)
{
    QSqlQuery q(db);
    if (!q.prepare(sentencia))
        throw ErrorBD(q.lastError(), sentencia);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw ErrorBD(q.lastError(), sentencia);
    return q;
}

} // namespace

void ejecutar(QSqlDatabase &db, const QString &sentencia, const QVariantList &valores)
{
    if (!db.transaction())
        throw ErrorBD(db.lastError(), sentencia);
    try {
        // The returned query is a temporary, destroyed on this line and therefore before the
        // commit.
        preparar(db, sentencia, valores);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // Saved first, since the rollback may replace the connection's last error.
        const QSqlError e = db.lastError();
        db.rollback();
        throw ErrorBD(e, sentencia);
    }
}

QVariant valor(QSqlDatabase &db, const QString &consulta, const QVariantList &valores)
{
    QSqlQuery q = preparar(db, consulta, valores);
    // A NULL column also gives a null QVariant, but a valid one, unlike a missing row.
    return q.next() ? q.value(0) : QVariant();
}

} // namespace bd
