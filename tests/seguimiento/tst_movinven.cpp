// The movements browser against a real company database, driven through its real window.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "seguimiento/ventanas/movinven.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives the movements window with key presses and clicks, then checks the rows its data sets
// hold, the messages it raised and what is left in MOVIMIENTO_INVENTARIO. One company database
// serves the whole run, while init() refills the movements before every test and data row, so a
// test may delete or add movements without disturbing the next. A test calls abrir() first,
// because the helpers reach the window and its data sets through m_w. Messages and questions go to
// the recorder m_g handed to the data module, where tests read them and queue the answers.
class TstMovinven : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void consultaCompuesta_data();
    void consultaCompuesta();
    void buscarSinMayusculas();
    void calcularDosVecesConservaArticulo();
    void sinBodega();
    void resumenYTablero();
    void eliminar();
    void refrescoConservaFila();
    void puntoAsignado();
    void busquedaLargaYRefrescoQueFalla();

private:
    /// Opens the browser for a user bound to `punto`; a user bound to none picks
    /// "Recepción" unless `elegir` is false.
    Tfmovinven *abrir(int punto = 0, bool elegir = true);
    void elegirPunto(const QString &nombre);
    /// Replaces what a box holds by typing.
    void teclear(QLineEdit *caja, const QString &texto);
    /// F2 where the focus is.
    void calcular();
    QStringList codigos();
    /// Clicks, in the movements grid, the row shown whose code, point and direction are these.
    void clicEnFila(const QString &codigo, const QString &entrada = u"S"_s);
    /// The value of a field at the row the user is on.
    QVariant enFilaActual(const QString &campo);
    /// The window's data sets, found by name as the error path names them.
    datos::ConjuntoDatos &conjunto(const QString &nombre);
    // Looked up again on each call, so no reference outlives the window that abrir() creates and
    // cleanup() deletes for each test.
    datos::ConjuntoDatos &cmovimiento() { return conjunto(u"CMovimiento"_s); }
    datos::ConjuntoDatos &cresumen() { return conjunto(u"CResumen"_s); }
    datos::ConjuntoDatos &cdashboard() { return conjunto(u"CDashboard"_s); }
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    // Built on m_g, and in turn the base of both m_art and the window, which must be gone before
    // it is reset.
    std::unique_ptr<Tfdm> m_fdm;
    std::unique_ptr<TfdmArt> m_art;
    // Owned by the test: abrir() creates it and cleanup() deletes it.
    Tfmovinven *m_w = nullptr;
};

datos::ConjuntoDatos &TstMovinven::conjunto(const QString &nombre)
{
    auto *c = m_w->findChild<datos::ConjuntoDatos *>(nombre);
    Q_ASSERT(c);
    return *c;
}

void TstMovinven::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta()); // the error path logs there
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // Article abc is stored in lower case so that a search for "ABC" can prove that case is
    // ignored. All three articles share brand M1 and manufacturer F1, which fixes the number of
    // dashboard rows. The BODEGA_CONTROL and FABRICANTES inserts name no columns, so their values
    // must follow the tables' column order.
    for (const char *s : {
             "INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
             "INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', 'N', 'S', 'N', 'S', 'N', "
             "'N')",
             "INSERT INTO BODEGA_CONTROL VALUES (2, '01', 2, 'Calidad', 'N', 'S', 'S', 'S', 'N', "
             "'N')",
             "INSERT INTO FABRICANTES VALUES ('F1', 'Andina')",
             "INSERT INTO MARCAS (MARC_COD, MARC_NOMBRE) VALUES ('M1', 'Cóndor')",
             "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, MARC_COD, FABR_COD) VALUES ('abc', "
             "'Licuadora ABC', 'M1', 'F1')",
             "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, MARC_COD, FABR_COD) VALUES ('LAV', "
             "'Lavadora', 'M1', 'F1')",
             "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, MARC_COD, FABR_COD) VALUES ('NEV', "
             "'Nevera', 'M1', 'F1')",
         })
        db.ejecutar(QString::fromUtf8(s));
}

// Runs before every test function and every data row, so each starts from the same six movements,
// a fresh connection and an empty recorder.
void TstMovinven::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    m_fdm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::supervisor));
    m_fdm->cargue_configuracion();
    // The supervisor deletes movements by his own right (option 11), not as administrator.
    m_fdm->usuario = m_fdm->sesion.usuario = prueba::personas::supervisor;
    m_art = std::make_unique<TfdmArt>(m_fdm->Tramvel);
    prueba::comoDuenio(m_ruta, u"DELETE FROM MOVIMIENTO_INVENTARIO"_s);
    // The tests never set a date, so the movements must fall within the range the window opens
    // with; today's date does.
    const QDateTime hoy = QDate::currentDate().startOfDay();
    // Point 1 holds four entries of three articles, with LAV twice. Point 2 holds the same unit as
    // an entry and as an exit, so only the direction tells those two rows apart. Changing this
    // table changes the counts expected in nearly every test below.
    const struct
    {
        const char *codigo;
        int punto;
        const char *entrada;
        int minuto;
    } movs[] = {
        {"abc000000001", 1, "S", 10},
        {"LAV000000001", 1, "S", 20},
        {"LAV000000002", 1, "S", 30},
        {"NEV000000001", 1, "S", 40},
        {"LAV000000001", 2, "S", 50},
        {"LAV000000001", 2, "N", 60},
    };
    // Ids run from 1 to 6 in table order, which leaves 99 free for the movement that
    // refrescoConservaFila() adds.
    int id = 0;
    for (const auto &m : movs)
        prueba::comoDuenio(
            m_ruta,
            u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, ?, ?, ?, ?, ?)"_s,
            {++id,
             m.punto,
             hoy.addSecs(60 * m.minuto),
             QString::fromLatin1(m.codigo),
             QString::fromLatin1(m.codigo).left(3),
             QString::fromLatin1(m.entrada)});
}

// Also runs after a failed test. The window goes first because it works on *m_fdm, and m_art goes
// before the connection it was built on.
void TstMovinven::cleanup()
{
    delete m_w;
    m_w = nullptr;
    m_art.reset();
    m_fdm.reset();
}

Tfmovinven *TstMovinven::abrir(int punto, bool elegir)
{
    // Set before the window is constructed, so that it opens already bound to the point.
    m_fdm->sesion.punto_venta = punto;
    m_w = new Tfmovinven(*m_fdm);
    // Closing the window must not destroy it, or cleanup() would delete it a second time.
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->resize(900, 600);
    m_w->show();
    m_w->activateWindow();
    // QVERIFY expands to a plain return, which does not compile in a function returning a pointer,
    // hence the lambda. A failure is recorded but leaves only the lambda. The wait matters because
    // QApplication::focusWidget() is null while no window of the application is active.
    [this] { QVERIFY(QTest::qWaitForWindowActive(m_w)); }();
    if (punto == 0 && elegir)
        elegirPunto(u"Recepción"_s);
    return m_w;
}

void TstMovinven::elegirPunto(const QString &nombre)
{
    // As a user picks it with the keyboard: the selector takes the first name typed (after
    // a pause, or the letters would join the last ones typed there).
    m_w->LBod->setFocus();
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // Four letters are enough to tell the points apart, "Rece" from "Cali", and they stop short of
    // the accented letter in Recepción.
    QTest::keyClicks(m_w->LBod, nombre.left(4));
    QCOMPARE(m_w->LBod->currentText(), nombre);
}

// An empty text just leaves the box empty. The final comparison fails if the box cuts the text
// short, so a text over its limit has to be typed without this helper.
void TstMovinven::teclear(QLineEdit *caja, const QString &texto)
{
    QTest::mouseClick(caja, Qt::LeftButton);
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Delete);
    QTest::keyClicks(caja, texto);
    QCOMPARE(caja->text(), texto);
}

void TstMovinven::calcular()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
}

// Codes in the order of the data set, which need not be the order shown in the grid; empty when
// the query found nothing.
QStringList TstMovinven::codigos()
{
    QStringList l;
    const int c = cmovimiento().indiceCampo(u"CODIGO"_s);
    for (int i = 0; i < cmovimiento().filas(); ++i)
        l << cmovimiento().valor(i, c).toString();
    return l;
}

// Searches the proxy model, so it follows the rows as displayed. Only code and direction are
// compared and the first match wins; the point is whichever one the grid was loaded for.
void TstMovinven::clicEnFila(const QString &codigo, const QString &entrada)
{
    Rejilla *r = m_w->grilla;
    const int cCodigo = r->columna(u"CODIGO"_s), cEntrada = r->columna(u"ENTRADA"_s);
    for (int f = 0; f < r->proxy()->rowCount(); ++f) {
        const QModelIndex i = r->proxy()->index(f, cCodigo);
        if (i.data().toString() == codigo &&
            r->proxy()->index(f, cEntrada).data(Qt::EditRole).toString() == entrada) {
            // A row outside the visible area has no place in the viewport to click on, so it is
            // scrolled into view first.
            r->vista()->scrollTo(i);
            QTest::mouseClick(
                r->vista()->viewport(), Qt::LeftButton, {}, r->vista()->visualRect(i).center());
            QCOMPARE(enFilaActual(u"CODIGO"_s).toString(), codigo);
            return;
        }
    }
    QFAIL(qPrintable(u"no se ve la fila de "_s + codigo));
}

// Reads the data set at the grid's current row. With no current row it gives an invalid QVariant,
// which turns into an empty string in comparisons.
QVariant TstMovinven::enFilaActual(const QString &campo)
{
    const int f = m_w->grilla->filaActual();
    return f < 0 ? QVariant() : cmovimiento().valor(f, cmovimiento().indiceCampo(campo));
}

// The count in "valores" starts at the procedure's three arguments. The entries filter is a
// literal condition and adds none; a search text adds one, giving 4.
void TstMovinven::consultaCompuesta_data()
{
    QTest::addColumn<QString>("buscar");
    QTest::addColumn<bool>("soloEntradas");
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("valores");
    QTest::newRow("nada") << "" << false << "" << 3;
    QTest::newRow("solo entradas sin texto") << "" << true << " WHERE ENTRADA = 'S'" << 3;
    QTest::newRow("texto y solo entradas")
        << "lav" << true
        << " WHERE POSITION(UPPER(CAST(? AS VARCHAR(300))) IN UPPER(CODIGO)) > 0 AND ENTRADA = 'S'"
        << 4;
}

// Checks the statement as composed, without running it. The search text has to come last in the
// list because its placeholder follows the three of the procedure.
void TstMovinven::consultaCompuesta()
{
    QFETCH(QString, buscar);
    QFETCH(bool, soloEntradas);
    abrir();
    teclear(m_w->buscar, buscar);
    if (soloEntradas)
        QTest::mouseClick(m_w->soloEntradas, Qt::LeftButton);
    QCOMPARE(m_w->soloEntradas->isChecked(), soloEntradas);
    QVariantList valores;
    const QString sql = m_w->compone_query(valores);
    QFETCH(QString, where);
    QCOMPARE(sql, u"SELECT * FROM MOVIMIENTO_CONTROL(?, ?, ?)"_s + where);
    QTEST(int(valores.size()), "valores");
    if (!buscar.isEmpty())
        QCOMPARE(valores.last().toString(), buscar); // bound, never spliced
}

// Searches by code, then by description, each time with letters in a different case from the
// stored ones.
void TstMovinven::buscarSinMayusculas()
{
    abrir();
    teclear(m_w->buscar, u"ABC"_s);
    calcular();
    QCOMPARE(codigos(), QStringList{u"abc000000001"_s});
    teclear(m_w->buscar, u"licuadora abc"_s);
    m_w->buscarPor->setFocus();
    QTest::keyClicks(m_w->buscarPor, u"D"_s);
    QCOMPARE(m_w->buscarPor->currentText(), u"Descripción"_s);
    calcular();
    QCOMPARE(codigos(), QStringList{u"abc000000001"_s});
    // No description contains a percent sign, so nothing is found; taken as a LIKE pattern it
    // would have matched all four rows.
    teclear(m_w->buscar, u"%"_s); // a wildcard in the text is just a character
    calcular();
    QCOMPARE(codigos(), QStringList{});
}

// The second F2 runs the query again, and the user must still be on NEV afterwards instead of back
// on the first row.
void TstMovinven::calcularDosVecesConservaArticulo()
{
    abrir();
    QTest::keyClick(m_w->grilla, Qt::Key_F2);
    QCOMPARE(cmovimiento().filas(), 4);
    clicEnFila(u"NEV000000001"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QCOMPARE(enFilaActual(u"ARTICULO"_s).toString(), u"NEV"_s);
    // The data set keeps a current row of its own; it has to agree with the row selected in the
    // grid checked just above.
    QCOMPARE(cmovimiento().valor(u"ARTICULO"_s).toString(), u"NEV"_s);
    QTest::keyClick(QApplication::focusWidget(),
                    Qt::Key_F3); // F3 is not bound: only the button deletes
    QCOMPARE(m_g.mensajes.size(), 0);
    QCOMPARE(m_fdm->Tramvel.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 6);
}

// With no point chosen, F2, F5 and F6 are each refused with their own wording, and the movements
// query is never opened.
void TstMovinven::sinBodega()
{
    abrir(0, false);
    QCOMPARE(m_w->LBod->currentIndex(), -1);
    calcular();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(m_g.textos(),
             (QStringList{u"informacion: Debe seleccionar antes la bodega"_s,
                          u"informacion: Seleccione antes la bodega."_s,
                          u"informacion: Debe seleccionar primero la bodega."_s}));
    QVERIFY(!cmovimiento().abierto());
}

void TstMovinven::resumenYTablero()
{
    abrir();
    m_w->SBResumen->click();
    QVERIFY(m_w->panelResumen->isVisible());
    // One row for each of abc, LAV and NEV; their 1 + 2 + 1 units give the 4 in the footer.
    QCOMPARE(cresumen().filas(), 3);
    QCOMPARE(m_w->grillaResumen->textoPie(u"UNIDADES"_s), u"4"_s);
    m_w->SBDashboard->click();
    QVERIFY(m_w->panelDashboard->isVisible());
    // With a single brand and manufacturer, each of these three rows carries the same 4 units, so
    // a footer adding them all would show 12.
    QCOMPARE(cdashboard().filas(), 3); // brand row, manufacturer subtotal, total
    QCOMPARE(cdashboard().valor(2, cdashboard().indiceCampo(u"FABRICANTE"_s)).toString(),
             QString());
    // The footer adds the brand rows only: the server's subtotal and total would count twice.
    QCOMPARE(m_w->grillaDashboard->textoPie(u"UNIDADES"_s), u"4.00"_s);
}

void TstMovinven::eliminar()
{
    abrir();
    elegirPunto(u"Calidad"_s);
    QTest::keyClick(m_w->grilla, Qt::Key_F2);
    // The exit, not the entry above it, is what the user clicks.
    clicEnFila(u"LAV000000001"_s, u"N"_s);
    // Answers are queued and used up in order: the first question gets No, the second Yes.
    m_g.responder({false, true});
    QTest::mouseClick(m_w->SBEliminar, Qt::LeftButton); // answered No
    QCOMPARE(m_fdm->Tramvel.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 6);
    QTest::mouseClick(m_w->SBEliminar, Qt::LeftButton); // answered Yes
    // The exit was stored at minute 60, so the question must show today at 01:00:00.
    const QString hora =
        QDate::currentDate().startOfDay().addSecs(60 * 60).toString(u"yyyy/MM/dd HH:mm:ss"_s);
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::Pregunta).last(),
             u"Desea borrar definitivamente el movimiento del código LAV000000001 (salida del "_s +
                 hora + u") ?"_s);
    // Only that movement: same code, time, point and direction.
    QCOMPARE(m_fdm->Tramvel.filas(
                 u"SELECT BODC_COD, MVIN_ENTRADA FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = "
                 "'LAV000000001' ORDER BY MVIN_ID"_s),
             (QList<QVariantList>{{1, u"S"_s}, {2, u"S"_s}}));
    // Asked again on the same row, gone meanwhile: said so, nothing else deleted.
    m_g.limpiar();
    m_g.responder({true});
    QTest::mouseClick(m_w->SBEliminar, Qt::LeftButton);
    QCOMPARE(m_g.textos().last(), u"informacion: El movimiento ya no existe."_s);
    QCOMPARE(m_fdm->Tramvel.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 5);
    // Without option 11 the delete is refused.
    m_fdm->sesion.es_administrador = false;
    m_fdm->usuario = u"NADIE"_s;
    m_g.limpiar();
    QTest::mouseClick(m_w->SBEliminar, Qt::LeftButton);
    QCOMPARE(
        m_g.textos(),
        QStringList{
            u"informacion: Acceso no permitido. comuníquese con el administrador del sistema."_s});
}

// A refresh started by the timer has to bring in new rows without moving the user off the row
// being read.
void TstMovinven::refrescoConservaFila()
{
    abrir();
    QTest::keyClick(m_w->grilla, Qt::Key_F2);
    clicEnFila(u"LAV000000002"_s);
    // Another station stores a movement meanwhile; the minute refresh shows it and stays.
    prueba::comoDuenio(
        m_ruta,
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (99, 1, ?, 'LAV000000009', 'LAV', 'S')"_s,
        {QDate::currentDate().startOfDay().addSecs(60)});
    // The real interval is checked before it is shortened, since afterwards nothing else would
    // show that it is one minute.
    QCOMPARE(m_w->Timer1.interval(), 60000);
    m_w->Timer1.setInterval(100); // a minute, shortened for the test
    // Keeps the event loop running until the timer has fired and the fifth row is loaded, or fails
    // on timeout.
    QTRY_COMPARE(cmovimiento().filas(), 5);
    QCOMPARE(enFilaActual(u"CODIGO"_s).toString(), u"LAV000000002"_s);
    QCOMPARE(cmovimiento().valor(u"CODIGO"_s).toString(), u"LAV000000002"_s);
    QCOMPARE(m_g.mensajes.size(), 0);
}

// Here abrir() picks nothing: the selector already shows the assigned point and is locked. The two
// rows are the entry and the exit of LAV000000001.
void TstMovinven::puntoAsignado()
{
    abrir(2);
    QVERIFY(!m_w->LBod->isEnabled());
    QCOMPARE(m_w->LBod->currentText(), u"Calidad"_s);
    calcular();
    QCOMPARE(cmovimiento().filas(), 2);
}

void TstMovinven::busquedaLargaYRefrescoQueFalla()
{
    abrir();
    m_w->buscar->setFocus();
    // Typed directly because teclear() would insist on finding all 400 characters in the box.
    QTest::keyClicks(m_w->buscar, QString(400, u'x'));
    QCOMPARE(m_w->buscar->text().size(), 300); // what the statement takes
    QTest::keyClick(m_w->buscar, Qt::Key_F2);
    QCOMPARE(m_g.mensajes.size(), 0);
    QCOMPARE(cmovimiento().filas(), 0);

    // The server goes away: one message, and the refresh waits for the user.
    m_w->Timer1.setInterval(100);
    m_fdm->Tramvel.desconectar();
    // Room for several 100 ms ticks, so a single message proves that the timer stopped at the
    // first failure.
    QTest::qWait(800);
    QVERIFY2(m_g.mensajes.size() == 1, qPrintable(m_g.textos().join(u'|')));
    QVERIFY(!m_w->Timer1.isActive());
    m_fdm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::supervisor));
    // The 300 letters still in the box would match nothing, so they are removed before expecting
    // the four rows of point 1.
    m_w->buscar->clear();
    QTest::keyClick(m_w->buscar, Qt::Key_F2);
    QCOMPARE(cmovimiento().filas(), 4);
    // A successful F2 is what sets the periodic refresh going again.
    QVERIFY(m_w->Timer1.isActive());
}

// Creates a full QApplication, which the widgets need. The moc output is included after it because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstMovinven)
#include "tst_movinven.moc"
