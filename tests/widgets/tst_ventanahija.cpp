// The frame of a child window in the main window's work area: where it goes the first time
// it is shown, that it stays where the user put it afterwards, and the windows it opens
// beside itself. Offscreen, in a real QMdiArea.

#include "widgets/ventanahija.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

/// A child window whose placement the test chooses.
class Ventana : public VentanaHija
{
public:
    using VentanaHija::abrirHermana;
    using VentanaHija::colocarCentrada;
    using VentanaHija::colocarEnCascada;
};

} // namespace

class TstVentanaHija : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void colocacion_data();
    void colocacion();
    void sinColocacion();
    void quedaDondeLaPusoElUsuario();
    void hermana();

private:
    QMdiSubWindow *abrir(Ventana *v, QSize tamano = {400, 300});
    std::unique_ptr<QMdiArea> m_area;
};

void TstVentanaHija::init()
{
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1000, 700);
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
}

void TstVentanaHija::cleanup()
{
    m_area.reset();
}

QMdiSubWindow *TstVentanaHija::abrir(Ventana *v, QSize tamano)
{
    QMdiSubWindow *marco = m_area->addSubWindow(v);
    marco->setAttribute(Qt::WA_DeleteOnClose);
    marco->resize(tamano);
    marco->show();
    return marco;
}

void TstVentanaHija::colocacion_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<int>("anteriores");
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<QRect>("esperado");
    // In a work area of 1000 × 700.
    QTest::newRow("cascada, la primera")
        << u"cascada"_s << 0 << QSize(150, 140) << QRect(0, 0, 850, 560);
    QTest::newRow("cascada, tras tres")
        << u"cascada"_s << 3 << QSize(130, 150) << QRect(18, 24, 1000 - 18 - 130, 700 - 24 - 150);
    // (1000 - 980 - 125) / 2 = -52.5: rounded up, as the frame leans up and left.
    QTest::newRow("centrada, de su tamaño")
        << u"centrada"_s << 0 << QSize(980, 480) << QRect(-52, 40, 980, 480);
    QTest::newRow("centrada, del tamaño del marco")
        << u"marco"_s << 0 << QSize() << QRect(238, 130, 400, 300);
}

void TstVentanaHija::colocacion()
{
    QFETCH(QString, como);
    QFETCH(int, anteriores);
    QFETCH(QSize, tamano);
    QCOMPARE(m_area->viewport()->size(), QSize(1000, 700));
    auto *v = new Ventana;
    if (como == u"cascada"_s)
        v->colocarEnCascada(anteriores, tamano);
    else if (como == u"centrada"_s)
        v->colocarCentrada(tamano);
    else
        v->colocarCentrada();
    QMdiSubWindow *marco = abrir(v);
    QTEST(marco->geometry(), "esperado");
}

void TstVentanaHija::sinColocacion()
{
    // A window that asks for no place keeps what the area gave its frame.
    auto *v = new Ventana;
    QMdiSubWindow *marco = m_area->addSubWindow(v);
    marco->setGeometry(70, 80, 300, 200);
    marco->show();
    QCOMPARE(marco->geometry(), QRect(70, 80, 300, 200));
}

void TstVentanaHija::quedaDondeLaPusoElUsuario()
{
    // Moved by the user, then minimised and restored (or the main window minimised and
    // restored, which shows the children again): the frame stays where the user left it.
    auto *v = new Ventana;
    v->colocarCentrada({300, 200});
    QMdiSubWindow *marco = abrir(v);
    QCOMPARE(marco->geometry(), QRect(288, 180, 300, 200));
    marco->move(20, 30);
    marco->showMinimized();
    QTRY_VERIFY(!v->isVisible());
    marco->showNormal();
    QTRY_VERIFY(v->isVisible());
    QCOMPARE(marco->geometry(), QRect(20, 30, 300, 200));
    m_area->hide();
    m_area->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
    QCOMPARE(marco->geometry(), QRect(20, 30, 300, 200));
}

void TstVentanaHija::hermana()
{
    // Opened from a framed window: framed in the same area, and the frame goes when the
    // window closes. Opened from a window on its own: on its own as well.
    auto *v = new Ventana;
    abrir(v);
    QPointer<Ventana> otra = new Ventana;
    v->abrirHermana(otra);
    QPointer<QMdiSubWindow> marco = qobject_cast<QMdiSubWindow *>(otra->parentWidget());
    QVERIFY(marco);
    QCOMPARE(marco->mdiArea(), m_area.get());
    QTRY_VERIFY(otra->isVisible());
    QCOMPARE(m_area->subWindowList().size(), 2);
    marco->close();
    QTRY_VERIFY(marco.isNull());
    QVERIFY(otra.isNull());
    QCOMPARE(m_area->subWindowList().size(), 1);

    Ventana suelta;
    suelta.show();
    QPointer<Ventana> tercera = new Ventana;
    suelta.abrirHermana(tercera);
    QVERIFY(tercera->isWindow());
    QTRY_VERIFY(tercera->isVisible());
    tercera->close();
    QTRY_VERIFY(tercera.isNull());
}

QTEST_MAIN(TstVentanaHija)
#include "tst_ventanahija.moc"
