#pragma once

#include "widgets/ventanahija.h"

#include <initializer_list>
#include <utility>

class QCheckBox;
class QPushButton;
class Rejilla;
class Tfdm;

namespace datos {
class ConjuntoDatos;
}

/// What the two dialogs of a dispatch trip share: a modal window 635 × 355 centred on the
/// window it was opened from, a read-only main grid with "Habilitar filtros", a detail
/// panel opened with F4, Enter (while the grid's filter row is hidden) or a double click
/// on a row, Esc to close, and the list read again whenever the user comes back to the
/// dialog from another window (not from its own detail panel).
class DialogoViaje : public VentanaHija
{
    Q_OBJECT
public:
    /// Shows the dialog, modal and active.
    void abrir();
    /// The trip the exit window handed over in `viaje_pendiente`.
    int viaje() const { return m_viaje; }

    Rejilla *grilla;
    QCheckBox *ckfiltro;
    QPushButton *SBDetalle, *SBSalir;

protected:
    DialogoViaje(
        Tfdm &dm, int viaje, const QString &titulo, const QString &textoDetalle, QWidget *padre);

    /// A read-only grid over `c` with these titles (field, title), shown in this order.
    Rejilla *nuevaRejilla(const QString &nombre,
                          datos::ConjuntoDatos &c,
                          std::initializer_list<std::pair<const char *, const char *>> columnas,
                          QWidget *padre);
    /// The floating detail panel with its grid.
    QWidget *panelDetalle(const QString &nombre, const QString &titulo, Rejilla *detalle);
    /// Lays out the filters' row, the main grid and the buttons' row.
    void armar(QLayout *filtros, const QList<QPushButton *> &botones);
    /// Mouse-only button.
    QPushButton *boton(const QString &nombre, const QString &texto);

    /// Reads the main list (at creation and on coming back to the dialog).
    virtual void listar() = 0;
    /// Fills the detail of a model row of the main grid; false when there is none.
    virtual bool llenarDetalle(int fila) = 0;

    /// Runs `paso`, reporting a failure through the error path; false when it failed.
    bool intentar(const std::function<void()> &paso);
    Tfdm &dm() const { return m_dm; }

    bool teclaEnControl(QObject *control, QKeyEvent *evento) override;
    bool event(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void verDetalle();
    Tfdm &m_dm;
    int m_viaje;
    QWidget *m_panel = nullptr;
    bool m_listado = false;   ///< the list read at creation serves the first activation
    bool m_volviendo = false; ///< the next activation comes back from our own panel or box
};
