// Program start, sign-in and the main window's commands, with the real widgets offscreen
// against a real embedded installation made by the installer.

#include "articulos/reglas/dmart.h"
#include "base/bd/ubicacion.h"
#include "base/datos/conjuntodatos.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "instalador/instalacion.h"
#include "mensajes/ventanas/avisos.h"
#include "mensajes/ventanas/sondeo.h"
#include "programa/acceso.h"
#include "programa/acercade.h"
#include "programa/parametros.h"
#include "programa/principal.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "prueba/modelofilas.h"
#include "prueba/ventanas.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/ventanas/conteo.h"
#include "seguimiento/ventanas/devolucion.h"
#include "seguimiento/ventanas/entrada.h"
#include "seguimiento/ventanas/historiacodigo.h"
#include "seguimiento/ventanas/salida.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/rejilla.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTableView>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#ifdef Q_OS_UNIX
#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using Tipo = prueba::Grabadora::Tipo;

namespace {

/// Runs `accion` on the modal dialog that the next statement opens.
template<typename Dialogo> void alAbrirse(std::function<void(Dialogo *)> accion)
{
    // The zero timer cannot fire before an event loop runs, so it fires in the nested loop of the
    // modal dialog. Call this before the statement that opens the dialog, because that statement
    // blocks until the dialog closes. `accion` is captured by value since this function has
    // returned by then.
    QTimer::singleShot(0, [accion] {
        // QVERIFY inside a lambda leaves only the lambda, so callers also keep a flag of their own
        // to prove that the action ran. The action has to close the dialog, as the two callers do
        // with reject(), or the statement that opened it does not return.
        auto *d = qobject_cast<Dialogo *>(QApplication::activeModalWidget());
        QVERIFY(d);
        accion(d);
    });
}

// The seed fixes the sequence, so the damaged files are the same in each run and a failure can be
// repeated. bounded(256) gives 0 to 255, which covers every byte value, line ends and control
// characters included.
QByteArray bytesAlAzar(int cuantos, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    QByteArray b(cuantos, Qt::Uninitialized);
    for (char &c : b)
        c = char(azar.bounded(256));
    return b;
}

// Replaces the whole file, and empty content leaves a file of zero bytes, which the company VAC
// relies on. A failed QVERIFY here marks the test as failed but returns only from this helper, so
// the caller goes on.
void escribir(const QString &ruta, const QByteArray &contenido)
{
    // Makes the missing parent folders too: servidoresConfiables and claveFueraDeLaLinea write
    // into folders of a temporary directory that do not exist until this call.
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

/// Whether a process holds a file open (the embedded engine keeps its databases open).
bool tieneAbierto(qint64 pid, const QString &ruta)
{
    // The links in /proc name the real path of an open file, so the path sought has its own
    // symbolic links resolved first. Otherwise a temporary folder reached through a link would
    // never match.
    const QString buscado = QFileInfo(ruta).canonicalFilePath();
    const QDir fd(u"/proc/%1/fd"_s.arg(pid));
    // Each entry is a link named after a descriptor number, and its target is the file that
    // descriptor has open. A process that has ended lists nothing, so the answer is then false.
    for (const QString &n : fd.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fd.filePath(n)) == buscado)
            return true;
    return false;
}

// What inicioFallido does before the start. ConexionDanada overwrites conexion.cfg with random
// bytes; SinAjustes renames the settings file and moves to an empty current folder. Ninguna and
// SinServidor change no file: with Ninguna the parameters alone make the start fail, and the
// SinServidor row runs only when a test server is there, being skipped otherwise.
enum class Preparacion { Ninguna, ConexionDanada, SinAjustes, SinServidor };

} // namespace

// Declares the enum to Qt's meta-type system, through which QTest holds the values of a data
// column. The macro specialises a Qt template, so it has to stand at global scope, after the
// unnamed namespace has closed.
Q_DECLARE_METATYPE(Preparacion)

class TstShell : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this once before all the tests, and runs init() and cleanup() around each data
    // row, not just around each function. A slot whose name ends in _data builds the table for the
    // slot of the same name without that ending.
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
    void consultaDeExistenciasRechazada_data();
    void consultaDeExistenciasRechazada();
    void listaServidores_data();
    void listaServidores();
    void servidoresFaltante();
    void servidoresConfiables_data();
    void servidoresConfiables();
    void ubicacionEnAjustesPropios();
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
    void coloresDeNumero_data();
    void coloresDeNumero();
    void colorDeSistemaAlIniciar();
    void avisoServidores_data();
    void avisoServidores();
    void servidoresBasura();
    void inicioFallido_data();
    void inicioFallido();
    void loginFallidoVuelveAlDialogo();
    void menuVentana();
    void mensajesAlEntrar();
    void impresoraCompartida();
    void claveDelLanzador_data();
    void claveDelLanzador();
    void terminarConSenal_data();
    void terminarConSenal();
    void claveFueraDeLaLinea_data();
    void claveFueraDeLaLinea();
    void trabajoDeCadaUsuario();
    void historiaDelCodigo();
    void ventanaQueNoSeAbre_data();
    void ventanaQueNoSeAbre();

private:
    // The window works on the objects in m_fdm, m_art and m_ctr, so it has to be destroyed before
    // cleanup() frees them. A local pointer in a test does that by itself; a test that calls
    // cleanup() by hand must first let the window go.
    std::unique_ptr<Tfprincipal> firmar(const QStringList &parametros);
    template<typename V>
    V *abrirComo(std::unique_ptr<Tfprincipal> &w, const QString &usuario, const QString &boton);
    // Holds the installation and the isolated settings, and is removed with all its contents when
    // the test object is destroyed.
    QTemporaryDir m_tmp;
    QString m_inst;
    // Records what the program would tell the user. It is declared before m_fdm, which is built on
    // it, so it is also destroyed after it. init() empties it, and a test may do so halfway to
    // check only what comes next.
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
    std::unique_ptr<TfdmArt> m_art;
    std::unique_ptr<Tdmctrinv> m_ctr;
    // Keyed by command name. Entries have to be inserted before firmar(), which hands them to the
    // window, and cleanup() empties the table, so a test that signs in twice fills it again.
    QHash<QString, Tfprincipal::Fabrica> m_ventanas; // stand-ins behind commands
    // Counts the requests to end the program. firmar() puts a counter in place of the real ending,
    // so a value of 1 means the program asked once and the test process goes on.
    int m_terminado = 0;
};

// Builds one installation that all the tests share: a demo company, opened as NOR, a second
// company SUR without demo data, and a few users and files that single tests need. Tests that
// change a setting or a file here put it back, since nothing rebuilds the installation between
// them.
void TstShell::initTestCase()
{
    // Has to come first, before anything reads or writes settings: later tests write Directorio
    // and even rename the settings file, and that must happen in the temporary folder.
    prueba::aislarAjustes(m_tmp.filePath(u"xdg"_s));
    m_inst = m_tmp.filePath(u"inst"_s);
    instalador::Opciones o;
    o.carpeta = m_inst;
    o.demo = true;
    instalador::Instalador().crear(o);
    // The same options object is used again, so SUR goes into the same folder as the first company
    // and only the code and the demo flag differ. consultaDeExistencias needs it as a second
    // company to connect to.
    o.compania = u"SUR"_s;
    o.demo = false;
    instalador::Instalador().crear(o);
    // `g` is for the general database and `c` for the company database of NOR. A user needs a row
    // in both to sign in, as usuarioDesconocido shows from the other side.
    bd::Conexion g, c;
    g.conectar(prueba::Bases::como(bd::rutaGeneral(m_inst), prueba::personas::administrador));
    c.conectar(
        prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), prueba::personas::administrador));
    // A user whose code is lower case, and one known only to the general database.
    g.ejecutar(
        u"INSERT INTO usuario (usua_cod, usua_nombre, usua_admin) VALUES ('oper2', 'Operaria dos', 'N')"_s);
    c.ejecutar(
        u"INSERT INTO usuario (USER_COD, VEND_COD, PTVT_ID, SUCU_ID) VALUES ('oper2', NULL, NULL, NULL)"_s);
    g.ejecutar(
        u"INSERT INTO usuario (usua_cod, usua_nombre, usua_admin) VALUES ('FORANEO', 'De otra', 'N')"_s);
    // Users whose point takes no exits (reception) or no entries (an archive point), each
    // with the right to open that window.
    c.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, "
               "BODC_ENTRADA, BODE_SALIDA) VALUES (99, '01', 9, 'Archivo', 'N', 'N')"_s);
    // Each tuple holds user, point and option. AUXILIAR works at point 1 with option 20, the one
    // for exits; ARCHIVO works at point 99 with option 10, the one for entries. As the right is
    // granted, the refusal that ventanaQueNoSeAbre expects can come only from the point.
    for (const auto &[usuario, punto, opcion] :
         {std::tuple{u"AUXILIAR"_s, 1, 20}, std::tuple{u"ARCHIVO"_s, 99, 10}}) {
        g.ejecutar(u"INSERT INTO usuario (usua_cod, usua_nombre, usua_admin) VALUES (?, ?, 'N')"_s,
                   {usuario, usuario});
        c.ejecutar(u"INSERT INTO usuario (USER_COD, PTVT_ID) VALUES (?, ?)"_s, {usuario, punto});
        // Two rows for each user: AUXILIAR gets options 0 and 20, ARCHIVO gets 0 and 10, all of
        // them with 'S'.
        for (int permiso : {0, opcion})
            c.ejecutar(u"INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) "
                       "VALUES (?, 'INVENTARIO', ?, 'S')"_s,
                       {usuario, permiso});
    }
    // Company databases that are there but are no database: random bytes, an empty file.
    escribir(bd::rutaCompania(m_inst, u"DAN"_s), bytesAlAzar(64 * 1024, 3));
    // The file exists but holds nothing, so the start must report it as damaged, the same message
    // as for random bytes, and not as missing.
    escribir(bd::rutaCompania(m_inst, u"VAC"_s), {});
}

// Gives each data row new modules, because the session and the connections live in them. Tests
// that need a second sign-in call cleanup() and then this by hand, which stands for starting the
// program anew within one test.
void TstShell::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    m_art = std::make_unique<TfdmArt>(m_fdm->Tramvel);
    m_ctr = std::make_unique<Tdmctrinv>(m_fdm->Tramvel);
    m_terminado = 0;
    QFile::remove(QDir(m_inst).filePath(u"conexion.cfg"_s) + u".x"_s);
}

// The order matters: m_ctr and m_art were built on the connection m_fdm->Tramvel, so both go
// before m_fdm, which owns it.
void TstShell::cleanup()
{
    m_ventanas.clear();
    m_ctr.reset();
    m_art.reset();
    m_fdm.reset();
}

// Starts the program as the launcher would and returns its main window, signed in or not, so
// callers check configurado(). With four parameters the sign-in runs straight through. With fewer,
// the login dialog opens inside this call, which returns only once the dialog is done with; a test
// must therefore schedule its typing before calling.
std::unique_ptr<Tfprincipal> TstShell::firmar(const QStringList &parametros)
{
    auto w = std::make_unique<Tfprincipal>(*m_fdm, *m_art, *m_ctr, parametros);
    for (auto it = m_ventanas.cbegin(); it != m_ventanas.cend(); ++it)
        w->sustituirVentana(it.key(), it.value());
    // Set before FormActivate(), because a start that fails asks for the end from inside that call
    // and the request would otherwise not be counted.
    w->terminar = [this] { ++m_terminado; };
    // Called directly, so the whole start has run when firmar() returns although the window has
    // not been shown. Tests that need focus, shortcuts or mouse clicks show it afterwards.
    w->FormActivate();
    return w;
}

// The four parameters are location, user, password and company, which together need no dialog.
// Besides the session, this checks that the header fields and the colours were filled and that
// nothing was reported.
void TstShell::cuatroParametros()
{
    auto w = firmar({m_inst, u"ADMIN"_s, u"demo"_s, u"NOR"_s});
    QVERIFY(w->configurado());
    const Sesion &s = m_fdm->sesion;
    QCOMPARE(s.usuario, u"ADMIN"_s);
    QVERIFY(s.es_administrador);
    QCOMPARE(s.nombre_usuario, w->EUsuario->text());
    QCOMPARE(w->ECompania->text(), u"Electrodomésticos del Norte S.A.S."_s);
    // This is the setting that recargaConfiguracion changes to '4' and later puts back to '1'. The
    // session keeps its own number for it, 1000.
    QCOMPARE(s.duracion_busquedas, 1000);
    QCOMPARE(m_fdm->usuario, u"ADMIN"_s);
    QVERIFY(w->LabRevision->text().startsWith(u"Rev: 2026/04/15 BD: 20"_s));
    QVERIFY(!s.color_ventana.isEmpty());
    // The outer panels mirror each other: the colour that panel 1 starts from is the one that
    // panel 3 ends in, so the gradient closes with the colour it began with.
    QCOMPARE(w->AdvPanel1->colorBase(), w->AdvPanel3->colorFinal());
    QCOMPARE(m_g.mensajes.size(), 0);
    QCOMPARE(m_terminado, 0);
}

void TstShell::usuarioEnMinusculas()
{
    // The launcher's user code is used as given: connection, marker and company look-up.
    auto w = firmar({m_inst, u"oper2"_s, u"x"_s, u"NOR"_s});
    QVERIFY2(w->configurado() && m_terminado == 0, qPrintable(m_g.textos().join(u'\n')));
    QCOMPARE(m_fdm->sesion.usuario, u"oper2"_s);
    QCOMPARE(m_fdm->ConGeneral.credenciales().usuario, u"oper2"_s);
    // The marker is read back with the lower-case code. Had the program changed the code to
    // capitals, its update would have met no row and the date here would be null.
    QCOMPARE(
        m_fdm->ConGeneral.valor(u"SELECT FECCON FROM usuario WHERE usua_cod = 'oper2'"_s).toDate(),
        QDate::currentDate());
    QCOMPARE(m_fdm->sesion.nombre_usuario, u"Operaria dos"_s);
}

// The numbers expected are those of the demo's users. A column that is NULL in the database is
// expected as 0, and a user without a branch has an empty text, which also means that the branch
// field stays hidden.
void TstShell::sucursalYVendedor_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<int>("agencia");
    QTest::addColumn<int>("vendedor");
    QTest::addColumn<int>("punto");
    QTest::addColumn<QString>("textoAgencia");
    QTest::newRow("con sucursal, punto y operario")
        << "SUPERVISOR" << 1 << 9 << 2 << "1-Barranquilla Vía 40";
    QTest::newRow("punto y operario") << "OPERARIO" << 0 << 1 << 1 << "";
    QTest::newRow("todo nulo") << "oper2" << 0 << 0 << 0 << "";
}

void TstShell::sucursalYVendedor()
{
    QFETCH(QString, usuario);
    auto w = firmar({m_inst, usuario, u"x"_s, u"NOR"_s});
    QVERIFY(w->configurado());
    QTEST(m_fdm->sesion.agencia, "agencia");
    QTEST(m_fdm->sesion.vendedor, "vendedor");
    QTEST(m_fdm->sesion.punto_venta, "punto");
    QFETCH(QString, textoAgencia);
    // isVisibleTo() asks whether the field would show if the window did. The window has not been
    // shown at this point, so isVisible() would be false for every row and prove nothing.
    QCOMPARE(w->EAgen->isVisibleTo(w.get()), !textoAgencia.isEmpty());
    QCOMPARE(w->Label3->isVisibleTo(w.get()), !textoAgencia.isEmpty());
    QCOMPARE(w->EAgen->text(), textoAgencia);
}

void TstShell::usuarioDesconocido_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QStringList>("mensajes");
    // textos() gives each message as its kind, a colon and the text, in the order shown. A user
    // unknown to both databases is told twice, first by the look-up in the general one; FORANEO
    // passes that one and hears only of the company.
    QTest::newRow("ni en la general") << "NADIE"
                                      << QStringList{u"error: Nombre de usuario incorrecto"_s,
                                                     u"error: Usuario no registrado."_s};
    QTest::newRow("no en la compania")
        << "FORANEO" << QStringList{u"error: Usuario no registrado en la compañía."_s};
}

void TstShell::usuarioDesconocido()
{
    QFETCH(QString, usuario);
    auto w = firmar({m_inst, usuario, u"x"_s, u"NOR"_s});
    QTEST(m_g.textos(), "mensajes");
    QCOMPARE(m_terminado, 1); // the program ends
}

// The setting names the company whose stock is looked up through a second connection, Compania2.
// With SUR in it, the start connects there with that company's path; with the setting empty, the
// start succeeds and the connection stays closed.
void TstShell::consultaDeExistencias()
{
    bd::Conexion c;
    c.conectar(
        prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), prueba::personas::administrador));
    const QString sql = u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = "
                        "'CODIGO COMPANIA CONSULTA EXISTENCIAS'"_s;
    c.ejecutar(sql, {u"SUR"_s});
    {
        // The inner block ends the window's life before cleanup() below frees the modules it works
        // on.
        auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
        QVERIFY(m_art->Compania2.conectada());
        QCOMPARE(m_art->Compania2.credenciales().baseDatos, bd::rutaCompania(m_inst, u"SUR"_s));
    }
    // Also leaves the setting empty for the tests that follow, which expect a start without
    // messages.
    c.ejecutar(sql, {QString()});
    // New modules are needed here: Compania2 of the old m_art is still connected to SUR, and the
    // last check would look at that connection instead of at what the new start did.
    cleanup();
    init();
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    QVERIFY(w->configurado());
    QVERIFY(!m_art->Compania2.conectada());
}

// Two values that the start must refuse to follow: a location on a server while the session itself
// is local, and a company code with path steps in it. `motivo` is the part of the message that
// tells the two refusals apart.
void TstShell::consultaDeExistenciasRechazada_data()
{
    QTest::addColumn<QString>("valor"); // %1: the port of a listener on this machine
    QTest::addColumn<QString>("motivo");
    QTest::newRow("un servidor desde una sesion local")
        << u"127.0.0.1/%1:/srv/otra/datos/SUR/tramvel.fdb"_s
        << u"pero esta sesión usa una base de datos local"_s;
    QTest::newRow("codigo que sube de carpeta")
        << u"../../otra/datos/SUR"_s << u"no es un código de compañía"_s;
}

void TstShell::consultaDeExistenciasRechazada()
{
    QFETCH(QString, valor);
    QFETCH(QString, motivo);
    // Whatever listens there would receive the user's login: nothing may connect to it.
    QTcpServer oyente;
    // No port is given, so the system picks a free one; serverPort() then tells which, and it goes
    // into the setting.
    QVERIFY(oyente.listen(QHostAddress::LocalHost));
    // Only the first row has a %1 to fill. In the second arg() finds no place marker, returns the
    // text unchanged and makes Qt print a warning in the test log.
    valor = valor.arg(oyente.serverPort());
    bd::Conexion c;
    c.conectar(
        prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), prueba::personas::administrador));
    const QString sql = u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = "
                        "'CODIGO COMPANIA CONSULTA EXISTENCIAS'"_s;
    c.ejecutar(sql, {valor});
    // Empties the setting even when a check below returns early. It is declared after `c`, so it
    // runs while that connection is still open.
    const auto limpio = qScopeGuard([&] { c.ejecutar(sql, {QString()}); });
    auto w = firmar({m_inst, u"OPERARIO"_s, u"x"_s, u"NOR"_s});
    // Said once, logged, and the session goes on without the look-ups there.
    QVERIFY2(w->configurado(), qPrintable(m_g.textos().join(u'\n')));
    QCOMPARE(m_terminado, 0);
    QVERIFY(!m_art->Compania2.conectada());
    QCOMPARE(m_g.mensajes.size(), 1);
    // The message has to quote the setting with the very value found in it, so that the user can
    // tell what to change.
    const QString texto = m_g.mensajes.first().texto;
    QVERIFY2(texto.contains(
                 u"La configuración CODIGO COMPANIA CONSULTA EXISTENCIAS ('%1')"_s.arg(valor)) &&
                 texto.contains(motivo),
             qPrintable(texto));
    // A connection made at any time since listen() would be waiting here and make this true at
    // once. Without one the call uses up its 300 ms, which is the normal course of this test.
    QVERIFY(!oyente.waitForNewConnection(300));
}

// The last column holds the numbers of the lines left out, counted from 1. Its name speaks of long
// lines, but lines with control characters are listed there as well.
void TstShell::listaServidores_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QStringList>("lineas");
    QTest::addColumn<QList<int>>("largas");
    // A line counts only once its end has been read: "b:/srv" has none, so it is neither offered
    // nor listed as left out.
    QTest::newRow("ultima sin fin de linea")
        << QByteArray("a/3050:C:\\T\r\nb:/srv") << QStringList{u"a/3050:C:\\T"_s} << QList<int>{};
    // An empty line is kept as an empty entry, so the entries after it keep their places.
    QTest::newRow("linea vacia en medio")
        << QByteArray("uno\r\n\r\ndos\r\n") << QStringList{u"uno"_s, QString(), u"dos"_s}
        << QList<int>{};
    QTest::newRow("LF solo") << QByteArray("uno\ndos\n") << QStringList{u"uno"_s, u"dos"_s}
                             << QList<int>{};
    // CR ends the line and takes the next byte with it, whatever that is. In "uno\rXdos\r\n" the X
    // is lost and the lines are "uno" and "dos"; with the usual CR LF the byte taken is the LF.
    QTest::newRow("CR come el byte siguiente")
        << QByteArray("uno\rXdos\r\n") << QStringList{u"uno"_s, u"dos"_s} << QList<int>{};
    QTest::newRow("latin1") << QByteArray("Compa\xf1ia\r\n") << QStringList{u"Compañia"_s}
                            << QList<int>{};
    QTest::newRow("mas de 255") << QByteArray(256, 'x') + "\r\nbien\r\n"
                                << QStringList{u"bien"_s} << QList<int>{1};
    // Of the four lines, the second holds 0x01 and the third 0x7F and 0x80, both of them control
    // characters in Latin-1. So 2 and 3 are left out, while "bien" and "otra" stay.
    QTest::newRow("caracteres de control") << QByteArray("bien\r\nma\x01l\r\n\x7f\x80\r\notra\r\n")
                                           << QStringList{u"bien"_s, u"otra"_s} << QList<int>{2, 3};
    QTest::newRow("vacio") << QByteArray() << QStringList{} << QList<int>{};
}

// Works on bytes alone, without file or dialog; servidoresBasura covers the way through the
// dialog.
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
    // Points the install folder at an empty one, so the dialog finds no SERVIDORES.cfg. The last
    // statement of the test points it back at the shared installation.
    plataforma::ajustes::escribir({{u"Directorio"_s, vacia.path()}});
    // The dialog is never shown: its constructor already reads the list and reports the missing
    // file, so the message can be checked right after this line.
    QPointer<Tfacceso> d = new Tfacceso(*m_fdm);
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: No se encontró el archivo "_s +
                         QDir(vacia.path()).filePath(u"SERVIDORES.cfg"_s)});
    QCOMPARE(d->Servidor->count(), 0);
    QVERIFY(d->Servidor->isEditable()); // a location can still be typed
    delete d;
    plataforma::ajustes::escribir({{u"Directorio"_s, m_inst}});
}

// The modes are octal, as chmod takes them. The mode quoted in the expected text tells which of
// the two is at fault: 0666 and 0664 are the file's, 0775 and 0777 the folder's.
void TstShell::servidoresConfiables_data()
{
    QTest::addColumn<int>("modoArchivo");
    QTest::addColumn<int>("modoCarpeta");
    QTest::addColumn<bool>("ajeno");     // the file belongs to another user (nobody)
    QTest::addColumn<QString>("motivo"); // empty: the list is offered
    QTest::newRow("del usuario, solo el lo escribe") << 0644 << 0755 << false << QString();
    // In a folder with the sticky bit only the owner of a file, the owner of the folder or root
    // may rename or delete that file. Others can add files there but not put another list in place
    // of this one, so 01777 is accepted where 0777 is not.
    QTest::newRow("carpeta pegajosa como /tmp") << 0644 << 01777 << false << QString();
    QTest::newRow("archivo que todos escriben")
        << 0666 << 0755 << false
        << u"SERVIDORES.cfg lo pueden modificar todos los usuarios "
           "(permisos 0666)"_s;
    QTest::newRow("archivo que escribe el grupo")
        << 0664 << 0755 << false
        << u"lo pueden modificar los usuarios de su grupo (permisos 0664)"_s;
    QTest::newRow("carpeta que escribe el grupo")
        << 0644 << 0775 << false
        << u"lo pueden modificar los usuarios de su grupo (permisos 0775)"_s;
    QTest::newRow("carpeta que todos escriben sin pegajoso")
        << 0644 << 0777 << false << u"lo pueden modificar todos los usuarios (permisos 0777)"_s;
    // Both modes are as in the first row, so the owner is the only thing left to object to.
    QTest::newRow("de otro usuario")
        << 0644 << 0755 << true << u"pertenece al usuario nobody, que no es el administrador"_s;
}

void TstShell::servidoresConfiables()
{
    QFETCH(int, modoArchivo);
    QFETCH(int, modoCarpeta);
    QFETCH(bool, ajeno);
    QFETCH(QString, motivo);
#ifndef Q_OS_UNIX
    QSKIP("file owners and modes of Unix");
#else
    QTemporaryDir tmp;
    const QString carpeta = tmp.filePath(u"inst"_s);
    const QString archivo = QDir(carpeta).filePath(u"SERVIDORES.cfg"_s);
    escribir(archivo, "srv/3050:/srv/tramvel\r\n");
    // chmod sets the mode exactly, while creating a file with a mode would be subject to the umask
    // of whoever runs the tests. The file has to be written before this, since its folder is made
    // by that same call.
    QCOMPARE(::chmod(QFile::encodeName(archivo).constData(), mode_t(modoArchivo)), 0);
    QCOMPARE(::chmod(QFile::encodeName(carpeta).constData(), mode_t(modoCarpeta)), 0);
    if (ajeno) {
        const passwd *nadie = ::getpwnam("nobody");
        // Only root may give a file away, so for an ordinary user this row is skipped instead of
        // failing. The other rows do not get here.
        if (::geteuid() != 0 || !nadie)
            QSKIP("giving a file to another user needs root and the user nobody");
        QCOMPARE(::chown(QFile::encodeName(archivo).constData(), nadie->pw_uid, nadie->pw_gid), 0);
    }
    plataforma::ajustes::escribir({{u"Directorio"_s, carpeta}});
    // Several returns and checks follow, so the shared install folder is put back by a scope guard
    // and not by a last statement.
    const auto restaurar = qScopeGuard([this] {
        plataforma::ajustes::escribir({{u"Directorio"_s, m_inst}});
    });
    QPointer<Tfacceso> d = new Tfacceso(*m_fdm);
    // Declared after the guard for the settings, so the dialog is deleted first, while the
    // settings still name the folder it was opened on.
    const auto cerrar = qScopeGuard([&d] { delete d; });
    if (motivo.isEmpty()) {
        // One entry, the single line written to the file above, and no message at all.
        QCOMPARE(d->Servidor->count(), 1);
        QVERIFY(m_g.textos().isEmpty());
        return;
    }
    // Not offered, and said why, naming the file or folder at fault.
    QCOMPARE(d->Servidor->count(), 0);
    // Leaving out the list must not lock the user out: he can still type a location by hand.
    QVERIFY(d->Servidor->isEditable());
    QCOMPARE(m_g.textos().size(), 1);
    const QString texto = m_g.textos().first();
    QVERIFY2(texto.startsWith(
                 u"informacion: No se ofrece la lista de servidores de %1: "_s.arg(archivo)) &&
                 texto.contains(motivo),
             qPrintable(texto));
#endif
}

void TstShell::ubicacionEnAjustesPropios()
{
    // An install folder this user cannot write (here: not there at all) keeps no
    // conexion.cfg of his: the location typed in the login dialog goes to his own settings
    // and the next start reads it from there.
    QTemporaryDir tmp;
    const QString carpeta = tmp.filePath(u"no-existe"_s);
    plataforma::ajustes::escribir({{u"Directorio"_s, carpeta}});
    // Clears the user's own location too, so the tests that follow do not start from the one typed
    // here.
    const auto restaurar = qScopeGuard([this] {
        plataforma::ajustes::escribir({{u"Directorio"_s, m_inst}});
        plataforma::ajustes::propios::escribir(u"Ubicacion"_s, {});
    });
    // Proves that the dialog did open. The checks within the timer's function run only there, and
    // without this flag the test could pass without having made any of them.
    bool visto = false;
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        visto = true;
        // The keys below go to whichever widget has the focus, and that is settled only when the
        // dialog is the active window, so the test waits for it.
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->Tusua->setFocus();
        QTest::keyClicks(d->Tusua, u"operario"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), u"clave"_s);
        QTest::mouseClick(d->Servidor->lineEdit(), Qt::LeftButton);
        // The line edit of an editable combo box hands its focus to the box, so the focus widget
        // is the box itself. Keys sent to it reach the text all the same.
        QCOMPARE(QApplication::focusWidget(), d->Servidor);
        QTest::keyClicks(QApplication::focusWidget(), m_inst);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    });
    {
        auto w = firmar({m_inst, u"operario"_s, u"clave"_s}); // three parameters: the dialog
        QVERIFY(visto);
        QVERIFY2(w->configurado(), qPrintable(m_g.textos().join(u'\n')));
    }
    // The program must not have made the missing install folder in order to save its file there.
    QVERIFY(!QFileInfo::exists(carpeta));
    QCOMPARE(plataforma::ajustes::propios::leer(u"Ubicacion"_s), m_inst);
    // With no conexion.cfg to read, this answer can come only from the user's own settings.
    QCOMPARE(m_fdm->ubicaciondb(), m_inst);
    // Once he may write the folder, conexion.cfg holds the location and his own copy goes.
    QVERIFY(QDir().mkpath(carpeta));
    // The inner block has already destroyed the first window, so the modules can be replaced for a
    // second start.
    cleanup();
    init();
    // The same dialog again, now with a folder that can be written. No password is typed: the
    // sign-in to the embedded installation does not depend on it.
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->Tusua->setFocus();
        QTest::keyClicks(d->Tusua, u"operario"_s);
        QTest::mouseClick(d->Servidor->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(d->Servidor->lineEdit(), m_inst);
        QTest::keyClick(d->Servidor->lineEdit(), Qt::Key_F2);
    });
    auto w = firmar({m_inst, u"operario"_s, u"clave"_s});
    QVERIFY2(w->configurado(), qPrintable(m_g.textos().join(u'\n')));
    QFile f(QDir(carpeta).filePath(u"conexion.cfg"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds the location in UTF-8 and a line end of CR LF, with nothing else.
    QCOMPARE(f.readAll(), m_inst.toUtf8() + "\r\n");
    QCOMPARE(plataforma::ajustes::propios::leer(u"Ubicacion"_s), QString());
}

void TstShell::loginEntra()
{
    // Other tests leave a conexion.cfg in the shared folder. Without it the location shown comes
    // from the server list, and the file checked at the end is surely the one written by this
    // login.
    QFile::remove(QDir(m_inst).filePath(u"conexion.cfg"_s));
    bool visto = false;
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), u"clave"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter moves from user to password and from there to the button. If the focus were
        // elsewhere, the next Enter would not accept the dialog.
        QCOMPARE(QApplication::focusWidget(), d->sBitBtn1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    auto w = firmar({m_inst, u"operario"_s, u"clave"_s}); // three parameters: the dialog
    QVERIFY(visto);
    QVERIFY2(w->configurado(), qPrintable(m_g.textos().join(u'\n')));
    // Typed as "operario", held as "OPERARIO": the dialog turns the user code into capitals, while
    // a code given by the launcher is kept as it came, as usuarioEnMinusculas checks. The password
    // keeps its case in both.
    QCOMPARE(m_fdm->sesion.usuario, u"OPERARIO"_s);
    QCOMPARE(m_fdm->sesion.clave, u"clave"_s);
    QCOMPARE(m_fdm->ConGeneral.credenciales().usuario, u"OPERARIO"_s);
    QFile f(QDir(m_inst).filePath(u"conexion.cfg"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), m_inst.toUtf8() + "\r\n");
}

void TstShell::loginCanceladoYTeclas()
{
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // F2 or Esc with a modifier held: nothing.
        QTest::keyClick(d->Tusua, Qt::Key_F2, Qt::ControlModifier);
        // This label shows once a connection has been tried, as loginServidorInalcanzable sees
        // after a plain F2. Hidden here, it means that Ctrl+F2 started no attempt.
        QVERIFY(!d->LEstado->isVisible());
        QTest::keyClick(d->Tusua, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(d->isVisible());
        QTest::keyClick(d->Tusua, Qt::Key_Escape);
    });
    // Without parameters the start has to ask, so the dialog opens within this call and the Esc
    // sent above ends it.
    auto w = firmar({});
    QCOMPARE(m_terminado, 1);
    QVERIFY(m_fdm->sesion.usuario.isEmpty()); // a cancelled dialog leaves the session empty
    QVERIFY(!m_fdm->Tramvel.conectada());
}

void TstShell::loginServidorInalcanzable()
{
    int intentos = 0;
    QTimer::singleShot(0, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Port 1 of this same machine, where normally nothing listens: the connection is refused
        // at once, so the test needs no network and waits for no timeout.
        d->Servidor->setEditText(u"127.0.0.1/1:/no/hay"_s);
        d->Tusua->setText(u"ADMIN"_s);
        // The attempt runs to its end within this key press, so the lines below already see its
        // outcome.
        QTest::keyClick(d->Tusua, Qt::Key_F2);
        ++intentos;
        QVERIFY(d->isVisible()); // stays open for another try
        QVERIFY(d->LEstado->isVisible());
        QTest::keyClick(d->Tusua, Qt::Key_Escape);
    });
    auto w = firmar({});
    // Shows that the function above ran as far as the attempt; its own checks could not tell if it
    // had never been called.
    QCOMPARE(intentos, 1);
    // The message names only the computer: port and path are cut off the location. Asked for by
    // kind, textos() gives the text without the kind in front.
    QCOMPARE(m_g.textos(Tipo::DialogoError),
             QStringList{u"No se encontró el equipo servidor con nombre 127.0.0.1"_s});
}

void TstShell::loginClaveIncorrecta()
{
    // The embedded engine lets any password through, so a wrong one can be told only by a real
    // server. Without one the test is skipped.
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const QString ubicacion = prueba::Servidor::ubicacion();
    QTemporaryDir cliente;
    prueba::Servidor::instalarEn(cliente.path(), ubicacion);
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

// A right is a row for user, module and option with 'S'. The checks cover one that is granted, one
// that is refused, one without a row and one of another module.
void TstShell::valideAcceso()
{
    auto w = firmar({m_inst, u"OPERARIO"_s, u"x"_s, u"NOR"_s});
    QVERIFY(m_fdm->valide_acceso(u"INVENTARIO"_s, 10));
    QVERIFY(!m_fdm->valide_acceso(u"INVENTARIO"_s, 20));  // "N"
    QVERIFY(!m_fdm->valide_acceso(u"INVENTARIO"_s, 999)); // no row
    // Option 10 was granted above, but for INVENTARIO: the number alone must not be enough.
    QVERIFY(!m_fdm->valide_acceso(u"FACTURACION"_s, 10));
    // An administrator passes without a query: even with the connection gone.
    m_fdm->sesion.es_administrador = true;
    // With the connection closed a query could not succeed, so a yes below has to come from the
    // administrator flag alone.
    m_fdm->Tramvel.desconectar();
    QVERIFY(m_fdm->valide_acceso(u"CUALQUIERA"_s, 12345));
}

void TstShell::comandos()
{
    int abiertas = 0;
    // Puts a plain widget behind five commands and counts how many are made. It is a function
    // because cleanup() empties the table and the second sign-in has to fill it again.
    const auto sustituir = [&] {
        for (const char *c : {"entradas", "salidas", "bodegas", "operarios", "despachos"})
            m_ventanas.insert(QString::fromLatin1(c), [&abiertas](Tfprincipal &) {
                ++abiertas;
                return new QWidget;
            });
    };
    sustituir();
    {
        auto w = firmar({m_inst, u"OPERARIO"_s, u"x"_s, u"NOR"_s});
        w->ejecutar(u"entradas"_s);
        w->ejecutar(u"entradas"_s); // two independent windows
        QCOMPARE(w->mdi()->subWindowList().size(), 2);
        w->ejecutar(u"salidas"_s);
        // The refusal comes before the window is made: `abiertas` stays at 2, the two entry
        // windows, as checked below.
        QCOMPARE(m_g.textos(),
                 QStringList{u"informacion: Acceso no permitido. comuníquese con el "
                             "administrador del sistema."_s});
        m_g.limpiar();
        // A user bound to a point: no window, no message.
        w->ejecutar(u"bodegas"_s);
        w->ejecutar(u"operarios"_s);
        QCOMPARE(m_g.mensajes.size(), 0);
        QCOMPARE(abiertas, 2);
    }
    cleanup();
    init();
    sustituir();
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->ejecutar(u"bodegas"_s);
    // The two entry windows of the first user and this one. The same command gave OPERARIO
    // nothing, so the difference lies in the user, not in the command.
    QCOMPARE(abiertas, 3);
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstShell::aceleradoresYVentana()
{
    int entradas = 0;
    m_ventanas.insert(u"entradas"_s, [&entradas](Tfprincipal &) {
        ++entradas;
        return new QWidget;
    });
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The commands that arrange windows have nothing to act on yet; they follow the number of open
    // windows, which the checks below try in both directions.
    QVERIFY(!w->accion(u"cascada"_s)->isEnabled());
    QTest::keyClick(w.get(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(entradas, 1);
    QVERIFY(w->accion(u"cascada"_s)->isEnabled());
    QVERIFY(w->accion(u"minimizar"_s)->isEnabled());
    w->accion(u"cerrar"_s)->trigger();
    // A window inside the main one closes through the event loop, so neither its going nor the
    // change in the commands can be expected at once.
    QTRY_VERIFY(w->mdi()->subWindowList().isEmpty());
    QTRY_VERIFY(!w->accion(u"cascada"_s)->isEnabled());
    // The plain buttons' letters win over the menu titles that share them.
    QTest::keyClick(w.get(), Qt::Key_D, Qt::AltModifier);
    QCOMPARE(entradas, 1);
}

// Ctrl+F1 makes the program read its configuration again. The test tells apart what is looked up
// each time, which becomes '4', from what the session copied at sign-in, which stays as it was.
void TstShell::recargaConfiguracion()
{
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QString p = u"DURACION DE LAS BUSQUEDAS"_s;
    m_fdm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '4' WHERE CONF_PROPIEDAD = ?"_s,
                            {p});
    QTest::keyClick(w.get(), Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(m_fdm->configuracion(u"GENERAL"_s, u"GENERAL"_s, p), u"4"_s);
    QCOMPARE(m_fdm->sesion.duracion_busquedas, 1000); // copied at start, kept
    // Puts back the value from which cuatroParametros expects its 1000, since the database is
    // shared.
    m_fdm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '1' WHERE CONF_PROPIEDAD = ?"_s,
                            {p});
}

void TstShell::acercaDe()
{
    QElapsedTimer t;
    t.start();
    Tfacercade::mostrar(nullptr); // modal; closes itself
    // The box stays about a second. The lower limit of 900 ms leaves room for a timer that fires a
    // little early, and the upper one for a slow machine while still catching a box that waits for
    // the user.
    QVERIFY(t.elapsed() >= 900);
    QVERIFY(t.elapsed() < 5000);
}

// FECCON marks a user as connected: the sign-in writes today's date and closing the window clears
// it, but only if it is still today's. A connection of the test's own reads it, so what is checked
// is what has reached the database.
void TstShell::marcaDeConexion()
{
    bd::Conexion g;
    g.conectar(prueba::Bases::como(bd::rutaGeneral(m_inst), prueba::personas::administrador));
    const QString feccon = u"SELECT FECCON FROM usuario WHERE usua_cod = 'SUPERVISOR'"_s;
    {
        auto w = firmar({m_inst, u"SUPERVISOR"_s, u"x"_s, u"NOR"_s});
        QCOMPARE(g.valor(feccon).toDate(), QDate::currentDate());
        w->close();
    }
    QVERIFY(g.valor(feccon).isNull());
    // A marker of an earlier day is left as it is.
    cleanup();
    init();
    auto w = firmar({m_inst, u"SUPERVISOR"_s, u"x"_s, u"NOR"_s});
    // Written after the sign-in, which would itself replace it with today's date. On closing, the
    // program finds a marker that is not the one it set and must not clear it.
    g.ejecutar(u"UPDATE usuario SET FECCON = ? WHERE usua_cod = 'SUPERVISOR'"_s,
               {QDate::currentDate().addDays(-1)});
    w->close();
    QCOMPARE(g.valor(feccon).toDate(), QDate::currentDate().addDays(-1));
}

// The numbers are Windows colours, with red in the lowest byte. 8454143 is 0x80FFFF: red FF, green
// FF, blue 80, which gives the light yellow FFFF80 in the usual order.
void TstShell::coloresDeNumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QColor>("color");
    const QPalette p = QApplication::palette();
    // A colour unlike those expected in the other rows, so a result equal to it shows that the
    // default was used. coloresDeNumero passes the same one.
    const QColor omision(0x12, 0x34, 0x56);
    QTest::newRow("amarillo claro") << u"8454143"_s << QColor(0xFF, 0xFF, 0x80);
    QTest::newRow("rojo con blancos") << u" 255 "_s << QColor(Qt::red);
    QTest::newRow("negro") << u"0"_s << QColor(Qt::black);
    QTest::newRow("blanco") << u"16777215"_s << QColor(Qt::white);
    // Windows' system colours, 0xFF0000nn, stored signed or unsigned.
    QTest::newRow("COLOR_BTNFACE") << u"-16777201"_s << p.color(QPalette::Button);
    // The same 32 bits as the row above, read without sign: 4294967296 - 16777201 = 4278190095, or
    // 0xFF00000F, index 15.
    QTest::newRow("COLOR_BTNFACE sin signo") << u"4278190095"_s << p.color(QPalette::Button);
    QTest::newRow("COLOR_WINDOW") << u"-16777211"_s << p.color(QPalette::Base);
    QTest::newRow("COLOR_WINDOWTEXT") << u"-16777208"_s << p.color(QPalette::Text);
    QTest::newRow("COLOR_HIGHLIGHT")
        << u"-16777203"_s << p.color(QPalette::Active, QPalette::Highlight);
    QTest::newRow("COLOR_INFOBK") << u"-16777192"_s << p.color(QPalette::ToolTipBase);
    QTest::newRow("COLOR_SCROLLBAR") << u"-16777216"_s << p.color(QPalette::Midlight);
    QTest::newRow("COLOR_MENUBAR") << u"-16777186"_s << p.color(QPalette::Window);
    // Anything else is no colour: the default.
    QTest::newRow("indice 25 sin color") << u"-16777191"_s << omision;
    // The index after COLOR_MENUBAR, 30, so it lies past the end of the known ones; 25 in the row
    // above is a gap among them.
    QTest::newRow("indice 31") << u"-16777185"_s << omision;
    QTest::newRow("menos uno") << u"-1"_s << omision;
    // As 32 bits this is 0xFFFFFFFB: the high byte is that of a system colour, but the two bytes
    // after it are not zero, so it is none.
    QTest::newRow("otro negativo") << u"-5"_s << omision;
    QTest::newRow("byte alto 1") << u"16777216"_s << omision;
    // Larger than 4294967295, the greatest 32-bit number. It must give the default and not be cut
    // down to its low 32 bits, which might look like a colour.
    QTest::newRow("mas de 32 bits") << u"99999999999"_s << omision;
    QTest::newRow("menos de 32 bits") << u"-99999999999"_s << omision;
}

void TstShell::coloresDeNumero()
{
    QFETCH(QString, texto);
    QTEST(colorDeNumero(texto, QColor(0x12, 0x34, 0x56)), "color");
}

void TstShell::colorDeSistemaAlIniciar()
{
    // The colour keys as the Windows suite writes them: the start goes on, with the desktop's
    // button face and, for what is no colour, the panels' own colours.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, colorDeNumero(u"azul"_s));
    bd::Conexion c;
    c.conectar(
        prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), prueba::personas::administrador));
    const QString sql = u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?"_s;
    // Both values are read before anything is changed, so that the guard below can put back what
    // the installer wrote, whatever it was.
    const QString base = c.valor(u"SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_PROPIEDAD = "
                                 "'COLOR VENTANA PRINCIPAL'"_s)
                             .toString();
    const QString final = c.valor(u"SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_PROPIEDAD = "
                                  "'COLOR FINAL VENTANA PRINCIPAL'"_s)
                              .toString();
    c.ejecutar(sql, {u"-16777201"_s, u"COLOR VENTANA PRINCIPAL"_s});
    c.ejecutar(sql, {u"-1"_s, u"COLOR FINAL VENTANA PRINCIPAL"_s});
    auto restaurar = qScopeGuard([&] {
        c.ejecutar(sql, {base, u"COLOR VENTANA PRINCIPAL"_s});
        c.ejecutar(sql, {final, u"COLOR FINAL VENTANA PRINCIPAL"_s});
    });
    // A panel nobody has coloured shows what the program falls back to. Comparing with it spares
    // the test from repeating the default colours.
    const PanelDegradado nuevo;
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    QVERIFY2(w->configurado(), qPrintable(m_g.textos().join(u'\n')));
    QCOMPARE(m_terminado, 0);
    QCOMPARE(m_g.mensajes.size(), 0);
    QCOMPARE(w->AdvPanel1->colorBase(), QApplication::palette().color(QPalette::Button));
    // -1 is no colour, so panel 1 keeps its own end colour, while the base colour beside it was
    // taken from the desktop. One bad value must not spoil the other.
    QCOMPARE(w->AdvPanel1->colorFinal(), nuevo.colorFinal());
    QCOMPARE(w->AdvPanel3->colorFinal(), QApplication::palette().color(QPalette::Button));
}

// The path serves only as text in the message and no file is read. One line gets the singular; up
// to five are all named.
void TstShell::avisoServidores_data()
{
    QTest::addColumn<QList<int>>("descartadas");
    QTest::addColumn<QString>("aviso");
    const QString ruta = u"/inst/SERVIDORES.cfg"_s;
    QTest::newRow("ninguna") << QList<int>{} << QString();
    QTest::newRow("una")
        << QList<int>{4}
        << u"La línea 4 de /inst/SERVIDORES.cfg no es una ubicación válida (más de "
           "255 caracteres o caracteres de control) y no se ofrece."_s;
    QTest::newRow("pocas")
        << QList<int>{2, 9}
        << u"2 líneas de /inst/SERVIDORES.cfg no son ubicaciones válidas (más de "
           "255 caracteres o caracteres de control) y no se ofrecen: 2, 9."_s;
    // Seven lines were left out: the first five are named and the rest counted, 7 - 5 = 2, hence
    // "y 2 más".
    QTest::newRow("muchas")
        << QList<int>{1, 3, 5, 7, 9, 11, 13}
        << u"7 líneas de /inst/SERVIDORES.cfg no son ubicaciones válidas (más de "
           "255 caracteres o caracteres de control) y no se ofrecen: 1, 3, 5, 7, "
           "9 y 2 más."_s;
}

void TstShell::avisoServidores()
{
    QFETCH(QList<int>, descartadas);
    ListaServidores l;
    l.descartadas = descartadas;
    QTEST(l.aviso(u"/inst/SERVIDORES.cfg"_s), "aviso");
}

void TstShell::servidoresBasura()
{
    // 300 KB of random bytes: one message for everything left out, and nothing offered that
    // is not text.
    QTemporaryDir inst;
    const QString ruta = QDir(inst.path()).filePath(u"SERVIDORES.cfg"_s);
    // The first CR LF closes whatever line the random bytes end in, so "/srv/bien" stands alone;
    // the last one is needed because a line without an end is not read.
    escribir(ruta, bytesAlAzar(300 * 1024, 11) + "\r\n/srv/bien\r\n");
    plataforma::ajustes::escribir({{u"Directorio"_s, inst.path()}});
    auto restaurar = qScopeGuard([this] {
        plataforma::ajustes::escribir({{u"Directorio"_s, m_inst}});
    });
    QPointer<Tfacceso> d = new Tfacceso(*m_fdm);
    QCOMPARE(m_g.mensajes.size(), 1);
    QCOMPARE(m_g.ultimo().tipo, Tipo::Informacion);
    QVERIFY2(
        m_g.ultimo().texto.contains(u" líneas de "_s + ruta + u" no son ubicaciones válidas"_s),
        qPrintable(m_g.ultimo().texto));
    // The message ends with the count of lines not named, so its length stays bounded however many
    // were left out.
    QVERIFY(m_g.ultimo().texto.endsWith(u" más."_s));
    QVERIFY(d->Servidor->findText(u"/srv/bien"_s) >= 0);
    // Random bytes may by chance form short lines of printable characters, and those are offered.
    // So the check is for control characters and not for an exact number of entries.
    for (int i = 0; i < d->Servidor->count(); ++i)
        for (QChar c : d->Servidor->itemText(i))
            QVERIFY(c.category() != QChar::Other_Control);
    delete d;
}

// Each row is a start that cannot succeed and all that the user is to be told about it, in order.
// QTest builds the table after initTestCase(), so the paths can use m_inst.
void TstShell::inicioFallido_data()
{
    QTest::addColumn<Preparacion>("preparacion");
    QTest::addColumn<QStringList>("parametros");
    QTest::addColumn<QStringList>("mensajes");
    const QString danado = u"dialogoError: El archivo %1 existe, pero está dañado o no es una base "
                           "de datos."_s;
    const QString conexion = QDir::toNativeSeparators(QDir(m_inst).filePath(u"conexion.cfg"_s));
    QTest::newRow("conexion.cfg dañado")
        << Preparacion::ConexionDanada << QStringList{m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s}
        << QStringList{u"informacion: El archivo de conexión con la base de datos %1 está vacío o "
                       "dañado."_s.arg(conexion)};
    // Two messages are expected: first the missing key in the settings file, then the missing
    // connection file, which is looked for all the same.
    QTest::newRow("sin ajustes")
        << Preparacion::SinAjustes << QStringList{m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s}
        << QStringList{
               u"informacion: No se encontró la clave Directorio en el archivo de "
               "configuración "_s +
                   plataforma::ajustes::ubicacion(),
               u"informacion: No se encontró el archivo de conexión con la base de datos."_s};
    QTest::newRow("base dañada") << Preparacion::Ninguna
                                 << QStringList{m_inst, u"ADMIN"_s, u"x"_s, u"DAN"_s}
                                 << QStringList{danado.arg(bd::rutaCompania(m_inst, u"DAN"_s))};
    QTest::newRow("base vacia") << Preparacion::Ninguna
                                << QStringList{m_inst, u"ADMIN"_s, u"x"_s, u"VAC"_s}
                                << QStringList{danado.arg(bd::rutaCompania(m_inst, u"VAC"_s))};
    // Unlike DAN and VAC, this company has no file at all, and the message has to say so instead
    // of calling it damaged.
    QTest::newRow("base inexistente")
        << Preparacion::Ninguna << QStringList{m_inst, u"ADMIN"_s, u"x"_s, u"ZZZ"_s}
        << QStringList{u"dialogoError: No se encontró el archivo o la ruta "_s +
                       bd::rutaCompania(m_inst, u"ZZZ"_s)};
    QTest::newRow("servidor inalcanzable")
        << Preparacion::Ninguna
        << QStringList{u"127.0.0.1/1:/no/hay"_s, u"ADMIN"_s, u"x"_s, u"NOR"_s}
        << QStringList{u"dialogoError: No se encontró el equipo servidor con nombre 127.0.0.1"_s};
    QTest::newRow("clave incorrecta")
        << Preparacion::SinServidor
        << QStringList{prueba::Servidor::ubicacion(),
                       prueba::Servidor::usuario(),
                       u"incorrecta"_s,
                       u"NOR"_s}
        << QStringList{u"dialogoError: El nombre de Usuario o la clave son incorrectas."_s};
}

void TstShell::inicioFallido()
{
    QFETCH(Preparacion, preparacion);
    QFETCH(QStringList, parametros);
    QFETCH(QStringList, mensajes);
    if (preparacion == Preparacion::SinServidor && !prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");

    const QString conexion = QDir(m_inst).filePath(u"conexion.cfg"_s);
    const QString ajustes = plataforma::ajustes::ubicacion();
    const QString antes = QDir::currentPath();
    QTemporaryDir actual;
    // Seeded, so the rubbish in conexion.cfg is the same in every run. The guard below writes a
    // proper file again.
    if (preparacion == Preparacion::ConexionDanada)
        escribir(conexion, bytesAlAzar(2000, 5));
    if (preparacion == Preparacion::SinAjustes) {
        QVERIFY(QFile::rename(ajustes, ajustes + u".x"_s));
        QVERIFY(QDir::setCurrent(actual.path())); // no conexion.cfg here either
    }
    // Declared after `actual`, so it runs before that temporary folder is removed and the process
    // is never left in a deleted one. conexion.cfg is written in every case, with the line that a
    // successful login would leave.
    auto restaurar = qScopeGuard([&] {
        escribir(conexion, m_inst.toUtf8() + "\r\n");
        if (preparacion == Preparacion::SinAjustes) {
            QDir::setCurrent(antes);
            QFile::rename(ajustes + u".x"_s, ajustes);
        }
    });

    auto w = firmar(parametros);
    QVERIFY(!w->configurado());
    QCOMPARE(m_g.textos(), mensajes);
    QCOMPARE(m_terminado, 1); // once told, the program ends
    // The status line says it in Spanish, never the client library's English.
    const QStringList dialogo = m_g.textos(Tipo::DialogoError);
    // The status bar repeats the first error shown in a dialog. In the rows where the start stops
    // with plain information there was no such error, and the bar stays empty.
    QCOMPARE(m_g.barra.texto, dialogo.isEmpty() ? QString() : dialogo.first());

    // Until it has gone, the window coming back to the front or Ctrl+S brings nothing back.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Gives the events of the activation time to be handled, so that a second start set off by
    // them would show before the key is pressed.
    QTest::qWait(50);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!w->isVisible());
    QTest::qWait(50);
    // The list and the count are the same as before the window was shown: nothing was said twice
    // and the end was not asked for again.
    QCOMPARE(m_g.textos(), mensajes);
    QCOMPARE(m_terminado, 1);
}

void TstShell::loginFallidoVuelveAlDialogo()
{
    // After the login dialog a start that fails (a company without a database) says why once
    // and brings the dialog back; Esc there ends the program.
    int dialogos = 0;
    // Two dialogs come one after the other within a single call of firmar(), so one single-shot
    // timer would not do. This one looks every 10 ms for a dialog it has not dealt with yet.
    QTimer vigia;
    connect(&vigia, &QTimer::timeout, this, [&] {
        auto *d = qobject_cast<Tfacceso *>(QApplication::activeModalWidget());
        if (!d || d->property("visto").toBool())
            return;
        // Set before any key is sent. The timer goes on firing while the dialog works on the F2,
        // and without the mark the same dialog would be handled again. The next dialog is a new
        // object and has no mark.
        d->setProperty("visto", true);
        ++dialogos;
        if (dialogos == 1) {
            d->Tusua->setFocus();
            QTest::keyClicks(d->Tusua, u"ADMIN"_s);
            // Selects the company already in the field, so the code typed next replaces it instead
            // of being added to it.
            QTest::keyClick(d->TCia, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->TCia, u"ZZZ"_s);
            QTest::keyClick(d->TCia, Qt::Key_F2);
        } else {
            // The second dialog comes up with the location already filled in, so only the company
            // would have to be typed again.
            QCOMPARE(d->Servidor->currentText(), m_inst);
            QTest::keyClick(d->Tusua, Qt::Key_Escape);
        }
    });
    vigia.start(10);
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s});
    QTRY_COMPARE(m_terminado, 1);
    QCOMPARE(dialogos, 2);
    // One message for the failed start and none for the Esc that ended the second dialog.
    QCOMPARE(m_g.textos(),
             QStringList{u"dialogoError: No se encontró el archivo o la ruta "_s +
                         bd::rutaCompania(m_inst, u"ZZZ"_s)});
}

void TstShell::mensajesAlEntrar()
{
    // The demo leaves two unread messages for the administrator: the first activation
    // shows them; Ctrl+M opens the message window.
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    mensajes::VentanaAvisos *avisos = w->sondeoMensajes()->ventana();
    QTRY_VERIFY(avisos->isVisible());
    QCOMPARE(avisos->avisos().size(), 2);
    // While the alert is open the program does not ask for messages again; closing it starts the
    // timer anew, as the lines below check.
    QVERIFY(!w->sondeoMensajes()->temporizador()->isActive());
    QTest::mouseClick(avisos->botonCerrar, Qt::LeftButton);
    QTRY_VERIFY(w->sondeoMensajes()->temporizador()->isActive());
    // The alert is a window of its own and had the focus. The shortcut works only when the main
    // window is active again.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w.get(), Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(w->mdi()->subWindowList().size(), 1);
    QCOMPARE(w->mdi()->subWindowList().value(0)->widget()->objectName(), u"fmensaje"_s);
    QCOMPARE(m_g.textos(), QStringList());
}

void TstShell::menuVentana()
{
    int abiertas = 0;
    m_ventanas.insert(u"entradas"_s, [&abiertas](Tfprincipal &) {
        auto *v = new QWidget;
        // The count goes into the title, so the menu entries can be told apart and their order
        // checked.
        v->setWindowTitle(u"Entrada %1"_s.arg(++abiertas));
        return v;
    });
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.get(), Qt::Key_E, Qt::AltModifier);
    QCOMPARE(w->mdi()->subWindowList().size(), 3);
    QTRY_COMPARE(w->mdi()->activeSubWindow()->windowTitle(), u"Entrada 3"_s);

    auto *menu = w->findChild<QMenu *>(u"menuVentana"_s);
    QVERIFY(menu);
    auto abrir = [&] {
        QTest::keyClick(w.get(), Qt::Key_V, Qt::AltModifier);
        QTRY_VERIFY(menu->isVisible());
    };
    // Looked up by name at each use, never kept, because the entries follow the open windows. An
    // entry that is not there gives null, which the last part of the test relies on.
    auto accion = [&](int n) { return menu->findChild<QAction *>(u"ventana%1"_s.arg(n)); };

    // The open windows, the active one checked; "&1" picks the first.
    abrir();
    QCOMPARE(accion(1)->text(), u"&1 Entrada 1"_s);
    QCOMPARE(accion(3)->text(), u"&3 Entrada 3"_s);
    QVERIFY(accion(3)->isChecked() && !accion(1)->isChecked());
    QTest::keyClick(menu, Qt::Key_1);
    QTRY_VERIFY(!menu->isVisible());
    QTRY_COMPARE(w->mdi()->activeSubWindow()->windowTitle(), u"Entrada 1"_s);

    // A click on a minimised one brings it back.
    w->accion(u"minimizar"_s)->trigger();
    abrir();
    // A click at the place where the entry is drawn goes the way of the user's mouse, which
    // triggering the action directly would not test.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(accion(2)).center());
    QTRY_VERIFY(!menu->isVisible());
    QTRY_COMPARE(w->mdi()->activeSubWindow()->windowTitle(), u"Entrada 2"_s);
    QVERIFY(!w->mdi()->activeSubWindow()->isMinimized());

    // A closed window leaves the list.
    w->accion(u"cerrar"_s)->trigger();
    QTRY_COMPARE(w->mdi()->subWindowList().size(), 2);
    abrir();
    // The numbers close up: "Entrada 2" was closed, so "Entrada 3" moves from 3 to 2 and there is
    // no third entry any more.
    QCOMPARE(accion(2)->text(), u"&2 Entrada 3"_s);
    QVERIFY(!accion(3));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

void TstShell::impresoraCompartida()
{
    prueba::ModeloFilas *modelo = nullptr;
    // The window behind the command is a bare widget with a grid of two rows, enough to print. The
    // model and the grid belong to the widget and go with it.
    m_ventanas.insert(u"movimientos"_s, [&modelo](Tfprincipal &) {
        auto *v = new QWidget;
        modelo = new prueba::ModeloFilas;
        modelo->setParent(v);
        modelo->titulos = {u"Articulo"_s};
        modelo->filas = {{u"LAV"_s}, {u"NEV"_s}};
        auto *r = new Rejilla(v);
        r->setModelo(modelo);
        return v;
    });
    auto w = firmar({m_inst, u"ADMIN"_s, u"x"_s, u"NOR"_s});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QPrinter *impresora = w->impresora();
    QVERIFY(impresora);

    // "Configurar impresora..." sets up the program's printer...
    bool visto = false;
    // Prepared before the command is triggered, since the trigger returns only when the dialog has
    // closed. The comparison is of pointers: the dialog must work on the program's printer itself,
    // not on one set up alike.
    alAbrirse<QPageSetupDialog>([&](QPageSetupDialog *d) {
        visto = true;
        QCOMPARE(d->printer(), impresora);
        d->reject();
    });
    w->accion(u"impresora"_s)->trigger();
    QVERIFY(visto);
    // Set by the test because the dialog was cancelled. The print preview below must show this
    // orientation, which proves that the setting reaches the grids.
    impresora->setPageOrientation(QPageLayout::Landscape);

    // ...and the grids of the windows it opens print on it, as it was set up.
    QTest::mouseClick(w->boton(u"BMovimientos"_s), Qt::LeftButton);
    QCOMPARE(w->mdi()->subWindowList().size(), 1);
    auto *r = w->mdi()->subWindowList().first()->findChild<Rejilla *>();
    QVERIFY(r);
    QCOMPARE(r->impresora(), impresora);
    visto = false;
    alAbrirse<QPrintPreviewDialog>([&](QPrintPreviewDialog *d) {
        visto = true;
        QCOMPARE(d->printer(), impresora);
        QCOMPARE(d->printer()->pageLayout().orientation(), QPageLayout::Landscape);
        d->reject();
    });
    r->menu()->findChild<QAction *>(u"Imprimir"_s)->trigger();
    QVERIFY(visto);
}

// The third parameter is the password: "-" takes it from the first line of the input and an empty
// one from ISC_PASSWORD. That holds only when four parameters are given and the company is not
// empty; otherwise the list comes back as it was.
void TstShell::claveDelLanzador_data()
{
    QTest::addColumn<QStringList>("parametros");
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QVariant>("entorno"); // null: ISC_PASSWORD not set
    QTest::addColumn<QStringList>("resultado");
    const QStringList base{u"srv:/x"_s, u"ANA"_s};
    // A password written out is used as it is, although both the input and the variable hold
    // another one here.
    QTest::newRow("en la linea") << base + QStringList{u"clave"_s, u"NOR"_s} << QByteArray("otra\n")
                                 << QVariant(u"env"_s) << base + QStringList{u"clave"_s, u"NOR"_s};
    QTest::newRow("entrada estandar")
        << base + QStringList{u"-"_s, u"NOR"_s} << QByteArray("s3creta\nmás\n") << QVariant()
        << base + QStringList{u"s3creta"_s, u"NOR"_s};
    // Only the line end is cut off, CR included. The blanks belong to the password and stay.
    QTest::newRow("entrada con CR LF y blancos")
        << base + QStringList{u"-"_s, u"NOR"_s} << QByteArray(" con blancos \r\n") << QVariant()
        << base + QStringList{u" con blancos "_s, u"NOR"_s};
    QTest::newRow("entrada utf-8 sin fin de linea")
        << base + QStringList{u"-"_s, u"NOR"_s} << QByteArray("contraseña") << QVariant()
        << base + QStringList{u"contraseña"_s, u"NOR"_s};
    // "-" settles where the password comes from: with nothing to read it is empty, and
    // ISC_PASSWORD does not step in.
    QTest::newRow("entrada vacia") << base + QStringList{u"-"_s, u"NOR"_s} << QByteArray()
                                   << QVariant(u"env"_s) << base + QStringList{QString(), u"NOR"_s};
    QTest::newRow("ISC_PASSWORD") << base + QStringList{QString(), u"NOR"_s} << QByteArray("x\n")
                                  << QVariant(u"del entorno"_s)
                                  << base + QStringList{u"del entorno"_s, u"NOR"_s};
    QTest::newRow("vacia sin ISC_PASSWORD")
        << base + QStringList{QString(), u"NOR"_s} << QByteArray("x\n") << QVariant()
        << base + QStringList{QString(), u"NOR"_s};
    // Without a fourth parameter the login dialog asks: nothing is read.
    QTest::newRow("tres parametros") << base + QStringList{u"-"_s} << QByteArray("x\n")
                                     << QVariant(u"env"_s) << base + QStringList{u"-"_s};
    QTest::newRow("compania vacia")
        << base + QStringList{QString(), QString()} << QByteArray("x\n") << QVariant(u"env"_s)
        << base + QStringList{QString(), QString()};
}

void TstShell::claveDelLanzador()
{
    QFETCH(QStringList, parametros);
    QFETCH(QByteArray, entrada);
    QFETCH(QVariant, entorno);
    QBuffer b(&entrada);
    QVERIFY(b.open(QIODevice::ReadOnly));
    // A null variant means that the variable is not set, which is told apart here from one that is
    // set.
    const std::optional<QString> e =
        entorno.isNull() ? std::nullopt : std::optional<QString>(entorno.toString());
    QTEST(parametrosDeInicio(parametros, b, e), "resultado");
}

// The signals exist only on Unix; elsewhere the table has its column and no rows.
void TstShell::terminarConSenal_data()
{
    QTest::addColumn<int>("senal");
#ifdef Q_OS_UNIX
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
#endif
}

void TstShell::terminarConSenal()
{
#ifndef Q_OS_LINUX
    QSKIP("the test watches the process's open files in /proc");
#else
    // The real program on the embedded installation, as the launcher starts it; the system
    // asks it to end (a logout, Ctrl+C): it closes as "Salir" does.
    QFETCH(int, senal);
    const QString general = bd::rutaGeneral(m_inst);
    const QString feccon = u"SELECT FECCON FROM usuario WHERE usua_cod = 'SUPERVISOR'"_s;
    const QDate ayer = QDate::currentDate().addDays(-1);
    {
        // Yesterday's date is written first. The program leaves a marker of an earlier day alone
        // when it closes, so a null at the end shows that it set today's and then cleared it. The
        // block closes this connection before the program starts.
        bd::Conexion g;
        g.conectar(prueba::Bases::como(general, prueba::personas::administrador));
        g.ejecutar(u"UPDATE usuario SET FECCON = ? WHERE usua_cod = 'SUPERVISOR'"_s, {ayer});
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A text that occurs nowhere else on the command line, so finding it there could only mean the
    // password itself.
    const QString clave = u"clave-en-la-linea-%1"_s.arg(senal);
    p.start(QString::fromUtf8(INVENTARIO_EXE), {m_inst, u"SUPERVISOR"_s, clave, u"NOR"_s});
    QVERIFY(p.waitForStarted());
    // Signed in once it holds the company database open: the set-up then runs to its end
    // before the program reads anything else.
    QTRY_VERIFY_WITH_TIMEOUT(tieneAbierto(p.processId(), bd::rutaCompania(m_inst, u"NOR"_s)),
                             30000);
    QCOMPARE(p.state(), QProcess::Running);
    // The password it was given is gone from the process list; the other parameters stay.
    QFile cmdline(u"/proc/%1/cmdline"_s.arg(p.processId()));
    QVERIFY(cmdline.open(QIODevice::ReadOnly));
    const QByteArray linea = cmdline.readAll();
    QVERIFY(!linea.contains(clave.toUtf8()));
    // The system ends each argument with a zero byte, the last one too, so the split leaves an
    // empty piece at the end. The last parameter, NOR, is therefore the piece at size() - 2.
    const QList<QByteArray> partes = linea.split('\0');
    QVERIFY(partes.contains(QByteArray("SUPERVISOR")));
    QCOMPARE(partes.value(partes.size() - 2), QByteArray("NOR"));
    QCOMPARE(::kill(pid_t(p.processId()), senal), 0);
    QVERIFY(p.waitForFinished(30000));
    // A process killed by the signal would count as crashed. A normal exit shows that the program
    // took the signal and closed by its own means.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The marker it set at connecting went with it.
    bd::Conexion g;
    g.conectar(prueba::Bases::como(general, prueba::personas::administrador));
    QVERIFY(g.valor(feccon).isNull());
#endif
}

// Two ways to give the password: "-" with the password on the input, or an empty parameter with
// the password in ISC_PASSWORD.
void TstShell::claveFueraDeLaLinea_data()
{
    QTest::addColumn<QString>("parametro");
    QTest::addColumn<bool>("porEntrada");
    QTest::newRow("entrada estandar") << u"-"_s << true;
    QTest::newRow("ISC_PASSWORD") << QString() << false;
}

void TstShell::claveFueraDeLaLinea()
{
#ifndef Q_OS_UNIX
    QSKIP("ends the program with SIGTERM");
#else
    // On a server, where the password counts: the program signs in with the password it was
    // given on its standard input or in ISC_PASSWORD, never on its command line.
    QFETCH(QString, parametro);
    QFETCH(bool, porEntrada);
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const QString usuario = prueba::Servidor::usuario();
    const QString clave = prueba::Servidor::clave();
    const QString ubicacion = prueba::Servidor::ubicacion();
    QTemporaryDir cliente;
    const QString carpeta = cliente.filePath(u"inst"_s);
    prueba::Servidor::instalarEn(carpeta, ubicacion);
    const bd::Credenciales general{bd::rutaGeneral(ubicacion), usuario, clave};
    {
        // The sign-in looks the user up in both databases, so the server's user gets a row in
        // each; without them the program would end as in usuarioDesconocido.
        bd::Conexion g, c;
        g.conectar(general);
        c.conectar({bd::rutaCompania(ubicacion, u"NOR"_s), usuario, clave});
        g.ejecutar(
            u"INSERT INTO usuario (usua_cod, usua_nombre, usua_admin) VALUES (?, 'Servidor', 'S')"_s,
            {usuario});
        c.ejecutar(u"INSERT INTO usuario (USER_COD) VALUES (?)"_s, {usuario});
    }
    // The program's own machine-wide settings, naming this install folder.
    const QString xdg = cliente.filePath(u"xdg"_s);
    escribir(xdg + u"/VEXA/Tramvel2026.conf"_s, "[General]\nDirectorio=" + carpeta.toUtf8() + "\n");

    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"XDG_CONFIG_DIRS"_s, xdg);
    // Whoever runs the tests may have this variable set. Without it in the environment, the row
    // that uses the input can get the password only from there.
    entorno.remove(u"ISC_PASSWORD"_s);
    if (!porEntrada)
        entorno.insert(u"ISC_PASSWORD"_s, clave);
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QString::fromUtf8(INVENTARIO_EXE), {ubicacion, usuario, parametro, u"NOR"_s});
    QVERIFY(p.waitForStarted());
    if (porEntrada) {
        p.write(clave.toUtf8() + "\n");
        // Ends the input after the single line, so the program is never left waiting for more.
        p.closeWriteChannel();
    }
    QVERIFY(!p.arguments().contains(clave));
    bd::Conexion g;
    g.conectar(general);
    const QString feccon = u"SELECT FECCON FROM usuario WHERE usua_cod = ?"_s;
    // Today's date in the marker tells that the sign-in is complete, which with the right password
    // only is possible here. It is asked for repeatedly, as the program needs a while to start.
    QTRY_COMPARE_WITH_TIMEOUT(g.valor(feccon, {usuario}).toDate(), QDate::currentDate(), 30000);
    QCOMPARE(::kill(pid_t(p.processId()), SIGTERM), 0);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(g.valor(feccon, {usuario}).isNull());
#endif
}

// Signs in as `usuario`, presses the button named `boton` and returns the window it opened, once
// that window has the keyboard. Any step that fails gives null, also a window of another type than
// V, so callers check it first. `w` receives the new main window, which owns the result: the next
// call makes the earlier pointer invalid.
template<typename V>
V *TstShell::abrirComo(std::unique_ptr<Tfprincipal> &w,
                       const QString &usuario,
                       const QString &boton)
{
    // A new sign-in from the launcher, then the window's button in the left panel. The
    // previous main window goes before the modules it used.
    w.reset();
    cleanup();
    init();
    w = firmar({m_inst, usuario, u"demo"_s, u"NOR"_s});
    if (!w->configurado())
        return nullptr;
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    auto *b = w->findChild<QAbstractButton *>(boton);
    if (!b)
        return nullptr;
    QTest::mouseClick(b, Qt::LeftButton);
    QMdiSubWindow *sub = nullptr;
    // The assignment is part of the condition: the wait ends as soon as there is an active window,
    // and `sub` then holds it.
    if (!QTest::qWaitFor([&] { return (sub = w->mdi()->activeSubWindow()) != nullptr; }))
        return nullptr;
    auto *v = qobject_cast<V *>(sub->widget());
    // Callers type into QApplication::focusWidget() straight away, so the focus must already lie
    // within the new window.
    if (v && !QTest::qWaitFor([v] { return v->isAncestorOf(QApplication::focusWidget()); }))
        return nullptr;
    return v;
}

void TstShell::historiaDelCodigo()
{
    // A supervisor opens it from the menu, with no right of its own, as an MDI child, and
    // scans a unit of the demo's history into it.
    bd::Conexion c;
    c.conectar(
        prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), prueba::personas::administrador));
    const QString codigo =
        c.valor(u"SELECT FIRST 1 MVIN_CODIGO FROM UNIDAD_RUTA ORDER BY MVIN_CODIGO"_s)
            .toString()
            .trimmed();
    // Counted before the scan through another connection: the grid has to show one row for each
    // movement stored.
    const int movimientos =
        c.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ?"_s, {codigo})
            .toInt();
    // With a unit without movements the comparison of rows below would pass on an empty grid.
    QVERIFY(movimientos > 0);
    auto w = firmar({m_inst, u"SUPERVISOR"_s, u"demo"_s, u"NOR"_s});
    QVERIFY(w->configurado());
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QAction *a = w->accion(u"historia_codigo"_s);
    QVERIFY(a && a->isEnabled());
    a->trigger();
    QMdiSubWindow *sub = nullptr;
    QTRY_VERIFY((sub = w->mdi()->activeSubWindow()) != nullptr);
    auto *v = qobject_cast<VentanaHistoria *>(sub->widget());
    QVERIFY(v);
    QTRY_COMPARE(QApplication::focusWidget(), v->Cod);
    // The "\r" is the Enter that a bar-code reader sends after the code, and it starts the search.
    prueba::teclear(v->Cod, codigo + u"\r"_s);
    QCOMPARE(v->grilla->proxy()->rowCount(), movimientos);
    QVERIFY(!v->LUbicacion->text().isEmpty());
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstShell::trabajoDeCadaUsuario()
{
    // Each person of the demo signs in with his own name, never the database owner, so the
    // database checks his privileges; he does his day's work through the program's windows
    // and it is stored.
    bd::Conexion c; // another station's view of what is stored
    c.conectar(
        prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), prueba::personas::administrador));
    // Tries up to 500 units in the order of their codes and asks RUTA_RECHAZO about each. An empty
    // answer means no objection, so the first such unit is returned; if all are refused the result
    // is an empty string, which callers check.
    const auto unidadPara = [&c](int punto, const QString &entrada, int devolucion) {
        // A unit of the demo's history that the route lets make that movement now.
        for (const QVariantList &f :
             c.filas(u"SELECT FIRST 500 MVIN_CODIGO FROM UNIDAD_RUTA ORDER BY MVIN_CODIGO"_s)) {
            const QString codigo = f.at(0).toString().trimmed();
            if (c.valor(u"EXECUTE PROCEDURE RUTA_RECHAZO(?, ?, ?, ?)"_s,
                        {codigo, punto, entrada, devolucion})
                    .toString()
                    .isEmpty())
                return codigo;
        }
        return QString();
    };
    // The newest movement of a unit as one line: point, entry, return, operator, trip and reason,
    // with a blank between them. "1 S N 1 0 " is an entry at point 1 by operator 1, with no trip;
    // it ends in a blank because the reason is empty.
    const auto ultimo = [&c](const QString &codigo) {
        const QVariantList f =
            c.primeraFila(u"SELECT BODC_COD, MVIN_ENTRADA, MVIN_DEVOLUCION, BDOP_ID, "
                          "COALESCE(MVIN_VIAJE, 0), MVIN_MOTIVODEV FROM MOVIMIENTO_INVENTARIO "
                          "WHERE MVIN_CODIGO = ? ORDER BY MVIN_ID DESC ROWS 1"_s,
                          {codigo});
        QStringList l;
        for (const QVariant &v : f)
            l << v.toString().trimmed();
        return l.join(u' ');
    };
    // Lives across the blocks below, so that abrirComo() can destroy the window of one user before
    // it replaces the modules for the next.
    std::unique_ptr<Tfprincipal> w;

    // OPERARIO: a new unit enters at reception.
    {
        auto *v = abrirComo<Tfentrada>(w, prueba::personas::operario, u"BEntradas"_s);
        QVERIFY(v);
        prueba::teclear(QApplication::focusWidget(), u"LAV987650001\r"_s);
        QCOMPARE(m_g.textos(), QStringList());
        QCOMPARE(ultimo(u"LAV987650001"_s), u"1 S N 1 0 "_s);
    }

    // DESPACHO: a unit leaves on the open trip of the vehicle point.
    {
        const int viaje =
            c.valor(u"SELECT MIN(VIDE_ID) FROM VIAJES_DESPACHO WHERE VIDE_ABIERTO = 'S'"_s).toInt();
        QVERIFY(viaje > 0);
        // A unit that may leave from point 4, the "N" and the 0 standing for no entry and no
        // return.
        const QString codigo = unidadPara(4, u"N"_s, 0);
        QVERIFY(!codigo.isEmpty());
        auto *v = abrirComo<Tfsalida>(w, prueba::personas::despacho, u"BSalidas"_s);
        QVERIFY(v);
        QTest::mouseClick(v->findChild<QAbstractButton *>(u"SBViajes"_s), Qt::LeftButton);
        auto *panel = v->findChild<QWidget *>(u"PanelAbiertos"_s);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        auto *grilla = v->findChild<Rejilla *>(u"GrillaViajes"_s);
        auto *abiertos = v->findChild<datos::ConjuntoDatos *>(u"CAbiertos"_s);
        // The grid may show its rows in another order than the data, so each row seen is mapped
        // back to its row in the data set before VIDE_ID is compared. `fila` is the row as seen,
        // the one to double-click, and stays -1 if the trip is not listed.
        int fila = -1;
        for (int f = 0; f < grilla->proxy()->rowCount() && fila < 0; ++f)
            if (abiertos
                    ->valor(grilla->proxy()->mapToSource(grilla->proxy()->index(f, 0)).row(),
                            abiertos->indiceCampo(u"VIDE_ID"_s))
                    .toInt() == viaje)
                fila = f;
        QVERIFY(fila >= 0);
        prueba::dobleClicFila(grilla, fila);
        QTRY_VERIFY(!panel->isVisible());
        // The double click closes the list and makes that trip the current one, and the exit
        // stored below has to carry its number.
        QCOMPARE(v->viajeActual(), viaje);
        auto *cod = v->findChild<QLineEdit *>(u"Cod"_s);
        cod->setFocus();
        prueba::teclear(cod, codigo + u"\r"_s);
        QCOMPARE(m_g.textos(), QStringList());
        QCOMPARE(ultimo(codigo), u"4 N N 0 %1 "_s.arg(viaje)); // exits name no operator
    }

    // SUPERVISOR: a unit at quality control goes back to reception, then a count.
    {
        const QString codigo = unidadPara(1, u"S"_s, 1);
        QVERIFY(!codigo.isEmpty());
        auto *v = abrirComo<Tfdevolucion>(w, prueba::personas::supervisor, u"BDevoluciones"_s);
        QVERIFY(v);
        // The reason goes in first. Its Enter moves the focus on, and the code is then typed
        // wherever the focus has landed.
        v->cajaMotivo->setFocus();
        prueba::teclear(v->cajaMotivo, u"Falla en la prueba\r"_s);
        prueba::teclear(QApplication::focusWidget(), codigo + u"\r"_s);
        QCOMPARE(m_g.textos(), QStringList());
        // An entry that is also a return, at point 1, made by operator 9, the one
        // sucursalYVendedor expects for this user, without a trip and with the reason as typed.
        QCOMPARE(ultimo(codigo), u"1 S S 9 0 Falla en la prueba"_s);
    }
    {
        auto *v = abrirComo<Tfconteo>(w, prueba::personas::supervisor, u"BConteos"_s);
        QVERIFY(v);
        QCOMPARE(v->EBod->text(), u"2"_s);
        // The demo may already hold counts, so the check is for one more than before and not for a
        // fixed number.
        const int antes = c.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s).toInt();
        // Two codes in one go, each with its Enter, as a reader would send them. F2 then stores
        // the count: one head row and two detail rows at point 2.
        prueba::teclear(v->Cod, u"LAV98765000002\rLAV98765000003\r"_s);
        QTest::keyClick(v->Cod, Qt::Key_F2);
        QTRY_VERIFY2(v->panelResumen->isVisible(), qPrintable(m_g.textos().join(u'|')));
        QCOMPARE(m_g.textos(), QStringList());
        QCOMPARE(c.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s).toInt(), antes + 1);
        QCOMPARE(c.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET D JOIN "
                         "BODEGA_CONTROL_CONTEO C ON C.BCCN_ID = D.BCCN_ID WHERE C.BODC_COD = 2 "
                         "AND D.BCCD_CODIGO STARTING WITH 'LAV98765'"_s)
                     .toInt(),
                 2);
    }
    // The last main window goes here, while the modules it works on still exist; cleanup() frees
    // those after the test.
    w.reset();
}

// Both users have the right to open the window, so the message expected is the one about their
// point and not the one about rights that comandos checks.
void TstShell::ventanaQueNoSeAbre_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("salidas en la recepción")
        << u"AUXILIAR"_s << u"salidas"_s
        << u"La bodega asignada al usuario no permite registrar salidas."_s;
    QTest::newRow("entradas donde no se reciben")
        << u"ARCHIVO"_s << u"entradas"_s
        << u"La bodega asignada al usuario no permite registrar entradas."_s;
}

void TstShell::ventanaQueNoSeAbre()
{
    // The user's point takes no such movements: he hears it once, in a real box that he
    // dismisses, and the window is never framed (nothing runs under its constructor while
    // the box waits).
    QFETCH(QString, usuario);
    QFETCH(QString, comando);
    QFETCH(QString, mensaje);
    // This test needs boxes that really open and wait, so it makes its own recorder and modules
    // instead of those of init(). They are declared in the order in which each needs the one
    // before, and so are destroyed the other way round, the window first.
    prueba::GrabadoraConCajas g;
    Tfdm fdm(g);
    TfdmArt art(fdm.Tramvel);
    Tdmctrinv ctr(fdm.Tramvel);
    Tfprincipal w(fdm, art, ctr, {m_inst, usuario, u"x"_s, u"NOR"_s});
    w.terminar = [] {};
    w.FormActivate();
    QVERIFY(w.configurado());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The command below does not return while the box is open, so the timer has to be running
    // before it. It fires in the box's own event loop, and does nothing while no modal window is
    // there.
    QTimer persona; // reads the box, then presses Enter
    persona.setInterval(100);
    connect(&persona, &QTimer::timeout, this, [] {
        if (QWidget *caja = QApplication::activeModalWidget())
            QTest::keyClick(caja, Qt::Key_Return);
    });
    persona.start();
    w.ejecutar(comando);
    persona.stop();
    // Exactly one message, of the informative kind, though the timer could have closed more than
    // one box.
    QCOMPARE(g.textos(), QStringList{u"informacion: "_s + mensaje});
    // A window framed late, through the event loop, would get its chance here, so the empty list
    // below means something.
    QTest::qWait(50);
    QVERIFY(w.mdi()->subWindowList().isEmpty());
}

// Supplies main(), which creates the application object and runs the slots. The include after it
// brings in the code that moc generates for TstShell, needed here because the class with Q_OBJECT
// is defined in a .cpp and not in a header.
QTEST_MAIN(TstShell)
#include "tst_shell.moc"
