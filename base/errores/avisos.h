#pragma once

#include "base/comun/interlocutor.h"

#include <QString>
#include <QTimer>

#include <functional>

namespace errores {

/// The notice machine of the main window's status bar: the wait notice while a client data
/// set fetches rows, timed warnings (red) and reminders (yellow). Its state is the bar's
/// colour; `Timer2` ends a timed notice and leaves the bar resting on the button face.
///
/// The fetch notice shows only when the bar rests after an expired notice: the first fetch
/// after that returns the bar to idle, and later fetches show nothing until the next expiry.
class Avisos
{
public:
    enum class Estado {
        Inactivo,     ///< sky blue, empty: at start and after a fetch
        Reposo,       ///< button face, empty: after a timed notice expired
        Solicitando,  ///< blue, "Solicitando información. Espere un momento..."
        Advertencia,  ///< red, "Advertencia: " + message
        Recordatorio, ///< yellow, "RECORDAR: " + message
    };

    /// `duracion` gives the text of the setting GENERAL / GENERAL / DURACION DE LAS
    /// ADVERTENCIAS; it is read afresh for every timed notice. The bar is not painted here:
    /// the main window starts it sky blue and empty.
    Avisos(Interlocutor &interlocutor, std::function<QString()> duracion);

    /// Before a client data set fetches a packet.
    void mostrar_mensaje();
    /// After the fetch.
    void quitar_mensaje();
    /// Red warning for the configured seconds. Beeps first. Throws std::invalid_argument
    /// when the duration is not an integer; the bar is then left as it was.
    void mostrar_advertencia(const QString &mensaje);
    /// Yellow reminder for the configured tenths of a second, shown only when the bar is
    /// idle; otherwise just the beep. Throws like mostrar_advertencia.
    void mostrar_alerta(const QString &mensaje);
    /// The error path writes the raw message over the bar; colour and state stay.
    void mostrarTexto(const QString &texto);

    /// Expiry of a timed notice.
    void Timer2Timer();

    Estado estado() const { return m_estado; }
    const QTimer &Timer2() const { return m_timer2; }

private:
    int duracion();
    void poner(Estado estado, const QString &texto, Interlocutor::ColorBarra color);
    void temporizar(int ms);

    Interlocutor &m_interlocutor;
    std::function<QString()> m_duracion;
    Estado m_estado = Estado::Inactivo;
    QTimer m_timer2;
};

} // namespace errores
