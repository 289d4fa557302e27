#pragma once

#include <QHash>

#include <functional>

class QAbstractButton;
class QKeyEvent;

/// The keys of a window or dialog (F-keys, Esc, Enter) bound to its actions. A bound key
/// acts only with neither Shift, Ctrl nor Alt held; with one of them held it does nothing
/// at all, and the control under it does not get it either.
class TeclasVentana
{
public:
    /// The key clicks the button, when the button is enabled.
    void asignar(int tecla, QAbstractButton *boton);
    void asignar(int tecla, std::function<void()> accion);
    /// A key pressed in the window: true when it is bound (it acted, or a modifier held
    /// it back) and nobody else is to see it.
    bool atender(const QKeyEvent *evento) const;

private:
    QHash<int, std::function<void()>> m_teclas;
};
