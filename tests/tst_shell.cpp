// Program start, sign-in and the main window's commands, with the real widgets offscreen
// against a real embedded installation made by the installer.

#include "articles/dmart.h"
#include "comun/entornoprueba.h"
#include "comun/grabadora.h"
#include "core/db/ubicacion.h"
#include "core/dm/dm.h"
#include "core/widgets/paneldegradado.h"
#include "installer/instalacion.h"
#include "shell/acercade.h"
#include "shell/ctrlacceso.h"
#include "shell/principal.h"
#include "platform/ajustesinstalacion.h"
#include "tracking/dmctrin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using Tipo = prueba::Grabadora::Tipo;

// The installation, with companies NOR and SUR, is built once and shared, so a test that changes a
// setting others rely on must put it back. Data modules, by contrast, are new for each test. Most
// tests sign in through firmar and then look at the session, the main window, the recorded
// messages and m_terminado.
class TstShell : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cuatroParametros();
    void usuarioEnMinusculas();
    void sucursalYVendedor_data();
    void sucursalYVendedor();
    void usuarioDesconocido_data();
    void usuarioDesconocido();
    void consultaDeExistencias();
    void listaServidores_data();
    void listaServidores();
    void servidoresFaltante();
    void loginEntra();
    void loginCanceladoYTeclas();
    void loginServidorInalcanzable();
    void loginClaveIncorrecta();
    void valideAcceso();
    void comandos();
    void aceleradoresYVentana();
    void recargaConfiguracion();
    void acercaDe();
    void marcaDeConexion();

private:
    std::unique_ptr<Tfprincipal> firmar(const QStringList &parametros);
    QTemporaryDir m_tmp;
    QString m_inst;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
    std::unique_ptr<TfdmArt> m_art;
    std::unique_ptr<Tdmctrinv> m_ctr;
    // Counts the main window's requests to end the program: 0 after a good sign-in, 1 after a
    // refused or cancelled one.
    int m_terminado = 0;
};

void TstShell::initTestCase()
{
    // Comes before the installer runs, so that settings written from here on go to the temporary
    // folder.
    prueba::aislarAjustes(m_tmp.filePath(u"xdg"_s));
    m_inst = m_tmp.filePath(u"inst"_s);
    instalacion::Opciones o;
    o.carpeta = m_inst;
    // The first pass creates company NOR with the demo data that the sign-in tests use. The second
    // reuses the same options and folder to add SUR without it.
    o.demo = true;
    instalacion::Instalador().crear(o);
    o.compania = u"SUR"_s;
    o.demo = false;
    instalacion::Instalador().crear(o);
    fb::Conexion g, c;
    g.conectar(prueba::Bases::duenio(bd::rutaGeneral(m_inst)));
    c.conectar(prueba::Bases::duenio(bd::rutaCompania(m_inst, u"NOR"_s)));
    // A user whose code is lower case, and one known only to the general database.
    g.ejecutar(u"INSERT INTO usuario (usua_cod, usua_nombre, usua_admin) VALUES ('oper2', 'Operaria dos', 'N')"_s);
    c.ejecutar(u"INSERT INTO usuario (USER_COD, VEND_COD, PTVT_ID, SUCU_ID) VALUES ('oper2', NULL, NULL, NULL)"_s);
    // FORANEO gets no row in the company database, so its sign-in passes the general look-up and
    // fails at the company one.
    g.ejecutar(u"INSERT INTO usuario (usua_cod, usua_nombre, usua_admin) VALUES ('FORANEO', 'De otra', 'N')"_s);
}

void TstShell::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    fdm = m_fdm.get();
    m_art = std::make_unique<TfdmArt>(fdm->Tramvel);
    fdmArt = m_art.get();
    m_ctr = std::make_unique<Tdmctrinv>(fdm->Tramvel);
    dmctrinv = m_ctr.get();
    m_terminado = 0;
    QFile::remove(QDir(m_inst).filePath(u"conexion.cfg"_s) + u".x"_s);
}

// Releases the modules built on fdm->Tramvel before the Tfdm that owns that connection. Some tests
// call cleanup and init themselves to sign in twice; their first window must be destroyed by then,
// which is why it sits in an inner block.
void TstShell::cleanup()
{
    m_ctr.reset();
    m_art.reset();
    m_fdm.reset();
    fdm = nullptr;
}

// Runs a sign-in as the launcher would, with parameters in the order folder, user, password,
// company. All four sign in directly; three or none open the dialog, and this call then blocks
// until the dialog closes.
std::unique_ptr<Tfprincipal> TstShell::firmar(const QStringList &parametros)
{
    auto w = std::make_unique<Tfprincipal>(parametros);
    // Replaces the real ending with a counter, so a refused sign-in does not stop the test
    // program.
    w->terminar = [this] { ++m_terminado; };
    // Called directly because the window is not shown here, so no activation event would start the
    // sign-in.
    w->FormActivate();
    return w;
}

void TstShell::cuatroParametros()
{
    auto w = firmar({m_inst, u"ADMIN"_s, u"demo"_s, u"NOR"_s});
    QVERIFY(w->configurado());
    const Sesion &s = fdm->sesion;
    QCOMPARE(s.usuario, u"ADMIN"_s);
    QVERIFY(s.es_administrador);
    QCOMPARE(s.nombre_usuario, w->EUsuario->text());
    QCOMPARE(w->ECompania->text(), u"Electrodomésticos del Norte S.A.S."_s);
    QCOMPARE(s.duracion_busquedas, 1000);
    QCOMPARE(fdm->usuario, u"ADMIN"_s);
    // Compares just the start, leaving the rest of the database revision free to change.
    QVERIFY(w->LabRevision->text().startsWith(u"Rev: 2026/04/15 BD: 20"_s));
    QVERIFY(!s.color_ventana.isEmpty());
    QCOMPARE(w->AdvPanel1->colorBase(), w->AdvPanel3->colorFinal());
    QCOMPARE(m_g.mensajes.size(), 0);
    QCOMPARE(m_terminado, 0);
}

void TstShell::usuarioEnMinusculas()
{
    // The launcher's user code is used as given: connection, marker and company look-up.
    auto w = firmar({m_inst, u"oper2"_s, u"x"_s, u"NOR"_s});
    // On failure this prints the recorded messages, which tell why the sign-in was refused.
    QVERIFY2(w->configurado() && m_terminado == 0, qPrintable(m_g.textos().join(u'\n')));
    QCOMPARE(fdm->sesion.usuario, u"oper2"_s);
    QCOMPARE(fdm->ConGeneral.credenciales().usuario, u"oper2"_s);
    // Signing in stamps the user's row with today's date; marcaDeConexion covers how it is
    // cleared.
    QCOMPARE(fdm->ConGeneral.valor(u"SELECT FECCON FROM usuario WHERE usua_cod = 'oper2'"_s).toDate(),
             QDate::currentDate());
    QCOMPARE(fdm->sesion.nombre_usuario, u"Operaria dos"_s);
}

void TstShell::sucursalYVendedor_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<int>("agencia");
    QTest::addColumn<int>("vendedor");
    QTest::addColumn<int>("punto");
    QTest::addColumn<QString>("textoAgencia");
    // The branch label joins number and name, as in 1-Barranquilla Vía 40. With no branch, 0, the
    // label and its caption stay hidden.
    QTest::newRow("con sucursal, sin vendedor") << "SUPERVISOR" << 1 << 0 << 0 << "1-Barranquilla Vía 40";
    QTest::newRow("punto y operario") << "OPERARIO" << 0 << 1 << 1 << "";
    QTest::newRow("todo nulo") << "oper2" << 0 << 0 << 0 << "";
}

void TstShell::sucursalYVendedor()
{
    QFETCH(QString, usuario);
    auto w = firmar({m_inst, usuario, u"x"_s, u"NOR"_s});
    QVERIFY(w->configurado());
    QTEST(fdm->sesion.agencia, "agencia");
    QTEST(fdm->sesion.vendedor, "vendedor");
    QTEST(fdm->sesion.punto_venta, "punto");
    QFETCH(QString, textoAgencia);
    // isVisible would be false for both widgets because the window itself is not shown.
    // isVisibleTo tells whether they would appear along with it.
    QCOMPARE(w->EAgen->isVisibleTo(w.get()), !textoAgencia.isEmpty());
    QCOMPARE(w->Label3->isVisibleTo(w.get()), !textoAgencia.isEmpty());
    QCOMPARE(w->EAgen->text(), textoAgencia);
}

void TstShell::usuarioDesconocido_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QStringList>("mensajes");
    // A user missing from the general database causes two messages, one missing from just the
    // company causes one. Either way the program is told to end once.
    QTest::newRow("ni en la general") << "NADIE"
        << QStringList{u"error: Nombre de usuario incorrecto"_s, u"error: Usuario no registrado."_s};
    QTest::newRow("no en la compania") << "FORANEO"
        << QStringList{u"error: Usuario no registrado en la compañía."_s};
}

void TstShell::usuarioDesconocido()
{
    QFETCH(QString, usuario);
    auto w = firmar({m_inst, usuario, u"x"_s, u"NOR"_s});
    QTEST(m_g.textos(), "mensajes");
    QCOMPARE(m_terminado, 1); // the program ends
}

void TstShell::consultaDeExistencias()
{
    fb::Conexion c;
    c.conectar(prueba::Bases::duenio(bd::rutaCompania(m_inst, u"NOR"_s)));
    const QString sql = u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = "
                        "'CODIGO COMPANIA CONSULTA EXISTENCIAS'"_s;
    // Naming a company in this setting makes the sign-in open Compania2 on that company's
    // database, next to the main connection to NOR.
    c.ejecutar(sql, {u"SUR"_s});
    {
        auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
        QVERIFY(fdmArt->Compania2.conectada());
        QCOMPARE(fdmArt->Compania2.credenciales().baseDatos, bd::rutaCompania(m_inst, u"SUR"_s));
    }
    c.ejecutar(sql, {QString()});
    // New modules are needed here; with the old ones, Compania2 would still be connected from the
    // first sign-in and the last check would prove nothing.
    cleanup();
    init();
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    QVERIFY(w->configurado());
    QVERIFY(!fdmArt->Compania2.conectada());
}

// A line counts once its end is read, so an unfinished last line is dropped, while an empty line
// in the middle is kept. LF ends a line by itself; CR also swallows the next byte, whatever it is,
// so "uno\rXdos" gives uno and dos. Bytes are read as Latin-1. A line of 256 bytes passes the
// limit of 255: it is left out and its number, counted from 1, goes into descartadas.
void TstShell::listaServidores_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QList<int>>("largas");
    QTest::newRow("ultima sin fin de linea") << QByteArray("a/3050:C:\\T\r\nb:/srv") << QStringList{u"a/3050:C:\\T"_s}
                                             << QList<int>{};
    QTest::newRow("linea vacia en medio") << QByteArray("uno\r\n\r\ndos\r\n")
                                          << QStringList{u"uno"_s, QString(), u"dos"_s} << QList<int>{};
    QTest::newRow("LF solo") << QByteArray("uno\ndos\n") << QStringList{u"uno"_s, u"dos"_s} << QList<int>{};
    QTest::newRow("CR come el byte siguiente") << QByteArray("uno\rXdos\r\n")
                                               << QStringList{u"uno"_s, u"dos"_s} << QList<int>{};
    QTest::newRow("latin1") << QByteArray("Compa\xf1ia\r\n") << QStringList{u"Compañia"_s} << QList<int>{};
    QTest::newRow("mas de 255") << QByteArray(256, 'x') + "\r\nbien\r\n" << QStringList{u"bien"_s}
                                << QList<int>{1};
    QTest::newRow("vacio") << QByteArray() << QStringList{} << QList<int>{};
}

void TstShell::listaServidores()
{
    QFETCH(QByteArray, contenido);
    const ListaServidores l = ListaServidores::leer(contenido);
    QTEST(l.lineas, "lineas");
    QTEST(l.descartadas, "largas");
}

void TstShell::servidoresFaltante()
{
    QTemporaryDir vacia;
    // Points the settings at a folder without SERVIDORES.cfg. The dialog looks for the file while
    // it is being built, so the message is there without showing it.
    plataforma::ajustes::escribir({{u"Directorio"_s, vacia.path()}});
    QPointer<Tfacceso> d = new Tfacceso;
    QCOMPARE(m_g.textos(), QStringList{u"informacion: No se encontró el archivo "_s
                                       + QDir(vacia.path()).filePath(u"SERVIDORES.cfg"_s)});
    QCOMPARE(d->Servidor->count(), 0);
    QVERIFY(d->Servidor->isEditable()); // a location can still be typed
    delete d;
    // Later tests open the dialog again and expect the list of the shared installation.
    plataforma::ajustes::escribir({{u"Directorio"_s, m_inst}});
}

void TstShell::loginEntra()
{
    // With the old file gone, the check at the end proves that this sign-in wrote it.
    QFile::remove(QDir(m_inst).filePath(u"conexion.cfg"_s));
    // Without this flag the test could pass even if the dialog had not opened, since the checks
    // inside the timer would not have run.
    bool visto = false;
    // The dialog blocks firmar in its own event loop, so the typing has to be queued beforehand. A
    // zero timer fires inside that loop, when the dialog is the active modal widget. The other
    // dialog tests work the same way.
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        visto = true;
        QCOMPARE(d->Servidor->currentText(), m_inst); // the first line of SERVIDORES.cfg
        QCOMPARE(d->TCia->text(), u"NOR"_s);
        // As an operator types: user, Enter, password, Enter lands on the button, Enter.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->Tusua->setFocus();
        QTest::keyClicks(d->Tusua, u"operario"_s);
        // Keys go to whichever widget has focus instead of a named one, so the test fails if Enter
        // does not move on from user to password to button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), u"clave"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d->sBitBtn1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    auto w = firmar({m_inst, u"operario"_s, u"clave"_s}); // three parameters: the dialog
    QVERIFY(visto);
    QVERIFY2(w->configurado(), qPrintable(m_g.textos().join(u'\n')));
    // The dialog turns the typed code into upper case, whereas a code from the launcher is kept as
    // given, as usuarioEnMinusculas shows.
    QCOMPARE(fdm->sesion.usuario, u"OPERARIO"_s);
    QCOMPARE(fdm->sesion.clave, u"clave"_s);
    QCOMPARE(fdm->ConGeneral.credenciales().usuario, u"OPERARIO"_s);
    QFile f(QDir(m_inst).filePath(u"conexion.cfg"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the location used, ended by CR LF.
    QCOMPARE(f.readAll(), m_inst.toUtf8() + "\r\n");
}

void TstShell::loginCanceladoYTeclas()
{
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // F2 or Esc with a modifier held: nothing.
        QTest::keyClick(d->Tusua, Qt::Key_F2, Qt::ControlModifier);
        // LEstado appears once a connection is tried, so its absence shows that Ctrl+F2 started
        // nothing.
        QVERIFY(!d->LEstado->isVisible());
        QTest::keyClick(d->Tusua, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(d->isVisible());
        QTest::keyClick(d->Tusua, Qt::Key_Escape);
    });
    auto w = firmar({});
    QCOMPARE(m_terminado, 1);
    QVERIFY(fdm->sesion.usuario.isEmpty()); // a cancelled dialog leaves the session empty
    QVERIFY(!fdm->Tramvel.conectada());
}

void TstShell::loginServidorInalcanzable()
{
    int intentos = 0;
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // The location reads host/port:path. Nothing is expected to listen on port 1, so the
        // attempt fails without needing a server.
        d->Servidor->setEditText(u"127.0.0.1/1:/no/hay"_s);
        d->Tusua->setText(u"ADMIN"_s);
        QTest::keyClick(d->Tusua, Qt::Key_F2);
        ++intentos;
        QVERIFY(d->isVisible()); // stays open for another try
        QVERIFY(d->LEstado->isVisible());
        // Esc ends the dialog's loop; without it firmar would not return.
        QTest::keyClick(d->Tusua, Qt::Key_Escape);
    });
    auto w = firmar({});
    QCOMPARE(intentos, 1);
    // The message names the host alone, without port or path.
    QCOMPARE(m_g.textos(Tipo::DialogoError),
             QStringList{u"No se encontró el equipo servidor con nombre 127.0.0.1"_s});
}

void TstShell::loginClaveIncorrecta()
{
    // Needs a network server because the embedded databases do not check passwords: other tests
    // sign in with "x".
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const QString ubicacion = prueba::Servidor::ubicacion();
    QTemporaryDir cliente;
    instalacion::Opciones o;
    o.carpeta = cliente.path();
    o.ubicacion = ubicacion;
    o.usuario = prueba::Servidor::usuario();
    o.clave = prueba::Servidor::clave();
    o.registrar = false;
    instalacion::Instalador().crear(o);
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->Servidor->setEditText(ubicacion);
        d->Tusua->setText(prueba::Servidor::usuario());
        d->TClave->setText(u"incorrecta"_s);
        QTest::keyClick(d->Tusua, Qt::Key_F2);
        QVERIFY(d->isVisible());
        QCOMPARE(d->Tusua->text(), prueba::Servidor::usuario()); // fields as typed
        QTest::keyClick(d->Tusua, Qt::Key_Escape);
    });
    auto w = firmar({});
    QCOMPARE(m_g.textos(Tipo::DialogoError),
             QStringList{u"El nombre de Usuario o la clave son incorrectas."_s});
}

void TstShell::valideAcceso()
{
    auto w = firmar({m_inst, u"OPERARIO"_s, u"x"_s, u"NOR"_s});
    // Access takes a granting row for both module and number. INVENTARIO 10 has one, 20 is denied,
    // 999 has no row and so is refused, and 10 under FACTURACION does not count.
    QVERIFY(fdm->valide_acceso(u"INVENTARIO"_s, 10));
    QVERIFY(!fdm->valide_acceso(u"INVENTARIO"_s, 20));  // "N"
    QVERIFY(!fdm->valide_acceso(u"INVENTARIO"_s, 999)); // no row
    QVERIFY(!fdm->valide_acceso(u"FACTURACION"_s, 10));
    // An administrator passes without a query: even with the connection gone.
    fdm->sesion.es_administrador = true;
    fdm->Tramvel.desconectar();
    QVERIFY(fdm->valide_acceso(u"CUALQUIERA"_s, 12345));
}

void TstShell::comandos()
{
    int abiertas = 0;
    // Plain widgets stand in for the real windows, so the test counts openings without loading
    // them. Registrations belong to the class and outlive this test, while the counter does not,
    // so a later test must register its own maker before running a command, as
    // aceleradoresYVentana does.
    for (const char *c : {"entradas", "salidas", "bodegas", "despachos"})
        Tfprincipal::registrarVentana(QString::fromLatin1(c), [&abiertas](Tfprincipal &) {
            ++abiertas;
            return new QWidget;
        });
    {
        auto w = firmar({m_inst, u"OPERARIO"_s, u"x"_s, u"NOR"_s});
        w->ejecutar(u"entradas"_s);
        w->ejecutar(u"entradas"_s); // two independent windows
        QCOMPARE(w->mdi()->subWindowList().size(), 2);
        w->ejecutar(u"salidas"_s);
        QCOMPARE(m_g.textos(), QStringList{u"informacion: Acceso no permitido. comuníquese con el "
                                           "administrador del sistema."_s});
        // Clears the refusal for "salidas", so the next check speaks for "bodegas" alone.
        m_g.limpiar();
        w->ejecutar(u"bodegas"_s); // a user bound to a point: no window, no message
        QCOMPARE(m_g.mensajes.size(), 0);
        // Still 2: neither the refused command nor the silent one built a window.
        QCOMPARE(abiertas, 2);
    }
    cleanup();
    init();
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->ejecutar(u"bodegas"_s);
    // The administrator, bound to no point, does get the window, which takes the count from 2 to
    // 3.
    QCOMPARE(abiertas, 3);
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstShell::aceleradoresYVentana()
{
    int entradas = 0;
    Tfprincipal::registrarVentana(u"entradas"_s, [&entradas](Tfprincipal &) {
        ++entradas;
        return new QWidget;
    });
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    // Shortcuts need a window that is really shown, unlike in the tests that just read its fields.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The window-arranging commands are enabled only while a child window is open.
    QVERIFY(!w->accion(u"cascada"_s)->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(entradas, 1);
    QVERIFY(w->accion(u"cascada"_s)->isEnabled());
    QVERIFY(w->accion(u"minimizar"_s)->isEnabled());
    w->accion(u"cerrar"_s)->trigger();
    // Closing and the update of the actions may need further passes of the event loop, hence the
    // retries.
    QTRY_VERIFY(w->mdi()->subWindowList().isEmpty());
    QTRY_VERIFY(!w->accion(u"cascada"_s)->isEnabled());
    // The plain buttons' letters win over the menu titles that share them.
    QTest::keyClick(w.get(), Qt::Key_D, Qt::AltModifier);
    QCOMPARE(entradas, 1);
}

void TstShell::recargaConfiguracion()
{
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QString p = u"DURACION DE LAS BUSQUEDAS"_s;
    fdm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '4' WHERE CONF_PROPIEDAD = ?"_s, {p});
    // Ctrl+F1 reads the settings again. The lookup then gives the new 4, but the session keeps the
    // 1000 it worked out from 1 at sign-in.
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(fdm->configuracion(u"GENERAL"_s, u"GENERAL"_s, p), u"4"_s);
    QCOMPARE(fdm->sesion.duracion_busquedas, 1000); // copied at start, kept
    // Puts the shared setting back to 1, the value behind the 1000 that cuatroParametros expects.
    fdm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '1' WHERE CONF_PROPIEDAD = ?"_s, {p});
}

void TstShell::acercaDe()
{
    QElapsedTimer t;
    t.start();
    Tfacercade::mostrar(nullptr); // modal; closes itself
    // The lower bound shows that the box stays up for a while, the upper one that it closes
    // without a click. Both are loose to allow for a slow machine.
    QVERIFY(t.elapsed() >= 900);
    QVERIFY(t.elapsed() < 5000);
}

void TstShell::marcaDeConexion()
{
    fb::Conexion g;
    // A separate connection sees what the program really stored, not its own view of the data.
    g.conectar(prueba::Bases::duenio(bd::rutaGeneral(m_inst)));
    const QString feccon = u"SELECT FECCON FROM usuario WHERE usua_cod = 'SUPERVISOR'"_s;
    {
        auto w = firmar({m_inst, u"SUPERVISOR"_s, u"x"_s, u"NOR"_s});
        QCOMPARE(g.valor(feccon).toDate(), QDate::currentDate());
        // Closing the window clears today's marker, which leaves FECCON null.
        w->close();
    }
    QVERIFY(g.valor(feccon).isNull());
    // A marker of an earlier day is left as it is.
    cleanup();
    init();
    auto w = firmar({m_inst, u"SUPERVISOR"_s, u"x"_s, u"NOR"_s});
    // The date is changed after the sign-in, which would otherwise stamp today over it. On
    // closing, the window finds yesterday's date and must not clear it.
    g.ejecutar(u"UPDATE usuario SET FECCON = ? WHERE usua_cod = 'SUPERVISOR'"_s,
               {QDate::currentDate().addDays(-1)});
    w->close();
    QCOMPARE(g.valor(feccon).toDate(), QDate::currentDate().addDays(-1));
}

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
