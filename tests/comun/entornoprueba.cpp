/*
 * Builds throwaway Firebird databases for tests and reads from the environment how to reach a test
 * server. In Bases, the three public builders go through nueva, which creates the file and
 * connects to it; compania and general then load a schema. Servidor keeps no state and consults
 * the environment on each call.
 */
#include "comun/entornoprueba.h"

#include "core/db/creacion.h"
#include "core/db/guionsql.h"
#include "db/guiones.h"
#include "installer/esquema.h"

#include <QDir>
#include <QUuid>
#include <stdexcept>

namespace prueba {

Bases::Bases()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

Bases::~Bases() = default;

QString Bases::nueva(const QString &nombre, fb::Conexion &db)
{
    // The counter is shared by all kinds, so names differ within one object: vacia1.fdb, then
    // compania2.fdb.
    const QString ruta =
        QDir(m_dir.path()).filePath(QStringLiteral("%1%2.fdb").arg(nombre).arg(++m_siguiente));
    bd::crearBaseDatos(ruta, QStringLiteral("SYSDBA"), {});
    db.conectar(duenio(ruta));
    return ruta;
}

QString Bases::vacia()
{
    fb::Conexion db;
    return nueva(QStringLiteral("vacia"), db);
}

QString Bases::compania(bool demo)
{
    fb::Conexion db;
    const QString ruta = nueva(QStringLiteral("compania"), db);
    instalacion::actualizarEsquema(db, guiones::esquema(QStringLiteral("compania")));
    // Rows need their tables, so this follows the schema step.
    bd::ejecutarGuion(db, guiones::base(QStringLiteral("compania")), QStringLiteral("base"));
    if (demo)
        bd::ejecutarGuion(db, guiones::demo(QStringLiteral("compania")), QStringLiteral("demo"));
    return ruta;
}

QString Bases::general()
{
    fb::Conexion db;
    const QString ruta = nueva(QStringLiteral("general"), db);
    instalacion::actualizarEsquema(db, guiones::esquema(QStringLiteral("general")));
    return ruta;
}

bool Servidor::disponible()
{
    // A variable set to an empty string also counts as no server.
    return !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_SERVER");
}

QString Servidor::ubicacion()
{
    const QString dir = qEnvironmentVariable("FIREBIRD_TEST_DIR",
                                             QStringLiteral("/var/tmp/inventario-pruebas"));
    // Each call yields a new 32-digit hexadecimal name, so keep the result to reach the same
    // database again.
    return qEnvironmentVariable("FIREBIRD_TEST_SERVER") + QLatin1Char(':') + dir
           + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
}

QString Servidor::usuario()
{
    return qEnvironmentVariable("FIREBIRD_TEST_USER", QStringLiteral("SYSDBA"));
}

QString Servidor::clave()
{
    return qEnvironmentVariable("FIREBIRD_TEST_PASSWORD");
}

void aislarAjustes(const QString &carpeta)
{
    QDir().mkpath(carpeta);
    // Replaces the variable for the whole process.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(carpeta));
}

} // namespace prueba
