// The schema scripts: they load into new databases, embedded and on a server, an upgrade
// keeps what an installation already holds, and every object is usable by the program's
// users. Loading scripts is the installer's step, so those cases connect as the owner.

#include "base/bd/creacion.h"
#include "base/bd/errorbd.h"
#include "db/guiones.h"
#include "instalador/esquema.h"
#include "instalador/permisos.h"
#include "prueba/entornoprueba.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList nombres(bd::Conexion &db, const QString &sql)
{
    QStringList l;
    for (const QVariantList &f : db.filas(sql))
        l << f.at(0).toString().trimmed().toUpper();
    return l;
}

QStringList tablas(bd::Conexion &db)
{
    return nombres(db,
                   u"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
}

QStringList procedimientos(bd::Conexion &db)
{
    return nombres(db,
                   u"SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
}

int contar(bd::Conexion &db, const QString &sql)
{
    return db.valor(sql).toInt();
}

} // namespace

class TstEsquema : public QObject
{
    Q_OBJECT
private slots:
    void companiaEmbebida();
    void generalEmbebida();
    void actualizarConservaFilas();
    void versionFallidaNoSeRegistra();
    void enServidor();
    void permisosDeLosUsuarios();
    void faltaUnPermiso();
};

void TstEsquema::companiaEmbebida()
{
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.compania()));
    QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"compania"_s));
    QVERIFY(db::versionActual(u"compania"_s) >= 1);

    const QStringList t = tablas(db);
    for (const char *tabla : {"USUARIO",
                              "SUCURSALES",
                              "REVISION",
                              "CONFIGURACION",
                              "NOMBRES_CAMPOS",
                              "ACCESO_USUARIO",
                              "ARTICULO",
                              "GRUPO",
                              "SUBGRUPO",
                              "MARCAS",
                              "FABRICANTES",
                              "TARIFA_IVA",
                              "BARRAS_ARTICULO",
                              "ARTICULO_ALERTAS",
                              "ARTICULOS_SUCURSAL",
                              "STANDS",
                              "BODEGA",
                              "BODEGA_GRUPOS",
                              "MOVIMIENTO_ARTICULO",
                              "BODEGA_CONTROL",
                              "BODEGA_OPERARIO",
                              "MOVIMIENTO_INVENTARIO",
                              "VIAJES_DESPACHO",
                              "VIAJES_DESPACHO_REMISIONES",
                              "VEHICULOS",
                              "TERCEROS",
                              "REMISIONES_VENTA",
                              "REMISIONES_VENTA_DETALLE",
                              "BODEGA_CONTROL_CONTEO",
                              "BODEGA_CONTROL_CONTEO_DET",
                              "MENSAJERIA",
                              "VERSION_ESQUEMA"})
        QVERIFY2(t.contains(QLatin1String(tabla)), tabla);

    const QStringList p = procedimientos(db);
    for (const char *proc : {"CAMBIE_ID_MOVINV",
                             "CAMBIE_ID_VIAJED",
                             "CAMBIE_ID_BODCONT",
                             "MOVIMIENTO_CONTROL",
                             "MOVIMIENTO_RESUMEN_CONTROL",
                             "MOVIMIENTO_DASHBOARD",
                             "INVENTARIO_CONTROL",
                             "INVENTARIO_CONTROL_DET",
                             "RESUMEN_CONTEO",
                             "VALIDE_VIAJE",
                             "REMISIONES_SIN_DESPACHO",
                             "HISTORIA_MENSAJES"})
        QVERIFY2(p.contains(QLatin1String(proc)), proc);

    // Every configuration key the program reads has a row in a new company.
    QVERIFY(contar(db, u"SELECT COUNT(*) FROM CONFIGURACION"_s) >= 36);
    QCOMPARE(
        db.valor(u"SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_MODULO = 'INVENTARIO' "
                 "AND CONF_CATEGORIA = 'GENERAL' AND CONF_PROPIEDAD = 'COLOR VENTANA PRINCIPAL'"_s)
            .toString()
            .isEmpty(),
        false);
    // The id procedures hand out a new key at every call.
    const int a = db.valor(u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s).toInt();
    const int b = db.valor(u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s).toInt();
    QVERIFY(b > a);
}

void TstEsquema::generalEmbebida()
{
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.general()));
    const QStringList t = tablas(db);
    QVERIFY(t.contains(u"USUARIO"_s));
    QVERIFY(t.contains(u"COMPANIA"_s));
    QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"general"_s));
    // Spanish text round-trips through the ISO8859_1 columns.
    db.ejecutar(u"INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE) VALUES (?, ?)"_s,
                {u"ÑAN"_s, u"Compañía Añil Ltda."_s});
    QCOMPARE(
        db.valor(u"SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?"_s, {u"ÑAN"_s}).toString(),
        u"Compañía Añil Ltda."_s);
    // A character Latin-1 cannot hold is refused with a clear message, and nothing is stored.
    try {
        db.ejecutar(u"UPDATE COMPANIA SET COM_NOMBRE = ? WHERE COMP_COD = ?"_s,
                    {u"Precios en €"_s, u"ÑAN"_s});
        QFAIL("the euro sign must be refused");
    } catch (const bd::ErrorBD &e) {
        QVERIFY2(e.textoBD().contains(u"€"_s), qPrintable(e.texto()));
    }
    QCOMPARE(
        db.valor(u"SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?"_s, {u"ÑAN"_s}).toString(),
        u"Compañía Añil Ltda."_s);
}

void TstEsquema::actualizarConservaFilas()
{
    // An installation made by version 1 holds rows; a later version changes a table that
    // holds them.
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.vacia()));
    QList<db::Guion> v1 = db::esquema(u"compania"_s);
    v1.removeIf([](const db::Guion &g) { return g.version > 1; });
    QCOMPARE(instalador::actualizarEsquema(db, v1), QList<int>{1});
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
                "VALUES (1, '01', 1, 'Recepción')"_s);

    QList<db::Guion> v2 = v1;
    v2.append({2,
               u"002_prueba.sql"_s,
               u"ALTER TABLE BODEGA_CONTROL ADD BODC_ZONA VARCHAR(20);\n"
               "UPDATE BODEGA_CONTROL SET BODC_ZONA = 'Norte';"_s});
    QCOMPARE(instalador::actualizarEsquema(db, v2), QList<int>{2});
    QCOMPARE(instalador::versionInstalada(db), 2);
    QCOMPARE(db.valor(u"SELECT BODC_NOMBRE || '/' || BODC_ZONA FROM BODEGA_CONTROL"_s).toString(),
             u"Recepción/Norte"_s);
    // Nothing left to do the second time.
    QCOMPARE(instalador::actualizarEsquema(db, v2), QList<int>{});
}

void TstEsquema::versionFallidaNoSeRegistra()
{
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.vacia()));
    QList<db::Guion> v = db::esquema(u"compania"_s);
    v.append(
        {90, u"090_malo.sql"_s, u"CREATE TABLE NUEVA (X INTEGER);\nSELECT * FROM NO_EXISTE;"_s});
    try {
        instalador::actualizarEsquema(db, v);
        QFAIL("a failing script must raise");
    } catch (const bd::ErrorBD &e) {
        QVERIFY(e.textoDriver().contains(u"090_malo.sql, línea 2"_s));
        QVERIFY(e.textoBD().contains(u"NO_EXISTE"_s));
    }
    QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"compania"_s));
}

void TstEsquema::enServidor()
{
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const QString ruta = prueba::Servidor::ubicacion() + u".fdb"_s;
    const QString usuario = prueba::Servidor::usuario(), clave = prueba::Servidor::clave();
    bd::crearBaseDatos(ruta, usuario, clave);
    {
        bd::Conexion db;
        db.conectar({ruta, usuario, clave});
        instalador::actualizarEsquema(db, db::esquema(u"compania"_s));
        QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"compania"_s));
        QVERIFY(procedimientos(db).contains(u"VALIDE_VIAJE"_s));
    }
    bd::eliminarBaseDatos(ruta, usuario, clave);
    QVERIFY(!bd::existeBaseDatos(ruta, usuario, clave));
}

void TstEsquema::permisosDeLosUsuarios()
{
    // Every object of both schemas is usable by a signed-in user who is not the owner (read
    // from the system tables), and the work that once failed for every such user goes
    // through: a movement stored through the route and trip triggers, the prefixes read.
    prueba::Bases bases;
    const QString compania = bases.compania(true);
    const QString general = bases.general();
    {
        bd::Conexion duenio;
        duenio.conectar(prueba::Bases::duenio(compania));
        QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
        duenio.desconectar();
        duenio.conectar(prueba::Bases::duenio(general));
        QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
    }
    bd::Conexion db;
    db.conectar(prueba::Bases::como(compania, prueba::personas::operario));
    QVERIFY(db.valor(u"SELECT COUNT(*) FROM PREFIJOS"_s).isValid());
    db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 1, "
                "CURRENT_TIMESTAMP, 'LAV000000777', 'LAV', 'S')"_s);
    QCOMPARE(db.valor(u"SELECT URUT_PUNTO FROM UNIDAD_RUTA WHERE MVIN_CODIGO = 'LAV000000777'"_s)
                 .toInt(),
             1);
    // The route state stays the triggers' own.
    try {
        db.ejecutar(u"UPDATE UNIDAD_RUTA SET URUT_MAXIMO = 4"_s);
        QFAIL("only the route's triggers write the route state");
    } catch (const bd::ErrorBD &e) {
        QVERIFY2(e.textoBD().contains(u"no permission"_s), qPrintable(e.textoBD()));
    }
    bd::Conexion g;
    g.conectar(prueba::Bases::como(general, prueba::personas::operario));
    QCOMPARE(g.valor(u"SELECT COUNT(*) FROM COMPANIA"_s).toInt(), 0);
}

void TstEsquema::faltaUnPermiso()
{
    // A schema that forgets one grant is caught by the check, the user meets it as the
    // issue's operators did, and the installer's upgrade mends it.
    prueba::Bases bases;
    const QString ruta = bases.compania(true);
    bd::Conexion duenio;
    duenio.conectar(prueba::Bases::duenio(ruta));
    duenio.ejecutar(u"REVOKE USAGE ON EXCEPTION VIAJE_CERRADO FROM PUBLIC"_s);
    duenio.ejecutar(u"REVOKE SELECT ON PREFIJOS FROM PUBLIC"_s);
    QCOMPARE(instalador::permisosFaltantes(duenio),
             (QStringList{u"TABLE PREFIJOS: SELECT"_s, u"EXCEPTION VIAJE_CERRADO: USAGE"_s}));
    const auto grabar = [&ruta] {
        bd::Conexion db;
        db.conectar(prueba::Bases::como(ruta, prueba::personas::operario));
        db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                    "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR "
                    "GEN_MVIN_ID, 1, CURRENT_TIMESTAMP, 'LAV000000778', 'LAV', 'S')"_s);
    };
    try {
        grabar();
        QFAIL("the store must fail without the grant");
    } catch (const bd::ErrorBD &e) {
        QVERIFY2(e.textoBD().contains(u"VIAJE_CERRADO"_s), qPrintable(e.textoBD()));
    }
    QCOMPARE(instalador::actualizarEsquema(duenio, db::esquema(u"compania"_s)), QList<int>{});
    QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
    grabar();
    QCOMPARE(duenio.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 1);
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
