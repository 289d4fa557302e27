#pragma once

#include <QWidget>

/// A floating panel of a child window: a tool window the window owns, hidden until shown.
/// With `teclasPropias` the window's keys do not act inside it: its own buttons and keys do.
class PanelFlotante : public QWidget
{
    Q_OBJECT
public:
    PanelFlotante(QWidget *ventana,
                  const QString &nombre,
                  const QString &titulo,
                  QSize tamano,
                  bool teclasPropias = false);

    /// Whether `objeto` is a panel whose keys are its own.
    static bool teclasPropias(const QObject *objeto);
};
