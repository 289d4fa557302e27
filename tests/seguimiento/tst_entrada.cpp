// The entry window, driven as an operator and a barcode scanner drive it: codes typed into
// the real window followed by Enter, against a real company database.

#include "articulos/reglas/dmart.h"
#include "base/bd/firebird.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "prueba/ventanas.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/reglas/escaneo.h"
#include "seguimiento/ventanas/entrada.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

/// The movement buffer of a scanning window, found by name as the error path names it.
datos::ConjuntoDatos &activo(QWidget *w)
{
    auto *c = w->findChild<datos::ConjuntoDatos *>(u"CActivo"_s);
    Q_ASSERT(c);
    return *c;
}

} // namespace

class TstEntrada : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void codigos_data();
    void codigos();
    void documentoEsperaF2();
    void teclasConModificadores();
    void operarioHeredado();
    void sinPuntoAsignado();
    void puntoSinEntradas();
    void grabacionRechazadaDejaLaVentanaLista();
    void cadaFalloDeGrabacion_data();
    void cadaFalloDeGrabacion();
    void sinPermisoParaNingunaGrabacion();
    void codigoDemasiadoLargo_data();
    void codigoDemasiadoLargo();
    void registroDeErroresSinEscritura();
    void rafagaDeCincuenta();
    void otraEstacionSeAdelanta();
    void tecleoLentoConElRelojEnMarcha();
    void fallosDelChequeoDevuelvenElFoco_data();
    void fallosDelChequeoDevuelvenElFoco();
    void escaneoMientrasHayUnMensaje();
    void puntoElegidoSeConserva();
    void focoAlVolverALaVentana();
    void destruirConElFocoEnElCodigo();
    void respuestaPerdidaNoGrabaDosVeces();

private:
    Tfentrada *abrir(int punto, int vendedor = 0, bool esperar = true);
    void escanear(const QString &codigo);
    /// Types as a person or a slow scanner does: one key at a time into whatever has the
    /// focus, with the event loop (and so the window's clock) running in between.
    void teclearDespacio(const QString &texto, int msEntreTeclas);
    void prepararModulos(Interlocutor &interlocutor);
    int contar(const QString &where = u"1 = 1"_s);
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
    std::unique_ptr<TfdmArt> m_art;
    QPointer<Tfentrada> m_w;
};

void TstEntrada::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the station's journal goes there
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta()); // the error path logs there
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    const char *fijos[] = {
        "INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
        // code, order, entries, operator, document, vehicle
        "INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', 'S', 'S', 'N', 'S', 'N', 'N')",
        "INSERT INTO BODEGA_CONTROL VALUES (2, '01', 2, 'Calidad', 'N', 'S', 'S', 'S', 'S', 'N')",
        "INSERT INTO BODEGA_CONTROL VALUES (3, '01', 3, 'Terminado', 'N', 'S', 'S', 'S', 'N', 'N')",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement, wrapped
        "INSERT INTO BODEGA_CONTROL VALUES (4, '01', 4, 'Sin entradas', 'N', 'N', 'S', 'S', 'N', "
        "'N')",
        "INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (1, 'Ana', 1)",
        "INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (2, 'Beto', 1)",
        "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')",
        "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('NEVERA20', 'Nevera 20 pies')",
    };
    for (const char *s : fijos)
        db.ejecutar(QString::fromUtf8(s));
    // A store the server refuses, for the refused-save case.
    prueba::cambiarEsquema(
        m_ruta,
        {u"CREATE EXCEPTION E_PRUEBA 'Unidad bloqueada para la prueba'"_s,
         u"CREATE TRIGGER T_PRUEBA FOR MOVIMIENTO_INVENTARIO BEFORE INSERT AS BEGIN "
         "IF (NEW.MVIN_CODIGO = 'LAV000000666') THEN EXCEPTION E_PRUEBA; END"_s,
         // A store refused by a constraint.
         u"ALTER TABLE MOVIMIENTO_INVENTARIO ADD CONSTRAINT CK_PRUEBA CHECK (MVIN_CODIGO <> "
         "'LAV000000555')"_s,
         // And one that needs a right the operator lacks: only this unit's store writes to
         // a table nobody was granted (a dynamic statement runs with the user's rights).
         u"CREATE TABLE PRUEBA_PRIVADA (X VARCHAR(50))"_s,
         u"CREATE TRIGGER T_PRUEBA_PRIVADA FOR MOVIMIENTO_INVENTARIO BEFORE INSERT AS BEGIN "
         "IF (NEW.MVIN_CODIGO = 'LAV000000444') THEN EXECUTE STATEMENT ('INSERT INTO "
         "PRUEBA_PRIVADA VALUES (?)') (NEW.MVIN_CODIGO); END"_s});
    prueba::cambiarEsquema(m_ruta, {u"REVOKE ALL ON PRUEBA_PRIVADA FROM PUBLIC"_s}, false);
}

void TstEntrada::cleanupTestCase()
{
    m_bases.reset();
}

void TstEntrada::init()
{
    m_g.limpiar();
    prepararModulos(m_g);
    prueba::comoDuenio(m_ruta, u"DELETE FROM MOVIMIENTO_INVENTARIO"_s);
}

void TstEntrada::prepararModulos(Interlocutor &interlocutor)
{
    delete m_w;
    m_art.reset();
    m_fdm = std::make_unique<Tfdm>(interlocutor);
    m_fdm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::operario));
    m_fdm->usuario = m_fdm->sesion.usuario = prueba::personas::operario;
    m_fdm->cargue_configuracion();
    m_fdm->sesion.color_final_ventana = u"16777215"_s;
    m_art = std::make_unique<TfdmArt>(m_fdm->Tramvel);
}

void TstEntrada::cleanup()
{
    delete m_w;
    m_art.reset();
    m_fdm.reset();
}

Tfentrada *TstEntrada::abrir(int punto, int vendedor, bool esperar)
{
    m_fdm->sesion.punto_venta = punto;
    m_fdm->sesion.vendedor = vendedor;
    m_w = new Tfentrada(*m_fdm, *m_art);
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->show();
    if (!esperar)
        return m_w;
    m_w->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_w)); }();
    m_w->Cod->setFocus();
    return m_w;
}

void TstEntrada::escanear(const QString &codigo)
{
    // A scanner types like a keyboard and ends with Enter.
    prueba::teclear(m_w->Cod, codigo);
    QTest::keyClick(m_w->Cod, Qt::Key_Return);
}

void TstEntrada::teclearDespacio(const QString &texto, int msEntreTeclas)
{
    for (QChar c : texto) {
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco);
        if (c == u'\r')
            QTest::keyClick(foco, Qt::Key_Return);
        else
            QTest::keyClick(foco, c.toLatin1());
        QTest::qWait(msEntreTeclas);
    }
}

int TstEntrada::contar(const QString &where)
{
    return m_fdm->Tramvel.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE "_s + where)
        .toInt();
}

void TstEntrada::codigos_data()
{
    QTest::addColumn<int>("punto");
    QTest::addColumn<QStringList>("antes"); // "code@point" movements stored beforehand
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensaje"); // empty: stored

    const QString previa = u"El código LAV000000001 no tiene una entrada en la bodega previa."_s;
    const QString ya = u"El código LAV000000001 ya tiene una entrada en la bodega."_s;
    QTest::newRow("11 caracteres") << 1 << QStringList{} << "LAV00000001"
                                   << "Código incorrecto.";
    QTest::newRow("12 caracteres en el primer punto") << 1 << QStringList{} << "LAV000000001"
                                                      << "";
    QTest::newRow("articulo largo") << 1 << QStringList{} << "NEVERA20000000001"
                                    << "";
    QTest::newRow("articulo de mas de 15 caracteres")
        << 1 << QStringList{} << "CAJA-LAVADORAS-LOTE-2026000000001"
        << "El artículo CAJA-LAVADORAS-LOTE-2026 no existe o está inactivo.";
    QTest::newRow("un emoji es un caracter") << 1 << QStringList{} << "LAV0000001😀"
                                             << "Código incorrecto.";
    QTest::newRow("articulo inexistente") << 1 << QStringList{} << "XYZ000000001"
                                          << "El artículo XYZ no existe o está inactivo.";
    QTest::newRow("sin movimientos en el punto 3")
        << 3 << QStringList{} << "LAV000000001" << previa;
    QTest::newRow("un orden abajo") << 3 << QStringList{u"1"_s, u"2"_s} << "LAV000000001"
                                    << "";
    QTest::newRow("dos ordenes abajo") << 3 << QStringList{u"1"_s} << "LAV000000001" << previa;
    QTest::newRow("mismo orden") << 1 << QStringList{u"1"_s} << "LAV000000001" << ya;
    QTest::newRow("orden mayor") << 1 << QStringList{u"1"_s, u"2"_s} << "LAV000000001" << ya;
}

void TstEntrada::codigos()
{
    QFETCH(int, punto);
    QFETCH(QStringList, antes);
    QFETCH(QString, codigo);
    QFETCH(QString, mensaje);
    int id = 1000;
    for (const QString &p : antes)
        m_fdm->Tramvel.ejecutar(
            u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
            "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, ?, ?, ?, 'LAV', 'S')"_s,
            {++id, p.toInt(), QDateTime::currentDateTime().addSecs(-2000 + id), codigo});
    abrir(punto);
    escanear(codigo);
    const int guardados =
        contar(u"BODC_COD = "_s + QString::number(punto) + u" AND MVIN_ID < 1000"_s);
    if (mensaje.isEmpty()) {
        QCOMPARE(m_g.textos(), QStringList{});
        QCOMPARE(guardados, 1);
        QVERIFY(m_w->ultimo->isVisible());
        QVERIFY(m_w->ultimo->text().startsWith(u"Ultimo código:"_s + codigo + u"-"_s));
        QVERIFY(m_w->Cod->text().isEmpty()); // ready for the next unit
        QCOMPARE(
            m_fdm->Tramvel
                .valor(u"SELECT MVIN_ARTICULO FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID < 1000"_s)
                .toString(),
            codigo.left(codigo.size() - 9));
    } else {
        QCOMPARE(m_g.textos(), QStringList{u"informacion: "_s + mensaje});
        QCOMPARE(guardados, 0);
        QVERIFY(m_w->Cod->text().isEmpty());
        QVERIFY(m_w->articulo->text().isEmpty());
        QVERIFY(m_w->Edit1->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_w->Cod);
    }
}

void TstEntrada::documentoEsperaF2()
{
    m_fdm->Tramvel.ejecutar(
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (5000, 1, CURRENT_TIMESTAMP - 1, 'LAV000000007', 'LAV', 'S')"_s);
    abrir(2);
    QVERIFY(m_w->EDoc->isVisible());
    QVERIFY(!m_w->EVeh->isVisible());
    escanear(u"LAV000000007"_s);
    QCOMPARE(contar(u"BODC_COD = 2"_s), 0); // accepted, waiting for the document
    QCOMPARE(m_w->Edit1->text(), u"Lavadora"_s);
    QCOMPARE(QApplication::focusWidget(), m_w->EDoc);
    QTest::keyClicks(m_w->EDoc, u"REM-778"_s);
    QTest::keyClick(m_w->EDoc, Qt::Key_F2);
    QCOMPARE(
        m_fdm->Tramvel.valor(u"SELECT MVIN_NRODOC FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 2"_s)
            .toString(),
        u"REM-778"_s);
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstEntrada::teclasConModificadores()
{
    m_fdm->Tramvel.ejecutar(
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (5000, 1, CURRENT_TIMESTAMP - 1, 'LAV000000008', 'LAV', 'S')"_s);
    abrir(2);
    escanear(u"LAV000000008"_s);
    for (auto mod : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier})
        QTest::keyClick(m_w->EDoc, Qt::Key_F2, mod);
    QCOMPARE(contar(u"BODC_COD = 2"_s), 0);
    QTest::keyClick(m_w->EDoc, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(m_w->isVisible());
    QTest::keyClick(m_w->EDoc, Qt::Key_Escape); // Esc alone cancels and closes
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(contar(u"BODC_COD = 2"_s), 0);
}

void TstEntrada::operarioHeredado()
{
    abrir(1, 1); // the user's operator id is 1 (Ana)
    QVERIFY(m_w->LOper->isVisible());
    QCOMPARE(m_w->LOper->currentText(), u"Ana"_s);
    // Beto takes over; the next records keep him.
    prueba::elegir(m_w->LOper, u"Beto"_s);
    m_w->Cod->setFocus();
    escanear(u"LAV000000101"_s);
    QCOMPARE(m_w->LOper->currentText(), u"Beto"_s);
    escanear(u"LAV000000102"_s);
    QCOMPARE(m_fdm->Tramvel.filas(
                 u"SELECT MVIN_CODIGO, BDOP_ID FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s),
             (QList<QVariantList>{{u"LAV000000101"_s, 2}, {u"LAV000000102"_s, 2}}));
}

void TstEntrada::sinPuntoAsignado()
{
    abrir(0);
    // Every box shows until a point is picked.
    for (QWidget *w : {static_cast<QWidget *>(m_w->EDoc),
                       static_cast<QWidget *>(m_w->EVeh),
                       static_cast<QWidget *>(m_w->LOper)})
        QVERIFY(w->isVisible());
    QVERIFY(m_w->LBod->isEnabled());
    prueba::elegir(m_w->LBod, u"Terminado"_s);
    QVERIFY(!m_w->EDoc->isVisible());
    QVERIFY(!m_w->LOper->isVisible());
    QCOMPARE(m_w->orden(), 3);
}

void TstEntrada::puntoSinEntradas()
{
    // Said once (it was said twice, the second box running the first one's close under
    // the constructor), and the window closes as soon as it is shown.
    abrir(4, 0, false);
    QCOMPARE(m_g.textos(),
             QStringList{
                 u"informacion: La bodega asignada al usuario no permite registrar entradas."_s});
    QTRY_VERIFY(!m_w || !m_w->isVisible());
}

void TstEntrada::grabacionRechazadaDejaLaVentanaLista()
{
    abrir(1);
    escanear(u"LAV000000666"_s);
    QCOMPARE(contar(), 0);
    QCOMPARE(m_g.ultimo().tipo, prueba::Grabadora::Tipo::DialogoError);
    QVERIFY2(m_g.ultimo().crudo.contains(u"Unidad bloqueada para la prueba"_s),
             qPrintable(m_g.ultimo().crudo));
    // Refused and reported: the window is ready for the next scan, clock running.
    QVERIFY(m_w->Cod->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), m_w->Cod);
    QVERIFY(activo(m_w).valor(u"MVIN_CODIGO"_s).isNull());
    QVERIFY(m_w->Timer1.isActive());
    QTest::qWait(2100);
    const QDateTime antes = QDateTime::currentDateTime().addMSecs(-1100);
    escanear(u"LAV000000667"_s);
    const QVariantList fila =
        m_fdm->Tramvel.filas(u"SELECT MVIN_CODIGO, MVIN_FECHA FROM MOVIMIENTO_INVENTARIO"_s)
            .value(0);
    QCOMPARE(fila.value(0).toString(), u"LAV000000667"_s); // not appended to the refused one
    QVERIFY2(fila.value(1).toDateTime() >= antes, qPrintable(fila.value(1).toString()));
}

void TstEntrada::cadaFalloDeGrabacion_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensaje"); // what the user is told
    QTest::newRow("excepción de un trigger")
        << u"LAV000000666"_s << u"Unidad bloqueada para la prueba"_s;
    QTest::newRow("restricción") << u"LAV000000555"_s << u"CK_PRUEBA"_s;
    QTest::newRow("permiso que falta")
        << u"LAV000000444"_s
        << u"El usuario OPERARIO no tiene permiso para agregar registros en la tabla "
           "PRUEBA_PRIVADA."_s;
}

void TstEntrada::cadaFalloDeGrabacion()
{
    // Whatever ends a store, the window says it once and takes the next codes at once, for
    // the operator chosen, however fast the scanner types them.
    QFETCH(QString, codigo);
    QFETCH(QString, mensaje);
    prueba::GrabadoraConCajas g; // the error box is a real one, with its own event loop
    prepararModulos(g);
    const auto volver = qScopeGuard([this] { prepararModulos(m_g); });
    abrir(1, 2);
    QString rafaga;
    QStringList siguientes;
    for (int i = 1; i <= 3; ++i) {
        siguientes << u"LAV%1"_s.arg(800 + i, 9, 10, QLatin1Char('0'));
        rafaga += siguientes.last() + u'\r';
    }
    // The scanner goes on while the box is up; the operator, having read it, presses Enter.
    auto teclado = [] {
        QWidget *caja = QApplication::activeModalWidget();
        return caja && caja->focusWidget() ? caja->focusWidget() : caja;
    };
    bool vioLaCaja = false;
    QTimer::singleShot(200, this, [&] {
        vioLaCaja = teclado() != nullptr;
        if (!vioLaCaja)
            return;
        prueba::teclear(teclado(), rafaga);
        QTimer::singleShot(300, [teclado] {
            if (teclado())
                QTest::keyClick(teclado(), Qt::Key_Return);
        });
    });
    QTest::keyClicks(m_w->Cod, codigo + u'\r');
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(vioLaCaja);
    QTRY_COMPARE(contar(), 3);
    QCOMPARE(g.mensajes.size(), 1);
    QVERIFY2(g.ultimo().texto.contains(mensaje), qPrintable(g.ultimo().texto));
    QStringList guardados;
    for (const QVariantList &f : m_fdm->Tramvel.filas(
             u"SELECT MVIN_CODIGO, BDOP_ID FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s)) {
        guardados << f.at(0).toString();
        QCOMPARE(f.at(1).toInt(), 2);
    }
    QCOMPARE(guardados, siguientes);
    QVERIFY(m_w->Cod->text().isEmpty());
    QVERIFY(m_w->Timer1.isActive());
    // Without a window manager nobody hands the activation back when the box goes.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    QTRY_COMPARE(QApplication::focusWidget(), m_w->Cod);
}

void TstEntrada::sinPermisoParaNingunaGrabacion()
{
    // An installation that forgot a grant the movement triggers need: every store fails.
    // The scanner goes on while each error box is up, and the operator dismisses each box:
    // every code is refused on its own, in Spanish, never appended to the one before.
    prueba::GrabadoraConCajas g; // outlives the modules that speak through it
    prueba::cambiarEsquema(
        m_ruta, {u"REVOKE USAGE ON EXCEPTION VIAJE_CERRADO FROM PUBLIC"_s}, false);
    const auto devolver = qScopeGuard([this] {
        prueba::cambiarEsquema(m_ruta, {});
        prepararModulos(m_g);
    });
    prepararModulos(g); // signed in after the grant went
    abrir(1, 2);
    auto teclado = [] {
        QWidget *caja = QApplication::activeModalWidget();
        return caja && caja->focusWidget() ? caja->focusWidget() : caja;
    };
    QTimer::singleShot(150, this, [teclado] {
        if (teclado())
            prueba::teclear(teclado(), u"LAV000000902\rLAV000000903\r"_s);
    });
    QTimer persona; // reads each box, then presses Enter
    persona.setInterval(400);
    connect(&persona, &QTimer::timeout, this, [teclado] {
        if (teclado())
            QTest::keyClick(teclado(), Qt::Key_Return);
    });
    persona.start();
    QTest::keyClicks(m_w->Cod, u"LAV000000901\r"_s);
    QTRY_COMPARE(g.mensajes.size(), 3);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    persona.stop();
    for (const auto &m : std::as_const(g.mensajes))
        QCOMPARE(m.texto,
                 u"El usuario OPERARIO no tiene permiso para usar la excepción VIAJE_CERRADO."_s);
    QCOMPARE(contar(), 0);
    QVERIFY(m_w->Cod->text().isEmpty());
    QCOMPARE(activo(m_w).valor(u"BDOP_ID"_s).toInt(), 2);
}

void TstEntrada::codigoDemasiadoLargo_data()
{
    QTest::addColumn<int>("largo");
    QTest::newRow("49 caracteres") << 49;
    QTest::newRow("60 caracteres") << 60;
}

void TstEntrada::codigoDemasiadoLargo()
{
    // A damaged label, or two labels read as one: one message, and the next units are
    // stored for the operator chosen in the window.
    QFETCH(int, largo);
    abrir(1, 1); // Ana by default; Beto takes over before the first scan
    prueba::elegir(m_w->LOper, u"Beto"_s);
    m_w->Cod->setFocus();
    escanear(u"LAV"_s + QString(largo - 3, u'7'));
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    escanear(u"LAV000000351"_s);
    escanear(u"LAV000000352"_s);
    QCOMPARE(m_g.mensajes.size(), 1);
    QCOMPARE(contar(u"BDOP_ID = 2"_s), 2);
    QCOMPARE(contar(), 2);
}

void TstEntrada::registroDeErroresSinEscritura()
{
    // ERRORES.TXT cannot be written (here a folder takes its name): a refused store is still
    // told, and the window takes every later scan.
    const QString log = QDir(m_bases->carpeta()).filePath(u"ERRORES.TXT"_s);
    QFile::remove(log);
    QVERIFY(QDir().mkpath(log));
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_bases->carpeta() + u"/propia"_s));
    const auto volver = qScopeGuard([&] {
        QDir().rmdir(log);
        qputenv("XDG_DATA_HOME", antes);
    });
    abrir(1);
    escanear(u"LAV000000666"_s);
    QCOMPARE(m_g.mensajes.size(), 1);
    escanear(u"LAV000000361"_s);
    escanear(u"LAV000000362"_s);
    QCOMPARE(m_g.mensajes.size(), 1);
    QCOMPARE(contar(), 2);
    QVERIFY(m_w->Cod->text().isEmpty());
}

void TstEntrada::rafagaDeCincuenta()
{
    abrir(1);
    QString rafaga;
    QStringList codigos;
    for (int i = 1; i <= 50; ++i) {
        codigos << u"LAV%1"_s.arg(i, 9, 10, QLatin1Char('0'));
        rafaga += codigos.last() + u'\r';
    }
    QTest::keyClicks(m_w->Cod, rafaga); // back to back, no pause between codes
    QStringList guardados;
    for (const QVariantList &f :
         m_fdm->Tramvel.filas(u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s))
        guardados << f.at(0).toString();
    QCOMPARE(guardados, codigos);
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstEntrada::otraEstacionSeAdelanta()
{
    m_fdm->sesion.punto_venta = 1;
    auto *w = new Tfentrada(*m_fdm, *m_art);
    m_w = w;
    bd::Conexion otra;
    otra.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // The other station stores the unit between this one's check and its store.
    auto *escaneo = w->findChild<seguimiento::Escaneo *>();
    QVERIFY(escaneo);
    escaneo->antesDeGrabar = [&otra](const QString &c) {
        otra.ejecutar(
            u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (GEN_ID(GEN_MVIN_ID, 1), 1, CURRENT_TIMESTAMP, ?, "
            "'LAV', 'S')"_s,
            {c});
    };
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->Cod->setFocus();
    escanear(u"LAV000000777"_s);
    // The server refuses the second store of the same step, with a message for the user.
    QCOMPARE(contar(u"MVIN_CODIGO = 'LAV000000777'"_s), 1);
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::DialogoError),
             QStringList{u"El código LAV000000777 ya tiene una entrada en la bodega."_s});
    QCOMPARE(activo(w).cambiosPendientes(), 1); // kept for correction
}

void TstEntrada::tecleoLentoConElRelojEnMarcha()
{
    // Over two seconds a code: the clock ticks while it is typed and must not cut it.
    abrir(1);
    teclearDespacio(u"LAV000000401\r"_s, 170);
    QCOMPARE(
        m_fdm->Tramvel.valor(u"SELECT LIST(MVIN_CODIGO) FROM MOVIMIENTO_INVENTARIO"_s).toString(),
        u"LAV000000401"_s);
    QCOMPARE(m_g.mensajes.size(), 0);
    delete m_w;

    // A document typed slowly at a point that asks for one is stored whole.
    m_fdm->Tramvel.ejecutar(
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (5000, 1, CURRENT_TIMESTAMP - 1, 'LAV000000402', 'LAV', 'S')"_s);
    abrir(2);
    teclearDespacio(u"LAV000000402\r"_s, 90);
    QCOMPARE(QApplication::focusWidget(), m_w->EDoc);
    teclearDespacio(u"FACT-2026-0001"_s, 120);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(
        m_fdm->Tramvel.filas(
            u"SELECT MVIN_CODIGO, MVIN_NRODOC FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 2"_s),
        (QList<QVariantList>{{u"LAV000000402"_s, u"FACT-2026-0001"_s}}));
}

void TstEntrada::fallosDelChequeoDevuelvenElFoco_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("mensaje"); // the kind of message shown, empty for none
    QTest::newRow("Enter sin codigo") << ""
                                      << "";
    QTest::newRow("euro") << "LAV€00000001"
                          << "dialogoError";
    QTest::newRow("ideograma") << "LAV中00000001"
                               << "dialogoError";
    QTest::newRow("codigo corto") << "LAV0001"
                                  << "informacion";
}

void TstEntrada::fallosDelChequeoDevuelvenElFoco()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, mensaje);
    abrir(1, 1); // the operator selector shows, preset to Ana
    prueba::teclear(QApplication::focusWidget(), tecleado);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(m_g.mensajes.size() == (mensaje.isEmpty() ? 0 : 1),
             qPrintable(m_g.textos().join(u'|')));
    if (!mensaje.isEmpty())
        QCOMPARE(prueba::Grabadora::nombre(m_g.ultimo().tipo), mensaje);
    QCOMPARE(QApplication::focusWidget(), m_w->Cod);
    QVERIFY(m_w->Cod->text().isEmpty());
    // The next scan goes where the operator expects: into the code box, with Ana.
    QTest::keyClicks(QApplication::focusWidget(), u"BETO00000001\r"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"LAV000000501\r"_s);
    QCOMPARE(m_w->LOper->currentText(), u"Ana"_s);
    QCOMPARE(m_fdm->Tramvel.filas(u"SELECT MVIN_CODIGO, BDOP_ID FROM MOVIMIENTO_INVENTARIO"_s),
             (QList<QVariantList>{{u"LAV000000501"_s, 1}}));
}

void TstEntrada::escaneoMientrasHayUnMensaje()
{
    prueba::GrabadoraConCajas g;
    prepararModulos(g);
    abrir(1);
    // While "Código incorrecto." is up, the scanner sends two more codes, and the second
    // one is still arriving when the operator, having read the box, presses Enter.
    // The keyboard types into the box that is up, as it has the focus.
    auto teclado = [] {
        QWidget *caja = QApplication::activeModalWidget();
        return caja && caja->focusWidget() ? caja->focusWidget() : caja;
    };
    QTimer::singleShot(200, this, [teclado] {
        QVERIFY(teclado());
        prueba::teclear(teclado(), u"LAV000000601\rLAV000000602\rLAV0000"_s);
        QTimer::singleShot(200, [teclado] { QTest::keyClick(teclado(), Qt::Key_Return); });
    });
    escanear(u"LAV0001"_s);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Without a window manager nobody hands the activation back when the box goes.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    QTRY_COMPARE(QApplication::focusWidget(), m_w->Cod);
    QTest::keyClicks(QApplication::focusWidget(), u"00603\r"_s);
    QCOMPARE(g.textos(), QStringList{u"informacion: Código incorrecto."_s});
    QStringList guardados;
    for (const QVariantList &f :
         m_fdm->Tramvel.filas(u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s))
        guardados << f.at(0).toString();
    QCOMPARE(guardados, (QStringList{u"LAV000000601"_s, u"LAV000000602"_s, u"LAV000000603"_s}));
    prepararModulos(m_g);
}

void TstEntrada::puntoElegidoSeConserva()
{
    abrir(0, 1);
    prueba::elegir(m_w->LBod, u"Recepción"_s);
    m_w->Cod->setFocus();
    escanear(u"LAV000000701"_s);
    escanear(u"LAV000000702"_s);
    QCOMPARE(m_g.mensajes.size(), 0);
    QCOMPARE(contar(u"BODC_COD = 1"_s), 2);
    QCOMPARE(m_w->LBod->currentText(), u"Recepción"_s);
}

void TstEntrada::focoAlVolverALaVentana()
{
    m_fdm->sesion.punto_venta = 1;
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    auto *otra = new QLineEdit;
    otra->setObjectName(u"otra"_s);
    m_w = new Tfentrada(*m_fdm, *m_art);
    QMdiSubWindow *marco = area.addSubWindow(m_w);
    marco->show();
    QMdiSubWindow *marcoOtra = area.addSubWindow(otra);
    marcoOtra->move(500, 400);
    marcoOtra->show();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        QTest::mouseClick(otra, Qt::LeftButton);
        QTRY_COMPARE(area.activeSubWindow(), marcoOtra);
        QTRY_COMPARE(QApplication::focusWidget(), otra);
        QTest::mouseClick(m_w->ultimo->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(area.activeSubWindow(), marco);
        QTRY_COMPARE(QApplication::focusWidget(), m_w->Cod);
    }
    delete marco;
}

void TstEntrada::destruirConElFocoEnElCodigo()
{
    // Closing the program or the window while a code is half typed.
    for (int i = 0; i < 5; ++i) {
        abrir(1);
        QTest::keyClicks(m_w->Cod, u"LAV00000"_s);
        QCOMPARE(QApplication::focusWidget(), m_w->Cod);
        delete m_w;
    }
    QCOMPARE(contar(), 0);
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstEntrada::respuestaPerdidaNoGrabaDosVeces()
{
    // The store of a scan reaches the server, but its answer is lost with the connection:
    // the operator hears it once and the scan goes to the journal with the id it was given.
    // The next scan finds that movement stored and does not store it again.
    abrir(1);
    bd::perderRespuestaDelProximoCommit(m_fdm->Tramvel);
    escanear(u"LAV000000301"_s);
    QCOMPARE(m_g.mensajes.size(), 1);
    QCOMPARE(m_w->ultimo->text(), u"Pendiente de grabar:LAV000000301 (1 pendiente)"_s);
    QCOMPARE(contar(u"MVIN_CODIGO = 'LAV000000301'"_s), 1);

    escanear(u"LAV000000302"_s);
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    QCOMPARE(contar(u"MVIN_CODIGO = 'LAV000000301'"_s), 1);
    QCOMPARE(contar(u"MVIN_CODIGO = 'LAV000000302'"_s), 1);
    QCOMPARE(m_w->pendientes(), 0);
    QVERIFY(m_w->ultimo->text().startsWith(u"Ultimo código:LAV000000302-"_s));
}

QTEST_MAIN(TstEntrada)
#include "tst_entrada.moc"
