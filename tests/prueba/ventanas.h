#pragma once

// What the window tests share that needs the widgets library (the test programs that include
// this link it): real message boxes, and a double click on a grid row as a person makes it.

#include "prueba/grabadora.h"
#include "widgets/interlocutorwidgets.h"
#include "widgets/rejilla/rejilla.h"

#include <QTableView>
#include <QTest>

namespace prueba {

/// Records what is shown, and shows information and error boxes for real, as the program
/// does: each runs its own event loop, where whatever the program queued runs too.
class GrabadoraConCajas : public Grabadora
{
public:
    void informacion(const QString &texto) override
    {
        Grabadora::informacion(texto);
        m_cajas.informacion(texto);
    }
    void dialogoError(const QString &mensaje, const QString &crudo) override
    {
        Grabadora::dialogoError(mensaje, crudo);
        m_cajas.dialogoError(mensaje, crudo);
    }

private:
    InterlocutorWidgets m_cajas;
};

/// A double click on a row of a grid as the system delivers it: press and release, then the
/// second press as a double click.
inline void dobleClicFila(Rejilla *grilla, int fila)
{
    QTableView *vista = grilla->vista();
    const QPoint centro =
        vista->visualRect(grilla->proxy()->index(fila, grilla->columnasVisibles().value(0)))
            .center();
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, centro);
}

} // namespace prueba
