// The set-up of the main window's first activation: sign-in from the command line or the
// login dialog, the company connection, the configuration and the session record.

#include "articulos/reglas/dmart.h"
#include "base/errores/registroerrores.h"
#include "base/nucleo/aperturasesion.h"
#include "base/nucleo/dm.h"
#include "programa/acceso.h"
#include "programa/principal.h"
#include "seguimiento/reglas/diariosesion.h"
#include "widgets/paneldegradado.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

void Tfprincipal::FormActivate()
{
    if (m_configurado || m_configurando || m_terminando)
        return;
    m_configurando = true;
    // A start that cannot open a session says why once. From the command line there is
    // nothing to try again with: the program ends. After the login dialog the user may
    // correct what was typed: the dialog comes back (and Esc there ends the program).
    const auto fallido = qScopeGuard([this] {
        m_configurando = false;
        if (m_configurado || m_terminando)
            return;
        if (modoLineaDeComandos())
            terminarPrograma();
        else
            QMetaObject::invokeMethod(this, &Tfprincipal::FormActivate, Qt::QueuedConnection);
    });
    try {
        pasosDeInicio();
    } catch (const errores::AbortoSilencioso &) {
        // already told
    } catch (const std::exception &e) {
        m_fdm.ENoManejada(e);
    }
}

bool Tfprincipal::modoLineaDeComandos() const
{
    return !m_parametros.value(3).isEmpty();
}

void Tfprincipal::terminarPrograma()
{
    m_terminando = true;
    if (terminar)
        terminar();
}

void Tfprincipal::pasosDeInicio()
{
    nucleo::AperturaSesion apertura(m_fdm, &m_fdmArt.Compania2);
    if (modoLineaDeComandos()) {
        const QString nombre = apertura.ingresar({m_parametros.value(0),
                                                  m_parametros.value(1),
                                                  m_parametros.value(2),
                                                  m_parametros.value(3),
                                                  nucleo::Ingreso::Origen::LineaDeComandos});
        if (!nombre.isEmpty())
            ECompania->setText(nombre);
    } else {
        auto *dialogo = new Tfacceso(m_fdm, this);
        if (dialogo->exec() != QDialog::Accepted) {
            // Cancelled: nothing more to set up; the message check finds no company
            // connection and the program ends.
            m_configurado = true;
            if (revisarMensajes)
                revisarMensajes();
            terminarPrograma();
            return;
        }
    }

    const nucleo::ResultadoApertura r = apertura.abrir();
    if (r.revision.isValid())
        LabRevision->setText(u"Rev: 2026/04/15 BD: "_s + r.revision.toString(u"yyyy/MM/dd"_s));
    aplicarColores();
    if (r.estado != nucleo::ResultadoApertura::Estado::Abierta) {
        // Already told which; there is no session to work in.
        m_configurado = true;
        terminarPrograma();
        return;
    }
    EUsuario->setText(m_fdm.sesion.nombre_usuario);
    ECompania->setText(r.nombreCompania);
    if (!r.sucursal.isEmpty()) {
        Label3->setVisible(true);
        EAgen->setVisible(true);
        EAgen->setText(r.sucursal);
    }

    m_configurado = true;
    revisarPendientes();
    if (revisarMensajes)
        revisarMensajes();
    emit listo();
}

void Tfprincipal::revisarPendientes()
{
    // Scans this station took while its server was away and an earlier session could not
    // store: said once, and stored now.
    try {
        const seguimiento::PendientesAnteriores p = seguimiento::grabarPendientesAnteriores(
            errores::registro::carpetaPropia(), m_fdm.Tramvel);
        if (!p.apartado.isEmpty())
            m_fdm.interlocutor().error(
                u"El diario de lecturas pendientes de este equipo no se pudo leer: se guardó "
                "aparte, sin borrar nada, en %1. Avise al administrador."_s.arg(p.apartado));
        if (p.antes == 0)
            return;
        QString texto = u"Había %1 lecturas pendientes de grabar de una sesión anterior: se "
                        "grabaron %2."_s.arg(p.antes)
                            .arg(p.reproduccion.grabadas);
        if (p.reproduccion.rechazadas > 0)
            texto += u" El servidor rechazó %1 (vea Documentos, Lecturas pendientes)."_s.arg(
                p.reproduccion.rechazadas);
        if (p.quedan > 0)
            texto +=
                u" Quedan %1 pendientes: se grabarán cuando el servidor responda."_s.arg(p.quedan);
        m_fdm.interlocutor().informacion(texto);
    } catch (const std::exception &e) {
        m_fdm.ENoManejada(e);
    }
}
