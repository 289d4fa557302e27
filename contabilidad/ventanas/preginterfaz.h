#pragma once

#include "widgets/teclasventana.h"

#include <QDialog>
#include <QList>

#include <utility>

class PanelDegradado;
class QPushButton;
class QStandardItemModel;
class Rejilla;
struct Sesion;

/// "Interfaz contable": which of several accounting interfaces to post a document with.
/// F2, Enter or a double click take the row under the cursor, Esc cancels; the dialog
/// frees itself when it closes.
class Tfpreginterfaz : public QDialog
{
    Q_OBJECT
public:
    using Opciones = QList<std::pair<int, QString>>;

    Tfpreginterfaz(const Sesion &sesion, const Opciones &opciones, QWidget *padre);

    /// Asks modally, centred on `padre`: the chosen interface's id, or 0 when cancelled.
    static int elegir(const Sesion &sesion, const Opciones &opciones, QWidget *padre);

    Rejilla *grilla;
    QPushButton *SBGrabar;
    QPushButton *SBCancelar;
    PanelDegradado *panel1;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void aceptar();

    QStandardItemModel *m_modelo;
    TeclasVentana m_teclas;
    int m_elegida = 0;
};
