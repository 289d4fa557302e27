// The count window, driven as an operator drives it: codes typed as a scanner types them
// (events queued, delivered by the event loop), the check box clicked, F2 pressed, against
// a real company database.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "prueba/puesto.h"
#include "prueba/ventanas.h"
#include "seguimiento/reglas/conteo.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/ventanas/conteo.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// Scans codes into a real Tfconteo, stores them with F2 and checks the screen, the recorded
// messages and the tables. An accepted code becomes a line of CConteodet, then a row of
// BODEGA_CONTROL_CONTEO_DET under its header's BCCN_ID, and is finally added up by article in
// CResumen. The database is built once and keeps what each test stores, so tests compare header
// counts with one taken beforehand and scan code numbers of their own. The window and its Puesto
// are renewed for each test.
class TstConteo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void conteoCompleto();
    void vacioNoGraba();
    void rechazoConservaLasLineas();
    void operarioSinBodega();
    void rafagaDeEscaner();
    void descartarPregunta();
    void grabadoNoSeRepite();
    void respuestaPerdidaNoDuplica();
    void escaneoMientrasHayUnMensaje();

private:
    Tfconteo *abrir(int operario);
    /// Queues the keys of each code and its Enter, as a scanner sends them, and lets the
    /// event loop deliver them.
    void escanear(const QStringList &codigos);
    QList<QVariantList> lineas();
    int contar(const QString &sql);
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    // Declared before m_p, so the recorder is still alive while the Puesto that was given it is
    // destroyed.
    prueba::Grabadora m_g;
    std::unique_ptr<prueba::Puesto> m_p;
    Tfconteo *m_w = nullptr;
};

// Operator 7 is tied to point 9, which is what most tests open with; operator 99, used by
// operarioSinBodega, gets no row on purpose.
void TstConteo::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
                "VALUES (9, '01', 3, 'Terminado')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (7, "
                "'Ana', 9)"_s);
    db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"_s);
    // This article code is also the beginning of 'LAV', so the tests show that the article is cut
    // from the code by length: L00000000001 less its last 11 characters is L, and LAV00000000001
    // is LAV.
    db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('L', 'Licuadora')"_s);
    // The server refuses lines of this one code.
    prueba::cambiarEsquema(
        m_ruta,
        {u"CREATE EXCEPTION PRUEBA_RECHAZO 'Rechazado por la prueba'"_s,
         u"CREATE TRIGGER PRUEBA_RECHAZO FOR BODEGA_CONTROL_CONTEO_DET BEFORE INSERT "
         "AS BEGIN IF (NEW.BCCD_CODIGO = 'LAV00000000999') THEN EXCEPTION "
         "PRUEBA_RECHAZO; END"_s});
}

void TstConteo::init()
{
    m_g.limpiar();
    m_p = std::make_unique<prueba::Puesto>(m_g, m_ruta, prueba::personas::supervisor);
}

// The window was built on objects of the Puesto, so it is deleted first. If a test never opened
// one, m_w is null and the delete does nothing.
void TstConteo::cleanup()
{
    delete m_w;
    m_w = nullptr;
    m_p.reset();
}

Tfconteo *TstConteo::abrir(int operario)
{
    // Set before the window exists, so the operator is in place whenever the window looks up the
    // point.
    m_p->fdm.sesion.vendedor = operario;
    m_w = new Tfconteo(m_p->fdm, m_p->art, m_p->ctr);
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->show();
    return m_w;
}

// All the keys are queued before any is handled, so the window meets them back to back. Call it
// with a window open; on return the code box must be empty, which shows that every Enter was
// taken.
void TstConteo::escanear(const QStringList &codigos)
{
    // The target is chosen once for the whole batch, so keys posted to the grid stay addressed to
    // the grid even if the focus moves to the code box midway.
    QWidget *destino = QApplication::focusWidget() ? QApplication::focusWidget() : m_w->Cod;
    int teclas = 0;
    for (const QString &codigo : codigos) {
        for (const QChar c : codigo) {
            // The event queue takes ownership of the posted event and deletes it after delivery.
            // The key code is 0 because the character travels as the event's text.
            QCoreApplication::postEvent(destino,
                                        new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, c));
            QCoreApplication::postEvent(destino,
                                        new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, c));
        }
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, {}));
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, {}));
        teclas += int(codigo.size()) + 1;
    }
    // Everything queued is delivered before the wait ends.
    QTest::qWait(10);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QVERIFY(m_w->Cod->text().isEmpty());
    Q_UNUSED(teclas);
}

// Lists the lines on screen in data set order, each as number, code, article and description.
QList<QVariantList> TstConteo::lineas()
{
    auto *c = m_w->findChild<datos::ConjuntoDatos *>(u"CConteodet"_s);
    QList<QVariantList> r;
    for (int f = 0; f < c->filas(); ++f)
        r << QVariantList{c->valor(f, c->indiceCampo(u"BCCD_ITEM"_s)),
                          c->valor(f, c->indiceCampo(u"BCCD_CODIGO"_s)),
                          c->valor(f, c->indiceCampo(u"BCCD_ARTICULO"_s)),
                          c->valor(f, c->indiceCampo(u"DesArt"_s))};
    return r;
}

// Runs the query on the same Tramvel connection the window stores through. A null answer, such as
// MAX over an empty table, turns into 0.
int TstConteo::contar(const QString &sql)
{
    return m_p->fdm.Tramvel.valor(sql).toInt();
}

void TstConteo::conteoCompleto()
{
    abrir(7);
    QCOMPARE(m_w->EBod->text(), u"9"_s);
    QCOMPARE(m_w->LNomBod->text(), u"Terminado"_s);
    QCOMPARE(m_w->LNomOper->text(), u"Ana"_s);
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    QCOMPARE(QApplication::focusWidget(), m_w->Cod);
    // Six scans cover the three refusals and the three accepted cases; each refusal leaves one
    // message, in scan order.
    escanear({u"L00000000001"_s,   // 12 characters: article "L"
              u"L0000000001"_s,    // 11: refused
              u"ZZZ00000000001"_s, // no such article
              u"LAV00000000001"_s,
              u"LAV00000000001"_s, // again: refused, its line number used
              u"LAV00000000002"_s});
    QCOMPARE(m_g.textos(),
             (QStringList{u"informacion: Código incorrecto."_s,
                          u"informacion: El artículo ZZZ no existe o está inactivo."_s,
                          u"informacion: El código LAV00000000001 ya existe en este conteo."_s}));
    // The code that is too short and the one with an unknown article use no line number. L gets 1
    // and the first LAV gets 2, the repeat uses up 3, and the last unit gets 4.
    QCOMPARE(lineas(),
             (QList<QVariantList>{{1, u"L00000000001"_s, u"L"_s, u"Licuadora"_s},
                                  {2, u"LAV00000000001"_s, u"LAV"_s, u"Lavadora"_s},
                                  {4, u"LAV00000000002"_s, u"LAV"_s, u"Lavadora"_s}}));
    // A key typed in the grid goes to the code box.
    QTest::mouseClick(m_w->grilla->vista()->viewport(), Qt::LeftButton);
    // The click moved the focus to the grid, so this batch is posted there and counts only if the
    // grid passes the keys on.
    escanear({u"LAV00000000003"_s});
    QCOMPARE(lineas().size(), 4);

    // On its box, not on the empty width the layout gives it.
    QTest::mouseClick(
        m_w->confirmado, Qt::LeftButton, {}, QPoint(8, m_w->confirmado->height() / 2));
    QVERIFY(m_w->confirmado->isChecked());
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QTRY_VERIFY(m_w->panelResumen->isVisible());
    // No one else writes to this database, so the highest id belongs to the count just stored.
    const int id = contar(u"SELECT MAX(BCCN_ID) FROM BODEGA_CONTROL_CONTEO"_s);
    QCOMPARE(m_p->fdm.Tramvel.filas(u"SELECT BODC_COD, BCCN_FECHA, BCCN_CONFIRMADO FROM "
                                    "BODEGA_CONTROL_CONTEO WHERE BCCN_ID = ?"_s,
                                    {id}),
             (QList<QVariantList>{{9, QDate::currentDate(), u"S"_s}}));
    // The numbers are stored as shown on screen, gap included: 1, 2, 4 and 5.
    QCOMPARE(m_p->fdm.Tramvel.filas(u"SELECT BCCD_ITEM, BCCD_CODIGO FROM "
                                    "BODEGA_CONTROL_CONTEO_DET WHERE BCCN_ID = ? ORDER BY 1"_s,
                                    {id}),
             (QList<QVariantList>{{1, u"L00000000001"_s},
                                  {2, u"LAV00000000001"_s},
                                  {4, u"LAV00000000002"_s},
                                  {5, u"LAV00000000003"_s}}));
    // The summary: each article once, with its units and description.
    auto *r = m_w->findChild<datos::ConjuntoDatos *>(u"CResumen"_s);
    // Keyed by article, so the check does not depend on the order of the summary rows.
    QMap<QString, QVariantList> resumen;
    for (int f = 0; f < r->filas(); ++f)
        resumen.insert(r->valor(f, r->indiceCampo(u"ARTICULO"_s)).toString(),
                       {r->valor(f, r->indiceCampo(u"UNIDADES"_s)).toInt(),
                        r->valor(f, r->indiceCampo(u"Descrip"_s))});
    QCOMPARE(resumen.value(u"L"_s), (QVariantList{1, u"Licuadora"_s}));
    QCOMPARE(resumen.value(u"LAV"_s), (QVariantList{3, u"Lavadora"_s}));
    QCOMPARE(resumen.size(), 2);
    // Closing the summary closes the window.
    m_w->panelResumen->close();
    // The window can still be asked after closing because abrir turned off deletion on close.
    QTRY_VERIFY(!m_w->isVisible());
}

// F2 with no lines must do nothing at all: no header, no summary and no message.
void TstConteo::vacioNoGraba()
{
    abrir(7);
    const int antes = contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s);
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    // Something that must not happen cannot be polled for, so the test gives a late reaction time
    // to show before checking.
    QTest::qWait(50);
    QVERIFY(m_w->isVisible());
    QVERIFY(!m_w->panelResumen->isVisible());
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s), antes);
    QCOMPARE(m_g.textos(), QStringList());
}

void TstConteo::rechazoConservaLasLineas()
{
    abrir(7);
    const int antes = contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s);
    // The refused code sits between two good ones, so the first line may already have been sent
    // when the trigger fires.
    escanear({u"LAV00000000101"_s, u"LAV00000000999"_s, u"LAV00000000102"_s});
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    // Reported, nothing stored, the window and every line still there.
    QCOMPARE(m_g.mensajes.size(), 1);
    // The header count is unchanged, so the header was undone along with the lines.
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s), antes);
    QVERIFY(m_w->isVisible());
    QCOMPARE(lineas().size(), 3);
    // The operator takes the bad line off (Ctrl+Del on it) and saves again.
    QTableView *vista = m_w->grilla->vista();
    // Row 1 is the second line, the one with the refused code. The index comes from the proxy
    // because that is the model the view shows.
    const QModelIndex i = m_w->grilla->proxy()->index(1, m_w->grilla->columnasVisibles().value(0));
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(i).center());
    // No answer was queued for the question, and the line does go, so the recorder agrees by
    // default.
    QTest::keyClick(vista, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_g.ultimo().texto, u"Desea quitar del conteo la línea del código LAV00000000999 ?"_s);
    QCOMPARE(lineas().size(), 2);
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QTRY_VERIFY(m_w->panelResumen->isVisible());
    // Exactly 2 also shows that the failed first attempt left no copy of LAV00000000101 behind.
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCD_CODIGO IN "
                    "('LAV00000000101', 'LAV00000000102')"_s),
             2);
}

void TstConteo::descartarPregunta()
{
    abrir(7);
    escanear({u"LAV00000000201"_s, u"LAV00000000202"_s});
    // Queued ahead of the key, because the question is asked and answered while Escape is being
    // handled.
    m_g.responder({false});
    QTest::keyClick(m_w->Cod, Qt::Key_Escape);
    QCOMPARE(m_g.textos(),
             QStringList{u"pregunta: El conteo tiene 2 líneas sin grabar. ¿Desea descartarlo?"_s});
    QVERIFY(m_w->isVisible());
    QCOMPARE(lineas().size(), 2);
    m_g.responder({true});
    QTest::keyClick(m_w->Cod, Qt::Key_Escape);
    QTRY_VERIFY(!m_w->isVisible());
    // The accepted discard must leave no trace in the detail table.
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCD_CODIGO = "
                    "'LAV00000000201'"_s),
             0);
}

void TstConteo::grabadoNoSeRepite()
{
    abrir(7);
    const int antes = contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s);
    escanear({u"LAV00000000301"_s});
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QTRY_VERIFY(m_w->panelResumen->isVisible());
    const int id = contar(u"SELECT MAX(BCCN_ID) FROM BODEGA_CONTROL_CONTEO"_s);
    // Another F2, and a unit scanned into the window: neither reaches the stored count.
    QTest::keyClick(m_w, Qt::Key_F2);
    // Typed straight into the code box whatever has the focus, as if the scanner still reached it
    // behind the summary.
    QTest::keyClicks(m_w->Cod, u"LAV00000000302\r"_s);
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s), antes + 1);
    // The highest id has not moved either, so no second count was opened.
    QCOMPARE(contar(u"SELECT MAX(BCCN_ID) FROM BODEGA_CONTROL_CONTEO"_s), id);
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET"
                    " WHERE BCCD_CODIGO = 'LAV00000000302'"_s),
             0);
    QCOMPARE(m_g.mensajes.size(), 0);
    // Closing a stored count asks nothing.
    m_w->panelResumen->close();
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(m_g.mensajes.size(), 0);
}

// Follows one count through a refused store, a store whose answer is lost, and a retry. What
// matters is that the id from the first attempt is kept, since that is how the retry recognises a
// count already stored.
void TstConteo::respuestaPerdidaNoDuplica()
{
    abrir(7);
    const QString cabeceras = u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s;
    const int antes = contar(cabeceras);
    escanear({u"LAV00000000601"_s, u"LAV00000000999"_s, u"LAV00000000602"_s});
    // A first attempt the server refuses: the count has its id from then on.
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QCOMPARE(m_g.mensajes.size(), 1);
    // Found by object name, to read the id that the window does not show and to call grabar
    // directly at the end.
    auto *conteo = m_w->findChild<seguimiento::ConteoInventario *>(u"conteoInventario"_s);
    QVERIFY(conteo);
    const int id = conteo->id();
    QVERIFY(id > 0);
    QTableView *vista = m_w->grilla->vista();
    const QModelIndex i = m_w->grilla->proxy()->index(1, m_w->grilla->columnasVisibles().value(0));
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(i).center());
    QTest::keyClick(vista, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(lineas().size(), 2);

    // The next store reaches the server, and the connection drops before its answer comes
    // back: the operator hears the connection was lost and still has the count on screen.
    m_g.limpiar();
    bd::perderRespuestaDelProximoCommit(m_p->fdm.Tramvel);
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::DialogoError).size(), 1);
    QVERIFY2(m_g.ultimo().texto.startsWith(u"Se perdió la comunicación con el servidor"_s),
             qPrintable(m_g.ultimo().texto));
    // The summary opens only after a store known to have succeeded, so it stays closed although
    // the rows are already in the database.
    QVERIFY(!m_w->panelResumen->isVisible());
    QCOMPARE(lineas().size(), 2);
    // The header is there: the commit took effect and only its answer was lost.
    QCOMPARE(contar(cabeceras), antes + 1);

    // Saved again: the count is found stored under its id, and nothing is stored twice.
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QTRY_VERIFY(m_w->panelResumen->isVisible());
    QCOMPARE(contar(cabeceras), antes + 1);
    QCOMPARE(m_p->fdm.Tramvel.filas(u"SELECT BCCD_ITEM, BCCD_CODIGO FROM "
                                    "BODEGA_CONTROL_CONTEO_DET WHERE BCCD_CODIGO IN "
                                    "('LAV00000000601', 'LAV00000000602') ORDER BY 1"_s),
             (QList<QVariantList>{{1, u"LAV00000000601"_s}, {3, u"LAV00000000602"_s}}));
    // Both rows hang from the id read after the first refusal, so the later attempts did not take
    // a new one.
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCN_ID = %1"_s.arg(id)),
             2);
    auto *r = m_w->findChild<datos::ConjuntoDatos *>(u"CResumen"_s);
    QCOMPARE(r->filas(), 1);
    QCOMPARE(r->valor(0, r->indiceCampo(u"UNIDADES"_s)).toInt(), 2);
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::DialogoError).size(), 1);
    // Once stored, storing again answers the same id and writes nothing.
    QCOMPARE(conteo->grabar(), id);
    QCOMPARE(contar(cabeceras), antes + 1);
}

void TstConteo::operarioSinBodega()
{
    abrir(99);
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: Es indispensable que el usaurio tenga una bodega "
                         "asignadad para poder registrar movimientos de inventario."_s});
    // The window closes itself through the event loop after abrir has returned, hence the polling.
    QTRY_VERIFY(!m_w->isVisible());
}

// A long burst must lose nothing, repeat nothing and keep its order. Each code has 14 characters
// plus Enter, so 2000 codes put 30,000 key presses and as many releases in the queue.
void TstConteo::rafagaDeEscaner()
{
    abrir(7);
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    QStringList codigos;
    // The numbers run from LAV00000010000 to LAV00000011999, clear of those the other tests scan,
    // and all differ, so a message here would mean a code was damaged.
    for (int i = 0; i < 2000; ++i)
        codigos << u"LAV%1"_s.arg(10000 + i, 11, 10, QLatin1Char('0'));
    escanear(codigos);
    QCOMPARE(m_g.textos(), QStringList());
    const QList<QVariantList> l = lineas();
    QCOMPARE(l.size(), 2000);
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(l.at(i).at(1).toString(), codigos.at(i));
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QTRY_VERIFY(m_w->panelResumen->isVisible());
    const int id = contar(u"SELECT MAX(BCCN_ID) FROM BODEGA_CONTROL_CONTEO"_s);
    QCOMPARE(contar(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCN_ID = %1"_s.arg(id)),
             2000);
}

void TstConteo::escaneoMientrasHayUnMensaje()
{
    // A repeated unit puts up "ya existe en este conteo" while the scanner goes on: the
    // units scanned meanwhile are counted, and the operator's Enter only closes the box.
    prueba::GrabadoraConCajas g;
    // This test needs message boxes that really open, so the Puesto made by init, tied to the
    // plain recorder, is replaced.
    m_p = std::make_unique<prueba::Puesto>(g, m_ruta, prueba::personas::supervisor);
    // The Puesto was given g, which dies with this function. The guard is declared after g and so
    // runs before it is destroyed, also when a check fails and returns early; it deletes the
    // window first and then puts back a Puesto on m_g.
    const auto volver = qScopeGuard([this] {
        delete m_w;
        m_w = nullptr;
        m_p = std::make_unique<prueba::Puesto>(m_g, m_ruta, prueba::personas::supervisor);
    });
    abrir(7);
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    // Finds where the keyboard goes while a box is up: the box's focused widget, or the box itself
    // if none has the focus. Without a box it gives null.
    auto teclado = [] {
        QWidget *caja = QApplication::activeModalWidget();
        return caja && caja->focusWidget() ? caja->focusWidget() : caja;
    };
    // Set up before the scan, because the box runs its own event loop inside the typing below and
    // holds up the test until it closes. The timers fire within that loop: at 200 ms the scanner
    // sends two more units, and 300 ms after that the operator presses Enter.
    QTimer::singleShot(200, this, [teclado] {
        QVERIFY(teclado());
        prueba::teclear(teclado(), u"LAV00000000502\rLAV00000000503\r"_s);
        QTimer::singleShot(300, [teclado] { QTest::keyClick(teclado(), Qt::Key_Return); });
    });
    prueba::teclear(m_w->Cod, u"LAV00000000501\rLAV00000000501\r"_s);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // A single message means that the scanner's own Enters neither closed the box nor brought up
    // another.
    QCOMPARE(g.textos(),
             QStringList{u"informacion: El código LAV00000000501 ya existe en este conteo."_s});
    QStringList codigos;
    for (const QVariantList &l : lineas())
        codigos << l.at(1).toString();
    // The repeated unit appears once, and the two scanned while the box was open follow in scan
    // order.
    QCOMPARE(codigos, (QStringList{u"LAV00000000501"_s, u"LAV00000000502"_s, u"LAV00000000503"_s}));
}

QTEST_MAIN(TstConteo)
#include "tst_conteo.moc"
