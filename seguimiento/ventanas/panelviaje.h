#pragma once

#include "widgets/panelflotante.h"

#include <exception>
#include <initializer_list>
#include <utility>

class QLineEdit;
class QPushButton;
class Tfdm;

namespace seguimiento {
class ViajesDespacho;
}

/// What the exit window's trip panels share: each is a window of its own over the window's
/// dispatch trips, where the exit window's keys do not act; its buttons act on mouse clicks
/// only, and its failures go to the session's error path.
class PanelViaje : public PanelFlotante
{
    Q_OBJECT
public:
    /// A button that acts on mouse clicks only.
    static QPushButton *boton(const QString &nombre, const QString &texto, QWidget *padre);
    /// A box that only shows.
    static QLineEdit *lectura(const QString &nombre, QWidget *padre);

signals:
    /// The panel is done: the focus goes back to the unit code.
    void terminado();

protected:
    PanelViaje(QWidget *ventana,
               Tfdm &dm,
               seguimiento::ViajesDespacho &viajes,
               const QString &nombre,
               const QString &titulo,
               QSize tamano);

    /// A caption beside each control, then the buttons in a row.
    void formulario(std::initializer_list<std::pair<const char *, QWidget *>> filas,
                    std::initializer_list<QPushButton *> botones);
    /// Shows the panel in front of the window.
    void mostrar();
    void mensaje(const QString &texto);
    void fallo(const std::exception &e);
    Tfdm &dm() const { return m_dm; }
    seguimiento::ViajesDespacho &viajes() const { return m_viajes; }

private:
    Tfdm &m_dm;
    seguimiento::ViajesDespacho &m_viajes;
};
