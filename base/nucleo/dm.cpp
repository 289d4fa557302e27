/*
 * Holds what a session shares: the general and company connections, the loaded settings and the
 * error handling. Settings, field names and the user reach the error handling through callbacks,
 * so it sees their state at the time of an error and not at start-up. ubicaciondb() tells where
 * the database is, and cargue_configuracion() must run on an open company connection before any
 * setting is asked for. ConfigurarProviders() ties data objects made elsewhere to the shared error
 * handling and the wait message.
 */
#include "base/nucleo/dm.h"

#include "base/bd/firebird.h"
#include "base/bd/ubicacion.h"
#include "base/plataforma/ajustesinstalacion.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

// ConGeneral and Tramvel are references to the objects the two pointers hold. Members are
// initialized in the order the class declares them, so the pointers must stay declared before the
// references.
Tfdm::Tfdm(Interlocutor &interlocutor, QObject *padre)
    : QObject(padre)
    , m_general(std::make_unique<bd::Conexion>())
    , m_compania(std::make_unique<bd::Conexion>())
    , ConGeneral(*m_general)
    , Tramvel(*m_compania)
    , m_interlocutor(interlocutor)
    , m_configuracion(interlocutor)
{
    setObjectName(u"fdm"_s);
    // The duration is passed as a callback because no settings are loaded yet; reading it here
    // would throw.
    m_avisos = std::make_unique<errores::Avisos>(interlocutor, [this] {
        return configuracion(u"GENERAL"_s, u"GENERAL"_s, u"DURACION DE LAS ADVERTENCIAS"_s);
    });
    errores::ManejoErrores::Servicios servicios;
    servicios.carpetaInstalacion = [this] { return Diraplicacion(); };
    servicios.usuario = [this] { return usuario; };
    servicios.nombreCampo = [this](const QString &campo) { return nombre_campo(campo); };
    // Built after the notices, since it takes them by reference.
    m_manejo = std::make_unique<errores::ManejoErrores>(interlocutor, *m_avisos, servicios);
}

Tfdm::~Tfdm() = default;

bool Tfdm::companiaConectada() const
{
    return Tramvel.conectada();
}

bool Tfdm::companiaCortada() const
{
    return Tramvel.cortada();
}

// The user in the connection's credentials, which is separate from the `usuario` field that the
// end of the sign-in sets.
QString Tfdm::usuarioCompania() const
{
    return Tramvel.credenciales().usuario;
}

// Every call without the setting shows the notice again and returns an empty text, so callers have
// to cope with an empty folder.
QString Tfdm::Diraplicacion() const
{
    bool hay = false;
    const QString dir =
        plataforma::ajustes::leer(QString::fromLatin1(plataforma::ajustes::kDirectorio), &hay);
    if (!hay) {
        m_interlocutor.informacion(plataforma::ajustes::mensajeFalta(
            QString::fromLatin1(plataforma::ajustes::kDirectorio)));
        return {};
    }
    return dir;
}

// An empty result means that the user has already been told why; callers need not show anything
// more.
QString Tfdm::ubicaciondb() const
{
    // What the login dialog kept for this user where the install folder was not his to
    // write comes first.
    const QString propia =
        bd::ubicacionDeConexion(plataforma::ajustes::propios::leer(
                                    QString::fromLatin1(plataforma::ajustes::propios::kUbicacion))
                                    .toUtf8());
    if (!propia.isEmpty())
        return propia;
    QFile f(plataforma::ajustes::archivoInstalacion(Diraplicacion(), u"conexion.cfg"_s));
    if (!f.open(QIODevice::ReadOnly)) {
        m_interlocutor.informacion(
            u"No se encontró el archivo de conexión con la base de datos."_s);
        return {};
    }
    // A location is one short line; more than a few kilobytes is no location at all.
    const QString ubicacion = bd::ubicacionDeConexion(f.read(4096));
    // The file exists but no location could be read from it, so the message names the file instead
    // of saying it was not found.
    if (ubicacion.isEmpty())
        m_interlocutor.informacion(
            u"El archivo de conexión con la base de datos %1 está vacío o dañado."_s.arg(
                QDir::toNativeSeparators(f.fileName())));
    return ubicacion;
}

void Tfdm::cargue_configuracion()
{
    m_configuracion.cargar(Tramvel);
}

QString
Tfdm::configuracion(const QString &modulo, const QString &categoria, const QString &propiedad) const
{
    return m_configuracion.valor(modulo, categoria, propiedad);
}

// " 5 " gives 5, while an empty text or "5.0" throws. A missing setting therefore shows its error
// box first and then throws, as its value comes back empty.
int Tfdm::configuracionEntera(const QString &modulo,
                              const QString &categoria,
                              const QString &propiedad) const
{
    const QString texto = configuracion(modulo, categoria, propiedad);
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(u"'%1' no es un valor entero válido (configuración %2-%3-%4)"_s
                                        .arg(texto, modulo, categoria, propiedad)
                                        .toStdString());
    return n;
}

// Serves the error messages, so it answers with the field's own name when the company database is
// not connected instead of failing in the middle of another error.
QString Tfdm::nombre_campo(const QString &campo)
{
    if (!Tramvel.conectada())
        return campo;
    const QVariant d =
        Tramvel.valor(u"SELECT DESCRIPCION FROM NOMBRES_CAMPOS WHERE NOMBRE = ?"_s, {campo});
    // No row and a NULL description both fall back on the field's own name.
    return d.isValid() && !d.isNull() ? d.toString() : campo;
}

// Wires the objects that exist at the time of the call; any created later need another call, which
// simply sets the same handlers again. The handlers capture this module, so it must outlive their
// use.
void Tfdm::ConfigurarProviders(QObject *duenio)
{
    for (QObject *c : duenio->children()) {
        // Ownership decides: an owned object that owns others is walked, not wired.
        if (!c->children().isEmpty()) {
            ConfigurarProviders(c);
            continue;
        }
        if (auto *p = qobject_cast<datos::Proveedor *>(c)) {
            p->alErrorActualizar = [this](datos::Proveedor &prov,
                                          datos::ConjuntoDatos &,
                                          const std::exception &e,
                                          datos::Respuesta &r) {
                // The answer is set before the error is handled, so the update is aborted even if
                // the handler leaves by an exception.
                r = datos::Respuesta::Abortar;
                m_manejo->ManejarError(prov.nombreConsulta(), e);
            };
        } else if (auto *cd = qobject_cast<datos::ConjuntoDatos *>(c)) {
            cd->setTamanoPaquete(registros_por_paquete);
            // The message is put up before a fetch and taken down after it.
            cd->antesDeTraer = [this](datos::ConjuntoDatos &) { mostrar_mensaje(); };
            cd->despuesDeTraer = [this](datos::ConjuntoDatos &) { quitar_mensaje(); };
            // One handler serves editing, posting and deleting alike; each assignment stores its
            // own copy, so the local variable may go out of scope.
            auto cliente =
                [this](datos::ConjuntoDatos &d, const std::exception &e, datos::Respuesta &r) {
                    r = datos::Respuesta::Abortar;
                    m_manejo->ManejarClientError(d.datosError(), e);
                };
            cd->alErrorEditar = cliente;
            cd->alErrorPublicar = cliente;
            cd->alErrorBorrar = cliente;
        }
    }
}
