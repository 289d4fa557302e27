#include "mensajes/ventanas/sondeo.h"

#include "base/nucleo/dm.h"
#include "mensajes/reglas/buzon.h"
#include "mensajes/ventanas/avisos.h"

using namespace Qt::StringLiterals;

namespace mensajes {

SondeoMensajes::SondeoMensajes(Tfdm &dm, QObject *padre)
    : QObject(padre)
    , m_dm(dm)
    , m_buzon(std::make_unique<Buzon>(dm.Tramvel))
    , m_ventana(std::make_unique<VentanaAvisos>())
{
    setObjectName(u"sondeoMensajes"_s);
    m_timer.setObjectName(u"TimerMensajes"_s);
    m_timer.setInterval(kIntervalo);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SondeoMensajes::sondear);
    connect(m_ventana.get(), &VentanaAvisos::leido, this, [this](int id) {
        marcar(id);
        m_ventana->hide();
    });
    connect(m_ventana.get(), &VentanaAvisos::contestar, this, [this](int id) {
        try {
            m_dm.mensaje_respondido = id;
            m_dm.autor_respondido = m_buzon->autor(id);
        } catch (const std::exception &e) {
            m_dm.ENoManejada(e);
            return;
        }
        marcar(id);
        m_ventana->hide();
        if (abrirMensaje)
            abrirMensaje();
    });
    // Closed by its button or hidden after a click: the next look in 10 seconds.
    connect(m_ventana.get(), &VentanaAvisos::cerrada, this, [this] { m_timer.start(); });
}

SondeoMensajes::~SondeoMensajes() = default;

void SondeoMensajes::sondear()
{
    m_timer.stop();
    if (!m_dm.companiaConectada())
        return;
    QList<Aviso> avisos;
    try {
        avisos = m_buzon->pendientes(m_dm.sesion.usuario);
    } catch (const std::exception &e) {
        if (m_dm.companiaCortada()) {
            // The server went away: the look goes on, and attaches again by itself once
            // the server answers. The user hears of the outage from their own work, not
            // from a box every 10 seconds.
            m_timer.start();
            return;
        }
        // Reported once; polling ends, as it does when the connection is gone.
        m_dm.ENoManejada(e);
        return;
    }
    if (avisos.isEmpty()) {
        m_timer.start();
        return;
    }
    m_ventana->mostrar(avisos);
}

void SondeoMensajes::marcar(int id)
{
    try {
        m_buzon->marcarLeido(id, m_dm.sesion.usuario);
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

} // namespace mensajes
