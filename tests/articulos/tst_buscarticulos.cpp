// The article search window on a company database with a handful of articles, driven with
// the keyboard and the mouse as a user does, and the search procedure behind it.

#include "articulos/reglas/busqueda.h"
#include "articulos/ventanas/buscarticulos.h"
#include "articulos/ventanas/codigosbarrart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "widgets/navegador.h"
#include "widgets/pivote/tabladinamica.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using Tipo = prueba::Grabadora::Tipo;

namespace {

// Runs the search window, the query behind it and the serials window it opens against a company
// database filled once, in initTestCase. Before each test init builds a fresh Tfdm on that
// database; abrir then creates the window for one user, whose rights come from the ACCESO_USUARIO
// rows. Results are read back as text from the grid's proxy and the pivot's model, and messages
// from the recorder m_g. The database outlives the single test, so rows a test adds have to be
// taken out again. mover writes such rows: one inventory entry of a unit of TOR14, at a given
// point and day of March 2026.
void mover(bd::Conexion &db, const QString &codigo, int punto, int dia)
{
    // The counter lasts as long as the process, so the call made in seriales() gets id 6, after
    // the five rows of initTestCase, and does not collide with them.
    static int id = 0;
    ++id;
    // The id is also added as seconds to 08:00, so the first movement is at 08:00:01 and two
    // movements of one day differ in time while keeping their date.
    db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, ?, ?, ?, 'TOR14', 'S')"_s,
                {id, punto, QDateTime(QDate(2026, 3, dia), QTime(8, 0)).addSecs(id), codigo});
}

} // namespace

class TstBuscarticulos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void palabras_data();
    void palabras();
    void procedimiento_data();
    void procedimiento();
    void escribir();
    void ordenPorTitulo();
    void seleccionar();
    void soloConsulta();
    void derechos();
    void disposicion_data();
    void disposicion();
    void seriales();
    void sinDisposicion();

private:
    /// The window for `usuario`, shown and active, its focus settled.
    TFBuscarticulos *abrir(const QString &usuario);
    QStringList codigos() const;
    QString celda(const QString &codigo, const QString &campo) const;
    void clicTitulo(const QString &campo);
    /// F7 on the row of `codigo`: the serials window it opens.
    Tfcodigosbarrart *seriales(const QString &codigo);
    /// The pivot's cells, row by row, "|"-separated.
    static QStringList pivote(Tfcodigosbarrart *s);
    void ponerDisposicion();
    QString archivoDisposicion() const
    {
        return Tfcodigosbarrart::archivoDisposicion(m_bases->carpeta());
    }

    // Created in initTestCase and kept for the whole run, since every test connects to the company
    // database it made.
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    // Declared before m_dm, which is built on it, so it is destroyed after it.
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_dm;
    // Turns null by itself when the window is deleted, so a test may delete its window early and
    // cleanup can still delete whatever is left.
    QPointer<TFBuscarticulos> m_w;
};

void TstBuscarticulos::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    db.ejecutar(u"INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES "
                "('19', 'General', 19)"_s);
    db.ejecutar(u"INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES "
                "('EX', 'Excluido', 0)"_s);
    // COD01 has "tornillo" in the middle of its description, and TOR99 begins like the others but
    // is inactive ("I"). That makes a search anywhere, a search at the beginning and the filter on
    // active articles give different lists.
    for (const auto &[cod, des, estado, tarifa, precio] :
         {std::tuple{"TOR14", "Tornillo de acero 1/4", "A", "19", 1500},
          {"TOR38", "Tornillo acero inoxidable 3/8", "A", "19", 2500},
          {"TUE01", "Tuerca de acero", "A", "19", 300},
          {"ARA01", "Arandela plana", "A", "EX", 100},
          {"COD01", "Codo con tornillo", "A", "19", 800},
          {"TOR99", "Tornado ventilador", "I", "19", 90000}})
        db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ESAR_COD, TAIV_COD, ARTI_PRECIO, "
                    "ARTI_CONSUMO) VALUES (?, ?, ?, ?, ?, 0)"_s,
                    {QString::fromLatin1(cod),
                     QString::fromUtf8(des),
                     QString::fromLatin1(estado),
                     QString::fromLatin1(tarifa),
                     precio});
    // CAJA goes in first but has order 2, so the UND expected in escribir() has to come from
    // UNAR_ORDEN and not from the order of insertion.
    db.ejecutar(u"INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, "
                "UNAR_FACTOR_CANT) VALUES ('TOR14', 'CAJA', 2, 100)"_s);
    db.ejecutar(u"INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN) VALUES "
                "('TOR14', 'UND', 1)"_s);
    // Three units of TOR14 entered at point 1 on March 1st; two of them went on to point 2
    // on March 2nd.
    prueba::movimientosDePrueba(db, 0);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
                "VALUES (2, '01', 2, 'Despacho')"_s);
    // All five rows are entries, so T1 and T2 count once at each point: the pivot shows 3 at point
    // 1, 2 at point 2 and 5 in total, for three units.
    for (const auto &[codigo, punto, dia] :
         {std::tuple{"T1", 1, 1}, {"T2", 1, 1}, {"T3", 1, 1}, {"T1", 2, 2}, {"T2", 2, 2}})
        mover(db, QString::fromLatin1(codigo), punto, dia);
    // ANA may search and see taxes, BETO only search, CARLOS nothing.
    for (const char *u : {"ANA", "BETO", "CARLOS"})
        db.ejecutar(u"INSERT INTO USUARIO (USER_COD) VALUES (?)"_s, {QString::fromLatin1(u)});
    for (const auto &[u, opcion] : {std::pair{"ANA", 1}, {"ANA", 4}, {"BETO", 1}})
        db.ejecutar(u"INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) "
                    "VALUES (?, 'INVENTARIO', ?, 'S')"_s,
                    {QString::fromLatin1(u), opcion});
}

// Nobody signs in here, so the session fields are set by hand; the user is left to abrir or to the
// test itself. The recorder is emptied so that message counts start at zero.
void TstBuscarticulos::init()
{
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_dm->cargue_configuracion();
    m_dm->sesion.modulo = u"INVENTARIO"_s;
    m_dm->sesion.duracion_busquedas = 1000;
}

void TstBuscarticulos::cleanup()
{
    // The window goes before the data module, because it was built on a reference to *m_dm.
    delete m_w.data();
    m_dm.reset();
}

// The user has to be set, in m_dm and in its session, before the window is built. The function
// returns once Timer1 has stopped, so that callers can take busquedas() as a starting count.
TFBuscarticulos *TstBuscarticulos::abrir(const QString &usuario)
{
    m_dm->usuario = usuario;
    m_dm->sesion.usuario = usuario;
    m_w = new TFBuscarticulos(*m_dm, 0);
    // Tests still ask a closed window for its visibility and its count of searches, so closing
    // must not delete it; cleanup does.
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->resize(900, 500);
    m_w->show();
    m_w->activateWindow();
    // QVERIFY contains a plain return, which does not compile in a function that returns a
    // pointer, hence the lambda. A failure is recorded but leaves just the lambda, and abrir goes
    // on.
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_w)); }();
    QTest::qWait(20);
    [&] { QTRY_VERIFY(!m_w->Timer1->isActive()); }();
    return m_w;
}

// Goes through the proxy from top to bottom, so comparing the list checks the order shown as well
// as the contents.
QStringList TstBuscarticulos::codigos() const
{
    QStringList r;
    const QAbstractItemModel *p = m_w->grilla->proxy();
    const int c = m_w->grilla->columna(u"CODIGO"_s);
    for (int f = 0; f < p->rowCount(); ++f)
        r << p->index(f, c).data().toString();
    return r;
}

QString TstBuscarticulos::celda(const QString &codigo, const QString &campo) const
{
    const QAbstractItemModel *p = m_w->grilla->proxy();
    const int c = m_w->grilla->columna(u"CODIGO"_s);
    for (int f = 0; f < p->rowCount(); ++f)
        if (p->index(f, c).data().toString() == codigo)
            return p->index(f, m_w->grilla->columna(campo)).data().toString();
    // A text no cell holds, so that an article missing from the grid cannot pass for an empty
    // cell.
    return u"(no está)"_s;
}

void TstBuscarticulos::clicTitulo(const QString &campo)
{
    QHeaderView *h = m_w->grilla->vista()->horizontalHeader();
    const int c = m_w->grilla->columna(campo);
    // The click goes to the middle of the section, away from the edges where a press would resize
    // the column. sectionViewportPosition takes horizontal scrolling into account.
    QTest::mouseClick(
        h->viewport(),
        Qt::LeftButton,
        {},
        QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

void TstBuscarticulos::palabras_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("palabras");
    // The text is cut at each single blank, so two blanks in a row leave an empty word between
    // them. It becomes "%%", a pattern that matches any text and so does not narrow the search.
    QTest::newRow("dos blancos") << u"tornillo  acero"_s
                                 << QStringList{u"%tornillo%"_s, u"%%"_s, u"%acero%"_s, {}, {}};
    // There are five places for words: f and g are dropped, and with fewer words the remaining
    // places stay empty.
    QTest::newRow("siete") << u"a b c d e f g"_s
                           << QStringList{u"%a%"_s, u"%b%"_s, u"%c%"_s, u"%d%"_s, u"%e%"_s};
    // No text at all gives five empty places, not a first "%%".
    QTest::newRow("vacio") << QString() << QStringList{{}, {}, {}, {}, {}};
}

void TstBuscarticulos::palabras()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, palabras);
    QCOMPARE(articulos::BusquedaArticulos::palabras(texto), palabras);
}

void TstBuscarticulos::procedimiento_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("cualquiera");
    QTest::addColumn<int>("por");
    QTest::addColumn<QString>("codigos");
    // The column "por" is 1 to search the description and 0 to search the code. The expected codes
    // are in code order, separated by a blank.
    QTest::newRow("en cualquier posicion") << u"TORN"_s << true << 1 << u"COD01 TOR14 TOR38"_s;
    // COD01 drops out, as its description begins with "Codo". The lower case text also shows that
    // case does not matter.
    QTest::newRow("al principio") << u"torn"_s << false << 1 << u"TOR14 TOR38"_s;
    // Each word must appear, in whatever order: TUE01 has "acero" but not "tor", COD01 has "tor"
    // but not "acero".
    QTest::newRow("varias palabras") << u"acero  tor"_s << true << 1 << u"TOR14 TOR38"_s;
    // By code COD01 no longer matches, although its description contains "tornillo".
    QTest::newRow("por codigo") << u"tor"_s << true << 0 << u"TOR14 TOR38"_s;
    QTest::newRow("nada") << u"xyz"_s << true << 1 << QString();
}

void TstBuscarticulos::procedimiento()
{
    QFETCH(QString, texto);
    QFETCH(bool, cualquiera);
    QFETCH(int, por);
    QFETCH(QString, codigos);
    articulos::Busqueda b{texto, cualquiera, por, u"INVENTARIO"_s, QDate::currentDate()};
    QVariantList valores;
    QString orden;
    // The order asked for is not a column name, so the call has to put its own in orden: CODIGO
    // when searching by code, DES when searching by description. The searched values come back
    // apart from the SQL, in valores.
    QString sql =
        articulos::BusquedaArticulos::compone_query(b, u"CODIGO; DROP TABLE X"_s, valores, orden);
    QCOMPARE(orden, por == 0 ? u"CODIGO"_s : u"DES"_s);
    QStringList r;
    // The rows are sorted by code instead, so that one expected list serves whatever order the
    // query was composed with.
    for (const QVariantList &fila :
         m_dm->Tramvel.filas(sql.replace(u" ORDER BY "_s + orden, u" ORDER BY CODIGO"_s), valores))
        r << fila.at(0).toString();
    QCOMPARE(r.join(u' '), codigos);
}

void TstBuscarticulos::escribir()
{
    TFBuscarticulos *w = abrir(u"ANA"_s);
    // Every active article, by description; the inactive one left out.
    QCOMPARE(codigos(), (QStringList{u"ARA01"_s, u"COD01"_s, u"TOR38"_s, u"TOR14"_s, u"TUE01"_s}));
    QCOMPARE(m_dm->orden_busqueda, u"DES"_s);
    QCOMPARE(celda(u"TOR14"_s, u"UNIDAD"_s), u"UND"_s);
    QCOMPARE(celda(u"TOR14"_s, u"EXISTEN"_s), u"3.00"_s);
    QCOMPARE(celda(u"TOR14"_s, u"PRECIO"_s), u"1,500.00"_s);
    QCOMPARE(celda(u"TOR14"_s, u"TIVA"_s), u"19"_s);
    // The rate EX has 0 percent and its cell is blank, where the rate of 19 shows its number.
    QCOMPARE(celda(u"ARA01"_s, u"TIVA"_s), QString());

    QTest::mouseClick(w->TxBuscar, Qt::LeftButton);
    int antes = w->busquedas();
    // Two letters start no search and the full list stays; the third letter starts one.
    prueba::teclear(w->TxBuscar, u"to"_s);
    QTest::qWait(50);
    QCOMPARE(w->busquedas(), antes);
    QCOMPARE(codigos().size(), 5);
    prueba::teclear(w->TxBuscar, u"r"_s);
    QTRY_COMPARE(w->busquedas(), antes + 1);
    QCOMPARE(codigos(), (QStringList{u"COD01"_s, u"TOR38"_s, u"TOR14"_s}));
    // Going back to "to" does not search either, and the three rows of "tor" stay on view.
    QTest::keyClick(w->TxBuscar, Qt::Key_Backspace);
    QTest::qWait(50);
    QCOMPARE(w->busquedas(), antes + 1);
    QCOMPARE(codigos().size(), 3);

    // Typed faster than searches run: one search, for the whole text.
    QTest::keyClick(w->TxBuscar, Qt::Key_A, Qt::ControlModifier);
    // Counted after selecting the text, so the difference comes from the typing that replaces it.
    antes = w->busquedas();
    // Seven of the nine prefixes typed are three characters or longer, yet the keys arrive without
    // a pause, so one search has to serve them all. The wait after it would let a late second
    // search show up in the count.
    QTest::keyClicks(w->TxBuscar, u"tuerca de"_s);
    QTRY_COMPARE(w->busquedas(), antes + 1);
    QTest::qWait(50);
    QCOMPARE(w->busquedas(), antes + 1);
    QCOMPARE(codigos(), QStringList{u"TUE01"_s});
    // Enter in the search box searches again.
    QTest::keyClick(w->TxBuscar, Qt::Key_Return);
    // Compared without waiting: Enter has to search at once, not after the typing delay.
    QCOMPARE(w->busquedas(), antes + 2);
}

void TstBuscarticulos::ordenPorTitulo()
{
    TFBuscarticulos *w = abrir(u"ANA"_s);
    const int antes = w->busquedas();
    clicTitulo(u"PRECIO"_s);
    QCOMPARE(w->busquedas(), antes + 1);
    QCOMPARE(m_dm->orden_busqueda, u"PRECIO"_s);
    // By price: 100, 300, 800, 1500, 2500.
    QCOMPARE(codigos(), (QStringList{u"ARA01"_s, u"TUE01"_s, u"COD01"_s, u"TOR14"_s, u"TOR38"_s}));
    // The order stays while the user refines the search.
    QTest::mouseClick(w->TxBuscar, Qt::LeftButton);
    prueba::teclear(w->TxBuscar, u"tor"_s);
    // By description TOR38 would come before TOR14; here 1500 comes before 2500, which shows that
    // the price order was kept through the new search.
    QTRY_COMPARE(codigos(), (QStringList{u"COD01"_s, u"TOR14"_s, u"TOR38"_s}));
}

void TstBuscarticulos::seleccionar()
{
    TFBuscarticulos *w = abrir(u"ANA"_s);
    QVERIFY(w->SBSelecciona->isVisible());
    // One row down from ARA01, so the article chosen is not simply the one the window opens on.
    QTest::keyClick(w->grilla->vista(), Qt::Key_Down);
    QTest::keyClick(w->grilla->vista(), Qt::Key_Return);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_dm->articulo_seleccionado, u"COD01"_s);

    // Opened again it stands on the article chosen last time, and activation clears it.
    delete m_w.data();
    w = abrir(u"ANA"_s);
    QCOMPARE(codigos().value(w->grilla->filaActual()), u"COD01"_s);
    QCOMPARE(m_dm->articulo_seleccionado, QString());
}

void TstBuscarticulos::soloConsulta()
{
    // Has to be set before the window is created. The window takes the flag and clears it, so it
    // holds for a single opening.
    m_dm->solo_consulta_busqueda = true;
    TFBuscarticulos *w = abrir(u"ANA"_s);
    QVERIFY(!m_dm->solo_consulta_busqueda);
    QVERIFY(!w->SBSelecciona->isVisible());
    // Enter must not choose in this mode. The short wait gives a wrong closing time to happen
    // before the check.
    QTest::keyClick(w->grilla->vista(), Qt::Key_Return);
    QTest::qWait(50);
    QVERIFY(w->isVisible());
    QCOMPARE(m_dm->articulo_seleccionado, QString());
    QTableView *v = w->grilla->vista();
    // Row 2 in description order is TOR38, after ARA01 and COD01.
    const QModelIndex celdaTor = w->grilla->proxy()->index(2, w->grilla->columna(u"DES"_s));
    const QPoint p = v->visualRect(celdaTor).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
    // A double click still chooses the article and closes the window, even though Enter and the
    // hidden button do not offer it.
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_dm->articulo_seleccionado, u"TOR38"_s);
}

void TstBuscarticulos::derechos()
{
    // Without right 4: no VAT column, and F8 closes the window with the message.
    TFBuscarticulos *w = abrir(u"BETO"_s);
    QVERIFY(w->grilla->vista()->isColumnHidden(w->grilla->columna(u"IVA"_s)));
    QTest::keyClick(w->grilla->vista(), Qt::Key_F8);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{u"Acceso no permitido. comuníquese con el administrador del sistema."_s});
    delete m_w.data();

    // With it, F8 hands the article over.
    w = abrir(u"ANA"_s);
    QVERIFY(!w->grilla->vista()->isColumnHidden(w->grilla->columna(u"IVA"_s)));
    QTest::keyClick(w->grilla->vista(), Qt::Key_F8);
    // No row was clicked, so the article handed over is the first of the list.
    QCOMPARE(m_dm->articulo_existencia, u"ARA01"_s);
    delete m_w.data();

    // Without right 1 the window does not stay.
    m_g.limpiar();
    m_dm->usuario = u"CARLOS"_s;
    // Not opened through abrir, which waits for an active window with its timer stopped, while
    // this one has to close by itself. It must do so before running any search.
    m_w = new TFBuscarticulos(*m_dm, 0);
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->show();
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(m_g.textos(Tipo::Informacion).size(), 1);
    QCOMPARE(m_w->busquedas(), 0);
}

void TstBuscarticulos::ponerDisposicion()
{
    // The layout the installation tool puts in every install folder.
    QDir().mkpath(QFileInfo(archivoDisposicion()).path());
    QFile::remove(archivoDisposicion());
    QVERIFY(QFile::copy(u":/instalacion/seriales.mds"_s, archivoDisposicion()));
}

// Returns null when F7 opens no new window, so callers check the result. The window is not deleted
// on closing, nor by cleanup: it belongs to the caller.
Tfcodigosbarrart *TstBuscarticulos::seriales(const QString &codigo)
{
    const QStringList cs = codigos();
    // The place of the code in codigos() is also its row in the proxy, as both follow the order
    // shown. A code not in the list gives -1 and an invalid index.
    const QModelIndex i = m_w->grilla->proxy()->index(int(cs.indexOf(codigo)), 0);
    QTableView *v = m_w->grilla->vista();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    // The windows open before the key are noted so that the new one can be told apart, for
    // instance that of ARA01 while that of TOR14 is still open.
    const auto abiertas = QApplication::topLevelWidgets();
    QTest::keyClick(v, Qt::Key_F7);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<Tfcodigosbarrart *>(w); s && !abiertas.contains(w)) {
            s->setAttribute(Qt::WA_DeleteOnClose, false);
            [&] { QVERIFY(QTest::qWaitForWindowExposed(s)); }();
            return s;
        }
    return nullptr;
}

// The first string holds the column titles and the rest one row each, the total row last. An empty
// place between bars is a cell without text, as in "1|Recepción|3||3".
QStringList TstBuscarticulos::pivote(Tfcodigosbarrart *s)
{
    const QAbstractItemModel *m = s->pivote->tabla()->model();
    QStringList r, titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    r << titulos.join(u'|');
    for (int f = 0; f < m->rowCount(); ++f) {
        QStringList fila;
        for (int c = 0; c < m->columnCount(); ++c)
            fila << m->index(f, c).data().toString();
        r << fila.join(u'|');
    }
    return r;
}

void TstBuscarticulos::disposicion_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("error");
    // The second line lacks its colon, and the message has to name that line.
    QTest::newRow("sin dos puntos") << u"titulo: x\nfilas BODNOM"_s << u"Línea 2"_s;
    QTest::newRow("clave desconocida") << u"colores: rojo"_s << u"colores"_s;
    QTest::newRow("campo dos veces") << u"filas: FECHA\ncolumnas: FECHA"_s << u"dos lugares"_s;
    // PRECIO is well written but is not among the four fields given to validar, so it is the check
    // against the fields that must refuse it.
    QTest::newRow("campo ajeno") << u"filas: PRECIO"_s << u"PRECIO"_s;
}

void TstBuscarticulos::disposicion()
{
    QFETCH(QString, texto);
    QFETCH(QString, error);
    try {
        // Reading the text or validating it may throw; either way the exception must be a
        // std::runtime_error whose message contains the expected part.
        pivote::Disposicion::deTexto(texto.replace(u"\\n"_s, u"\n"_s))
            .validar({u"SERIAL"_s, u"BODCOD"_s, u"BODNOM"_s, u"FECHA"_s});
        QFAIL("no falló");
    } catch (const std::runtime_error &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(error), e.what());
    }
}

void TstBuscarticulos::seriales()
{
    // The layout has to be in the install folder before F7 opens a serials window.
    ponerDisposicion();
    abrir(u"ANA"_s);
    Tfcodigosbarrart *s = seriales(u"TOR14"_s);
    QVERIFY(s);
    QCOMPARE(s->articulo(), u"TOR14"_s);
    // The code is not left behind in m_dm once the window has it.
    QCOMPARE(m_dm->articulo_barras, QString());
    QCOMPARE(s->size(), QSize(980, 480));
    QCOMPARE(pivote(s),
             (QStringList{u"BODCOD|BODNOM|2026/03/01|2026/03/02|Total"_s,
                          u"1|Recepción|3||3"_s,
                          u"2|Despacho||2|2"_s,
                          u"Total||3|2|5"_s}));
    // Read-only: the navigator only moves, and shows the cell of the row it is on.
    QVERIFY(!s->findChild<QWidget *>(u"NavInsertar"_s));
    QVERIFY(!s->findChild<QWidget *>(u"NavBorrar"_s));
    // Rows by unit and date: T1 at 1, T1 at 2, T2 at 1, T2 at 2, T3 at 1.
    const auto celda = [s] {
        const QModelIndex i = s->pivote->tabla()->currentIndex();
        return std::pair{i.row(), i.column()};
    };
    QTest::mouseClick(s->nav->navPrimero, Qt::LeftButton);
    QTest::mouseClick(s->nav->navSiguiente, Qt::LeftButton);
    // The second movement is T1 at point 2 on March 2nd: row 1, and column 3 after BODCOD, BODNOM
    // and March 1st.
    QCOMPARE(celda(), std::pair(1, 3));
    QTest::mouseClick(s->nav->navUltimo, Qt::LeftButton);
    // The last one is T3 at point 1 on March 1st: row 0, column 2.
    QCOMPARE(celda(), std::pair(0, 2));
    // One unit on the page selector.
    prueba::elegir(s->pivote->selectorPagina(u"SERIAL"_s), u"T3"_s);
    // T3 has a single movement, so the row of point 2 and the column of March 2nd disappear
    // instead of staying empty.
    QCOMPARE(
        pivote(s),
        (QStringList{u"BODCOD|BODNOM|2026/03/01|Total"_s, u"1|Recepción|1|1"_s, u"Total||1|1"_s}));

    // Coming back to the window reads the rows again.
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // Written through a separate connection, so the window can learn of it just by reading again.
    // The focus must first leave the window for its return to count as an activation.
    mover(db, u"T3"_s, 2, 3);
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    // The page keeps the unit the user chose.
    QTRY_COMPARE(pivote(s),
                 (QStringList{u"BODCOD|BODNOM|2026/03/01|2026/03/03|Total"_s,
                              u"1|Recepción|1||1"_s,
                              u"2|Despacho||1|1"_s,
                              u"Total||1|1|2"_s}));
    prueba::elegir(s->pivote->selectorPagina(u"SERIAL"_s), u"(Todos)"_s);
    QCOMPARE(pivote(s).value(0), u"BODCOD|BODNOM|2026/03/01|2026/03/02|2026/03/03|Total"_s);
    // The five first movements plus the new one of March 3rd.
    QCOMPARE(pivote(s).last(), u"Total||3|2|1|6"_s);
    // The other tests use the same database, so the added row goes out; the first five have
    // earlier dates and stay.
    db.ejecutar(u"DELETE FROM MOVIMIENTO_INVENTARIO WHERE MVIN_FECHA >= '2026-03-03'"_s);

    // Another article, another window; without units its pivot is empty and says nothing.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    Tfcodigosbarrart *otra = seriales(u"ARA01"_s);
    QVERIFY(otra && otra != s);
    QCOMPARE(otra->articulo(), u"ARA01"_s);
    // ARA01 has no movements, hence no date columns: just the fixed ones, and a total of 0.
    QCOMPARE(pivote(otra), (QStringList{u"BODCOD|BODNOM|Total"_s, u"Total||0"_s}));
    QCOMPARE(s->articulo(), u"TOR14"_s);
    QVERIFY(m_g.textos().isEmpty());
    delete otra;
    delete s;
}

void TstBuscarticulos::sinDisposicion()
{
    ponerDisposicion();
    abrir(u"ANA"_s);
    Tfcodigosbarrart *s = seriales(u"TOR14"_s);
    QVERIFY(s);
    // Removed with the window already open and filled, so it is the reload by F2 that has to miss
    // the file.
    QVERIFY(QFile::remove(archivoDisposicion()));
    QTest::keyClick(s->pivote->tabla(), Qt::Key_F2);
    QCOMPARE(m_g.textos(Tipo::DialogoError).size(), 1);
    QVERIFY2(m_g.ultimo().crudo.contains(u"seriales.mds"_s), qPrintable(m_g.ultimo().crudo));
    // Not even the total row remains, unlike the pivot of an article without units, which still
    // shows one.
    QCOMPARE(s->pivote->tabla()->model()->rowCount(), 0);
    delete s;
}

QTEST_MAIN(TstBuscarticulos)
#include "tst_buscarticulos.moc"
