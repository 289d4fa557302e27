/*
 * Drives widgets with QTest's simulated keys and clicks, so a test passes through the widgets' own
 * event handling. A failed check leaves only the helper it stands in, and the calling test runs
 * on.
 */
#include "prueba/interaccion.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace prueba {

void teclear(QWidget *w, const QString &texto, int retraso)
{
    // Whole code points are sent, so a character outside the BMP is one key press, not two
    // surrogates. From 0x7f up they travel as text: 'í' (0xED) goes with Key_unknown.
    for (char32_t c : texto.toUcs4()) {
        if (c == U'\r')
            QTest::keyClick(w, Qt::Key_Return, Qt::NoModifier, retraso);
        else if (c < 0x7f)
            QTest::keyClick(w, char(c), Qt::NoModifier, retraso);
        else
            QTest::sendKeyEvent(QTest::Click,
                                w,
                                Qt::Key_unknown,
                                QString::fromUcs4(&c, 1),
                                Qt::NoModifier,
                                retraso);
    }
}

void elegir(QComboBox *selector, const QString &texto)
{
    const int i = selector->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    QTest::mouseClick(selector, Qt::LeftButton);
    QAbstractItemView *lista = selector->view();
    QTRY_VERIFY(lista->isVisible());
    // A list takes no click in the first moments after it opened (that would be the
    // release of the click that opened it).
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect r = lista->visualRect(selector->model()->index(i, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!lista->isVisible());
    QCOMPARE(selector->currentText(), texto);
}

} // namespace prueba
