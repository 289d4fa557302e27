// The shared data grid, driven with real key and mouse events: filter row, sort by title
// clicks, incremental search, footers, colours, grouping, copy, select all, save, print
// preview and PDF, and packets fetched through the sorted view of a real data set.

#include "base/comun/dinero.h"
#include "base/datos/conjuntodatos.h"
#include "base/datos/modeloconjunto.h"
#include "base/exportar/formatos.h"
#include "prueba/entornoprueba.h"
#include "prueba/modelofilas.h"
#include "widgets/rejilla/condicionfiltro.h"
#include "widgets/rejilla/formatonumero.h"
#include "widgets/rejilla/impresionrejilla.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

/// Articles as a window's data set gives them: typed values under EditRole, the grid's
/// texts under DisplayRole, and a check-box column "Entrada" stored as "S"/"N".
class ModeloArticulos : public prueba::ModeloFilas
{
public:
    // Read by both flags and setData, and off by default, so the model refuses edits unless a test
    // asks for them.
    bool editable = false;

    ModeloArticulos()
    {
        titulos = {u"Código"_s,
                   u"Descripción"_s,
                   u"Grupo"_s,
                   u"Unidades"_s,
                   u"Precio"_s,
                   u"Fecha"_s,
                   u"Entrada"_s};
        columnaCasilla = 6;
        numerarFilas = true;
        // Builds one row of typed values. The price text must be one that Dinero::leer accepts,
        // since its result is dereferenced unchecked. An invalid date is stored as an empty
        // QVariant, so that E50 has a real null for the filter and sort tests.
        auto fila = [this](const char *cod,
                           const QString &des,
                           const QString &grupo,
                           int u,
                           const char *precio,
                           QDate fecha,
                           const char *entrada) {
            filas << QVariantList{QString::fromLatin1(cod),
                                  des,
                                  grupo,
                                  u,
                                  QVariant::fromValue(*Dinero::leer(QString::fromLatin1(precio))),
                                  fecha.isValid() ? QVariant(fecha) : QVariant(),
                                  QString::fromLatin1(entrada)};
        };
        // Many expected values come from these six rows, so a change here reaches far. A10 and C30
        // tie with 5 units, E50 has no date and F60 no description. The units add up to 33 and the
        // prices to 351,509.00.
        fila("A10", u"Tornillo acero"_s, u"Ferretería"_s, 5, "1500.25", {2026, 3, 1}, "S");
        fila("B20", u"tuerca mariposa"_s, u"Ferretería"_s, 12, "0.75", {2026, 2, 15}, "N");
        fila("C30", u"Cable eléctrico ñ"_s, u"Eléctricos"_s, 5, "10.5", {2026, 3, 10}, "S");
        fila("D40", u"Clavo 2\""_s, u"Ferretería"_s, 7, "2", {2025, 12, 31}, "S");
        fila("E50", u"Taladro"_s, u"Herramientas"_s, 1, "350000", {}, "N");
        fila("F60", QString(), u"Eléctricos"_s, 3, "-4.5", {2026, 3, 5}, "S");
    }
    void cambiarFilas(const QList<QVariantList> &nuevas)
    {
        // The reset tells the grid to forget its indexes and read everything again; replacing the
        // rows without it would leave views and proxies with stale positions.
        beginResetModel();
        filas = nuevas;
        endResetModel();
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        // The check-box column becomes checkable but not editable, so no text editor opens over a
        // box.
        if (editable)
            f |= i.column() == 6 ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &i, const QVariant &v, int rol) override
    {
        // The two comparisons must agree: a check state goes to column 6 and any other role to the
        // other columns. A text written to column 6, or a check state sent to column 1, is
        // refused.
        if (!editable || (rol == Qt::CheckStateRole) != (i.column() == 6))
            return false;
        filas[i.row()][i.column()] =
            rol == Qt::CheckStateRole ? QVariant(v.toInt() == Qt::Checked ? u"S"_s : u"N"_s) : v;
        // Sent without a list of roles, which means that all of them may have changed; views,
        // filters and sums built on the model refresh from this signal.
        emit dataChanged(i, i);
        return true;
    }
};

/// The model's codes in the order the grid shows them.
QStringList codigos(const Rejilla &r)
{
    QStringList c;
    // Reads through the proxy, so the list reflects filter, sorting and grouping together. Column
    // 0 is the model's code column even when the header shows the columns in another order.
    for (int f = 0; f < r.proxy()->rowCount(); ++f)
        c << r.proxy()->index(f, 0).data().toString();
    return c;
}

// `fila` counts rows as the grid shows them, not rows of the model, while `columna` is the model's
// column. The point is in viewport coordinates and is useful only for a cell that is visible at
// the moment.
QPoint centroCelda(const Rejilla &r, int fila, int columna)
{
    return r.vista()->visualRect(r.proxy()->index(fila, columna)).center();
}

// Clicks the middle of the title, away from the edges, where a press would start resizing the
// column. `columna` is the logical index, so it still names the same column after the columns have
// been moved.
void pulsarTitulo(Rejilla &r, int columna, Qt::KeyboardModifiers mod = {})
{
    QHeaderView *h = r.vista()->horizontalHeader();
    const QPoint p(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2,
                   h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, mod, p);
}

/// Types a text key by key; letters beyond ASCII (ñ, é) go as the key events a Spanish
/// keyboard sends for them.
void teclear(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        // For the Latin letters beyond ASCII, Qt's key code is the code point of the capital: "ñ"
        // is sent as the key for "Ñ" with the text "ñ".
        if (c.unicode() < 0x80)
            QTest::keyClick(w, c.toLatin1());
        else
            QTest::sendKeyEvent(
                QTest::Click, w, Qt::Key(QChar(c).toUpper().unicode()), QString(c), {});
    }
}

/// Runs `accion` on the modal dialog that the next statement opens.
template<typename Dialogo> void alAbrirse(std::function<void(Dialogo *)> accion)
{
    // Fires on the first turn of an event loop, which is the dialog's own if the very next
    // statement opens it. Nothing that runs events may come in between, or the check would find no
    // dialog. `accion` must also close the dialog, because the statement that opened it waits for
    // that.
    QTimer::singleShot(0, [accion] {
        auto *d = qobject_cast<Dialogo *>(QApplication::activeModalWidget());
        QVERIFY(d);
        accion(d);
    });
}

} // namespace

// Each test starts with a new grid over the same six articles, built by init and taken down by
// cleanup. Tests act on the view through keys, clicks and menu actions, then read the outcome from
// the proxy, the model, the clipboard or a file. The two tests at the end replace the model with a
// real data set and must detach it again before their local objects go.
class TstRejilla : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void condicion_data();
    void condicion();
    void filtros_data();
    void filtros();
    void ordenarConTitulos_data();
    void ordenarConTitulos();
    void busquedaIncremental();
    void formato_data();
    void formato();
    void pies();
    void colores_data();
    void colores();
    void agrupacion();
    void casillaEditable();
    void tituloVertical();
    void copiar();
    void menu_data();
    void menu();
    void guardarSeleccion_data();
    void guardarSeleccion();
    void vistaPrevia();
    void imprimirPdf();
    void paquetesAlDesplazar();
    void anchosAlLlegarLasFilas();

private:
    // One folder for the whole run, deleted with its contents at the end. The rows of
    // guardarSeleccion share it and therefore use different file names.
    QTemporaryDir m_dir;
    // The test owns the model and the grid gets a plain pointer to it. Declared before the grid,
    // it is also destroyed after it.
    std::unique_ptr<ModeloArticulos> m_modelo;
    std::unique_ptr<Rejilla> m_rejilla;
};

void TstRejilla::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstRejilla::init()
{
    m_modelo = std::make_unique<ModeloArticulos>();
    m_rejilla = std::make_unique<Rejilla>();
    m_rejilla->setModelo(m_modelo.get());
    // A fixed size keeps the six rows and their columns within reach of the clicks, which aim at
    // visible cells.
    m_rejilla->resize(900, 300);
    m_rejilla->show();
    // Clicks and grabbed images need a window that has been laid out and shown. When this check
    // fails in init, QTest does not run the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_rejilla.get()));
}

void TstRejilla::cleanup()
{
    // Grid first, because it still points at the model.
    m_rejilla.reset();
    m_modelo.reset();
}

void TstRejilla::condicion_data()
{
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("cumple");
    // The price is passed as the Dinero type itself, so these rows exercise the comparison of
    // money values and not one of plain texts.
    const QVariant precio = QVariant::fromValue(*Dinero::leer(u"1500.25"_s));
    QTest::newRow("contiene, otra caja") << u"TOR"_s << QVariant(u"Tornillo"_s) << true;
    QTest::newRow("no contiene") << u"xyz"_s << QVariant(u"Tornillo"_s) << false;
    QTest::newRow("vacía") << QString() << QVariant() << true;
    QTest::newRow("entero mayor") << u">5"_s << QVariant(7) << true;
    QTest::newRow("entero igual, espacios") << u"  =  5 "_s << QVariant(5) << true;
    QTest::newRow("dinero como número") << u">900"_s << precio << true;
    // Two things in one row: the comma is accepted as a thousands separator, and the limit itself
    // satisfies "<=".
    QTest::newRow("dinero con miles") << u"<=1,500.25"_s << precio << true;
    // A null fails an ordering comparison but satisfies "<>". This is why articles without a date
    // drop out of a ">=" filter further down.
    QTest::newRow("nulo no es mayor") << u">0"_s << QVariant() << false;
    QTest::newRow("nulo es distinto") << u"<>5"_s << QVariant() << true;
    QTest::newRow("fecha") << u">=2026/03/01"_s << QVariant(QDate(2026, 3, 1)) << true;
    // Read day first, the limit is 1 March and 28 February lies before it. Read month first it
    // would be 3 January, and the row would fail.
    QTest::newRow("fecha día primero") << u"<01/03/2026"_s << QVariant(QDate(2026, 2, 28)) << true;
    // The time is ignored: 18:30 on the day still equals the day. Otherwise "=" would match
    // nothing but midnight.
    QTest::newRow("hora del día cuenta el día")
        << u"=2026-03-01"_s << QVariant(QDateTime(QDate(2026, 3, 1), QTime(18, 30))) << true;
    // Works because case is ignored. By character code a capital "T" comes before a small "m", and
    // the answer would be false.
    QTest::newRow("texto con operador") << u">m"_s << QVariant(u"Taladro"_s) << true;
    QTest::newRow("número contra texto") << u">abc"_s << QVariant(5) << false;
}

void TstRejilla::condicion()
{
    QFETCH(QString, condicion);
    QFETCH(QVariant, valor);
    QFETCH(bool, cumple);
    // A condition receives both the value and its text. QVariant has no text of its own for
    // Dinero, so for prices the text is formatted here with two decimals.
    QString texto = valor.toString();
    if (valor.metaType() == QMetaType::fromType<Dinero>())
        texto = valor.value<Dinero>().formato(2);
    QCOMPARE(rejilla::CondicionFiltro::leer(condicion).cumple(valor, texto), cumple);
}

void TstRejilla::filtros_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("condicion");
    QTest::addColumn<QStringList>("quedan");
    QTest::newRow("texto en cualquier caja") << 1 << u"TOR"_s << QStringList{u"A10"_s};
    QTest::newRow("acentos") << 1 << u"eléctrico Ñ"_s << QStringList{u"C30"_s};
    QTest::newRow("entero mayor") << 3 << u">5"_s << QStringList{u"B20"_s, u"D40"_s};
    QTest::newRow("entero igual") << 3 << u"=5"_s << QStringList{u"A10"_s, u"C30"_s};
    // C30 costs exactly 10.5 and stays, and the negative price of F60 counts as smaller. A
    // comparison of texts would get both kinds of case wrong sooner or later.
    QTest::newRow("dinero") << 4 << u"<=10.5"_s
                            << QStringList{u"B20"_s, u"C30"_s, u"D40"_s, u"F60"_s};
    QTest::newRow("fecha sin nulos")
        << 5 << u">=2026/03/01"_s << QStringList{u"A10"_s, u"C30"_s, u"F60"_s};
    // The box is filtered by its stored letter, and the small "n" finds the stored "N".
    QTest::newRow("casilla") << 6 << u"n"_s << QStringList{u"B20"_s, u"E50"_s};
    QTest::newRow("ninguna") << 0 << u"z"_s << QStringList();
}

void TstRejilla::filtros()
{
    QFETCH(int, columna);
    QFETCH(QString, condicion);
    QFETCH(QStringList, quedan);
    const QStringList todas = codigos(*m_rejilla);
    m_rejilla->setFiltrosVisibles(true);
    // The boxes of the filter row are named "filtro" plus the model's column number, so column 3
    // has "filtro3".
    auto *caja = m_rejilla->findChild<QLineEdit *>(u"filtro%1"_s.arg(columna));
    QVERIFY(caja && caja->isVisible());
    caja->setFocus();
    // The filter follows the typing; no Enter is sent before the comparison.
    teclear(caja, condicion);
    QCOMPARE(codigos(*m_rejilla), quedan);

    // A hidden filter row filters nothing; shown again, its condition is back.
    m_rejilla->setFiltrosVisibles(false);
    QCOMPARE(codigos(*m_rejilla), todas);
    m_rejilla->setFiltrosVisibles(true);
    QCOMPARE(codigos(*m_rejilla), quedan);

    // Cleared with keys, as a user would do it, so that the path from the box to the filter is
    // tested for the empty text too.
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caja, Qt::Key_Backspace);
    QCOMPARE(codigos(*m_rejilla), todas);
}

void TstRejilla::ordenarConTitulos_data()
{
    // Clicks on titles, "^" for Ctrl+click.
    QTest::addColumn<QStringList>("clics");
    QTest::addColumn<QStringList>("orden");
    QTest::newRow("un clic, empates en su orden")
        << QStringList{u"3"_s}
        << QStringList{u"E50"_s, u"F60"_s, u"A10"_s, u"C30"_s, u"D40"_s, u"B20"_s};
    // Reversing does not mirror the list: A10 and C30, both with 5 units, keep the model's order
    // in either direction.
    QTest::newRow("otro clic invierte")
        << QStringList{u"3"_s, u"3"_s}
        << QStringList{u"B20"_s, u"D40"_s, u"A10"_s, u"C30"_s, u"F60"_s, u"E50"_s};
    // Units stay the main key and the price decides just the tie at 5 units: C30 at 10.5 now goes
    // before A10 at 1500.25. One more Ctrl+click turns that pair around and leaves the rest alone.
    QTest::newRow("ctrl agrega columna")
        << QStringList{u"3"_s, u"^4"_s}
        << QStringList{u"E50"_s, u"F60"_s, u"C30"_s, u"A10"_s, u"D40"_s, u"B20"_s};
    QTest::newRow("ctrl invierte la segunda")
        << QStringList{u"3"_s, u"^4"_s, u"^4"_s}
        << QStringList{u"E50"_s, u"F60"_s, u"A10"_s, u"C30"_s, u"D40"_s, u"B20"_s};
    // A plain click drops both earlier keys. Within a group the rows are back in the model's
    // order, as in A10, B20, D40 for "Ferretería".
    QTest::newRow("clic sin ctrl reemplaza")
        << QStringList{u"3"_s, u"^4"_s, u"2"_s}
        << QStringList{u"C30"_s, u"F60"_s, u"A10"_s, u"B20"_s, u"D40"_s, u"E50"_s};
    QTest::newRow("texto sin caja, vacío primero")
        << QStringList{u"1"_s}
        << QStringList{u"F60"_s, u"C30"_s, u"D40"_s, u"E50"_s, u"A10"_s, u"B20"_s};
    QTest::newRow("fechas, nulo primero")
        << QStringList{u"5"_s}
        << QStringList{u"E50"_s, u"D40"_s, u"B20"_s, u"A10"_s, u"F60"_s, u"C30"_s};
}

void TstRejilla::ordenarConTitulos()
{
    QFETCH(QStringList, clics);
    QFETCH(QStringList, orden);
    // "^4" becomes column 4 with Ctrl held, and "3" becomes column 3 with no modifier.
    for (const QString &c : clics)
        pulsarTitulo(*m_rejilla,
                     QString(c).remove(u'^').toInt(),
                     c.startsWith(u'^') ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(codigos(*m_rejilla), orden);
}

void TstRejilla::busquedaIncremental()
{
    // Typed letters add up to one search until this many milliseconds pass without a key. The wait
    // of 450 ms below must stay longer than this value, and the keys before it must come faster.
    m_rejilla->setDuracionBusquedas(300);
    QTableView *v = m_rejilla->vista();
    // The click picks the column to search as well as the row. Starting on row 3 matters: the next
    // "T" further down is Taladro in row 4, so landing on Tornillo shows that a new search begins
    // at the top.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroCelda(*m_rejilla, 3, 1));
    QCOMPARE(m_rejilla->filaActual(), 3);
    auto actual = [&] { return codigos(*m_rejilla).value(v->currentIndex().row()); };

    QTest::keyClick(v, Qt::Key_T);
    QCOMPARE(actual(), u"A10"_s); // "Tornillo", the first from the top
    QTest::keyClick(v, Qt::Key_A);
    QCOMPARE(actual(), u"E50"_s); // "Ta"ladro
    QTest::qWait(450);
    QTest::keyClick(v, Qt::Key_C);
    QCOMPARE(actual(), u"C30"_s); // a new search after the pause: "C"able
    QTest::keyClick(v, Qt::Key_X);
    QCOMPARE(actual(), u"C30"_s); // nothing starts with "cx": the key is dropped
    QTest::keyClick(v, Qt::Key_L);
    QCOMPARE(actual(), u"D40"_s); // "Cl"avo
    QCOMPARE(v->currentIndex().column(), 1);
}

void TstRejilla::formato_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("texto");
    QTest::newRow("miles") << u"1234567.891"_s << u"#,###"_s << u"1,234,568"_s;
    // A "#" prints no digit for a zero, so a zero total leaves the footer blank. A "0" in the
    // pattern forces the digit, as the rows for 0.5 show with ".50" and "0.50".
    QTest::newRow("cero sin dígitos fijos") << u"0"_s << u"#,###"_s << QString();
    QTest::newRow("media") << u"0.5"_s << u"#,###.00"_s << u".50"_s;
    QTest::newRow("cero fijo") << u"0.5"_s << u"#,##0.00"_s << u"0.50"_s;
    QTest::newRow("negativo") << u"-1234.5"_s << u"#,###.00"_s << u"-1,234.50"_s;
    QTest::newRow("cuatro decimales") << u"1234.5"_s << u"#,###.0000"_s << u"1,234.5000"_s;
    // Halves go to the even neighbour: 2.5 lies between 2 and 3 and becomes 2.
    QTest::newRow("redondeo a par") << u"2.5"_s << u"#,###"_s << u"2"_s;
    // 999.995 lies between 999.99 and 1000.00; the even last digit is in the latter. The carry
    // adds a digit, so the separator has to be placed after rounding.
    QTest::newRow("redondeo arriba") << u"999.995"_s << u"#,###.00"_s << u"1,000.00"_s;
    QTest::newRow("decimales opcionales") << u"3.1000"_s << u"#,###.##"_s << u"3.1"_s;
    QTest::newRow("sin miles") << u"1234.5"_s << u"0.0"_s << u"1234.5"_s;
    // An empty pattern falls back to four decimals without separators.
    QTest::newRow("sin patrón") << u"1234"_s << QString() << u"1234.0000"_s;
}

void TstRejilla::formato()
{
    QFETCH(QString, valor);
    QFETCH(QString, patron);
    QFETCH(QString, texto);
    QCOMPARE(rejilla::formatoNumero(*Dinero::leer(valor), patron), texto);
}

void TstRejilla::pies()
{
    m_rejilla->setPie(u"Unidades"_s, u"#,###"_s);
    m_rejilla->setPie(u"Precio"_s, u"#,###.00"_s);
    QCOMPARE(m_rejilla->textoPie(u"Unidades"_s), u"33"_s);
    QCOMPARE(m_rejilla->textoPie(u"Precio"_s), u"351,509.00"_s);
    // A column for which no footer was set gives an empty text, not a zero.
    QVERIFY(m_rejilla->textoPie(u"Código"_s).isEmpty());
    m_rejilla->setPie(u"Precio"_s, u"#,###.0000"_s);
    QCOMPARE(m_rejilla->textoPie(u"Precio"_s), u"351,509.0000"_s);

    // Sums follow the rows shown and changes to the model.
    m_rejilla->setFiltrosVisibles(true);
    // "ferre" leaves A10, B20 and D40: 5 + 12 + 7 = 24 units and 1500.25 + 0.75 + 2 = 1503 in
    // prices.
    m_rejilla->setFiltro(u"Grupo"_s, u"ferre"_s);
    QCOMPARE(m_rejilla->textoPie(u"Unidades"_s), u"24"_s);
    QCOMPARE(m_rejilla->textoPie(u"Precio"_s), u"1,503.0000"_s);
    // Writes straight into the rows, past setData, so the signal has to be sent by hand on the
    // next line. With 100 in place of 5 the filtered sum is 119, and the full one 33 - 5 + 100 =
    // 128.
    m_modelo->filas[0][3] = 100;
    emit m_modelo->dataChanged(m_modelo->index(0, 3), m_modelo->index(0, 3));
    QCOMPARE(m_rejilla->textoPie(u"Unidades"_s), u"119"_s);
    m_rejilla->limpiarFiltros();
    QCOMPARE(m_rejilla->textoPie(u"Unidades"_s), u"128"_s);
}

void TstRejilla::colores_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<bool>("resaltar");
    QTest::addColumn<bool>("foco");
    QTest::addColumn<QColor>("color");
    QTest::newRow("fila alterna plateada") << 1 << false << true << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("fila blanca") << 2 << false << true << QColor(Qt::white);
    // Row 5 is F60, the one without a description. As an odd row it would be silver, so yellow
    // shows that the window's rule wins over the stripes.
    QTest::newRow("regla de la ventana") << 5 << false << true << QColor(Qt::yellow);
    QTest::newRow("celda actual con foco") << 0 << true << true << QColor(Qt::blue);
    QTest::newRow("celda actual sin foco") << 0 << true << false << QColor(0x80, 0x80, 0x80);
}

void TstRejilla::colores()
{
    QFETCH(int, fila);
    QFETCH(bool, resaltar);
    QFETCH(bool, foco);
    QFETCH(QColor, color);
    QTableView *v = m_rejilla->vista();
    v->setPalette(QPalette(Qt::black, Qt::white)); // a known base colour
    m_rejilla->setResaltarCeldaActual(resaltar);
    // Rows without a description are painted yellow, as the dashboard paints its totals.
    m_rejilla->setPintor([](const QModelIndex &fuente, Rejilla::Colores &c) {
        if (fuente.siblingAtColumn(1).data(Qt::EditRole).toString().isEmpty())
            c.fondo = Qt::yellow;
    });
    // Shown for the sake of the case without focus, which needs a filter box that can take the
    // focus away from the table.
    m_rejilla->setFiltrosVisibles(true);
    m_rejilla->activateWindow();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroCelda(*m_rejilla, 0, 0));
    if (!foco)
        m_rejilla->findChild<QLineEdit *>(u"filtro0"_s)->setFocus();
    // Focus moves through window events and may arrive a little later. The image must not be taken
    // before that, since the colour of the current cell depends on it.
    QTRY_COMPARE(v->hasFocus(), foco);
    const QImage imagen = v->viewport()->grab().toImage();
    const QRect celda = v->visualRect(m_rejilla->proxy()->index(fila, 0));
    // Three pixels in from the corner is past the grid line and normally ahead of the text, so the
    // pixel shows the background.
    QCOMPARE(imagen.pixelColor(celda.topLeft() + QPoint(3, 3)), color);
}

void TstRejilla::agrupacion()
{
    m_rejilla->setAgrupacion(u"Grupo"_s);
    // Groups in the order they first appear, rows of a group together.
    QCOMPARE(codigos(*m_rejilla),
             (QStringList{u"A10"_s, u"B20"_s, u"D40"_s, u"C30"_s, u"F60"_s, u"E50"_s}));
    // Two clicks sort the units downwards, yet the groups stay where they were: 12, 7, 5 for
    // Ferretería, then 5, 3 for Eléctricos, then 1 for Herramientas.
    pulsarTitulo(*m_rejilla, 3);
    pulsarTitulo(*m_rejilla, 3);
    // Sorting orders the rows within each group.
    QCOMPARE(codigos(*m_rejilla),
             (QStringList{u"B20"_s, u"D40"_s, u"A10"_s, u"C30"_s, u"F60"_s, u"E50"_s}));
    // Rows 0 to 2 are now Ferretería, 3 and 4 Eléctricos, and 5 Herramientas. A group therefore
    // starts at rows 3 and 5, and its name counts as repeated on the rows that follow its first.
    auto *p = m_rejilla->proxy();
    QVERIFY(!m_rejilla->grupoRepetido(p->index(0, 2)));
    QVERIFY(m_rejilla->grupoRepetido(p->index(1, 2)));
    QVERIFY(!m_rejilla->grupoRepetido(p->index(1, 1))); // only the group column is blanked
    QVERIFY(!m_rejilla->grupoRepetido(p->index(3, 2)));
    QVERIFY(m_rejilla->iniciaGrupo(3));
    QVERIFY(!m_rejilla->iniciaGrupo(4));
    QVERIFY(m_rejilla->iniciaGrupo(5));
}

void TstRejilla::casillaEditable()
{
    // Two switches are needed: the model must accept the change and the grid must stop being
    // read-only.
    m_modelo->editable = true;
    m_rejilla->setSoloLectura(false);
    QTableView *v = m_rejilla->vista();
    const QModelIndex i = m_rejilla->proxy()->index(1, 6);
    // Asks the style where it draws the box inside the cell, because this differs between styles.
    // Without the check indicator feature the style would not reserve room for a box and the click
    // could miss it.
    QStyleOptionViewItem o;
    o.initFrom(v);
    o.rect = v->visualRect(i);
    o.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect marca = v->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, v);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, marca.center());
    // The stored letter of B20 goes from "N" to "S" with the click on the box, stays "S" with the
    // click beside it and returns to "N" with Space.
    QCOMPARE(m_modelo->filas[1][6].toString(), u"S"_s);
    // Beside the box the click only makes the cell current; Space ticks it.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, o.rect.topRight() + QPoint(-3, 3));
    QCOMPARE(m_modelo->filas[1][6].toString(), u"S"_s);
    QTest::keyClick(v, Qt::Key_Space);
    QCOMPARE(m_modelo->filas[1][6].toString(), u"N"_s);
    // Typing in a text cell edits it instead of searching.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroCelda(*m_rejilla, 1, 1));
    QTest::keyClicks(v, u"x"_s);
    // The editor is a child of the view and holds the focus. Its text is just the typed letter, so
    // typing replaces the old content of the cell.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && v->isAncestorOf(editor));
    QCOMPARE(editor->text(), u"x"_s);
}

void TstRejilla::tituloVertical()
{
    // "Descripción" written upwards: the title row grows to hold it, the check-box column
    // keeps about its box's width, and the other titles stay as they were.
    QHeaderView *h = m_rejilla->vista()->horizontalHeader();
    // Measured before any title is turned, since the later checks compare against this height.
    const int alto = h->height();
    const int largo = QFontMetrics(h->font()).horizontalAdvance(u"Descripción"_s);
    m_rejilla->setTituloVertical(u"Entrada"_s);
    m_rejilla->setTituloVertical(u"Descripción"_s);
    // Turning the long title on and off again must leave no trace. Then only "Entrada" is upright,
    // and the header ends up taller than before but lower than the length of "Descripción".
    m_rejilla->setTituloVertical(u"Descripción"_s, false);
    QTRY_VERIFY(h->height() > alto);
    QVERIFY(h->height() < largo);
    // (the last column stretches to the grid's edge; what it asks for is what counts)
    QVERIFY(h->sectionSizeHint(6) < QFontMetrics(h->font()).horizontalAdvance(u"Entrada"_s));
    m_rejilla->setTituloVertical(u"Descripción"_s);
    // Retried because the header may get its new height in a later layout pass.
    QTRY_VERIFY(h->height() >= largo);
    // The title is painted: the section is not left blank.
    const QImage imagen = h->grab().toImage();
    const int x = h->sectionViewportPosition(1) + h->sectionSize(1) / 2;
    bool tinta = false;
    // Walks down the middle of the section looking for one dark pixel, which must belong to the
    // upright text. The two pixels at each end are skipped so that a border line does not count as
    // ink.
    for (int y = 2; y < imagen.height() - 2 && !tinta; ++y)
        tinta = imagen.pixelColor(x, y).lightness() < 100;
    QVERIFY(tinta);
}

void TstRejilla::copiar()
{
    QTableView *v = m_rejilla->vista();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroCelda(*m_rejilla, 1, 0));
    QTest::mouseClick(
        v->viewport(), Qt::LeftButton, Qt::ShiftModifier, centroCelda(*m_rejilla, 3, 0));
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    // Cells are copied as displayed, 10.5 as "10.50" and dates with slashes, separated by tabs.
    // Rows end in a line feed except the last, and the quote in 2" is neither doubled nor wrapped.
    QCOMPARE(QApplication::clipboard()->text(),
             u"B20\ttuerca mariposa\tFerretería\t12\t0.75\t2026/02/15\tN\n"
             "C30\tCable eléctrico ñ\tEléctricos\t5\t10.50\t2026/03/10\tS\n"
             "D40\tClavo 2\"\tFerretería\t7\t2.00\t2025/12/31\tS"_s);

    // The rows as shown (sorted), the columns shown (in their order).
    pulsarTitulo(*m_rejilla, 3);
    pulsarTitulo(*m_rejilla, 3);
    // The columns change their place on screen, not their number, so column 0 in the clicks below
    // is still "Código". Rows 0 and 2 of the downward sort are B20 and A10, and their units come
    // first in the copied text.
    m_rejilla->setColumnas({u"Unidades"_s, u"Código"_s});
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroCelda(*m_rejilla, 0, 0));
    QTest::mouseClick(
        v->viewport(), Qt::LeftButton, Qt::ControlModifier, centroCelda(*m_rejilla, 2, 0));
    m_rejilla->menu()->findChild<QAction *>(u"Copiar"_s)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), u"12\tB20\n5\tA10"_s);

    // With nothing selected, the current cell alone.
    QTest::mouseClick(
        v->viewport(), Qt::LeftButton, Qt::ControlModifier, centroCelda(*m_rejilla, 0, 0));
    // Ctrl+click on a selected row takes it out again. After both clicks nothing is selected, but
    // the last cell clicked, the code of A10, is still the current one.
    QTest::mouseClick(
        v->viewport(), Qt::LeftButton, Qt::ControlModifier, centroCelda(*m_rejilla, 2, 0));
    QVERIFY(m_rejilla->filasSeleccionadas().isEmpty());
    QVERIFY(m_rejilla->copiar());
    QCOMPARE(QApplication::clipboard()->text(), u"A10"_s);
}

void TstRejilla::menu_data()
{
    QTest::addColumn<int>("filas"); // -1: no model at all
    QTest::addColumn<bool>("copiar");
    QTest::addColumn<bool>("todo");
    QTest::addColumn<bool>("guardar");
    QTest::newRow("con filas") << 6 << true << true << true;
    // Copying depends on having a model, not on having rows; selecting all and saving need at
    // least one row.
    QTest::newRow("vacía") << 0 << true << false << false;
    QTest::newRow("sin datos") << -1 << false << false << false;
}

void TstRejilla::menu()
{
    QFETCH(int, filas);
    QFETCH(bool, copiar);
    QFETCH(bool, todo);
    QFETCH(bool, guardar);
    if (filas == 0)
        m_modelo->cambiarFilas({});
    // Detaching the model is a supported state of the grid: its menu still opens, with these
    // commands disabled.
    if (filas < 0)
        m_rejilla->setModelo(nullptr);
    QTableView *v = m_rejilla->vista();
    // What the window system sends on a right click.
    QContextMenuEvent clic(
        QContextMenuEvent::Mouse, QPoint(20, 10), v->viewport()->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(v->viewport(), &clic);
    QMenu *menu = m_rejilla->menu();
    // The menu opens through the event loop, so its appearance is waited for and not taken for
    // granted.
    QTRY_VERIFY(menu->isVisible());
    // Actions are looked up by object name, which stays the same if the wording of the menu
    // changes; the texts are checked separately.
    auto accion = [menu](const char *nombre) {
        return menu->findChild<QAction *>(QLatin1String(nombre));
    };
    QCOMPARE(accion("Copiar")->text(), u"&Copiar"_s);
    QCOMPARE(accion("SeleccionarTodo")->text(), u"Se&lecccionar todo"_s);
    QCOMPARE(accion("Imprimir")->text(), u"&Imprimir"_s);
    QCOMPARE(accion("GuardarSeleccion")->text(), u"&Guardar selección"_s);
    QCOMPARE(accion("Copiar")->isEnabled(), copiar);
    QCOMPARE(accion("SeleccionarTodo")->isEnabled(), todo);
    QCOMPARE(accion("GuardarSeleccion")->isEnabled(), guardar);
    // The accelerator of "Se&lecccionar todo"; a disabled item leaves the menu open.
    QTest::keyClick(menu, todo ? Qt::Key_L : Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    // The key press triggers the command in the row with data and selects its six rows; in the
    // other rows Esc just closes the menu and nothing is selected.
    QCOMPARE(m_rejilla->filasSeleccionadas().size(), todo ? filas : 0);
    // The command itself checks its conditions too.
    QCOMPARE(m_rejilla->seleccionarTodo(), todo);
}

void TstRejilla::guardarSeleccion_data()
{
    // Position in the dialog's list of file types, counted from 1. The type decides the extension:
    // a name without one gets it, a matching one is kept in whatever case, and a different one
    // stays in the name with the right one added, as in "datos.csv.txt".
    QTest::addColumn<int>("entrada");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("archivo");
    QTest::newRow("csv sin extensión") << 2 << u"Inventario"_s << u"Inventario.csv"_s;
    QTest::newRow("xls en mayúsculas") << 5 << u"Resumen.XLS"_s << u"Resumen.XLS"_s;
    QTest::newRow("otra extensión") << 1 << u"datos.csv"_s << u"datos.csv.txt"_s;
}

void TstRejilla::guardarSeleccion()
{
    QFETCH(int, entrada);
    QFETCH(QString, nombre);
    QFETCH(QString, archivo);
    QTableView *v = m_rejilla->vista();
    m_rejilla->setNombreExportar(u"Inventario"_s);
    // Shown rows 2 to 4, that is C30, D40 and E50.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroCelda(*m_rejilla, 2, 0));
    QTest::mouseClick(
        v->viewport(), Qt::LeftButton, Qt::ShiftModifier, centroCelda(*m_rejilla, 4, 0));
    QString propuesto;
    alAbrirse<QFileDialog>([&](QFileDialog *d) {
        // Read first, because the lines below overwrite the name the grid proposed.
        propuesto = QFileInfo(d->selectedFiles().value(0)).fileName();
        d->setDirectory(m_dir.path());
        d->selectNameFilter(d->nameFilters().value(entrada - 1));
        d->selectFile(nombre);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs, and it ends the loop that the menu action waits
        // in.
        static_cast<QDialog *>(d)->accept();
    });
    m_rejilla->menu()->findChild<QAction *>(u"GuardarSeleccion"_s)->trigger();
    QCOMPARE(propuesto, u"Inventario"_s);
    QFile f(m_dir.filePath(archivo));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(archivo));
    const QByteArray contenido = f.readAll();
    if (entrada == 5) {
        QVERIFY(contenido.startsWith("\xD0\xCF\x11\xE0"));
    } else {
        // Titles and the three selected rows.
        QCOMPARE(contenido.count("\r\n"), 4);
        QVERIFY(contenido.contains("C30") && contenido.contains("E50") &&
                !contenido.contains("F60"));
    }
}

void TstRejilla::vistaPrevia()
{
    int paginas = 0;
    alAbrirse<QPrintPreviewDialog>([&](QPrintPreviewDialog *d) {
        auto *w = d->findChild<QPrintPreviewWidget *>();
        // The preview lays out its pages after it opens, so the count is waited for inside the
        // dialog. Rejecting it then lets trigger return.
        QTRY_VERIFY(w->pageCount() > 0);
        paginas = w->pageCount();
        d->reject();
    });
    m_rejilla->menu()->findChild<QAction *>(u"Imprimir"_s)->trigger();
    QCOMPARE(paginas, 1);
}

void TstRejilla::imprimirPdf()
{
    // Enough rows for three pages; the footer sums come last.
    QList<QVariantList> filas;
    // 40 copies of the six rows make 240 rows, and the units add up to 40 × 33 = 1,320. Both
    // numbers are looked for on the last page.
    for (int i = 0; i < 40; ++i)
        for (const QVariantList &f : m_modelo->filas)
            filas << f;
    m_modelo->cambiarFilas(filas);
    m_rejilla->setTituloImpresion(u"Movimiento Consolidado Mensual"_s);
    m_rejilla->setPie(u"Unidades"_s, u"#,###"_s);
    m_rejilla->setNumerosFila(true);
    m_rejilla->setPintor([](const QModelIndex &fuente, Rejilla::Colores &c) {
        if (fuente.siblingAtColumn(1).data(Qt::EditRole).toString().isEmpty())
            c.fondo = Qt::yellow;
    });

    // TST_REJILLA_SALIDA keeps the files for a look at them.
    const QString carpeta = qEnvironmentVariable("TST_REJILLA_SALIDA", m_dir.path());
    const QString pdf = carpeta + u"/rejilla.pdf"_s;
    QVERIFY(m_rejilla->imprimirPdf(pdf));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    f.close();

    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    // Skipping ends the test function here, so without this tool the picture at the end is not
    // checked either; the PDF header has been checked by then.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) no está instalado");
    QProcess p;
    p.start(pdftotext, {u"-layout"_s, pdf, u"-"_s});
    QVERIFY(p.waitForFinished(60'000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext ends a page with a form feed, so the part after the last one is empty and is
    // dropped.
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    QVERIFY2(paginas.size() >= 2, qPrintable(texto.left(500)));
    // The line break after the number belongs to the search text: without it "Page. 1" would also
    // be found in "Page. 10".
    for (int i = 0; i < paginas.size(); ++i)
        QVERIFY2(paginas[i].contains(u"Page. %1\n"_s.arg(i + 1)), qPrintable(paginas[i].left(200)));
    QVERIFY(paginas.first().contains(u"Movimiento Consolidado Mensual"_s));
    // The title heads the first page alone, unlike the column titles, which the loop below expects
    // on each page.
    QCOMPARE(texto.count(u"Movimiento Consolidado Mensual"_s), 1);
    QVERIFY(
        paginas.last().contains(u"Impreso: "_s + QDate::currentDate().toString(u"yyyy/MM/dd"_s)));
    QVERIFY(paginas.last().contains(u"1,320"_s)); // the footer: 40 × 33 units
    QVERIFY(paginas.last().contains(u"240"_s));   // the last row's number
    for (const QString &pagina : paginas)
        QVERIFY(pagina.contains(u"Descripción"_s)); // titles on every page
    QVERIFY(texto.contains(u"Cable eléctrico ñ"_s));

    const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s);
    if (pdftoppm.isEmpty())
        return;
    // Draws page 1 at 60 dots per inch. The tool adds the page number to the given name, which
    // gives "rejilla-1.png" while the document has fewer than ten pages.
    p.start(pdftoppm,
            {u"-png"_s,
             u"-r"_s,
             u"60"_s,
             u"-f"_s,
             u"1"_s,
             u"-l"_s,
             u"1"_s,
             pdf,
             carpeta + u"/rejilla"_s});
    QVERIFY(p.waitForFinished(60'000));
    const QImage png(carpeta + u"/rejilla-1.png"_s);
    QVERIFY(!png.isNull());
    // Checks for a portrait page of a plausible size; what is drawn on it is not compared.
    QVERIFY(png.width() > 400 && png.height() > png.width());
}

void TstRejilla::paquetesAlDesplazar()
{
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::como(bases.compania(), prueba::personas::administrador));
    // 2500 rows in packets of 1000 arrive as 1000, 1000 and 500, which gives the row counts 1000,
    // 2000 and 2500 checked below.
    prueba::movimientosDePrueba(db, 2500);
    datos::Proveedor proveedor(u"PMovimientos"_s);
    proveedor.setConexion(&db);
    proveedor.setConsulta(u"SELECT MVIN_ID, MVIN_CODIGO, MVIN_FECHA, MVIN_ENTRADA "
                          "FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s);
    datos::ConjuntoDatos conjunto(u"CMovimientos"_s);
    conjunto.setProveedor(&proveedor);
    conjunto.setTamanoPaquete(1000);
    datos::ModeloConjunto modelo(&conjunto);
    modelo.setCasilla(u"MVIN_ENTRADA"_s);

    // Columns and footers are set by field name before the data set has any fields.
    m_rejilla->setModelo(&modelo);
    m_rejilla->setPie(u"MVIN_ID"_s, u"#,###"_s);
    m_rejilla->setColumnas({u"MVIN_ID"_s, u"MVIN_CODIGO"_s, u"MVIN_ENTRADA"_s});
    conjunto.abrir();
    QCOMPARE(m_rejilla->columnasVisibles(), (QList<int>{0, 1, 3}));
    QCOMPARE(m_rejilla->proxy()->rowCount(), 1000);
    // Sorted by code, descending: what is loaded is sorted, and the next packet joins it.
    pulsarTitulo(*m_rejilla, 1);
    pulsarTitulo(*m_rejilla, 1);
    // The highest code among the loaded rows, not in the table: sorting does not by itself fetch
    // the remaining rows.
    QCOMPARE(m_rejilla->proxy()->index(0, 1).data().toString(), u"LAV000001000"_s);

    QTableView *v = m_rejilla->vista();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroCelda(*m_rejilla, 0, 1));
    // Going to the end of the view is what asks for the next packet. It arrives through the event
    // loop, hence the retry.
    QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
    QTRY_COMPARE(modelo.rowCount(), 2000);
    QCOMPARE(m_rejilla->proxy()->rowCount(), 2000);
    QCOMPARE(m_rejilla->proxy()->index(0, 1).data().toString(), u"LAV000002000"_s);
    QCOMPARE(m_rejilla->textoPie(u"MVIN_ID"_s), u"2,001,000"_s); // 1 + 2 + ... + 2000
    // The new rows were sorted in above the current one, which is still the last.
    QCOMPARE(v->currentIndex().row(), 1999);
    // Back to the top, so that the next Ctrl+End has a way to go. Moving up must not load
    // anything.
    QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(modelo.rowCount(), 2000);
    QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
    QTRY_COMPARE(modelo.rowCount(), 2500);
    QVERIFY(!m_rejilla->proxy()->canFetchMore({}));

    // The filter row works on the loaded rows of a real data set, check boxes included.
    m_rejilla->setFiltrosVisibles(true);
    // The movements are all stored with "S": "N" leaves none, and the small "s" brings them back.
    m_rejilla->setFiltro(u"MVIN_ENTRADA"_s, u"N"_s);
    QCOMPARE(m_rejilla->proxy()->rowCount(), 0);
    m_rejilla->setFiltro(u"MVIN_ENTRADA"_s, u"s"_s);
    // Conditions on two columns must both hold. The comma is a thousands separator again, and the
    // ids from 2491 to 2500 make ten rows.
    m_rejilla->setFiltro(u"MVIN_ID"_s, u">2,490"_s);
    QCOMPARE(m_rejilla->proxy()->rowCount(), 10);
    // The grid belongs to the test class and outlives this function, while the model and the data
    // set are local. Detaching here keeps the grid from pointing at a destroyed model.
    m_rejilla->setModelo(nullptr);
    conjunto.cerrar();
}

void TstRejilla::anchosAlLlegarLasFilas()
{
    // A data set opens empty and brings its rows right after: the columns fit the rows,
    // a long text stops at a maximum, and the last column takes the rest of the width.
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::como(bases.compania(), prueba::personas::administrador));
    prueba::movimientosDePrueba(db, 20);
    datos::Proveedor proveedor(u"PMovimientos"_s);
    proveedor.setConexion(&db);
    // The query makes a code longer than its title and a text of 150 characters, so that one
    // column has to grow and the other has to be held back.
    proveedor.setConsulta(
        u"SELECT MVIN_ID, MVIN_CODIGO || '-EST-EMPAQUE-LINEA-2' AS CODIGO, "
        "CAST(LPAD('', 150, 'Lavadora carga frontal ') AS VARCHAR(150)) AS DESCRIPCION, "
        "MVIN_FECHA FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s);
    datos::ConjuntoDatos conjunto(u"CMovimientos"_s);
    conjunto.setProveedor(&proveedor);
    datos::ModeloConjunto modelo(&conjunto);
    m_rejilla->setModelo(&modelo);
    conjunto.abrir();
    QTableView *v = m_rejilla->vista();
    const QFontMetrics medidas(v->font());
    QVERIFY2(v->columnWidth(1) > medidas.horizontalAdvance(u"LAV000000001-EST-EMPAQUE-LINEA-2"_s),
             qPrintable(QString::number(v->columnWidth(1))));
    // The long text would need far more than 320 pixels. The lower limit shows that the column was
    // still widened for its content.
    QVERIFY(v->columnWidth(2) <= 320 && v->columnWidth(2) > 200);
    QHeaderView *h = v->horizontalHeader();
    // The right edge of the last column meets the edge of the viewport. Retried, because the
    // stretching follows a layout pass.
    QTRY_COMPARE(h->sectionViewportPosition(3) + h->sectionSize(3), v->viewport()->width());
    // Opened again, a width the window set stays.
    m_rejilla->setAnchoColumna(u"MVIN_ID"_s, 90);
    conjunto.cerrar();
    conjunto.abrir();
    // Opening again fits the columns to the rows once more, and a width set by the window must win
    // over that.
    QCOMPARE(v->columnWidth(0), 90);
    m_rejilla->setModelo(nullptr);
    conjunto.cerrar();
}

// The macro creates the application object itself; unlike the error tests, these do not need the
// program's own application class.
QTEST_MAIN(TstRejilla)
#include "tst_rejilla.moc"
