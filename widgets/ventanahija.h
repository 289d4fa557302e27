#pragma once

#include "widgets/teclasventana.h"

#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QPushButton;

#include <functional>

class QAbstractButton;

/// What every child window of the main window shares: its keys, the control that takes
/// the focus whenever the window is shown or activated, closing from inside a handler,
/// and a destruction that no signal of its own controls can reach.
///
/// Data: a window keeps its data sets in a child object that is no widget (a rules object
/// of its subsystem); the controls are destroyed before it, so no window orders deletes by
/// hand.
///
/// Keys: the window sees them before its controls. A key bound with asignarTecla() acts
/// only with neither Shift, Ctrl nor Alt held; with one of them held it does nothing at
/// all (the control under it does not get it either).
class VentanaHija : public QWidget
{
    Q_OBJECT
public:
    explicit VentanaHija(QWidget *padre = nullptr);
    ~VentanaHija() override;

    /// Closes the window (its MDI frame when it has one) once the running handler returns.
    /// Called before the window was ever shown (from its constructor), it marks the window
    /// as one not to open.
    void cerrarVentana();
    /// The window closed itself while it was being built: it is not to be framed or shown.
    bool noAbrir() const { return m_noAbrir; }

    /// Frames a window in the work area and shows it; the frame goes when the window closes.
    static QMdiSubWindow *enmarcar(QMdiArea *area, QWidget *ventana);

protected:
    /// Binds a key to a button: the key clicks it.
    void asignarTecla(int tecla, QAbstractButton *boton);
    void asignarTecla(int tecla, std::function<void()> accion);
    /// A floating panel of the window (a tool window it owns, hidden until shown). With
    /// `teclasPropias` the window's keys do not act inside it: its own buttons and keys do.
    QWidget *crearPanel(const QString &nombre,
                        const QString &titulo,
                        QSize tamano,
                        bool teclasPropias = false);
    /// A button of the window's bar: it never takes the focus (the keys stay with the
    /// window's controls) and is never a default button.
    static QPushButton *botonDeBarra(QWidget *padre, const QString &nombre, const QString &texto);
    /// The control that takes the focus when the window is shown or activated.
    void setControlInicial(QWidget *control) { m_inicial = control; }
    /// Places the window's frame in the main window's work area the first time it is shown
    /// there (later the user moves it): in cascade after `anteriores` open windows, its
    /// right and bottom edges `margen` short of the area's.
    void colocarEnCascada(int anteriores, QSize margen);
    /// As colocarEnCascada, centred a little up and to the left instead, the frame of
    /// `tamano` (empty: the size it has).
    void colocarCentrada(QSize tamano = {});
    /// Opens another window beside this one: framed in the same work area (the frame goes
    /// with the window when it closes) when this one is framed, on its own otherwise; its
    /// grids print on the printer of this one's.
    void abrirHermana(QWidget *ventana);
    /// A key pressed in one of the window's controls that no bound key took; true when the
    /// window handled it (the control does not get it).
    virtual bool teclaEnControl(QObject *control, QKeyEvent *evento);
    /// Called every time the window becomes the active one (after the focus moved).
    virtual void activada() {}
    /// Stops everything that could still call into the window while it is destroyed:
    /// the controls' signals to it are disconnected. Windows that own controls whose
    /// signals reach their own members call it first thing in their destructor.
    void desconectarControles();

    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    void vigilar(QObject *objeto);
    void enfocar();
    void colocar();
    TeclasVentana m_teclas;
    /// The frame's rectangle from the work area's size and the frame's own.
    std::function<QRect(QSize area, QSize marco)> m_colocacion;
    QPointer<QWidget> m_inicial;
    bool m_vigilandoMarco = false;
    bool m_mostrada = false; ///< shown at least once
    bool m_noAbrir = false;  ///< asked to close before it was ever shown
};
