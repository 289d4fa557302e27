/*
 * Drives the status bar as a small state machine whose current state decides which notices may
 * appear. A timed notice beeps, reads its duration, paints the bar and sets the timer. Expiry
 * leads to the resting state, from which a fetch notice can start.
 */
#include "base/errores/avisos.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace errores {

using Color = Interlocutor::ColorBarra;

Avisos::Avisos(Interlocutor &interlocutor, std::function<QString()> duracion)
    : m_interlocutor(interlocutor)
    , m_duracion(std::move(duracion))
{
    m_timer2.setInterval(2500);
    QObject::connect(&m_timer2, &QTimer::timeout, [this] { Timer2Timer(); });
}

void Avisos::mostrar_mensaje()
{
    if (m_estado == Estado::Reposo)
        poner(Estado::Solicitando, u"Solicitando información. Espere un momento..."_s, Color::Azul);
}

void Avisos::quitar_mensaje()
{
    // A warning raised during the fetch has already changed the state, so it stays visible.
    if (m_estado == Estado::Solicitando)
        poner(Estado::Inactivo, {}, Color::CelesteReposo);
}

void Avisos::mostrar_advertencia(const QString &mensaje)
{
    m_interlocutor.pitido();
    const int ms = duracion() * 1000;
    poner(Estado::Advertencia, u"Advertencia: "_s + mensaje, Color::Rojo);
    temporizar(ms);
}

void Avisos::mostrar_alerta(const QString &mensaje)
{
    m_interlocutor.pitido();
    if (m_estado != Estado::Inactivo)
        return;
    // Tenths of a second: a setting of 5 gives 500 ms here but 5000 ms for a warning.
    const int ms = duracion() * 100;
    poner(Estado::Recordatorio, u"RECORDAR: "_s + mensaje, Color::Amarillo);
    temporizar(ms);
}

void Avisos::mostrarTexto(const QString &texto)
{
    m_interlocutor.textoBarraEstado(texto);
}

void Avisos::Timer2Timer()
{
    poner(Estado::Reposo, {}, Color::Boton);
    m_timer2.stop();
}

int Avisos::duracion()
{
    const QString valor = m_duracion();
    bool ok = false;
    // Surrounding blanks are accepted, but empty text fails. The largest value allowed, 2,000,000,
    // gives 2,000,000,000 ms, below the int limit of 2,147,483,647.
    const int segundos = valor.trimmed().toInt(&ok);
    // Beyond this the interval in milliseconds would not fit an int.
    if (!ok || segundos > 2'000'000 || segundos < -2'000'000)
        throw std::invalid_argument(
            u"'%1' no es un valor entero válido para la duración de las "
            "advertencias (GENERAL-GENERAL-DURACION DE LAS ADVERTENCIAS)."_s.arg(valor)
                .toStdString());
    return segundos;
}

void Avisos::poner(Estado estado, const QString &texto, Interlocutor::ColorBarra color)
{
    m_estado = estado;
    m_interlocutor.barraEstado(texto, color);
}

void Avisos::temporizar(int ms)
{
    // A timer without an interval never fires on Windows: a duration of zero (or less)
    // leaves the notice up until something else replaces it.
    if (ms <= 0) {
        // A timer still running from an earlier notice would otherwise clear this one.
        m_timer2.stop();
        return;
    }
    // Starting again replaces a pending expiry, so the new notice gets its full time.
    m_timer2.start(ms);
}

} // namespace errores
