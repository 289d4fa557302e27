#include "seguimiento/reglas/escaneo.h"

#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"
#include "base/comun/formatos.h"
#include "seguimiento/reglas/codigounidad.h"

#include <QScopeGuard>

#include <utility>

using namespace Qt::StringLiterals;

namespace seguimiento {

namespace {

const QString kCodigo = u"MVIN_CODIGO"_s;
const QString kArticulo = u"MVIN_ARTICULO"_s;
const QString kFecha = u"MVIN_FECHA"_s;
const QString kPunto = u"BODC_COD"_s;
const QString kSinBodegaPrevia = u"No se puede grabar una devolución sobre esa bodega."_s;

// An empty value is no value: the field stays NULL, as a box left empty leaves it.
QVariant texto(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

QVariant numero(int n)
{
    return n == 0 ? QVariant() : QVariant(n);
}

} // namespace

QString ResultadoEscaneo::aviso() const
{
    if (estado == Estado::Grabado)
        return u"Ultimo código:"_s + codigo + u'-' + formatos::fechaHora(momento);
    if (estado == Estado::Pendiente)
        return u"Pendiente de grabar:"_s + codigo +
               (pendientes == 1 ? u" (1 pendiente)"_s : u" (%1 pendientes)"_s.arg(pendientes));
    return {};
}

Escaneo::Escaneo(bd::Conexion &tramvel,
                 TfdmArt &articulos,
                 Movimiento movimiento,
                 std::shared_ptr<DiarioEstacion> diario,
                 QObject *padre)
    : QObject(padre)
    , m_db(tramvel)
    , m_movimiento(movimiento)
    , m_reglas(tramvel, articulos)
    , m_registro(*new RegistroMovimiento(tramvel, this))
    , m_diario(std::move(diario))
{
    setObjectName(u"escaneo"_s);
}

Escaneo::~Escaneo() = default;

FormaCodigo Escaneo::forma() const
{
    // Entries are scanned from the factory's labels; exits and returns also take the
    // shorter codes of units that came from elsewhere.
    return {m_movimiento == Movimiento::Entrada ? 12 : 10, 9};
}

// --- control points ---------------------------------------------------------------------------

PuntoControl Escaneo::punto(int codigo)
{
    return conocido(codigo);
}

const PuntoControl &Escaneo::conocido(int punto)
{
    auto it = m_puntos.constFind(punto);
    if (it == m_puntos.cend())
        it = m_puntos.insert(punto, m_reglas.punto(punto));
    return *it;
}

bool Escaneo::permite(const PuntoControl &p) const
{
    // A return leaves the point: it is allowed where exits are.
    return m_movimiento == Movimiento::Entrada ? p.entradas : p.salidas;
}

QString Escaneo::rechazoDelPunto(int punto, bool delUsuario)
{
    if (permite(conocido(punto)))
        return {};
    const QString que = m_movimiento == Movimiento::Entrada ? u"entradas"_s : u"salidas"_s;
    return delUsuario ? u"La bodega asignada al usuario no permite registrar %1."_s.arg(que)
                      : u"La bodega asignada %1 no permite registrar %2."_s.arg(punto).arg(que);
}

int Escaneo::destinoDevolucion(int punto)
{
    if (punto == 0)
        return 0;
    auto it = m_destinos.constFind(punto);
    if (it == m_destinos.cend()) {
        const int orden = conocido(punto).orden;
        it = m_destinos.insert(punto, orden > 1 ? m_reglas.anterior(orden) : 0);
    }
    return *it;
}

int Escaneo::puntoDeRuta(const Lectura &l)
{
    // A return is an entry at the point before: the route is checked there.
    return m_movimiento == Movimiento::Devolucion ? destinoDevolucion(l.punto) : l.punto;
}

QString Escaneo::rechazoDelMovimiento(const Lectura &l)
{
    switch (m_movimiento) {
    case Movimiento::Entrada:
        return {};
    case Movimiento::Salida:
        // At a point that dispatches by vehicle every exit belongs to a trip.
        if (conocido(l.punto).vehiculo && l.vehiculo.isEmpty())
            return u"Debe iniciar antes el viaje"_s;
        return {};
    case Movimiento::Devolucion:
        // Without a point of its own the user has nothing to send back; at the first point
        // there is nowhere to send it.
        if (l.punto == 0)
            return u"El código "_s + l.codigo + u" no existe en la bodega."_s;
        if (destinoDevolucion(l.punto) == 0)
            return kSinBodegaPrevia;
        return {};
    }
    return {};
}

bool Escaneo::retener(const Lectura &l)
{
    // Points that ask for an entry document or a vehicle store with F2, once they are typed.
    if (m_movimiento != Movimiento::Entrada)
        return false;
    const PuntoControl &p = conocido(l.punto);
    return p.documento || p.vehiculo;
}

// --- the record -------------------------------------------------------------------------------

void Escaneo::nuevo()
{
    // The store left a fresh one already.
    if (!std::exchange(m_renovado, false))
        reabrir();
}

void Escaneo::reabrir()
{
    m_renovado = false;
    auto &c = m_registro.CActivo;
    if (m_sinServidor && c.abierto()) {
        // Reading the empty record again needs the server: the record starts over here.
        c.cancelar();
        c.cancelarCambios();
        c.insertar();
    } else {
        m_registro.nuevo();
    }
    m_usado = false;
}

void Escaneo::descartar()
{
    m_registro.descartar();
}

void Escaneo::asignar(const QString &campo, const QVariant &valor)
{
    m_registro.CActivo.asignar(campo, valor);
}

void Escaneo::renovar()
{
    // Right after the store, while the server answers: a station that scans on finds its
    // record ready even if the server goes away before the next scan.
    try {
        reabrir();
        m_renovado = true;
    } catch (const bd::ErrorBD &e) {
        if (e.tipo() != ClaseFallo::ConexionPerdida)
            throw;
        m_sinServidor = true;
    }
}

void Escaneo::volcar(const Lectura &l)
{
    auto &c = m_registro.CActivo;
    m_renovado = false;
    if (m_usado || !c.abierto() || c.filas() == 0 ||
        c.estado() != datos::ConjuntoDatos::Estado::Insertando)
        reabrir();
    asignar(kCodigo, texto(l.codigo));
    asignar(kPunto, numero(l.punto));
    asignar(u"BDOP_ID"_s, numero(l.operario));
    asignar(u"MVIN_NRODOC"_s, texto(l.documento));
    asignar(u"MVIN_VEHICULO"_s, texto(l.vehiculo));
    asignar(u"MVIN_VIAJE"_s, numero(l.viaje));
    asignar(u"MVIN_MOTIVODEV"_s, texto(l.motivo));
    if (l.momento.isValid())
        asignar(kFecha, l.momento);
    asignar(u"MVIN_ENTRADA"_s, m_movimiento == Movimiento::Salida ? u"N"_s : u"S"_s);
    if (m_movimiento == Movimiento::Devolucion)
        asignar(u"MVIN_DEVOLUCION"_s, u"S"_s);
}

// --- a scan -----------------------------------------------------------------------------------

ResultadoEscaneo Escaneo::registrar(const Lectura &l)
{
    ResultadoEscaneo r;
    r.codigo = l.codigo;
    // Scans waiting for the server go first, in the order they were scanned; while it
    // still does not answer, this one joins them.
    if (m_sinServidor || pendientes() > 0) {
        r.reproduccion = reproducir();
        if (!r.reproduccion->completa())
            return tomarSinServidor(l, std::move(r));
    }
    if (l.punto != 0) {
        if (QString motivo = rechazoDelPunto(l.punto); !motivo.isEmpty()) {
            r.mensaje = std::move(motivo);
            return r;
        }
    }
    volcar(l);
    Revision revision;
    const quint64 generacion = m_db.generacion();
    try {
        revision = m_reglas.revisar(l.codigo, forma(), puntoDeRuta(l), m_movimiento);
    } catch (const std::exception &e) {
        const auto *error = dynamic_cast<const bd::ErrorBD *>(&e);
        if (!(error && error->tipo() == ClaseFallo::ConexionPerdida) &&
            !conexionPerdidaDesde(generacion))
            throw;
        // The check could not reach the server (the operator hears it once): the scan is
        // taken all the same.
        r.fallo = std::current_exception();
        m_sinServidor = true;
        return tomarSinServidor(l, std::move(r));
    }
    r.articulo = revision.articulo;
    r.descripcion = revision.descripcion;
    if (revision.resultado == Revision::Resultado::Corto) {
        r.mensaje = revision.mensaje;
        return r;
    }
    // The article shows even when the route refuses the unit.
    asignar(kArticulo, revision.articulo);
    if (!revision.aceptado()) {
        r.mensaje = revision.mensaje;
        return r;
    }
    if (QString motivo = rechazoDelMovimiento(l); !motivo.isEmpty()) {
        r.mensaje = std::move(motivo);
        return r;
    }
    if (retener(l)) {
        r.estado = ResultadoEscaneo::Estado::Retenido;
        return r;
    }
    return grabarRegistro(l, std::move(r));
}

ResultadoEscaneo Escaneo::tomarSinServidor(const Lectura &l, ResultadoEscaneo r)
{
    // Neither the route nor the article can be asked now: the server checks both when the
    // journal is stored.
    if (codigounidad::largo(l.codigo) < forma().largoMinimo) {
        r.mensaje = u"Código incorrecto."_s;
        return r;
    }
    if (m_diario && m_diario->pendiente(l.codigo)) {
        r.mensaje = u"El código "_s + l.codigo + u" ya está pendiente de grabar."_s;
        return r;
    }
    volcar(l);
    r.articulo = codigounidad::articulo(l.codigo, forma().sufijo);
    r.descripcion.clear();
    asignar(kArticulo, r.articulo);
    if (QString motivo = rechazoDelMovimiento(l); !motivo.isEmpty()) {
        r.mensaje = std::move(motivo);
        return r;
    }
    if (retener(l)) {
        r.estado = ResultadoEscaneo::Estado::Retenido;
        return r;
    }
    return grabarRegistro(l, std::move(r));
}

ResultadoEscaneo Escaneo::grabar(const Lectura &l)
{
    ResultadoEscaneo r;
    r.codigo = l.codigo;
    if (m_movimiento == Movimiento::Devolucion && destinoDevolucion(l.punto) == 0) {
        r.mensaje = kSinBodegaPrevia;
        return r;
    }
    volcar(l);
    return grabarRegistro(l, std::move(r));
}

ResultadoEscaneo Escaneo::grabarRegistro(const Lectura &l, ResultadoEscaneo r)
{
    if (m_movimiento == Movimiento::Devolucion)
        asignar(kPunto, destinoDevolucion(l.punto)); // stored as an entry at the point before
    r.alGrabar = true;
    if (!m_sinServidor && antesDeGrabar)
        antesDeGrabar(l.codigo);
    bool grabado = false;
    const quint64 generacion = m_db.generacion();
    if (!m_sinServidor) {
        // The error path, when it watches the store, tells the operator of a refusal; its
        // text is kept for the answer.
        auto &proveedor = m_registro.PActivo;
        const auto previo = proveedor.alErrorActualizar;
        if (previo)
            proveedor.alErrorActualizar = [&r, previo](datos::Proveedor &p,
                                                       datos::ConjuntoDatos &c,
                                                       const std::exception &e,
                                                       datos::Respuesta &respuesta) {
                const auto *error = dynamic_cast<const bd::ErrorBD *>(&e);
                r.mensaje = error ? motivoDelServidor(*error) : QString::fromUtf8(e.what());
                if (error)
                    r.claseFallo = error->tipo();
                r.avisado = true;
                previo(p, c, e, respuesta);
            };
        const auto restaurar = qScopeGuard([&proveedor, previo] {
            if (previo)
                proveedor.alErrorActualizar = previo;
        });
        m_usado = true;
        try {
            grabado = m_registro.grabar();
        } catch (const datos::Abortado &) {
            r.avisado = true; // reported by the error path
        } catch (const bd::ErrorBD &e) {
            r.claseFallo = e.tipo();
            if (e.tipo() == ClaseFallo::ConexionPerdida) {
                r.fallo = std::current_exception();
                m_sinServidor = true;
            } else {
                r.mensaje = motivoDelServidor(e);
            }
        } catch (const std::exception &e) {
            r.mensaje = QString::fromUtf8(e.what());
            r.fallo = std::current_exception();
        }
    }
    // The server went away before it answered (whoever attached again meanwhile): the
    // record goes to the journal as it was scanned, with the id drawn for it if any, so
    // that a store that did reach the server is recognised and not stored twice.
    if (!grabado && !m_sinServidor && conexionPerdidaDesde(generacion))
        m_sinServidor = true;
    r.momento = m_registro.CActivo.valor(kFecha).toDateTime();
    if (!grabado && m_sinServidor)
        return anotar(std::move(r));
    r.estado = grabado ? ResultadoEscaneo::Estado::Grabado : ResultadoEscaneo::Estado::Rechazado;
    renovar();
    return r;
}

ResultadoEscaneo Escaneo::anotar(ResultadoEscaneo r)
{
    m_usado = true;
    r.estado = ResultadoEscaneo::Estado::Rechazado;
    const auto &c = m_registro.CActivo;
    if (!m_diario) {
        r.mensaje = u"El código "_s + r.codigo + u" no se grabó: el servidor no responde."_s;
        return r;
    }
    QHash<QString, QVariant> campos;
    for (const datos::DefCampo &campo : c.campos())
        if (campo.almacenado())
            campos.insert(campo.nombre, c.valor(campo.nombre));
    try {
        m_diario->anotar(c.valor(kFecha).toDateTime(), c.valor(kCodigo).toString(), campos);
    } catch (const std::exception &e) {
        // The disk refused it: the scan was not taken.
        r.mensaje = QString::fromUtf8(e.what());
        r.fallo = std::current_exception();
        return r;
    }
    r.estado = ResultadoEscaneo::Estado::Pendiente;
    r.pendientes = pendientes();
    return r;
}

bool Escaneo::conexionPerdidaDesde(quint64 generacion) const
{
    return m_db.cortada() || m_db.generacion() != generacion;
}

// --- the journal ------------------------------------------------------------------------------

int Escaneo::pendientes() const
{
    return m_diario ? m_diario->cuantasPendientes() : 0;
}

ResultadoReproduccion Escaneo::reproducir()
{
    ResultadoReproduccion r;
    if (!m_diario) {
        m_sinServidor = false;
        return r;
    }
    try {
        if (m_diario->cuantasPendientes() == 0)
            m_db.reanudar(); // is it back?
        r = seguimiento::reproducir(*m_diario, m_db);
    } catch (const bd::ErrorBD &e) {
        if (e.tipo() != ClaseFallo::ConexionPerdida) {
            r.fallo = std::current_exception();
            return r;
        }
        r.sinServidor = true;
    } catch (const std::exception &) {
        r.fallo = std::current_exception();
        return r;
    }
    m_sinServidor = r.sinServidor;
    return r;
}

} // namespace seguimiento
