// The stock browsers, driven as a supervisor drives them: a point picked, the cut-off date
// typed, F2 and F6 pressed, against a real company database.

#include "base/nucleo/dm.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "prueba/puesto.h"
#include "seguimiento/ventanas/consinven.h"
#include "seguimiento/ventanas/consinvendet.h"
#include "widgets/rejilla/rejilla.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

// Drives a real Tfconsinven window, and the Tfconsinvendet windows it opens, with keys and clicks,
// then reads the outcome from the data sets inside them. One company database is built and seeded
// once for the whole class, so units stored by one test are still there for the next. The slots
// run in the order declared, and detalleDelArticulo depends on the two washers that
// corteEnElPasado stores. Each test starts with an emptied recorder and a new Puesto, so the
// selection kept in fdm does not pass from one test to another.
class TstConsinven : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sinBodega();
    void corteEnElPasado();
    void detalleDelArticulo();
    void detalleConElCorteDeLaConsulta();

private:
    Tfconsinven *abrir();
    /// Rows of a window's data set: article and quantity (or unit code).
    QList<QVariantList> filas(QWidget *w, const QString &conjunto, const QString &campo);
    void corte(QDateEdit *d, const QDate &fecha);
    // Members are destroyed in reverse order, so the databases, declared first, outlast the Puesto
    // that works on them.
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    std::unique_ptr<prueba::Puesto> m_p;
    Tfconsinven *m_w = nullptr;
};

void TstConsinven::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    // The three marks take the point's code, its order and its name. Both points are marked 'S'
    // for entry and exit, and the histories used below move units through both.
    const QString punto = u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, "
                          "BODC_NOMBRE, BODC_ENTRADA, BODE_SALIDA) VALUES (?, '01', ?, ?, 'S', "
                          "'S')"_s;
    db.ejecutar(punto, {1, 1, u"Recepción"_s});
    db.ejecutar(punto, {2, 2, u"Calidad"_s});
    db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'LAVADORA')"_s);
}

void TstConsinven::init()
{
    m_g.limpiar();
    m_p = std::make_unique<prueba::Puesto>(m_g, m_ruta, prueba::personas::supervisor);
}

// The window goes before the Puesto, because it was built on that Puesto's fdm.
void TstConsinven::cleanup()
{
    delete m_w;
    m_w = nullptr;
    // A failed check returns from a test before it reaches its own delete, so detail windows may
    // still be open here. They are separate top-level windows and are recognised by object name.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"fconsinvendet"_s)
            delete w;
    m_p.reset();
}

Tfconsinven *TstConsinven::abrir()
{
    m_w = new Tfconsinven(m_p->fdm);
    // The test keeps ownership: cleanup deletes the window, so closing it must not.
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->show();
    m_w->activateWindow();
    // QVERIFY leaves its function with a plain return, which does not fit one that returns a
    // pointer. The lambda gives it a void function to leave; on failure the test is marked as
    // failed, but abrir still returns the window.
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_w)); }();
    return m_w;
}

// Each row comes back as the article at index 0 and the requested field at index 1. A data set
// that is missing or closed gives an empty list, the same as one without rows.
QList<QVariantList> TstConsinven::filas(QWidget *w, const QString &conjunto, const QString &campo)
{
    auto *c = w->findChild<datos::ConjuntoDatos *>(conjunto);
    QList<QVariantList> r;
    for (int f = 0; c && c->abierto() && f < c->filas(); ++f)
        r << QVariantList{c->valor(f, c->indiceCampo(u"ARTICULO"_s)),
                          c->valor(f, c->indiceCampo(campo))};
    return r;
}

// Typing starts in the year section and the editor moves on as each section fills, so 3 March 2026
// goes in as 20260303. The final check catches a date the editor took differently, but it ends
// only this helper, not the calling test.
void TstConsinven::corte(QDateEdit *d, const QDate &fecha)
{
    d->setFocus();
    d->setSelectedSection(QDateTimeEdit::YearSection);
    prueba::teclear(d, fecha.toString(u"yyyyMMdd"_s));
    QCOMPARE(d->date(), fecha);
}

// With no point picked, F2 must stop at the message.
void TstConsinven::sinBodega()
{
    abrir();
    QCOMPARE(m_w->LBod->currentIndex(), -1);
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
    QCOMPARE(m_g.textos(), QStringList{u"informacion: Debe indicar la bodega."_s});
}

void TstConsinven::corteEnElPasado()
{
    // Two washers reach point 2 on 2 March; one leaves it on 5 March.
    m_p->historia(u"LAV000000001"_s, u"E1 E2"_s);
    m_p->historia(u"LAV000000002"_s, u"E1 E2 S2"_s);
    // A stored movement keeps its date for everybody but the owner.
    prueba::comoDuenio(m_ruta,
                       u"UPDATE MOVIMIENTO_INVENTARIO SET MVIN_FECHA = '2026-03-05 10:00' "
                       "WHERE MVIN_CODIGO = 'LAV000000002' AND MVIN_ENTRADA = 'N'"_s);
    abrir();
    // Reads the quantity of the first row. Each value() falls back to a default, so an empty grid
    // yields a default Dinero and a failed comparison instead of a read out of range.
    auto cantidad = [this] {
        return filas(m_w, u"CInventario"_s, u"CANTIDAD"_s)
            .value(0)
            .value(1)
            .value<Dinero>()
            .valorCrudo();
    };
    prueba::elegir(m_w->LBod, u"Calidad"_s);
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
    QCOMPARE(filas(m_w, u"CInventario"_s, u"CANTIDAD"_s).size(), 1);
    // Two units came in and one went out, so 1 is left.
    QCOMPARE(cantidad(), Dinero::unidades(1).valorCrudo());
    // On 3 March the exit of 5 March has not happened yet, so both units count and the quantity is
    // 2.
    corte(m_w->corte, QDate(2026, 3, 3));
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
    QCOMPARE(cantidad(), Dinero::unidades(2).valorCrudo());
    // A description searched in lower case.
    m_w->buscar->setFocus();
    prueba::teclear(m_w->buscar, u"lava"_s);
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
    QCOMPARE(filas(m_w, u"CInventario"_s, u"CANTIDAD"_s).size(), 1);
    prueba::teclear(m_w->buscar, u"x"_s);
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
    QCOMPARE(filas(m_w, u"CInventario"_s, u"CANTIDAD"_s).size(), 0);
    // A search that finds nothing is silent: the grid is empty and no message was recorded.
    QCOMPARE(m_g.textos(), QStringList());
}

void TstConsinven::detalleDelArticulo()
{
    abrir();
    // F6 on an empty grid: an empty article, a detail that lists nothing.
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F6);
    Tfconsinvendet *d = nullptr;
    // Activation arrives through the event loop, so the cast is repeated until a detail window is
    // the active one; until then it gives null.
    QTRY_VERIFY((d = qobject_cast<Tfconsinvendet *>(QApplication::activeWindow())));
    QCOMPARE(m_p->fdm.articulo_seleccionado, QString());
    QTRY_VERIFY(filas(d, u"CInventarioDet"_s, u"CODIGO"_s).isEmpty());
    d->close();
    delete d;

    prueba::elegir(m_w->LBod, u"Calidad"_s);
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
    // The click makes the first row current, so that F6 has an article to hand over. The proxy
    // index needs a column that is shown, since a hidden one has no rectangle to click.
    QTest::mouseClick(
        m_w->grilla->vista()->viewport(),
        Qt::LeftButton,
        {},
        m_w->grilla->vista()
            ->visualRect(m_w->grilla->proxy()->index(0, m_w->grilla->columnasVisibles().value(0)))
            .center());
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F6);
    QTRY_VERIFY((d = qobject_cast<Tfconsinvendet *>(QApplication::activeWindow())));
    QCOMPARE(m_p->fdm.articulo_seleccionado, u"LAV"_s);
    QCOMPARE(m_p->fdm.bodega_seleccionada, std::optional<int>(2));
    const QDate hoy = QDate::currentDate();
    QCOMPARE(m_p->fdm.periodo_desde, QDate(hoy.year(), hoy.month(), 1));
    QCOMPARE(d->LBod->currentData().toInt(), 2);
    // LAV000000002 has left point 2, so only LAV000000001 is listed.
    QTRY_COMPARE(filas(d, u"CInventarioDet"_s, u"CODIGO"_s),
                 (QList<QVariantList>{{u"LAV"_s, u"LAV000000001"_s}}));
    // Back in the stock window the user looks at another point and opens its detail too
    // (which hands another point and article over); the first detail, when he comes back to
    // it, still lists what it was opened for.
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    prueba::elegir(m_w->LBod, u"Recepción"_s);
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F6);
    Tfconsinvendet *otro = nullptr;
    // Comparing with d makes sure this is a second window and not the first one brought back.
    QTRY_VERIFY((otro = qobject_cast<Tfconsinvendet *>(QApplication::activeWindow())) && otro != d);
    QCOMPARE(m_p->fdm.bodega_seleccionada, std::optional<int>(1));
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    // A reload set off by the activation could come late. The fixed wait lets it happen before the
    // checks, whereas polling would accept the old, still correct list at once.
    QTest::qWait(50);
    QCOMPARE(d->LBod->currentData().toInt(), 2);
    QCOMPARE(filas(d, u"CInventarioDet"_s, u"CODIGO"_s),
             (QList<QVariantList>{{u"LAV"_s, u"LAV000000001"_s}}));
    delete otro;
    delete d;
}

void TstConsinven::detalleConElCorteDeLaConsulta()
{
    // The detail lists the units at the stock window's cut-off, not today's.
    abrir();
    prueba::elegir(m_w->LBod, u"Calidad"_s);
    // F2 is not pressed after this date is typed, so the detail has to receive the cut-off from
    // the date box itself.
    corte(m_w->corte, QDate(2026, 3, 1));
    QTest::keyClick(m_w->grilla->vista(), Qt::Key_F6);
    Tfconsinvendet *d = nullptr;
    QTRY_VERIFY((d = qobject_cast<Tfconsinvendet *>(QApplication::activeWindow())));
    QCOMPARE(d->corte->date(), QDate(2026, 3, 1));
    delete d;
}

QTEST_MAIN(TstConsinven)
#include "tst_consinven.moc"
