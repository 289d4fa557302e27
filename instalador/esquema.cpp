#include "instalador/esquema.h"

#include "base/bd/guionsql.h"
#include "instalador/permisos.h"

namespace instalador {

int versionInstalada(bd::Conexion &db)
{
    const QVariant hayTabla =
        db.valor(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                 {QStringLiteral("VERSION_ESQUEMA")});
    if (hayTabla.toInt() == 0)
        return 0;
    return db.valor(QStringLiteral("SELECT COALESCE(MAX(VERSION), 0) FROM VERSION_ESQUEMA"))
        .toInt();
}

QList<int> actualizarEsquema(bd::Conexion &db, const QList<db::Guion> &guiones)
{
    QList<int> aplicadas;
    const int desde = versionInstalada(db);
    for (qsizetype i = 0; i < guiones.size(); ++i) {
        const db::Guion &g = guiones.at(i);
        if (g.version <= desde)
            continue;
        bd::ejecutarGuion(db, g.texto, g.nombre);
        const bool ultimoDeSuVersion =
            i + 1 == guiones.size() || guiones.at(i + 1).version != g.version;
        if (ultimoDeSuVersion) {
            db.ejecutar(QStringLiteral("INSERT INTO VERSION_ESQUEMA (VERSION) VALUES (?)"),
                        {g.version});
            aplicadas.append(g.version);
        }
    }
    // Also when nothing was applied: an installation made by a program that forgot a
    // grant gets it here.
    otorgarPermisos(db);
    return aplicadas;
}

} // namespace instalador
