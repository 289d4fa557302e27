#include "seguimiento/ventanas/ventanaescaneo.h"

#include "articulos/reglas/dmart.h"
#include "base/comun/formatos.h"
#include "base/errores/registroerrores.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/sonido.h"
#include "seguimiento/reglas/codigounidad.h"
#include "seguimiento/reglas/diariosesion.h"
#include "seguimiento/ventanas/capturaescaner.h"
#include "widgets/paneldegradado.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kCodigo = u"MVIN_CODIGO"_s;
const QString kArticulo = u"MVIN_ARTICULO"_s;
const QString kFecha = u"MVIN_FECHA"_s;
const QString kPunto = u"BODC_COD"_s;

/// The station's journal; null when it could not be opened (the operator was told, and a
/// scan the server cannot take is refused).
std::shared_ptr<seguimiento::DiarioEstacion> diarioDe(Tfdm &dm)
{
    try {
        return seguimiento::diarioDeSesion(errores::registro::carpetaPropia(), dm.Tramvel);
    } catch (const std::exception &e) {
        dm.ENoManejada(e);
        return {};
    }
}

} // namespace

VentanaEscaneo::VentanaEscaneo(Tfdm &dm,
                               TfdmArt &articulos,
                               seguimiento::Movimiento movimiento,
                               const QString &titulo,
                               QSize tamano,
                               QWidget *padre)
    : VentanaHija(padre)
    , m_escaneo(*new seguimiento::Escaneo(dm.Tramvel, articulos, movimiento, diarioDe(dm), this))
    , CActivo(m_escaneo.registro())
    , m_dm(dm)
    , m_vinculo(CActivo)
{
    setWindowTitle(titulo);
    setFixedSize(tamano);
    colocarCentrada();

    Timer1.setObjectName(u"Timer1"_s);
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &VentanaEscaneo::tic);

    auto caja = [this](const QString &nombre, bool soloLectura) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setReadOnly(soloLectura);
        if (soloLectura)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    Cod = caja(u"Cod"_s, false);
    articulo = caja(u"Articulo"_s, true);
    Edit1 = caja(u"Edit1"_s, true);
    fecha = caja(u"Fecha"_s, true);
    ultimo = new QLabel(this);
    ultimo->setObjectName(u"LUltimo"_s);
    ultimo->setVisible(false);
    QFont grande = ultimo->font();
    grande.setBold(true);
    ultimo->setFont(grande);

    formulario = new QWidget(this);
    botonera = new PanelDegradado(this);
    botonera->setObjectName(u"Botonera"_s);
    botonera->setFixedHeight(44);
    SBGrabar = botonDeBarra(botonera, u"SBGrabar"_s, u"F2:Grabar"_s);
    SBCancelar = botonDeBarra(botonera, u"SBCancelar"_s, u"Esc:Cancelar"_s);
    auto *barra = new QHBoxLayout(botonera);
    barra->addStretch();
    barra->addWidget(SBGrabar);
    barra->addWidget(SBCancelar);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(formulario, 1);
    raiz->addWidget(ultimo);
    raiz->addWidget(botonera);
    connect(SBGrabar, &QPushButton::clicked, this, [this] {
        atender([this] {
            // Scans waiting for the server go first; a buffer without a code has nothing
            // more to store.
            if ((m_escaneo.sinServidor() || pendientes() > 0) && reproducirPendientes() &&
                CActivo.valor(kCodigo).toString().isEmpty())
                return;
            SBGrabarClick();
        });
    });
    connect(SBCancelar, &QPushButton::clicked, this, &VentanaEscaneo::SBCancelarClick);
    asignarTecla(Qt::Key_F2, SBGrabar);
    asignarTecla(Qt::Key_Escape, SBCancelar);
    setControlInicial(Cod);

    // The code box hands its text over when its code is checked, not when it is left.
    m_vinculo.vincular(Cod, kCodigo, false);
    connect(Cod, &QLineEdit::editingFinished, this, [this] { codigoTerminado(false); });
    vincular(articulo, kArticulo);
    vincular(fecha, kFecha);
    m_vinculo.setAlFallar([this](const std::exception &e) { m_dm.ENoManejada(e); });
    connect(&m_vinculo, &VinculoCampos::campoCambiado, this, &VentanaEscaneo::cambioDeCampo);
}

VentanaEscaneo::~VentanaEscaneo()
{
    // Before the members the controls' handlers use are gone.
    desconectarControles();
}

// --- binding --------------------------------------------------------------------------------

void VentanaEscaneo::vincular(QLineEdit *caja, const QString &campo)
{
    m_vinculo.vincular(caja, campo);
}

void VentanaEscaneo::vincular(QComboBox *selector, const QString &campo)
{
    m_vinculo.vincular(selector, campo);
}

void VentanaEscaneo::moverFoco(QWidget *desde)
{
    // The next control of this window that takes the focus, wrapping around inside it.
    QWidget *w = desde;
    for (int vuelta = 0; vuelta < 500; ++vuelta) {
        w = w->nextInFocusChain();
        if (!w || w == desde)
            return;
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// --- buffer and clock -------------------------------------------------------------------------

void VentanaEscaneo::reiniciarBuffer()
{
    m_escaneo.nuevo();
    valoresIniciales();
    Edit1->clear();
    m_vinculo.refrescarTodo();
    for (const QString &campo : m_vinculo.controles().keys())
        cambioDeCampo(campo);
}

void VentanaEscaneo::trabajarEnPuntos(int puntoSesion)
{
    m_eligePunto = true;
    m_puntoElegido = puntoSesion;
    const QString rechazo =
        puntoSesion != 0 ? m_escaneo.rechazoDelPunto(puntoSesion, true) : QString();
    m_cerrandoPorPunto = !rechazo.isEmpty();
    reiniciarBuffer();
    if (m_cerrandoPorPunto) {
        mensaje(rechazo);
        cerrarVentana();
    } else if (puntoSesion != 0) {
        mostrarPunto(m_escaneo.punto(puntoSesion));
    }
}

void VentanaEscaneo::cambioDeCampo(const QString &campo)
{
    if (campo == kPunto)
        puntoCambiado();
    campoCambiado(campo);
}

void VentanaEscaneo::puntoCambiado()
{
    if (!m_eligePunto || m_cerrandoPorPunto)
        return;
    const QVariant v = CActivo.valor(kPunto);
    if (v.isNull() || v.toInt() == 0)
        return;
    const int punto = v.toInt();
    mostrarPunto(m_escaneo.punto(punto));
    const QString rechazo = m_escaneo.rechazoDelPunto(punto);
    if (rechazo.isEmpty()) {
        m_puntoElegido = punto;
        return;
    }
    mensaje(rechazo);
    m_cerrandoPorPunto = true;
    cerrarVentana();
}

void VentanaEscaneo::asignar(const QString &campo, const QVariant &valor)
{
    m_vinculo.asignar(campo, valor);
}

void VentanaEscaneo::tic()
{
    // Every ten seconds, scans waiting for the server are tried again.
    if (++m_ticsSinIntento >= 10) {
        m_ticsSinIntento = 0;
        if ((m_escaneo.sinServidor() || pendientes() > 0) && !m_procesando && !m_grabando &&
            !m_esperaGrabar && Cod->text().isEmpty())
            atender([this] { reproducirPendientes(); });
    }
    if (CActivo.estado() != datos::ConjuntoDatos::Estado::Insertando)
        return;
    try {
        CActivo.asignar(kFecha, QDateTime::currentDateTime());
        m_vinculo.refrescar(kFecha);
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void VentanaEscaneo::mensaje(const QString &texto)
{
    m_dm.interlocutor().informacion(texto);
}

void VentanaEscaneo::limpiarCodigo()
{
    if (CActivo.estado() == datos::ConjuntoDatos::Estado::Insertando ||
        CActivo.estado() == datos::ConjuntoDatos::Estado::Editando) {
        CActivo.asignar(kCodigo, QVariant());
        CActivo.asignar(kArticulo, QVariant());
    }
    Edit1->clear();
    Cod->clear();
    articulo->clear();
}

void VentanaEscaneo::rechazar(const QString &texto)
{
    mensaje(texto);
    limpiarCodigo();
    Cod->setFocus();
}

// --- a scanned code -----------------------------------------------------------------------

void VentanaEscaneo::codigoTerminado(bool porEnter)
{
    // A box shown while a code is checked takes the focus from the code box: that is not
    // the user leaving it.
    if (m_procesando || m_grabando)
        return;
    const QString texto = Cod->text();
    if (!porEnter && (!Cod->isModified() || texto == CActivo.valor(kCodigo).toString()))
        return;
    atender([this, texto] { revisar(texto); });
}

void VentanaEscaneo::atender(const std::function<void()> &paso)
{
    if (m_procesando) {
        paso();
        return;
    }
    m_procesando = true;
    QString parcial;
    {
        // Whatever happens while the code is handled, the window takes the next one.
        const auto listo = qScopeGuard([this] { m_procesando = false; });
        CapturaEscaner captura(this);
        paso();
        while (captura.hayCodigos())
            revisar(captura.tomarCodigo());
        parcial = captura.parcial();
    }
    m_procesando = false;
    if (m_esperaGrabar) {
        moverFoco(Cod); // an accepted code waits for its document or vehicle
        return;
    }
    Cod->setFocus();
    if (!parcial.isEmpty()) {
        // The scanner is still typing the next code.
        Cod->setText(parcial);
        Cod->setModified(true);
    }
}

void VentanaEscaneo::revisar(const QString &codigo)
{
    m_esperaGrabar = false;
    Cod->setText(codigo);
    Cod->setModified(false);
    if (codigo.isEmpty()) {
        limpiarCodigo();
        return;
    }
    ejecutar([this, &codigo] { return m_escaneo.registrar(lecturaDe(codigo)); });
}

seguimiento::Lectura VentanaEscaneo::lecturaDe(const QString &codigo) const
{
    const auto texto = [this](const char *campo) {
        return CActivo.valor(QString::fromLatin1(campo)).toString();
    };
    const auto numero = [this](const char *campo) {
        return CActivo.valor(QString::fromLatin1(campo)).toInt();
    };
    seguimiento::Lectura l;
    l.codigo = codigo;
    if (!CActivo.abierto() || CActivo.filas() == 0)
        return l;
    l.punto = numero("BODC_COD");
    l.operario = numero("BDOP_ID");
    l.documento = texto("MVIN_NRODOC");
    l.vehiculo = texto("MVIN_VEHICULO");
    l.viaje = numero("MVIN_VIAJE");
    l.motivo = texto("MVIN_MOTIVODEV");
    l.momento = CActivo.valor(kFecha).toDateTime();
    return l;
}

seguimiento::ResultadoEscaneo
VentanaEscaneo::ejecutar(const std::function<seguimiento::ResultadoEscaneo()> &operacion)
{
    // What the user typed besides the code, kept for the next record if this one is not
    // stored.
    QHash<QString, QVariant> tecleado;
    const auto &controles = m_vinculo.controles();
    for (auto it = controles.cbegin(); it != controles.cend(); ++it) {
        auto *caja = qobject_cast<QLineEdit *>(it.value());
        if (caja && caja != Cod && !caja->isReadOnly() && CActivo.abierto() && CActivo.filas() > 0)
            tecleado.insert(it.key(), CActivo.valor(it.key()));
    }
    // The clock does not touch the record while a store runs (and shows its failures).
    const bool reloj = Timer1.isActive();
    Timer1.stop();
    seguimiento::ResultadoEscaneo r;
    bool respondio = false;
    try {
        r = operacion();
        respondio = true;
    } catch (const datos::Abortado &) {
        // already reported by the error path
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    if (reloj)
        Timer1.start();
    if (!respondio) {
        try {
            m_vinculo.refrescarTodo();
            limpiarCodigo();
        } catch (const std::exception &e) {
            m_dm.ENoManejada(e);
        }
        return r;
    }
    mostrar(r, tecleado);
    return r;
}

void VentanaEscaneo::reportar(const std::exception_ptr &fallo)
{
    if (!fallo)
        return;
    try {
        std::rethrow_exception(fallo);
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void VentanaEscaneo::mostrar(const seguimiento::ResultadoEscaneo &r,
                             const QHash<QString, QVariant> &tecleado)
{
    using Estado = seguimiento::ResultadoEscaneo::Estado;
    if (r.reproduccion)
        mostrarReproduccion(*r.reproduccion);
    reportar(r.fallo);
    // The article and its description show even when the route refuses the unit.
    m_vinculo.refrescarTodo();
    Edit1->setText(r.descripcion);
    const bool decir = !r.avisado && !r.fallo && !r.mensaje.isEmpty();
    switch (r.estado) {
    case Estado::Retenido:
        m_esperaGrabar = true; // waits for its document or vehicle, and F2
        return;
    case Estado::Rechazado:
        if (decir)
            mensaje(r.mensaje);
        if (!r.alGrabar) {
            // Refused by a check: the code goes, the rest of the record stays.
            try {
                limpiarCodigo();
            } catch (const std::exception &e) {
                m_dm.ENoManejada(e);
            }
            return;
        }
        break;
    case Estado::Grabado:
        if (pitaAlGrabar())
            plataforma::tono(440, 1000);
        ultimo->setText(r.aviso());
        ultimo->setStyleSheet(QString());
        ultimo->setVisible(true);
        break;
    case Estado::Pendiente:
        // Taken: a lower, shorter tone than a stored scan's, and the count in sight.
        plataforma::tono(220, 300);
        ultimo->setText(r.aviso());
        ultimo->setStyleSheet(u"color: #b35900;"_s);
        ultimo->setVisible(true);
        break;
    }
    // Stored, pending or refused by the store, the window starts a fresh record; one not
    // stored gives back what else was typed.
    try {
        reiniciarBuffer();
        if (!r.grabado())
            for (auto it = tecleado.cbegin(); it != tecleado.cend(); ++it)
                if (!it.value().isNull())
                    asignar(it.key(), it.value());
        limpiarCodigo();
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

int VentanaEscaneo::pendientes() const
{
    return m_escaneo.pendientes();
}

bool VentanaEscaneo::mostrarReproduccion(const seguimiento::ResultadoReproduccion &r)
{
    reportar(r.fallo);
    const int n = pendientes();
    if (const QString aviso = r.aviso(n); !aviso.isEmpty()) {
        ultimo->setText(aviso);
        ultimo->setStyleSheet(n > 0 ? u"color: #b35900;"_s : QString());
        ultimo->setVisible(true);
    }
    if (const QString rechazadas = r.avisoDeRechazadas(); !rechazadas.isEmpty())
        mensaje(rechazadas);
    return r.completa();
}

bool VentanaEscaneo::reproducirPendientes()
{
    return mostrarReproduccion(m_escaneo.reproducir());
}

bool VentanaEscaneo::SBGrabarClick()
{
    if (m_grabando)
        return false;
    m_grabando = true;
    const auto listo = qScopeGuard([this] { m_grabando = false; });
    // What is typed in a box counts even if the box was not left.
    m_vinculo.confirmarTodo();
    const QString codigo =
        CActivo.abierto() && CActivo.filas() > 0 ? CActivo.valor(kCodigo).toString() : QString();
    const seguimiento::ResultadoEscaneo r =
        ejecutar([this, &codigo] { return m_escaneo.grabar(lecturaDe(codigo)); });
    m_esperaGrabar = false;
    Cod->setFocus();
    return r.grabado();
}

void VentanaEscaneo::SBCancelarClick()
{
    if (!confirmarCierre())
        return;
    m_cierreConfirmado = true;
    m_escaneo.descartar();
    cerrarVentana();
}

bool VentanaEscaneo::confirmarCierre()
{
    // The journal keeps them either way; the operator decides knowing it.
    const int n = pendientes();
    return n == 0 || !isVisible() ||
           m_dm.interlocutor().pregunta(
               u"Hay %1 lecturas pendientes de grabar. Quedan guardadas en este equipo y se "
               "grabarán cuando el servidor responda. ¿Desea cerrar la ventana?"_s.arg(n));
}

// --- frame and keys -----------------------------------------------------------------------------

void VentanaEscaneo::colocar()
{
    botonera->setColorVentana(m_dm.sesion.color_final_ventana);
}

void VentanaEscaneo::closeEvent(QCloseEvent *evento)
{
    if (!std::exchange(m_cierreConfirmado, false) && !confirmarCierre()) {
        evento->ignore();
        return;
    }
    Timer1.stop();
    CActivo.cerrar();
    QWidget::closeEvent(evento);
}

bool VentanaEscaneo::teclaEnControl(QObject *control, QKeyEvent *k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (control == Cod && enter) {
        // A scanner ends each code with Enter.
        codigoTerminado(true);
        return true;
    }
    if (auto *selector = qobject_cast<QComboBox *>(control)) {
        if (enter) {
            moverFoco(selector);
            return true;
        }
        // A selector changes only when the user picks in it: a scan that lands here goes
        // to the code box, where it belongs.
        const bool letra = !k->text().isEmpty() && k->text().at(0).isPrint() &&
                           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (letra && Cod->isEnabled()) {
            Cod->setFocus(Qt::OtherFocusReason);
            QKeyEvent copia(k->type(),
                            k->key(),
                            k->modifiers(),
                            k->text(),
                            k->isAutoRepeat(),
                            ushort(k->count()));
            QCoreApplication::sendEvent(Cod, &copia);
            return true;
        }
        return false;
    }
    if (auto *caja = qobject_cast<QLineEdit *>(control); caja && enter) {
        // Enter moves on, like Tab: leaving the box commits what was typed (and when no
        // other control takes the focus, the text is committed here).
        moverFoco(caja);
        m_vinculo.confirmar(caja);
        return true;
    }
    return false;
}
