/*
 * Compares each script's version with the highest one in VERSION_ESQUEMA and runs the newer ones
 * in list order. Scripts of one version must stand together in the list, because the next entry
 * tells when a version is complete.
 */
#include "instalador/esquema.h"

#include "base/bd/guionsql.h"
#include "instalador/permisos.h"

using namespace Qt::StringLiterals;

namespace instalador {

int versionInstalada(bd::Conexion &db)
{
    // The catalogue is asked first, since selecting from a missing table would fail.
    const QVariant hayTabla =
        db.valor(u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"_s,
                 {u"VERSION_ESQUEMA"_s});
    if (hayTabla.toInt() == 0)
        return 0;
    return db.valor(u"SELECT COALESCE(MAX(VERSION), 0) FROM VERSION_ESQUEMA"_s).toInt();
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
        // With versions 1, 1, 2 on an empty database, 1 is recorded after its second script.
        const bool ultimoDeSuVersion =
            i + 1 == guiones.size() || guiones.at(i + 1).version != g.version;
        if (ultimoDeSuVersion) {
            db.ejecutar(u"INSERT INTO VERSION_ESQUEMA (VERSION) VALUES (?)"_s, {g.version});
            aplicadas.append(g.version);
        }
    }
    // Also when nothing was applied: an installation made by a program that forgot a
    // grant gets it here.
    otorgarPermisos(db);
    return aplicadas;
}

} // namespace instalador
