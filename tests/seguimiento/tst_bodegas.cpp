// The maintenance of control points and operators, driven as an administrator drives it:
// navigator buttons clicked, cells typed into, boxes ticked, F2 and Esc pressed, against a
// real company database.

#include "base/nucleo/dm.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "prueba/puesto.h"
#include "seguimiento/ventanas/bodegas.h"
#include "seguimiento/ventanas/operarios.h"
#include "widgets/rejilla/rejilla.h"

#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test runs on a fresh station over the same three points and one operator, which init()
// stores again. A test opens its window with abrir(), works it through celda(), clic(), escribir()
// and marcar(), and then compares two sides: what the window shows or said (the grid and m_g) and
// what the database holds (columna()).
class TstBodegas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void puntoNuevo();
    void filaVaciaDescartada();
    void codigoRepetido();
    void ordenDeLosCodigos_data();
    void ordenDeLosCodigos();
    void operarioRechazado();
    void dosSupervisoresEnLaMismaFila();
    void grabarConLaCeldaAbierta();
    void borrarPregunta();
    void escapeDescarta();

private:
    template<typename V> V *abrir();
    QModelIndex celda(int fila, const QString &campo) const;
    void clic(const QModelIndex &i);
    /// Clicks a cell and types a text into it, Enter at the end.
    void escribir(int fila, const QString &campo, const QString &texto);
    void marcar(int fila, const QString &campo);
    /// A column of the table, in key order.
    QStringList columna(const QString &tabla, const QString &campo, const QString &clave);
    /// Waits until the window has gone (or not) after F2.
    bool cerrada() const { return !m_w->isVisible(); }

    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    // Declared before m_p, whose station is built with a reference to it, so that it is destroyed
    // after the station.
    prueba::Grabadora m_g;
    std::unique_ptr<prueba::Puesto> m_p;
    // The window of the running test, set by abrir() and deleted by cleanup(). The helpers that
    // reach the grid use it without a check, so abrir() must come first.
    VentanaTabla *m_w = nullptr;
};

void TstBodegas::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // Stored once for the whole run: init() empties only the points and operators, and the points
    // stored by the tests name this '01'.
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
}

void TstBodegas::init()
{
    // The recorder outlives the single test, so messages left by the one before would spoil the
    // comparisons with an empty list.
    m_g.limpiar();
    m_p = std::make_unique<prueba::Puesto>(m_g, m_ruta, prueba::personas::administrador);
    auto &db = m_p->fdm.Tramvel;
    // Operators go first because each names a point through BODC_COD, and the server refuses an
    // operator whose point does not exist.
    db.ejecutar(u"DELETE FROM BODEGA_OPERARIO"_s);
    db.ejecutar(u"DELETE FROM BODEGA_CONTROL"_s);
    const QString punto = u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, "
                          "BODC_NOMBRE) VALUES (?, '01', ?, ?)"_s;
    // Codes and orders grow together, as the window demands on saving. The tests count on these
    // being grid rows 0, 1 and 2, and on a new point landing in row 3.
    db.ejecutar(punto, {10, 1, u"Recepción"_s});
    db.ejecutar(punto, {20, 2, u"Calidad"_s});
    db.ejecutar(punto, {30, 3, u"Despacho"_s});
    db.ejecutar(u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) "
                "VALUES (1, 'Ana', 10)"_s);
}

// Runs after a failed test too. The window goes before the station because it was built on the
// station's fdm; the pointer is cleared so that a test that opens no window does not delete the
// old one again.
void TstBodegas::cleanup()
{
    delete m_w;
    m_w = nullptr;
    m_p.reset();
}

template<typename V> V *TstBodegas::abrir()
{
    m_p->fdm.sesion.punto_venta = 0;
    auto *w = new V(m_p->fdm);
    m_w = w;
    // The window must survive its own closing: cerrada() still asks it whether it is visible, and
    // cleanup() deletes it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    // QVERIFY and QTRY_VERIFY leave their function with a plain return, which a function returning
    // a pointer cannot have, hence the lambda. After a failure the test is marked as failed but
    // the window is still returned.
    [&] {
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_VERIFY(w->grilla->vista()->hasFocus());
    }();
    return w;
}

// The row counts in the proxy's order, the one on screen, and the column is looked up by field
// name, so tests do not depend on where a column stands.
QModelIndex TstBodegas::celda(int fila, const QString &campo) const
{
    return m_w->grilla->proxy()->index(fila, m_w->grilla->columna(campo));
}

void TstBodegas::clic(const QModelIndex &i)
{
    QTableView *v = m_w->grilla->vista();
    // A cell scrolled out of sight has its rectangle outside the viewport, and the click would
    // miss it. visualRect() gives viewport coordinates, so the click goes to the viewport and not
    // to the view.
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

// The first character goes to the view, which opens the cell's editor with it; the rest goes to
// the editor that took the focus. For "40" the view gets '4' and the editor "0" and Enter. The
// text therefore needs at least one character, and the first must exist in Latin-1.
void TstBodegas::escribir(int fila, const QString &campo, const QString &texto)
{
    clic(celda(fila, campo));
    QTableView *v = m_w->grilla->vista();
    QTest::keyClick(v, texto.at(0).toLatin1());
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && v->isAncestorOf(editor));
    prueba::teclear(editor, texto.mid(1) + u"\r"_s);
    // The focus comes back to the view once the editor has closed; going on earlier would send the
    // next keys to an editor on its way out.
    QTRY_VERIFY(v->hasFocus());
}

// Clicks the box itself and not the middle of the cell. The style is asked where it draws the
// indicator, which it places only when the option carries HasCheckIndicator. The cell's rectangle
// is set after initFrom(), which fills in that of the whole view.
void TstBodegas::marcar(int fila, const QString &campo)
{
    QTableView *v = m_w->grilla->vista();
    const QModelIndex i = celda(fila, campo);
    v->scrollTo(i);
    QStyleOptionViewItem o;
    o.initFrom(v);
    o.rect = v->visualRect(i);
    o.features |= QStyleOptionViewItem::HasCheckIndicator;
    QTest::mouseClick(
        v->viewport(),
        Qt::LeftButton,
        {},
        v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, v).center());
}

// Reads through a connection of its own, so it sees what was committed and not what a window still
// holds. NULL comes back as "-". The names are pasted into the SQL because identifiers cannot be
// bound as parameters.
QStringList TstBodegas::columna(const QString &tabla, const QString &campo, const QString &clave)
{
    QStringList r;
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    for (const QVariantList &f :
         db.filas(u"SELECT COALESCE(%1, '-') FROM %2 ORDER BY %3"_s.arg(campo, tabla, clave)))
        r << f.value(0).toString();
    return r;
}

void TstBodegas::puntoNuevo()
{
    auto *w = abrir<Tfbodegas>();
    QCOMPARE(w->size(), QSize(739, 350));
    QTest::mouseClick(w->navInsertar, Qt::LeftButton);
    const int f = w->grilla->filaActual();
    QCOMPARE(f, 3);
    // The new point's boxes as they start: entry and count ticked, operator and exit not.
    const QStringList casillas{u"BODC_OPERARIO"_s,
                               u"BODC_ENTRADA"_s,
                               u"BODE_SALIDA"_s,
                               u"BODC_CONTEO"_s,
                               u"BODC_DOCUMENTO"_s,
                               u"BODC_VEHICULO"_s};
    QList<int> marcas;
    for (const QString &c : casillas)
        marcas << celda(f, c).data(Qt::CheckStateRole).toInt();
    // The last two are 0 whether the box is unticked or the cell has no check state at all, since
    // an empty QVariant also converts to 0.
    QCOMPARE(marcas, (QList<int>{Qt::Unchecked, Qt::Checked, Qt::Unchecked, Qt::Checked, 0, 0}));
    escribir(f, u"BODC_COD"_s, u"40"_s);
    escribir(f, u"BODC_NOMBRE"_s, u"Vehículos"_s);
    escribir(f, u"BODC_ORDEN"_s, u"4"_s);
    escribir(f, u"BODE_COD"_s, u"01"_s);
    marcar(f, u"BODC_VEHICULO"_s);
    marcar(f, u"BODE_SALIDA"_s);
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(cerrada());
    QCOMPARE(m_g.textos(), QStringList());
    // Point 40 has the highest code, so in key order it is the last one.
    QCOMPARE(columna(u"BODEGA_CONTROL"_s, u"BODC_NOMBRE"_s, u"BODC_COD"_s).last(), u"Vehículos"_s);
    QStringList guardadas;
    for (const QString &c : casillas)
        guardadas << columna(u"BODEGA_CONTROL"_s, c, u"BODC_COD"_s).last();
    // In the order of `casillas`: the exit and the vehicle were ticked above, and the document
    // box, never touched, was stored as NULL and reads "-".
    QCOMPARE(guardadas, (QStringList{u"N"_s, u"S"_s, u"S"_s, u"S"_s, u"-"_s, u"S"_s}));
}

// A row inserted and left blank neither blocks the save nor gets stored, while the edit made
// before it in row 1 (point 20) is kept.
void TstBodegas::filaVaciaDescartada()
{
    auto *w = abrir<Tfbodegas>();
    escribir(1, u"BODC_NOMBRE"_s, u"Control calidad"_s);
    QTest::mouseClick(w->navInsertar, Qt::LeftButton);
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(cerrada());
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(columna(u"BODEGA_CONTROL"_s, u"BODC_NOMBRE"_s, u"BODC_COD"_s),
             (QStringList{u"Recepción"_s, u"Control calidad"_s, u"Despacho"_s}));
}

void TstBodegas::codigoRepetido()
{
    auto *w = abrir<Tfbodegas>();
    // Adds a point through the window and returns its row. The code is typed last and the row is
    // not left here, so a check made on leaving it waits for the caller's next step.
    auto nuevo = [&](const QString &cod, const QString &nombre, const QString &orden) {
        QTest::mouseClick(w->navInsertar, Qt::LeftButton);
        const int f = w->grilla->filaActual();
        escribir(f, u"BODC_NOMBRE"_s, nombre);
        escribir(f, u"BODC_ORDEN"_s, orden);
        escribir(f, u"BODE_COD"_s, u"01"_s);
        escribir(f, u"BODC_COD"_s, cod);
        return f;
    };
    // A code the window shows already: refused when the row is left, the row stays.
    const int f = nuevo(u"20"_s, u"Otra"_s, u"2"_s);
    QTest::mouseClick(w->navPrimero, Qt::LeftButton);
    QCOMPARE(m_g.mensajes.size(), 1);
    QVERIFY2(m_g.ultimo().texto.startsWith(u"Ya existe un registro con el mismo"_s),
             qPrintable(m_g.ultimo().texto));
    QCOMPARE(w->grilla->filaActual(), f);
    escribir(f, u"BODC_COD"_s, u"25"_s);
    // Another station stores point 25 meanwhile; this window adds 35 too. The server
    // refuses 25: nothing of the save is stored, and the window stays with its rows.
    m_p->fdm.Tramvel.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, "
                              "BODC_NOMBRE) VALUES (25, '01', 2, 'Ajena')"_s);
    // Orders may repeat, so the window's own check passes and the save gets as far as the server:
    // 10, 20, 25, 30, 35 have orders 1, 2, 2, 3, 3.
    nuevo(u"35"_s, u"Empaque"_s, u"3"_s);
    // Without this the wait below would end at once on the message of the first refusal.
    m_g.limpiar();
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(!m_g.mensajes.isEmpty());
    QVERIFY2(m_g.ultimo().texto.startsWith(u"Ya existe el registro en la tabla BODEGA_CONTROL"_s),
             qPrintable(m_g.ultimo().texto));
    // Gives the window time to close if it were going to; checked at once, "still open" could hold
    // just because it was too early.
    QTest::qWait(50);
    QVERIFY(!cerrada());
    // "Empaque" is missing although nothing clashes with its code 35: it was in the same save as
    // the refused 25.
    QCOMPARE(columna(u"BODEGA_CONTROL"_s, u"BODC_NOMBRE"_s, u"BODC_COD"_s),
             (QStringList{u"Recepción"_s, u"Calidad"_s, u"Ajena"_s, u"Despacho"_s}));
    QCOMPARE(celda(f, u"BODC_NOMBRE"_s).data().toString(), u"Otra"_s);
    // Mended and stored again: both new points go, and the window closes.
    escribir(f, u"BODC_COD"_s, u"26"_s);
    m_g.limpiar();
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(cerrada());
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(
        columna(u"BODEGA_CONTROL"_s, u"BODC_NOMBRE"_s, u"BODC_COD"_s),
        (QStringList{
            u"Recepción"_s, u"Calidad"_s, u"Ajena"_s, u"Otra"_s, u"Despacho"_s, u"Empaque"_s}));
}

// The rule compares pairs of points: a lower order may not go with a higher code. 10 with order 3
// breaks it against 20 with order 2, and 31 with order 2 against 30 with order 3. Equal orders
// pass, and so does 29, which stays between 10 and 30.
void TstBodegas::ordenDeLosCodigos_data()
{
    // Points 10, 20, 30 of orders 1, 2, 3; one cell changed.
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensaje"); // empty: stored
    QTest::newRow("orden detrás de uno mayor")
        << 0 << u"BODC_ORDEN"_s << u"3"_s
        << u"El punto de control 10 (orden 3) tiene un código menor que el punto 20 (orden 2): "
           "los códigos deben crecer con el orden."_s;
    QTest::newRow("código mayor que uno de orden mayor")
        << 1 << u"BODC_COD"_s << u"31"_s
        << u"El punto de control 31 (orden 2) tiene un código mayor que el punto 30 (orden 3): "
           "los códigos deben crecer con el orden."_s;
    QTest::newRow("mismo orden que otro") << 1 << u"BODC_ORDEN"_s << u"3"_s << QString();
    QTest::newRow("código entre sus vecinos") << 1 << u"BODC_COD"_s << u"29"_s << QString();
}

void TstBodegas::ordenDeLosCodigos()
{
    QFETCH(int, fila);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, mensaje);
    auto *w = abrir<Tfbodegas>();
    escribir(fila, campo, valor);
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    if (mensaje.isEmpty()) {
        QTRY_VERIFY(cerrada());
        QCOMPARE(m_g.textos(), QStringList());
        // Sorted by name the first row is "Calidad", which is grid row 1, the one both stored
        // cases change. A stored case on another row would need another position here.
        QCOMPARE(columna(u"BODEGA_CONTROL"_s, campo, u"BODC_NOMBRE"_s).value(0), valor);
        return;
    }
    QTRY_VERIFY(!m_g.mensajes.isEmpty());
    QVERIFY2(m_g.ultimo().texto.contains(mensaje), qPrintable(m_g.textos().join(u'\n')));
    QVERIFY(!cerrada());
    // Reading the orders by code also shows a changed code: had 31 been stored, the list would be
    // 1, 3, 2.
    QCOMPARE(columna(u"BODEGA_CONTROL"_s, u"BODC_ORDEN"_s, u"BODC_COD"_s),
             (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(celda(fila, campo).data(Qt::EditRole).toString(), valor);
}

void TstBodegas::operarioRechazado()
{
    // An operator at a point that does not exist: refused, the window keeps the row.
    auto *w = abrir<Tfoperarios>();
    QCOMPARE(w->size(), QSize(615, 319));
    QTest::mouseClick(w->navInsertar, Qt::LeftButton);
    const int f = w->grilla->filaActual();
    escribir(f, u"BDOP_ID"_s, u"2"_s);
    escribir(f, u"BDOP_NOMBRE"_s, u"Beto"_s);
    escribir(f, u"BODC_COD"_s, u"99"_s);
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(!m_g.mensajes.isEmpty());
    QVERIFY2(m_g.ultimo().texto.startsWith(u"Está borrando o insertando un registro en la tabla "
                                           "BODEGA_OPERARIO"_s),
             qPrintable(m_g.ultimo().texto));
    QTest::qWait(50);
    QVERIFY(!cerrada());
    QCOMPARE(columna(u"BODEGA_OPERARIO"_s, u"BDOP_NOMBRE"_s, u"BDOP_ID"_s), QStringList{u"Ana"_s});
    QCOMPARE(celda(f, u"BDOP_NOMBRE"_s).data().toString(), u"Beto"_s);
    // Correcting the one cell in the row that was kept is enough for the second F2 to store the
    // operator.
    escribir(f, u"BODC_COD"_s, u"20"_s);
    m_g.limpiar();
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(cerrada());
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(columna(u"BODEGA_OPERARIO"_s, u"BDOP_NOMBRE"_s, u"BDOP_ID"_s),
             (QStringList{u"Ana"_s, u"Beto"_s}));
}

void TstBodegas::dosSupervisoresEnLaMismaFila()
{
    // Another station renames the operator while this one edits her: this store finds the
    // row changed, says so in Spanish, and overwrites nothing.
    auto *w = abrir<Tfoperarios>();
    escribir(0, u"BDOP_NOMBRE"_s, u"Ana María"_s);
    {
        // The rename has to fall between the window's reading of the row and its F2; that order is
        // what makes the conflict.
        bd::Conexion otra;
        otra.conectar(prueba::Bases::como(m_ruta, prueba::personas::supervisor));
        otra.ejecutar(u"UPDATE BODEGA_OPERARIO SET BDOP_NOMBRE = 'Ana Lucía' WHERE BDOP_ID = 1"_s);
    }
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(!m_g.mensajes.isEmpty());
    QCOMPARE(m_g.ultimo().texto,
             u"Otro usuario cambió o borró este registro mientras usted lo editaba: vuelva a "
             "consultarlo y repita su cambio."_s);
    QTest::qWait(50);
    QVERIFY(!cerrada());
    QCOMPARE(columna(u"BODEGA_OPERARIO"_s, u"BDOP_NOMBRE"_s, u"BDOP_ID"_s),
             QStringList{u"Ana Lucía"_s});
}

void TstBodegas::grabarConLaCeldaAbierta()
{
    // The name is still being typed in its cell when F2 comes: it is what gets stored.
    auto *w = abrir<Tfoperarios>();
    clic(celda(0, u"BDOP_NOMBRE"_s));
    QTableView *v = w->grilla->vista();
    QTest::keyClick(v, 'A');
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor && v->isAncestorOf(editor));
    // escribir() does not serve here because it ends with Enter, which would close the editor. F2
    // then goes to the editor, which has the focus, and must both take in its text and save.
    prueba::teclear(editor, u"na Sofía"_s);
    QTest::keyClick(editor, Qt::Key_F2);
    QTRY_VERIFY(cerrada());
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(columna(u"BODEGA_OPERARIO"_s, u"BDOP_NOMBRE"_s, u"BDOP_ID"_s),
             QStringList{u"Ana Sofía"_s});
}

void TstBodegas::borrarPregunta()
{
    auto *w = abrir<Tfoperarios>();
    clic(celda(0, u"BDOP_NOMBRE"_s));
    // The answer is set before the click, because the question comes up and is answered while the
    // click is being handled. A "no" leaves the row in the grid and a "yes" takes it out.
    m_g.responder({false});
    QTest::mouseClick(w->navBorrar, Qt::LeftButton);
    QCOMPARE(m_g.textos(), QStringList{u"pregunta: ¿Desea borrar este registro?"_s});
    QCOMPARE(w->grilla->proxy()->rowCount(), 1);
    m_g.responder({true});
    QTest::mouseClick(w->navBorrar, Qt::LeftButton);
    QCOMPARE(w->grilla->proxy()->rowCount(), 0);
    QTest::keyClick(w->grilla->vista(), Qt::Key_F2);
    QTRY_VERIFY(cerrada());
    QCOMPARE(columna(u"BODEGA_OPERARIO"_s, u"BDOP_NOMBRE"_s, u"BDOP_ID"_s), QStringList());
}

void TstBodegas::escapeDescarta()
{
    // Esc closes without storing; a new row without an id is dropped when the user leaves
    // it for another row.
    auto *w = abrir<Tfoperarios>();
    escribir(0, u"BDOP_NOMBRE"_s, u"Ana María"_s);
    QTest::mouseClick(w->navInsertar, Qt::LeftButton);
    QCOMPARE(w->grilla->proxy()->rowCount(), 2);
    QTest::mouseClick(w->navPrimero, Qt::LeftButton);
    // Waits because the blank row may go only after the click has been handled; the current row is
    // compared once it is gone.
    QTRY_COMPARE(w->grilla->proxy()->rowCount(), 1);
    QCOMPARE(w->grilla->filaActual(), 0);
    QTest::keyClick(w->grilla->vista(), Qt::Key_Escape);
    QTRY_VERIFY(cerrada());
    // "Ana María" had already been accepted by its cell with Enter, yet the database still has the
    // old name, since only F2 stores.
    QCOMPARE(columna(u"BODEGA_OPERARIO"_s, u"BDOP_NOMBRE"_s, u"BDOP_ID"_s), QStringList{u"Ana"_s});
}

// The class carries Q_OBJECT inside a .cpp, so the code moc generates for it has to be included
// here, after its definition.
QTEST_MAIN(TstBodegas)
#include "tst_bodegas.moc"
