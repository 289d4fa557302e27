#include "comun/entornoprueba.h"

#include "core/db/conexion.h"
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

Bases::~Bases()
{
    for (const QString &c : m_conexiones)
        bd::desconectar(c);
}

QSqlDatabase Bases::vacia(const QString &conexion, const QString &archivo)
{
    const QString ruta = QDir(m_dir.path()).filePath(archivo);
    bd::crearBaseDatos(ruta, QStringLiteral("SYSDBA"), {});
    m_conexiones.append(conexion);
    return bd::conectar(conexion, {ruta, QStringLiteral("SYSDBA"), {}});
}

QSqlDatabase Bases::compania(const QString &conexion, bool demo)
{
    QSqlDatabase db = vacia(conexion, QStringLiteral("compania%1.fdb").arg(++m_siguiente));
    instalacion::actualizarEsquema(db, guiones::esquema(QStringLiteral("compania")));
    bd::ejecutarGuion(db, guiones::base(QStringLiteral("compania")), QStringLiteral("base"));
    if (demo)
        bd::ejecutarGuion(db, guiones::demo(QStringLiteral("compania")), QStringLiteral("demo"));
    return db;
}

QSqlDatabase Bases::general(const QString &conexion)
{
    QSqlDatabase db = vacia(conexion, QStringLiteral("general%1.fdb").arg(++m_siguiente));
    instalacion::actualizarEsquema(db, guiones::esquema(QStringLiteral("general")));
    return db;
}

bool Servidor::disponible()
{
    return !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_SERVER");
}

QString Servidor::ubicacion()
{
    const QString dir = qEnvironmentVariable("FIREBIRD_TEST_DIR",
                                             QStringLiteral("/var/tmp/inventario-pruebas"));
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
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(carpeta));
}

} // namespace prueba
