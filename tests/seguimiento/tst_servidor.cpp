// A company database on the 127.0.0.1 server, and the server stopped and started again
// under running windows: the entry window with a scan in progress, the movements browser's
// refresh and the look for messages. Needs the server scripts/test.sh starts, and root (the
// server runs as the firebird account).

#include "articulos/reglas/dmart.h"
#include "base/errores/registroerrores.h"
#include "base/nucleo/dm.h"
#include "mensajes/ventanas/avisos.h"
#include "mensajes/ventanas/sondeo.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "seguimiento/ventanas/entrada.h"
#include "seguimiento/ventanas/movinven.h"
#include "seguimiento/ventanas/pendientes.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>

#include <csignal>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString kSinServidor =
    u"Se perdió la comunicación con el servidor de la base de datos. El programa se vuelve a "
    "conectar solo en cuanto el servidor responda; lo que no alcanzó a grabarse sigue en "
    "pantalla."_s;

} // namespace

class TstServidor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void escaneoConElServidorDetenido();
    void laLineaSigueSinServidor();
    void grabacionConElServidorDetenido();
    void rafagaTrasLaCaida();
    void cerrarConPendientes();
    void ventanaDePendientes();
    void estacionMuertaNoPierdeLecturas();
    void reinicioEntreEscaneosNoSeNota();
    void refrescoDelVisorAtraviesaElReinicio();
    void sondeoDeMensajesSeReanuda();

private:
    /// Stops the server (as a restart does: every attachment is cut) or starts it again.
    void servidor(const char *orden);
    Tfentrada *abrirEntrada(int punto = 1);
    void escanear(const QString &codigo);
    int contar(const QString &codigo);
    std::unique_ptr<prueba::CompaniaEnServidor> m_compania;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
    std::unique_ptr<TfdmArt> m_art;
    QPointer<QWidget> m_w;
    std::unique_ptr<prueba::Bases> m_bases;
};

void TstServidor::initTestCase()
{
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    if (geteuid() != 0)
        QSKIP("stopping the test server needs root");
    QStandardPaths::setTestModeEnabled(true); // the station's journal goes there
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta()); // the error path logs there
    m_compania = std::make_unique<prueba::CompaniaEnServidor>();
    bd::Conexion db;
    db.conectar(m_compania->como(prueba::personas::administrador));
    for (const char *s : {
             "INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
             "INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', 'S', 'S', 'N', 'S', "
             "'N', 'N')",
             // Its entries wait for a document and F2.
             "INSERT INTO BODEGA_CONTROL VALUES (2, '01', 2, 'Calidad', 'N', 'S', 'S', 'S', 'S', "
             "'N')",
             "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')",
             "INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (2, 'Beto', 1)",
         })
        db.ejecutar(QString::fromUtf8(s));
}

void TstServidor::cleanupTestCase()
{
    if (!m_compania)
        return;
    servidor("resume"); // whatever a failed test left
    m_compania.reset();
}

void TstServidor::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    m_fdm->Tramvel.conectar(m_compania->como(prueba::personas::operario));
    m_fdm->cargue_configuracion();
    m_fdm->sesion.color_final_ventana = u"16777215"_s;
    m_fdm->sesion.usuario = prueba::personas::operario;
    m_fdm->usuario = prueba::personas::operario;
    m_art = std::make_unique<TfdmArt>(m_fdm->Tramvel);
    {
        // Emptied by the owner: the operator may delete neither.
        bd::Conexion duenio;
        duenio.conectar(m_compania->credenciales());
        duenio.ejecutar(u"DELETE FROM MOVIMIENTO_INVENTARIO"_s);
        duenio.ejecutar(u"DELETE FROM MENSAJERIA"_s);
    }
    // Each case starts with the station's journal empty.
    const bd::Credenciales &c = m_fdm->Tramvel.credenciales();
    QFile::remove(seguimiento::DiarioEstacion::rutaPara(
        errores::registro::carpetaPropia(), c.baseDatos, c.usuario));
}

void TstServidor::cleanup()
{
    servidor("resume");
    delete m_w;
    m_art.reset();
    m_fdm.reset();
}

void TstServidor::servidor(const char *orden)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(u"bash"_s, {QString::fromUtf8(FBSERVER_SH), QString::fromLatin1(orden)});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
}

Tfentrada *TstServidor::abrirEntrada(int punto)
{
    m_fdm->sesion.punto_venta = punto;
    auto *w = new Tfentrada(*m_fdm, *m_art);
    m_w = w;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(w)); }();
    w->Cod->setFocus();
    return w;
}

void TstServidor::escanear(const QString &codigo)
{
    // A scanner types like a keyboard and ends with Enter, into what has the focus.
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    prueba::teclear(foco, codigo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

int TstServidor::contar(const QString &codigo)
{
    bd::Conexion otra; // another station's view of what is stored
    otra.conectar(m_compania->como(prueba::personas::operario));
    return otra
        .valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ?"_s, {codigo})
        .toInt();
}

void TstServidor::escaneoConElServidorDetenido()
{
    Tfentrada *w = abrirEntrada();
    escanear(u"LAV000000001"_s);
    QCOMPARE(m_g.textos(), QStringList{});
    QCOMPARE(contar(u"LAV000000001"_s), 1);

    servidor("pause");
    escanear(u"LAV000000002"_s);
    // One message in Spanish; the scan is taken, and shows as pending.
    QCOMPARE(m_g.mensajes.size(), 1);
    QCOMPARE(m_g.mensajes.at(0).texto, kSinServidor);
    QCOMPARE(w->ultimo->text(), u"Pendiente de grabar:LAV000000002 (1 pendiente)"_s);
    QCOMPARE(w->pendientes(), 1);
    QVERIFY(w->Cod->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w->Cod);
    QTest::qWait(1500); // the window's clock runs on meanwhile, and asks nothing
    QCOMPARE(m_g.mensajes.size(), 1);

    servidor("resume");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    QCOMPARE(contar(u"LAV000000002"_s), 1);
    QCOMPARE(contar(u"LAV000000001"_s), 1); // nothing stored before the outage is lost
    QCOMPARE(w->ultimo->text(), u"Pendientes grabados:1"_s);
    QCOMPARE(w->pendientes(), 0);
    QVERIFY(w->Cod->text().isEmpty());

    // The next unit goes as usual.
    escanear(u"LAV000000003"_s);
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    QCOMPARE(contar(u"LAV000000002"_s), 1);
    QCOMPARE(contar(u"LAV000000003"_s), 1);
}

void TstServidor::laLineaSigueSinServidor()
{
    // While the server is away the window goes on taking scans, with the checks that need
    // no server; once it answers they are stored in scan order, at the moment of each scan.
    Tfentrada *w = abrirEntrada();
    servidor("pause");
    escanear(u"LAV000000004"_s);
    escanear(u"LAV000000005"_s);
    escanear(u"LAV000000005"_s);
    escanear(u"LAV1"_s);
    QCOMPARE(m_g.textos(),
             (QStringList{u"dialogoError: "_s + kSinServidor,
                          u"informacion: El código LAV000000005 ya está pendiente de grabar."_s,
                          u"informacion: Código incorrecto."_s}));
    QCOMPARE(w->ultimo->text(), u"Pendiente de grabar:LAV000000005 (2 pendientes)"_s);

    servidor("resume");
    escanear(u"LAV000000006"_s);
    QVERIFY2(m_g.mensajes.size() == 3, qPrintable(m_g.textos().join(u'|')));
    const QList<QVariantList> filas =
        m_fdm->Tramvel.filas(u"SELECT MVIN_CODIGO, MVIN_FECHA FROM MOVIMIENTO_INVENTARIO "
                             "ORDER BY MVIN_ID"_s);
    QCOMPARE(filas.size(), 3);
    QCOMPARE(filas.at(0).at(0).toString(), u"LAV000000004"_s);
    QCOMPARE(filas.at(1).at(0).toString(), u"LAV000000005"_s);
    QCOMPARE(filas.at(2).at(0).toString(), u"LAV000000006"_s);
    QVERIFY(filas.at(0).at(1).toDateTime() <= filas.at(1).at(1).toDateTime());
    QVERIFY(filas.at(1).at(1).toDateTime() <= filas.at(2).at(1).toDateTime());
    QVERIFY(w->ultimo->text().startsWith(u"Ultimo código:LAV000000006-"_s));
    QCOMPARE(w->pendientes(), 0);
}

void TstServidor::grabacionConElServidorDetenido()
{
    // Accepted while the server answered; it goes away before F2 stores the movement.
    m_fdm->Tramvel.ejecutar(
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (5000, 1, CURRENT_TIMESTAMP - 1, 'LAV000000009', "
        "'LAV', 'S')"_s);
    Tfentrada *w = abrirEntrada(2);
    escanear(u"LAV000000009"_s);
    QCOMPARE(QApplication::focusWidget(), w->EDoc);
    QTest::keyClicks(w->EDoc, u"REM-778"_s);
    servidor("pause");
    QTest::keyClick(w->EDoc, Qt::Key_F2);
    QCOMPARE(m_g.textos(), QStringList{u"dialogoError: "_s + kSinServidor});
    QCOMPARE(w->ultimo->text(), u"Pendiente de grabar:LAV000000009 (1 pendiente)"_s);

    servidor("resume");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    // Stored once, with the document typed before the outage.
    QCOMPARE(
        m_fdm->Tramvel.filas(u"SELECT MVIN_NRODOC FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 2"_s),
        (QList<QVariantList>{{u"REM-778"_s}}));
    QCOMPARE(w->ultimo->text(), u"Pendientes grabados:1"_s);
}

void TstServidor::rafagaTrasLaCaida()
{
    // The store fails because the server went away: told once, the scan taken; once the
    // server is back, a burst typed as a scanner types stores the pending one and then the
    // three, in order, for the operator chosen.
    m_fdm->sesion.vendedor = 2;
    Tfentrada *w = abrirEntrada();
    servidor("pause");
    escanear(u"LAV000000021"_s);
    QCOMPARE(m_g.textos(), QStringList{u"dialogoError: "_s + kSinServidor});
    servidor("resume");
    QTest::keyClicks(QApplication::focusWidget(), u"LAV000000022\rLAV000000023\rLAV000000024\r"_s);
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    QStringList guardados;
    for (const QVariantList &f :
         m_fdm->Tramvel.filas(u"SELECT MVIN_CODIGO, BDOP_ID FROM MOVIMIENTO_INVENTARIO "
                              "ORDER BY MVIN_ID"_s)) {
        guardados << f.at(0).toString();
        QCOMPARE(f.at(1).toInt(), 2);
    }
    QCOMPARE(
        guardados,
        (QStringList{u"LAV000000021"_s, u"LAV000000022"_s, u"LAV000000023"_s, u"LAV000000024"_s}));
    QVERIFY(w->Cod->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w->Cod);
}

void TstServidor::cerrarConPendientes()
{
    // Closing with scans pending asks; closed or not, the station keeps them, and a window
    // opened later stores them first.
    Tfentrada *w = abrirEntrada();
    servidor("pause");
    escanear(u"LAV000000031"_s);
    escanear(u"LAV000000032"_s);
    m_g.limpiar();
    m_g.responder({false, true});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(m_g.textos(),
             QStringList{u"pregunta: Hay 2 lecturas pendientes de grabar. Quedan guardadas en "
                         "este equipo y se grabarán cuando el servidor responda. ¿Desea cerrar "
                         "la ventana?"_s});
    QVERIFY(w->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(m_g.mensajes.size(), 2);
    QTRY_VERIFY(!w->isVisible());
    delete m_w;

    servidor("resume");
    m_g.limpiar();
    Tfentrada *otra = abrirEntrada();
    QCOMPARE(otra->pendientes(), 2);
    escanear(u"LAV000000033"_s);
    QVERIFY2(m_g.mensajes.isEmpty(), qPrintable(m_g.textos().join(u'|')));
    for (const QString &c : {u"LAV000000031"_s, u"LAV000000032"_s, u"LAV000000033"_s})
        QCOMPARE(contar(c), 1);
}

void TstServidor::ventanaDePendientes()
{
    // A scan already stored, taken again while the server is away: the server refuses it
    // when the journal is stored. "Pendientes" shows it with the server's reason; Supr
    // drops it after asking, and the log says who and when.
    m_fdm->Tramvel.ejecutar(
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (6000, 1, CURRENT_TIMESTAMP - 1, 'LAV000000041', "
        "'LAV', 'S')"_s);
    Tfentrada *w = abrirEntrada();
    servidor("pause");
    escanear(u"LAV000000041"_s);
    escanear(u"LAV000000042"_s);
    servidor("resume");
    m_g.limpiar();
    auto *p = new VentanaPendientes(*m_fdm);
    p->setAttribute(Qt::WA_DeleteOnClose, false);
    const std::unique_ptr<VentanaPendientes> dueno(p);
    p->show();
    p->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p));
    QCOMPARE(p->tabla->rowCount(), 2);
    QCOMPARE(p->LResumen->text(), u"Pendientes: 2   Rechazadas: 0"_s);

    QTest::keyClick(p->tabla, Qt::Key_F2);
    const QString motivo = u"El código LAV000000041 ya tiene una entrada en la bodega."_s;
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: El servidor rechazó 1 de las lecturas pendientes:\n"
                         "LAV000000041: "_s +
                         motivo});
    QCOMPARE(contar(u"LAV000000042"_s), 1);
    QCOMPARE(contar(u"LAV000000041"_s), 1);
    QCOMPARE(p->tabla->rowCount(), 1);
    QCOMPARE(p->tabla->item(0, 4)->text(), u"Rechazada: "_s + motivo);
    QCOMPARE(w->pendientes(), 0);

    m_g.limpiar();
    m_g.responder({false, true});
    QTest::mouseClick(p->tabla->viewport(),
                      Qt::LeftButton,
                      {},
                      p->tabla->visualRect(p->tabla->model()->index(0, 1)).center());
    QTest::keyClick(p->tabla, Qt::Key_Delete);
    QCOMPARE(p->tabla->rowCount(), 1); // answered no
    QTest::keyClick(p->tabla, Qt::Key_Delete);
    QCOMPARE(p->tabla->rowCount(), 0);
    QCOMPARE(m_g.mensajes.size(), 2);
    QVERIFY(m_g.mensajes.at(1).texto.startsWith(
        u"¿Desea descartar la lectura del código LAV000000041 ("_s));
    QFile log(QDir(m_bases->carpeta()).filePath(u"ERRORES.TXT"_s));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString lineas = QString::fromLatin1(log.readAll());
    QVERIFY2(lineas.contains(u",OPERARIO,Lectura pendiente descartada: código LAV000000041"_s),
             qPrintable(lineas));
}

void TstServidor::estacionMuertaNoPierdeLecturas()
{
    // A station scans, the server stops while the scans go on, and the station is killed
    // (SIGKILL, nothing of it runs after). Started again, with the server back, its first
    // scan stores what the dead one had taken, in order: every scan stored exactly once.
    const auto iniciar = [this](QProcess &p) {
        p.start(QString::fromUtf8(ESTACION_ESCANEO_EXE), {m_compania->ruta(), u"1"_s});
        QVERIFY(p.waitForStarted());
    };
    QStringList dichas;
    const auto escanearEn = [&dichas](QProcess &p, const QString &codigo) {
        p.write((codigo + u'\n').toUtf8());
        QVERIFY(p.waitForBytesWritten());
        QByteArray linea;
        while (!linea.endsWith('\n')) {
            QVERIFY2(p.waitForReadyRead(60000), p.readAllStandardError().constData());
            linea += p.readLine();
        }
        dichas << QString::fromUtf8(linea).trimmed();
    };
    QProcess a;
    iniciar(a);
    for (int i = 51; i <= 53; ++i)
        escanearEn(a, u"LAV%1"_s.arg(i, 9, 10, QLatin1Char('0')));
    servidor("pause");
    for (int i = 54; i <= 57; ++i)
        escanearEn(a, u"LAV%1"_s.arg(i, 9, 10, QLatin1Char('0')));
    QVERIFY2(dichas.last().endsWith(u"Pendiente de grabar:LAV000000057 (4 pendientes)"_s),
             qPrintable(dichas.join(u" / "_s)));
    ::kill(pid_t(a.processId()), SIGKILL);
    QVERIFY(a.waitForFinished());

    servidor("resume");
    QProcess b;
    iniciar(b);
    escanearEn(b, u"LAV000000058"_s);
    QVERIFY2(dichas.last().startsWith(u"LAV000000058\tUltimo código:LAV000000058-"_s),
             qPrintable(dichas.join(u" / "_s)));
    b.closeWriteChannel();
    QVERIFY(b.waitForFinished());
    QStringList guardados;
    for (const QVariantList &f : m_fdm->Tramvel.filas(
             u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_FECHA, MVIN_ID"_s))
        guardados << f.at(0).toString();
    QStringList esperados;
    for (int i = 51; i <= 58; ++i)
        esperados << u"LAV%1"_s.arg(i, 9, 10, QLatin1Char('0'));
    QCOMPARE(guardados, esperados);
}

void TstServidor::reinicioEntreEscaneosNoSeNota()
{
    Tfentrada *w = abrirEntrada();
    escanear(u"LAV000000007"_s);
    servidor("pause");
    servidor("resume");
    // The connection attaches again at the next scan; the operator sees nothing of it.
    escanear(u"LAV000000008"_s);
    QVERIFY2(m_g.mensajes.isEmpty(), qPrintable(m_g.textos().join(u'|')));
    QCOMPARE(contar(u"LAV000000008"_s), 1);
    QVERIFY(w->Cod->text().isEmpty());
}

void TstServidor::refrescoDelVisorAtraviesaElReinicio()
{
    m_fdm->Tramvel.ejecutar(
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (1, 1, ?, 'LAV000000001', 'LAV', 'S')"_s,
        {QDate::currentDate().startOfDay().addSecs(60)});
    m_fdm->sesion.punto_venta = 1;
    auto *w = new Tfmovinven(*m_fdm);
    m_w = w;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(900, 600);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->grilla, Qt::Key_F2);
    auto &movimientos = *w->findChild<datos::ConjuntoDatos *>(u"CMovimiento"_s);
    QCOMPARE(movimientos.filas(), 1);

    w->Timer1.setInterval(100); // a minute, shortened for the test
    servidor("pause");
    QTest::qWait(800);
    // Said once, not at every refresh, and the refresh goes on.
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    QCOMPARE(m_g.mensajes.at(0).texto, kSinServidor);
    QVERIFY(w->Timer1.isActive());

    servidor("resume");
    bd::Conexion otra;
    otra.conectar(m_compania->como(prueba::personas::operario));
    otra.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                  "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (2, 1, ?, 'LAV000000002', "
                  "'LAV', 'S')"_s,
                  {QDate::currentDate().startOfDay().addSecs(120)});
    QTRY_COMPARE(movimientos.filas(), 2);
    QCOMPARE(m_g.mensajes.size(), 1);
}

void TstServidor::sondeoDeMensajesSeReanuda()
{
    mensajes::SondeoMensajes sondeo(*m_fdm);
    sondeo.sondear();
    QVERIFY(sondeo.temporizador()->isActive());
    sondeo.temporizador()->setInterval(100); // ten seconds, shortened for the test

    servidor("pause");
    sondeo.temporizador()->start();
    QTest::qWait(600);
    // No box from the background look, and it goes on looking.
    QVERIFY2(m_g.mensajes.isEmpty(), qPrintable(m_g.textos().join(u'|')));
    QVERIFY(sondeo.temporizador()->isActive());

    servidor("resume");
    bd::Conexion otra;
    otra.conectar(m_compania->como(prueba::personas::operario));
    otra.ejecutar(u"INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_DESTINO, "
                  "MENS_NIVEL, MENS_FECHA, MENS_HORA) VALUES (0, 'ADMIN', 'Inventario el "
                  "viernes', 'OPERARIO', 0, '2026-12-01', '08:30:00')"_s);
    QTRY_VERIFY(sondeo.ventana()->isVisible());
    QVERIFY(m_g.mensajes.isEmpty());
    sondeo.ventana()->hide();
}

QTEST_MAIN(TstServidor)
#include "tst_servidor.moc"
