/*
 * Keeps one action per key in a hash and runs it on a match; a button binding becomes an action
 * too.
 */
#include "widgets/teclasventana.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include <utility>

void TeclasVentana::asignar(int tecla, QAbstractButton *boton)
{
    // The lambda holds the bare pointer, so the button must outlive the binding.
    asignar(tecla, [boton] {
        if (boton->isEnabled())
            boton->click();
    });
}

void TeclasVentana::asignar(int tecla, std::function<void()> accion)
{
    m_teclas[tecla] = std::move(accion);
}

bool TeclasVentana::atender(const QKeyEvent *evento) const
{
    const auto it = m_teclas.constFind(evento->key());
    if (it == m_teclas.constEnd())
        return false;
    if (!(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        (*it)();
    return true;
}
