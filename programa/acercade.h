#pragma once

#include <QDialog>

/// "Acerca de": the product's version and revision on a cream panel, modal, on top of
/// everything, gone by itself after one second.
class Tfacercade : public QDialog
{
    Q_OBJECT
public:
    explicit Tfacercade(QWidget *padre = nullptr);

    /// Shows a new box modally; it frees itself when it closes.
    static void mostrar(QWidget *padre);
};
