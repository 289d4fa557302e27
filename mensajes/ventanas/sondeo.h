#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class Tfdm;

namespace mensajes {

class Buzon;
class VentanaAvisos;

/// The main window's look for unread messages: every 10 seconds while no alert is up,
/// one statement each time. Unread messages show in the alert window, and the next look
/// comes 10 seconds after the user has closed it. Without a company connection it stops.
class SondeoMensajes : public QObject
{
    Q_OBJECT
public:
    explicit SondeoMensajes(Tfdm &dm, QObject *padre = nullptr);
    ~SondeoMensajes() override;

    /// Looks now (the first activation of the main window, and the timer).
    void sondear();

    /// Opens a message window (set by the main window); the answer context is set before.
    std::function<void()> abrirMensaje;

    QTimer *temporizador() { return &m_timer; }
    VentanaAvisos *ventana() const { return m_ventana.get(); }

    static constexpr int kIntervalo = 10000;

private:
    void marcar(int id);
    Tfdm &m_dm;
    std::unique_ptr<Buzon> m_buzon;
    std::unique_ptr<VentanaAvisos> m_ventana;
    QTimer m_timer;
};

} // namespace mensajes
