// The interface choice as a user meets it: a modal dialog over the main window, a row
// clicked, then F2, Enter, a double click, the button, or Esc.

#include "base/comun/sesion.h"
#include "contabilidad/ventanas/preginterfaz.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TstPreginterfaz : public QObject
{
    Q_OBJECT
private slots:
    void eleccion_data();
    void eleccion();
    void aspecto();
};

namespace {

/// Runs `paso` on the dialog once it is up, inside its modal loop; a step that failed
/// half-way still closes the dialog, so the test goes on to report it.
void alAbrir(const std::function<void(Tfpreginterfaz *)> &paso)
{
    QTimer::singleShot(0, [paso] {
        QPointer<Tfpreginterfaz> d;
        const auto cerrar = qScopeGuard([&d] {
            if (d && d->isVisible())
                d->reject();
        });
        QTRY_VERIFY(qobject_cast<Tfpreginterfaz *>(QApplication::activeModalWidget()));
        d = qobject_cast<Tfpreginterfaz *>(QApplication::activeModalWidget());
        paso(d);
    });
}

QPoint centroFila(QTableView *v, int fila)
{
    return v->visualRect(v->model()->index(fila, 0)).center();
}

const Tfpreginterfaz::Opciones kOpciones = {
    {7, u"Entradas nacionales"_s}, {9, u"Entradas importadas"_s}, {12, u"Obsequios"_s}};

} // namespace

void TstPreginterfaz::eleccion_data()
{
    QTest::addColumn<int>("fila");
    QTest::addColumn<QString>("accion");
    QTest::addColumn<int>("elegida");
    QTest::newRow("F2") << 1 << u"F2"_s << 9;
    QTest::newRow("Enter") << 2 << u"Enter"_s << 12;
    QTest::newRow("doble clic") << 1 << u"doble"_s << 9;
    QTest::newRow("botón") << 2 << u"boton"_s << 12;
    QTest::newRow("Esc") << 1 << u"Esc"_s << 0;
    // With Shift held F2 is not the dialog's key; Esc still cancels.
    QTest::newRow("Shift+F2 y Esc") << 1 << u"ShiftF2"_s << 0;
}

void TstPreginterfaz::eleccion()
{
    QFETCH(int, fila);
    QFETCH(QString, accion);
    QMainWindow principal;
    principal.resize(900, 600);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    Sesion sesion;
    QPointer<Tfpreginterfaz> abierto;
    alAbrir([&](Tfpreginterfaz *d) {
        abierto = d;
        QTableView *v = d->grilla->vista();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centroFila(v, fila));
        QTRY_COMPARE(v->currentIndex().row(), fila);
        if (accion == u"F2"_s)
            QTest::keyClick(v, Qt::Key_F2);
        else if (accion == u"Enter"_s)
            QTest::keyClick(v, Qt::Key_Return);
        else if (accion == u"doble"_s)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, centroFila(v, fila));
        else if (accion == u"boton"_s)
            QTest::mouseClick(d->SBGrabar, Qt::LeftButton);
        else if (accion == u"ShiftF2"_s) {
            QTest::keyClick(v, Qt::Key_F2, Qt::ShiftModifier);
            QTest::qWait(50);
            QVERIFY(d->isVisible());
            QTest::keyClick(v, Qt::Key_Escape);
        } else
            QTest::keyClick(v, Qt::Key_Escape);
    });
    QTEST(Tfpreginterfaz::elegir(sesion, kOpciones, &principal), "elegida");
    // The dialog frees itself once closed.
    QTRY_VERIFY(abierto.isNull());
}

void TstPreginterfaz::aspecto()
{
    QMainWindow principal;
    principal.setGeometry(100, 100, 900, 600);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));
    Sesion sesion;
    alAbrir([&](Tfpreginterfaz *d) {
        QCOMPARE(d->windowTitle(), u"Interfaz contable"_s);
        QCOMPARE(d->size(), QSize(271, 172));
        QCOMPARE(d->geometry().center(), principal.geometry().center());
        QTableView *v = d->grilla->vista();
        QCOMPARE(v->model()->headerData(0, Qt::Horizontal).toString(), u"Interfaz a aplicar"_s);
        QCOMPARE(v->model()->rowCount(), 3);
        QCOMPARE(d->SBGrabar->text(), u"F2:Grabar"_s);
        QCOMPARE(d->SBCancelar->text(), u"Esc:Cancelar"_s);
        QTRY_VERIFY(v->hasFocus()); // ready for the keys without a click
        QTest::mouseClick(d->SBCancelar, Qt::LeftButton);
    });
    QCOMPARE(Tfpreginterfaz::elegir(sesion, kOpciones, &principal), 0);
}

QTEST_MAIN(TstPreginterfaz)
#include "tst_preginterfaz.moc"
