/*
 * Builds the databases and settings the tests run against, either as files in a temporary folder
 * or on a Firebird server described by environment variables. Company databases go through one
 * sequence: create the file, connect as owner, apply the schema, run the base script, then
 * register the test people. The temporary and the server variant repeat that sequence and differ
 * in credentials, location and demo data. People are added only where missing, so databases
 * already holding some of them are accepted. The remaining helpers open their own owner connection
 * or redirect settings through the process environment, which must happen before settings are
 * read.
 */
#include "prueba/entornoprueba.h"

#include "base/plataforma/ajustesinstalacion.h"

#include "base/bd/creacion.h"
#include "base/bd/guionsql.h"
#include "db/guiones.h"
#include "instalador/esquema.h"
#include "instalador/instalacion.h"
#include "instalador/permisos.h"

#include <QDateTime>
#include <QDir>
#include <QUuid>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace prueba {

Bases::Bases()
{
    // QTemporaryDir reports a failed creation only through isValid(), so the check stops here
    // instead of letting later paths point nowhere.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

// Destroying m_dir removes the folder with the databases in it, so paths handed out earlier do not
// outlive this object.
Bases::~Bases() = default;

QString Bases::nueva(const QString &nombre, bd::Conexion &db)
{
    // One counter serves every kind of database, so names never repeat within the folder: a first
    // vacia() gives vacia1.fdb and a compania() after it compania2.fdb.
    const QString ruta = QDir(m_dir.path()).filePath(u"%1%2.fdb"_s.arg(nombre).arg(++m_siguiente));
    bd::crearBaseDatos(ruta, u"SYSDBA"_s, {});
    // The caller's connection is left open as owner, ready for the schema and scripts that follow.
    db.conectar(duenio(ruta));
    return ruta;
}

QString Bases::vacia()
{
    bd::Conexion db;
    return nueva(u"vacia"_s, db);
}

QString Bases::compania(bool demo)
{
    bd::Conexion db;
    const QString ruta = nueva(u"compania"_s, db);
    // The tables must exist before the base script fills them, and the demo scripts come after
    // both.
    instalador::actualizarEsquema(db, db::esquema(u"compania"_s));
    bd::ejecutarGuion(db, db::base(u"compania"_s), u"base"_s);
    if (demo) {
        bd::ejecutarGuion(db, db::demo(u"compania"_s), u"demo"_s);
        bd::ejecutarGuion(db, db::demo(u"compania_comercial"_s), u"demo comercial"_s);
    }
    // Runs last because registrar() skips people already present; those loaded by the demo keep
    // the rows the demo gave them.
    personas::registrar(db);
    return ruta;
}

QString Bases::general()
{
    bd::Conexion db;
    const QString ruta = nueva(u"general"_s, db);
    instalador::actualizarEsquema(db, db::esquema(u"general"_s));
    // Only the role is granted here; the people's rows in a general database come from a separate
    // call to registrarEnGeneral().
    personas::otorgarRol(db);
    return ruta;
}

void personas::registrar(bd::Conexion &compania)
{
    // The demo's rights of the INVENTARIO module: option 0 the module, 10 entries, 11 delete
    // movements, 20 exits, 30 returns, 40 counts, 142 dispatches.
    struct Persona
    {
        QString codigo;
        QList<int> opciones;
    };
    const QList<Persona> lista{{operario, {0, 10, 40}},
                               {despacho, {0, 20, 142}},
                               {supervisor, {0, 11, 30, 40}},
                               {administrador, {}}};
    for (const Persona &p : lista) {
        // A known code skips the person entirely, so existing rights are neither completed nor
        // corrected.
        if (compania.valor(u"SELECT COUNT(*) FROM USUARIO WHERE USER_COD = ?"_s, {p.codigo})
                .toInt() != 0)
            continue;
        compania.ejecutar(u"INSERT INTO USUARIO (USER_COD, USER_NOMBRE) VALUES (?, ?)"_s,
                          {p.codigo, p.codigo});
        // Refused options are written too, as 'N': OPERARIO gets 'S' for 0, 10 and 40 and 'N' for
        // 11, 20, 30 and 142. An option added to a person above must also be in this list, or no
        // row is written for it. The administrator gets no rows at all.
        for (int opcion : {0, 10, 11, 20, 30, 40, 142})
            if (p.codigo != administrador)
                compania.ejecutar(
                    u"INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, "
                    "ACUS_SI) VALUES (?, 'INVENTARIO', ?, ?)"_s,
                    {p.codigo, opcion, p.opciones.contains(opcion) ? u"S"_s : u"N"_s});
    }
    otorgarRol(compania);
}

// Does nothing when the database lacks the role, so it can be called on any schema.
void personas::otorgarRol(bd::Conexion &db)
{
    // The administrator holds the role the server's checks know administrators by.
    if (db.valor(u"SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = "
                 "'ADMINISTRADOR'"_s)
            .toInt() == 0)
        return;
    // Privilege 'M' marks role membership in Firebird's system table; checking it first avoids
    // granting twice. The user name goes into the GRANT as quoted text because an identifier
    // cannot be a statement parameter.
    if (db.valor(u"SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? "
                 "AND RDB$RELATION_NAME = 'ADMINISTRADOR' AND RDB$PRIVILEGE = 'M'"_s,
                 {administrador})
            .toInt() == 0)
        db.ejecutar(u"GRANT ADMINISTRADOR TO USER \"%1\""_s.arg(administrador));
}

void personas::registrarEnGeneral(bd::Conexion &general)
{
    // Each person is checked separately, and a row already there keeps its USUA_ADMIN value.
    for (const QString &u : {operario, despacho, supervisor, administrador})
        if (general.valor(u"SELECT COUNT(*) FROM USUARIO WHERE USUA_COD = ?"_s, {u}).toInt() == 0)
            general.ejecutar(
                u"INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE, USUA_ADMIN) VALUES (?, ?, ?)"_s,
                {u, u, u == administrador ? u"S"_s : u"N"_s});
    otorgarRol(general);
}

bool Servidor::disponible()
{
    return !qEnvironmentVariableIsEmpty("FIREBIRD_TEST_SERVER");
}

// Each call yields a new path, so keep the result to reach the same database again. The last part
// is 32 hexadecimal digits without an extension. The default folder applies only when the variable
// is unset, not when it is set but empty.
QString Servidor::ubicacion()
{
    const QString dir = qEnvironmentVariable("FIREBIRD_TEST_DIR", u"/var/tmp/inventario-pruebas"_s);
    return qEnvironmentVariable("FIREBIRD_TEST_SERVER") + QLatin1Char(':') + dir +
           QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128);
}

QString Servidor::usuario()
{
    return qEnvironmentVariable("FIREBIRD_TEST_USER", u"SYSDBA"_s);
}

QString Servidor::clave()
{
    return qEnvironmentVariable("FIREBIRD_TEST_PASSWORD");
}

// All the people share one password, taken from the environment.
bd::Credenciales Servidor::como(const QString &baseDatos, const QString &usuario)
{
    return {baseDatos, usuario, qEnvironmentVariable("FIREBIRD_TEST_USERS_PASSWORD")};
}

void Servidor::instalarEn(const QString &carpeta, const QString &ubicacion, bool demo)
{
    instalador::Opciones o;
    o.carpeta = carpeta;
    // The parameter hides the static function of the same name, so the caller's location is used
    // and no new one is generated.
    o.ubicacion = ubicacion;
    o.usuario = usuario();
    o.clave = clave();
    o.registrar = false;
    o.demo = demo;
    instalador::Instalador().crear(o);
}

// The credentials are built once and kept, since a second ubicacion() would name another database
// and the destructor could not drop this one.
CompaniaEnServidor::CompaniaEnServidor()
    : m_credenciales{Servidor::ubicacion() + u".fdb"_s, Servidor::usuario(), Servidor::clave()}
{
    bd::crearBaseDatos(m_credenciales.baseDatos, m_credenciales.usuario, m_credenciales.clave);
    bd::Conexion db;
    db.conectar(m_credenciales);
    instalador::actualizarEsquema(db, db::esquema(u"compania"_s));
    bd::ejecutarGuion(db, db::base(u"compania"_s), u"base"_s);
    personas::registrar(db);
}

CompaniaEnServidor::~CompaniaEnServidor()
{
    // An exception leaving a destructor would end the test process, so a failed drop is swallowed.
    try {
        bd::eliminarBaseDatos(
            m_credenciales.baseDatos, m_credenciales.usuario, m_credenciales.clave);
    } catch (const std::exception &) {
        // a server that went away takes its test files with the next run's clean-up
    }
}

void movimientosDePrueba(bd::Conexion &db, int cuantos)
{
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
                "VALUES (1, '01', 1, 'Recepción')"_s);
    bd::Transaccion t(db);
    // One statement object and one transaction serve all the rows, and they are confirmed together
    // after the loop.
    bd::Sentencia s(db,
                    u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                    "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, 1, ?, ?, 'LAV', 'S')"_s);
    // Numbering starts at 1, so the first row is LAV000000001 at 08:00:01 and row 60 falls on
    // 08:01:00. With `cuantos` at 0 only the warehouse and its control point are added.
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0));
    for (int i = 1; i <= cuantos; ++i)
        s.ejecutar(t, {i, base.addSecs(i), u"LAV%1"_s.arg(i, 9, 10, QLatin1Char('0'))});
    t.confirmar();
}

int comoDuenio(const QString &ruta, const QString &sql, const QVariantList &valores)
{
    bd::Conexion db;
    db.conectar(Bases::duenio(ruta));
    return db.ejecutar(sql, valores);
}

void cambiarEsquema(const QString &ruta, const QStringList &sentencias, bool otorgar)
{
    bd::Conexion db;
    db.conectar(Bases::duenio(ruta));
    for (const QString &s : sentencias)
        db.ejecutar(s);
    // Granting comes after the statements so that it sees the changed schema. A test that revokes
    // a grant passes false, as granting again could restore it.
    if (otorgar)
        instalador::otorgarPermisos(db);
}

void aislarAjustes(const QString &carpeta)
{
    QDir().mkpath(carpeta);
    // These variables hold for the whole process, so a later call replaces the folders for every
    // test still to run in it.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(carpeta));
    // The user's own settings too, apart from those of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(carpeta + u"/usuario"_s));
}

void instalarEn(const QString &carpeta)
{
    // Isolation comes first, otherwise the write below would go to the machine's real settings.
    // For /tmp/a the settings live in /tmp/a/xdg while the stored install folder is /tmp/a itself.
    aislarAjustes(carpeta + u"/xdg"_s);
    const QString error = plataforma::ajustes::escribir(
        {{QString::fromLatin1(plataforma::ajustes::kDirectorio), carpeta}});
    // Going on without the setting would make later results misleading, so the process is aborted
    // with the message.
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
}

} // namespace prueba
