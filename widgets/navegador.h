#pragma once

#include "widgets/rejilla/rejilla.h"

#include <QWidget>

#include <functional>

class QPushButton;

/// The moving buttons over a grid's rows: first ("|<"), previous ("<"), next (">"), last
/// (">|") and, when asked for, refresh ("↻", which emits `refrescar`). A read-only browser
/// offers nothing else: no insert, delete or post on rows that are never stored.
class Navegador : public QWidget
{
    Q_OBJECT
public:
    /// Over a grid's rows, in the order shown.
    Navegador(Rejilla *rejilla, bool conRefrescar, QWidget *padre = nullptr);
    /// Over whatever `mover` moves.
    Navegador(std::function<void(Rejilla::Paso)> mover,
              bool conRefrescar,
              QWidget *padre = nullptr);

    QPushButton *navPrimero, *navAnterior, *navSiguiente, *navUltimo;
    QPushButton *navRefrescar = nullptr;

signals:
    void refrescar();
};
