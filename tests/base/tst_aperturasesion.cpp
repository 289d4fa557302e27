// The opening of a session without any window: sign-in, both connections, the session
// record and the states that end a start, as the people of an installation sign in.

#include "base/bd/firebird.h"
#include "base/bd/ubicacion.h"
#include "base/errores/fallo.h"
#include "base/nucleo/aperturasesion.h"
#include "base/nucleo/dm.h"
#include "instalador/instalacion.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using nucleo::AperturaSesion;
using nucleo::Ingreso;
using Estado = nucleo::ResultadoApertura::Estado;

// Signs in against an installation built once in a temporary folder, with companies NOR and SUR. A
// sign-in takes two calls in order: ingresar connects the general database and sets user and
// company in the session, then abrir connects the company's database, completes the session in
// Tfdm and returns a state. Tests check that result, the session, the connections and the messages
// kept by m_g. Settings are changed directly in NOR's database, which the tests share, so each
// change is undone by a scope guard. The three enums registered here serve as columns in the data
// tables.
Q_DECLARE_METATYPE(Ingreso::Origen)
Q_DECLARE_METATYPE(Estado)
Q_DECLARE_METATYPE(ClaseFallo)

class TstAperturaSesion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void apertura_data();
    void apertura();
    void ingresoFallido_data();
    void ingresoFallido();
    void claveIncorrecta();
    void sinArchivoDeConexion();
    void duracionNoEntera();

private:
    void configurar(const QString &propiedad, const QString &valor);
    // Holds the whole installation and deletes it at the end. Declared before the connections, so
    // these are gone by the time the folder is removed.
    QTemporaryDir m_tmp;
    QString m_inst;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
    // The optional second connection, given to AperturaSesion by address. It outlives the single
    // test, which is why init disconnects it.
    bd::Conexion m_existencias;
};

void TstAperturaSesion::initTestCase()
{
    prueba::aislarAjustes(m_tmp.filePath(u"xdg"_s));
    m_inst = m_tmp.filePath(u"inst"_s);
    instalador::Opciones o;
    o.carpeta = m_inst;
    o.demo = true;
    instalador::Instalador().crear(o);
    // The same options are used again with another company and without demo data, so SUR is added
    // to the same folder.
    o.compania = u"SUR"_s;
    o.demo = false;
    instalador::Instalador().crear(o);
    bd::Conexion g;
    g.conectar(prueba::Bases::como(bd::rutaGeneral(m_inst), prueba::personas::administrador));
    // FORANEO is registered in the general database but not in NOR, which leads to the state
    // SinCompania.
    g.ejecutar(
        u"INSERT INTO usuario (usua_cod, usua_nombre, usua_admin) VALUES ('FORANEO', 'De otra', 'N')"_s);
}

void TstAperturaSesion::init()
{
    m_g.limpiar();
    // A connection left by the row that queries SUR would make the next rows report one they did
    // not open.
    m_existencias.desconectar();
    m_fdm = std::make_unique<Tfdm>(m_g);
}

// Uses a connection of its own, closed on return, so it works before any session is open. It has
// to run before abrir, which reads these settings. The property must already have its row, as this
// is an UPDATE.
void TstAperturaSesion::configurar(const QString &propiedad, const QString &valor)
{
    bd::Conexion c;
    c.conectar(
        prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), prueba::personas::administrador));
    c.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?"_s,
               {valor, propiedad});
}

void TstAperturaSesion::apertura_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<Ingreso::Origen>("origen");
    QTest::addColumn<QString>("existencias"); // CODIGO COMPANIA CONSULTA EXISTENCIAS
    QTest::addColumn<Estado>("estado");
    QTest::addColumn<QString>("codigoSesion");
    QTest::addColumn<bool>("administrador");
    QTest::addColumn<int>("punto");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<bool>("conExistencias");
    QTest::addColumn<QStringList>("mensajes"); // a part of each message, in order
    const auto dialogo = Ingreso::Origen::Dialogo;
    const auto linea = Ingreso::Origen::LineaDeComandos;
    QTest::newRow("administrador")
        << u"ADMIN"_s << linea << QString() << Estado::Abierta << u"ADMIN"_s << true << 0
        << QString() << false << QStringList{};
    // The code is typed in lower case and the session has to hold it as OPERARIO. With SUR as the
    // setting, the second connection must be open afterwards.
    QTest::newRow("dialogo en minusculas, consulta en SUR")
        << u"operario"_s << dialogo << u"SUR"_s << Estado::Abierta << u"OPERARIO"_s << false << 1
        << QString() << true << QStringList{};
    QTest::newRow("sucursal") << u"SUPERVISOR"_s << dialogo << QString() << Estado::Abierta
                              << u"SUPERVISOR"_s << false << 2 << u"1-Barranquilla Vía 40"_s
                              << false << QStringList{};
    // A setting that is a path instead of a company code is refused with a message, but the
    // session still opens, without the second connection.
    QTest::newRow("consulta que sube de carpeta")
        << u"DESPACHO"_s << linea << u"../../otra/datos/SUR"_s << Estado::Abierta << u"DESPACHO"_s
        << false << 4 << QString() << false << QStringList{u"no es un código de compañía"_s};
    // Someone the general database does not know gets two messages, in this order; FORANEO, known
    // there, gets one.
    QTest::newRow("desconocido") << u"NADIE"_s << linea << QString() << Estado::UsuarioNoRegistrado
                                 << u"NADIE"_s << false << 0 << QString() << false
                                 << QStringList{u"error: Nombre de usuario incorrecto"_s,
                                                u"error: Usuario no registrado."_s};
    QTest::newRow("sin la compania")
        << u"FORANEO"_s << linea << QString() << Estado::SinCompania << u"FORANEO"_s << false << 0
        << QString() << false << QStringList{u"error: Usuario no registrado en la compañía."_s};
}

void TstAperturaSesion::apertura()
{
    QFETCH(QString, usuario);
    QFETCH(Ingreso::Origen, origen);
    QFETCH(QString, existencias);
    QFETCH(QStringList, mensajes);
    configurar(u"CODIGO COMPANIA CONSULTA EXISTENCIAS"_s, existencias);
    // Undone by a guard because a failing check returns from the test early, and the setting would
    // then reach the next rows.
    const auto limpio =
        qScopeGuard([&] { configurar(u"CODIGO COMPANIA CONSULTA EXISTENCIAS"_s, {}); });

    AperturaSesion apertura(*m_fdm, &m_existencias);
    // The company's name comes back for every row, also for people whom abrir then turns away.
    QCOMPARE(apertura.ingresar({m_inst, usuario, u"x"_s, u"NOR"_s, origen}),
             u"Electrodomésticos del Norte S.A.S."_s);
    // The general database knows who signed in today, by the code as typed.
    QCOMPARE(m_fdm->ConGeneral.credenciales().usuario, usuario);
    const nucleo::ResultadoApertura r = apertura.abrir();

    const Sesion &s = m_fdm->sesion;
    QTEST(r.estado, "estado");
    QTEST(s.usuario, "codigoSesion");
    // The user is kept in two places, and both must hold the code in its final form.
    QCOMPARE(m_fdm->usuario, s.usuario);
    QCOMPARE(s.compania, u"NOR"_s);
    QTEST(s.es_administrador, "administrador");
    QTEST(s.punto_venta, "punto");
    QTEST(r.sucursal, "sucursal");
    QTEST(m_existencias.conectada(), "conExistencias");
    QCOMPARE(m_fdm->Tramvel.credenciales().baseDatos, bd::rutaCompania(m_inst, u"NOR"_s));
    QCOMPARE(m_fdm->ConGeneral.credenciales().baseDatos, bd::rutaGeneral(m_inst));
    QVERIFY(r.revision.isValid());
    const QStringList textos = m_g.textos();
    // The sizes are compared first, since the loop uses one index for both lists.
    QCOMPARE(textos.size(), mensajes.size());
    for (qsizetype i = 0; i < textos.size(); ++i)
        QVERIFY2(textos.at(i).contains(mensajes.at(i)), qPrintable(textos.at(i)));
    // The other states end before the session is complete, so these values are checked just for an
    // open one.
    if (r.estado == Estado::Abierta) {
        QCOMPARE(r.nombreCompania, u"Electrodomésticos del Norte S.A.S."_s);
        QCOMPARE(s.duracion_busquedas, 1000);
        QVERIFY(!s.nombre_usuario.isEmpty());
        QVERIFY(!s.color_ventana.isEmpty());
        QCOMPARE(s.datos_compania.nombre, r.nombreCompania);
        // The session works as this person: his rights and nobody else's.
        QCOMPARE(m_fdm->valide_acceso(u"INVENTARIO"_s, 40),
                 s.es_administrador || s.usuario != u"DESPACHO"_s);
    }
}

void TstAperturaSesion::ingresoFallido_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("compania");
    QTest::addColumn<bool>("alIngresar"); // fails at the sign-in, else at the opening
    QTest::addColumn<ClaseFallo>("clase");
    // A folder without databases fails at once, in ingresar.
    QTest::newRow("ubicacion sin bases")
        << u"/no/existe"_s << u"NOR"_s << true << ClaseFallo::ArchivoNoEncontrado;
    // An empty servidor stands for the test installation. The sign-in needs just the general
    // database, so a company without a file goes unnoticed until abrir.
    QTest::newRow("compania que no existe")
        << QString() << u"XYZ"_s << false << ClaseFallo::ArchivoNoEncontrado;
}

void TstAperturaSesion::ingresoFallido()
{
    QFETCH(QString, servidor);
    QFETCH(QString, compania);
    QFETCH(bool, alIngresar);
    QFETCH(ClaseFallo, clase);
    if (servidor.isEmpty())
        servidor = m_inst;
    // A mark left by an earlier user: a sign-in that fails must not touch it.
    m_fdm->sesion.usuario = u"ANTES"_s;
    AperturaSesion apertura(*m_fdm);
    try {
        apertura.ingresar({servidor, u"OPERARIO"_s, u"x"_s, compania});
        // Reached when ingresar did not throw, which is right just for the row that has to fail in
        // abrir.
        QVERIFY(!alIngresar);
        QCOMPARE(m_fdm->sesion.compania, compania);
        apertura.abrir();
        QFAIL("no falló");
    } catch (const bd::ErrorBD &e) {
        // The error path words it by kind; nothing was told yet.
        QCOMPARE(e.tipo(), clase);
        QCOMPARE(m_g.mensajes.size(), 0);
        // With XYZ the sign-in itself succeeded, so there the user has changed and the general
        // connection may be open.
        if (alIngresar) {
            QCOMPARE(m_fdm->sesion.usuario, u"ANTES"_s);
            QVERIFY(!m_fdm->ConGeneral.conectada());
        }
        QVERIFY(!m_fdm->Tramvel.conectada());
    }
}

void TstAperturaSesion::claveIncorrecta()
{
    // The other tests sign in with "x" as the password and get through, so a wrong one can be
    // refused here only by a running server.
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const QString ubicacion = prueba::Servidor::ubicacion();
    QTemporaryDir cliente;
    prueba::Servidor::instalarEn(cliente.path(), ubicacion, true);
    const bd::Credenciales bien =
        prueba::Servidor::como(bd::rutaGeneral(ubicacion), prueba::personas::operario);
    // One object makes both attempts: after the refusal the session must be untouched, and the
    // right password must then work without starting afresh.
    AperturaSesion apertura(*m_fdm);
    try {
        apertura.ingresar({ubicacion, bien.usuario, bien.clave + u"no"_s, u"NOR"_s});
        QFAIL("entró con una clave incorrecta");
    } catch (const bd::ErrorBD &e) {
        QCOMPARE(e.tipo(), ClaseFallo::Acceso);
    }
    QVERIFY(m_fdm->sesion.usuario.isEmpty());
    QVERIFY(!m_fdm->ConGeneral.conectada());
    apertura.ingresar({ubicacion, bien.usuario, bien.clave, u"NOR"_s});
    QCOMPARE(m_fdm->sesion.usuario, prueba::personas::operario);
}

void TstAperturaSesion::sinArchivoDeConexion()
{
    // Signed in, but the install folder lost its conexion.cfg: said once, nothing opened.
    const QString cfg = QDir(m_inst).filePath(u"conexion.cfg"_s);
    // The file is renamed, not deleted, so the guard can put it back for the tests that follow,
    // even when a check fails.
    QVERIFY(QFile::rename(cfg, cfg + u".x"_s));
    const auto devolver = qScopeGuard([&] { QFile::rename(cfg + u".x"_s, cfg); });
    AperturaSesion apertura(*m_fdm);
    // The sign-in gets by without the file; abrir is the step that needs it.
    apertura.ingresar({m_inst, u"OPERARIO"_s, u"x"_s, u"NOR"_s});
    // The user has already been told by the message checked below, so the exception just ends the
    // start.
    QVERIFY_THROWS_EXCEPTION(errores::AbortoSilencioso, apertura.abrir());
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: No se encontró el archivo de conexión con la base de "
                         "datos."_s});
    QVERIFY(!m_fdm->Tramvel.conectada());
}

void TstAperturaSesion::duracionNoEntera()
{
    configurar(u"DURACION DE LAS BUSQUEDAS"_s, u"uno"_s);
    // NOR is shared with the other tests, and apertura() needs a numeric value here.
    const auto limpio = qScopeGuard([&] { configurar(u"DURACION DE LAS BUSQUEDAS"_s, u"1"_s); });
    AperturaSesion apertura(*m_fdm);
    apertura.ingresar({m_inst, u"OPERARIO"_s, u"x"_s, u"NOR"_s});
    try {
        apertura.abrir();
        QFAIL("abrió con una duración que no es un número");
    } catch (const std::invalid_argument &e) {
        // The message has to name both the bad value and the property, so that the setting can be
        // found.
        QCOMPARE(QString::fromStdString(e.what()),
                 u"'uno' no es un valor entero válido (DURACION DE LAS BUSQUEDAS)."_s);
    }
}

QTEST_GUILESS_MAIN(TstAperturaSesion)
#include "tst_aperturasesion.moc"
