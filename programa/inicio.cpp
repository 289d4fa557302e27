// The set-up of the main window's first activation: sign-in from the command line or the
// login dialog, the company connection, the configuration and the session record.

#include "articulos/reglas/dmart.h"
#include "base/bd/ubicacion.h"
#include "base/errores/registroerrores.h"
#include "base/nucleo/dm.h"
#include "programa/ctrlacceso.h"
#include "programa/principal.h"
#include "seguimiento/reglas/diario.h"
#include "widgets/paneldegradado.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

int entero(const QString &texto, const QString &que)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' no es un valor entero válido (%2).")
                                        .arg(texto, que)
                                        .toStdString());
    return n;
}

} // namespace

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
    Sesion &s = m_fdm.sesion;
    if (modoLineaDeComandos()) {
        // Command line: the launcher's values as given, the user's letter case kept.
        s.servidor = m_parametros.value(0);
        s.usuario = m_parametros.value(1);
        s.clave = m_parametros.value(2);
        s.compania = m_parametros.value(3);
        m_fdm.ConGeneral.desconectar();
        m_fdm.ConGeneral.conectar({bd::rutaGeneral(s.servidor, true), s.usuario, s.clave});
        m_fdm.ConGeneralAfterConnect();
        const QVariant nombre = m_fdm.ConGeneral.valor(
            QStringLiteral("SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?"), {s.compania});
        if (nombre.isValid())
            ECompania->setText(nombre.toString());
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

    // Company database: the location always comes from conexion.cfg. Without one (the
    // file is missing or damaged, and the user has been told) there is nothing to open.
    const QString ubicacion = m_fdm.ubicaciondb();
    if (ubicacion.isEmpty())
        throw errores::AbortoSilencioso();
    m_fdm.Tramvel.desconectar();
    m_fdm.Tramvel.conectar({bd::rutaCompania(ubicacion, s.compania), s.usuario, s.clave});
    m_fdm.cargue_configuracion();

    const QVariant revision =
        m_fdm.Tramvel.valor(QStringLiteral("select revi_fecha from revision"));
    if (revision.isValid())
        LabRevision->setText(QStringLiteral("Rev: 2026/04/15 BD: ") +
                             revision.toDate().toString(QStringLiteral("yyyy/MM/dd")));

    m_fdm.ConGeneral.desconectar();
    m_fdm.ConGeneral.conectar({bd::rutaGeneral(ubicacion), s.usuario, s.clave});
    m_fdm.ConGeneralAfterConnect();

    s.es_administrador =
        m_fdm.ConGeneral
            .valor(QStringLiteral("SELECT usua_admin FROM usuario WHERE usua_cod = ?"), {s.usuario})
            .toString() == QLatin1String("S");
    s.nombre_usuario = m_fdm.valide_usuario(s.usuario);

    const QList<QVariantList> compania = m_fdm.ConGeneral.filas(
        QStringLiteral(
            "SELECT COMP_NIT, COM_NOMBRE, COMP_DIR, COMP_TELS, COMP_ENCABEZADO, COMP_LOGO "
            "FROM COMPANIA WHERE COMP_COD = ?"),
        {s.compania});
    s.datos_compania = {};
    if (!compania.isEmpty()) {
        const QVariantList &c = compania.first();
        s.datos_compania = {c.at(0).toString(),
                            c.at(1).toString(),
                            c.at(2).toString(),
                            c.at(3).toString(),
                            c.at(4).toString(),
                            c.at(5).toByteArray()};
    }

    s.duracion_busquedas = entero(m_fdm.configuracion(QStringLiteral("GENERAL"),
                                                      QStringLiteral("GENERAL"),
                                                      QStringLiteral("DURACION DE LAS BUSQUEDAS")),
                                  QStringLiteral("DURACION DE LAS BUSQUEDAS")) *
                           1000;

    // Stock look-ups in another company: a company code, or a whole location with ":".
    const QString otra =
        m_fdm.configuracion(QStringLiteral("INVENTARIO"),
                            QStringLiteral("EXISTENCIAS"),
                            QStringLiteral("CODIGO COMPANIA CONSULTA EXISTENCIAS"));
    if (!otra.isEmpty()) {
        m_fdmArt.Compania2.desconectar();
        QString ruta;
        try {
            ruta = bd::rutaConsultaExistencias(otra, ubicacion);
        } catch (const std::invalid_argument &e) {
            // A value that would send the user's login to another server: said and logged,
            // and the session goes on without those look-ups, as with no value at all.
            m_fdm.ENoManejada(e);
        }
        if (!ruta.isEmpty())
            m_fdmArt.Compania2.conectar({ruta, s.usuario, s.clave});
    }

    s.color_final_ventana = m_fdm.configuracion(QStringLiteral("INVENTARIO"),
                                                QStringLiteral("GENERAL"),
                                                QStringLiteral("COLOR FINAL VENTANA PRINCIPAL"));
    s.color_ventana = m_fdm.configuracion(QStringLiteral("INVENTARIO"),
                                          QStringLiteral("GENERAL"),
                                          QStringLiteral("COLOR VENTANA PRINCIPAL"));
    aplicarColores();

    m_fdm.usuario = s.usuario;

    if (s.nombre_usuario.isEmpty()) {
        m_fdm.interlocutor().error(QStringLiteral("Usuario no registrado."));
        m_configurado = true;
        terminarPrograma();
        return;
    }
    const QList<QVariantList> usuario = m_fdm.Tramvel.filas(
        QStringLiteral("SELECT SUCU_ID, VEND_COD, PTVT_ID FROM USUARIO_PUBLICO WHERE USER_COD = ?"),
        {s.usuario});
    if (usuario.isEmpty()) {
        m_fdm.interlocutor().error(QStringLiteral("Usuario no registrado en la compañía."));
        m_configurado = true;
        terminarPrograma();
        return;
    }
    const QVariantList &u = usuario.first();
    s.agencia = u.at(0).isNull() ? 0 : u.at(0).toInt();
    EUsuario->setText(s.nombre_usuario);
    if (!u.at(1).isNull())
        s.vendedor = u.at(1).toInt();
    s.punto_venta = u.at(2).isNull() ? 0 : u.at(2).toInt();
    ECompania->setText(m_fdm.configuracion(
        QStringLiteral("GENERAL"), QStringLiteral("GENERAL"), QStringLiteral("NOMBRE COMPANIA")));
    if (s.agencia != 0) {
        Label3->setVisible(true);
        EAgen->setVisible(true);
        const QVariant sucursal = m_fdm.Tramvel.valor(
            QStringLiteral("SELECT SUCU_NOMBRE FROM SUCURSALES WHERE SUCU_ID = ?"), {s.agencia});
        EAgen->setText(QString::number(s.agencia) + QLatin1Char('-') + sucursal.toString());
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
    // store (the program was closed, stopped or killed): said once, and stored now.
    try {
        const auto diario = seguimiento::DiarioEstacion::deSesion(
            errores::registro::carpetaPropia(), m_fdm.Tramvel.credenciales());
        if (!diario->apartado().isEmpty())
            m_fdm.interlocutor().error(
                u"El diario de lecturas pendientes de este equipo no se pudo leer: se guardó "
                "aparte, sin borrar nada, en %1. Avise al administrador."_s.arg(
                    diario->apartado()));
        const int antes = diario->cuantasPendientes();
        if (antes == 0)
            return;
        const seguimiento::ResultadoReproduccion r =
            seguimiento::reproducir(*diario, m_fdm.Tramvel);
        QString texto = u"Había %1 lecturas pendientes de grabar de una sesión anterior: se "
                        "grabaron %2."_s.arg(antes)
                            .arg(r.grabadas);
        if (r.rechazadas > 0)
            texto += u" El servidor rechazó %1 (vea Documentos, Lecturas pendientes)."_s.arg(
                r.rechazadas);
        if (const int quedan = diario->cuantasPendientes(); quedan > 0)
            texto +=
                u" Quedan %1 pendientes: se grabarán cuando el servidor responda."_s.arg(quedan);
        m_fdm.interlocutor().informacion(texto);
    } catch (const std::exception &e) {
        m_fdm.ENoManejada(e);
    }
}
