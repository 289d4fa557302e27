#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace prueba {

/// Types a text into a widget key by key, as a keyboard or a scanner does ("\r" is Enter;
/// characters outside ASCII arrive as text). `retraso`, in milliseconds, runs the event loop
/// (and the window's timers) between keys, as a scanner's burst leaves it running.
void teclear(QWidget *w, const QString &texto, int retraso = -1);
/// Picks an item of a selector with the mouse: opens its list and clicks the item.
void elegir(QComboBox *selector, const QString &texto);

} // namespace prueba
