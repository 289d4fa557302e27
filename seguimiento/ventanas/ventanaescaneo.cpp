#include "seguimiento/ventanas/ventanaescaneo.h"

#include "articulos/reglas/dmart.h"
#include "base/bd/errorbd.h"
#include "base/comun/formatos.h"
#include "base/errores/registroerrores.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/sonido.h"
#include "seguimiento/reglas/codigounidad.h"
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

const QString kCodigo = QStringLiteral("MVIN_CODIGO");
const QString kArticulo = QStringLiteral("MVIN_ARTICULO");
const QString kFecha = QStringLiteral("MVIN_FECHA");

} // namespace

VentanaEscaneo::VentanaEscaneo(
    Tfdm &dm, TfdmArt &articulos, const QString &titulo, QSize tamano, QWidget *padre)
    : VentanaHija(padre)
    , m_registro(*new seguimiento::RegistroMovimiento(dm.Tramvel, this))
    , CActivo(m_registro.CActivo)
    , m_dm(dm)
    , m_articulos(articulos)
    , m_reglas(dm.Tramvel, articulos)
{
    setWindowTitle(titulo);
    setFixedSize(tamano);

    CActivo.alCambiarCampo = [this](datos::ConjuntoDatos &, const QString &campo) {
        alCambiar(campo);
    };
    m_registro.alNuevo = [this] {
        valoresIniciales();
        Edit1->clear();
    };
    Timer1.setObjectName(QStringLiteral("Timer1"));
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
    Cod = caja(QStringLiteral("Cod"), false);
    Articulo = caja(QStringLiteral("Articulo"), true);
    Edit1 = caja(QStringLiteral("Edit1"), true);
    Fecha = caja(QStringLiteral("Fecha"), true);
    LUltimo = new QLabel(this);
    LUltimo->setObjectName(QStringLiteral("LUltimo"));
    LUltimo->setVisible(false);
    QFont grande = LUltimo->font();
    grande.setBold(true);
    LUltimo->setFont(grande);

    Formulario = new QWidget(this);
    Botonera = new PanelDegradado(this);
    Botonera->setObjectName(QStringLiteral("Botonera"));
    Botonera->setFixedHeight(44);
    SBGrabar = botonDeBarra(Botonera, QStringLiteral("SBGrabar"), QStringLiteral("F2:Grabar"));
    SBCancelar =
        botonDeBarra(Botonera, QStringLiteral("SBCancelar"), QStringLiteral("Esc:Cancelar"));
    auto *barra = new QHBoxLayout(Botonera);
    barra->addStretch();
    barra->addWidget(SBGrabar);
    barra->addWidget(SBCancelar);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Formulario, 1);
    raiz->addWidget(LUltimo);
    raiz->addWidget(Botonera);
    connect(SBGrabar, &QPushButton::clicked, this, [this] {
        atender([this] {
            // Scans waiting for the server go first; a buffer without a code has nothing
            // more to store.
            if ((m_sinServidor || pendientes() > 0) && reproducirPendientes() &&
                CActivo.valor(kCodigo).toString().isEmpty())
                return;
            SBGrabarClick();
        });
    });
    connect(SBCancelar, &QPushButton::clicked, this, &VentanaEscaneo::SBCancelarClick);
    asignarTecla(Qt::Key_F2, SBGrabar);
    asignarTecla(Qt::Key_Escape, SBCancelar);
    setControlInicial(Cod);

    m_vinculos.insert(kCodigo, Cod);
    connect(Cod, &QLineEdit::editingFinished, this, [this] { codigoTerminado(false); });
    vincular(Articulo, kArticulo);
    m_vinculos.insert(kFecha, Fecha);

    try {
        m_diario = seguimiento::DiarioEstacion::deSesion(errores::registro::carpetaPropia(),
                                                         dm.Tramvel.credenciales());
    } catch (const std::exception &e) {
        // Without it a scan the server cannot take is refused, as the operator hears.
        m_dm.ENoManejada(e);
    }
}

VentanaEscaneo::~VentanaEscaneo()
{
    // Before the members the controls' handlers use are gone.
    desconectarControles();
}

// --- binding --------------------------------------------------------------------------------

void VentanaEscaneo::vincular(QLineEdit *caja, const QString &campo)
{
    m_vinculos.insert(campo, caja);
    if (caja->isReadOnly())
        return;
    // The field takes the text when the box is left (Enter moves on).
    connect(caja, &QLineEdit::editingFinished, this, [this, caja] { confirmar(caja); });
}

void VentanaEscaneo::vincular(QComboBox *selector, const QString &campo)
{
    m_vinculos.insert(campo, selector);
    connect(selector, &QComboBox::activated, this, [this, selector, campo] {
        if (m_refrescando || !CActivo.abierto() || CActivo.filas() == 0)
            return;
        try {
            CActivo.asignar(campo, selector->currentData());
        } catch (const datos::Abortado &) {
        } catch (const std::exception &e) {
            m_dm.ENoManejada(e);
        }
    });
}

void VentanaEscaneo::confirmar(QLineEdit *caja)
{
    const QString campo = m_vinculos.key(caja);
    if (campo.isEmpty() || caja->isReadOnly() || m_refrescando || !CActivo.abierto() ||
        CActivo.filas() == 0)
        return;
    const QString texto = caja->text();
    caja->setModified(false);
    if (CActivo.valor(campo).toString() == texto)
        return;
    try {
        CActivo.asignar(campo, texto.isEmpty() ? QVariant() : QVariant(texto));
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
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

void VentanaEscaneo::refrescar(const QString &campo, bool forzar)
{
    QWidget *control = m_vinculos.value(campo);
    if (!control || !CActivo.abierto() || CActivo.filas() == 0)
        return;
    const QVariant v = CActivo.valor(campo);
    m_refrescando = true;
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        const QString t =
            v.typeId() == QMetaType::QDateTime ? formatos::fechaHora(v.toDateTime()) : v.toString();
        // What the user is typing is not the buffer's yet: it stays until the box is left.
        const bool escribiendo = e->hasFocus() && e->isModified();
        if (e->text() != t && (forzar || !escribiendo)) {
            e->setText(t);
            e->setModified(false);
        }
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        c->setCurrentIndex(v.isNull() ? -1 : c->findData(v));
    }
    m_refrescando = false;
}

void VentanaEscaneo::refrescarTodo()
{
    for (auto it = m_vinculos.cbegin(); it != m_vinculos.cend(); ++it)
        refrescar(it.key(), true);
}

// --- buffer and clock -------------------------------------------------------------------------

void VentanaEscaneo::reiniciarBuffer()
{
    if (m_sinServidor && CActivo.abierto()) {
        // Reading the empty buffer again needs the server: the record starts over here.
        CActivo.cancelar();
        CActivo.cancelarCambios();
        CActivo.insertar();
    } else {
        m_registro.nuevo();
    }
    refrescarTodo();
}

void VentanaEscaneo::tic()
{
    // Every ten seconds, scans waiting for the server are tried again.
    if (++m_ticsSinIntento >= 10) {
        m_ticsSinIntento = 0;
        if ((m_sinServidor || pendientes() > 0) && !m_procesando && !m_grabando &&
            !m_esperaGrabar && Cod->text().isEmpty())
            atender([this] { reproducirPendientes(); });
    }
    if (CActivo.estado() != datos::ConjuntoDatos::Estado::Insertando)
        return;
    try {
        CActivo.asignar(kFecha, QDateTime::currentDateTime());
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void VentanaEscaneo::alCambiar(const QString &campo)
{
    refrescar(campo);
    if (campo == kArticulo) {
        QString d = m_descripcionRevisada;
        if (!m_revisando)
            m_articulos.desc_articulo(CActivo.valor(kArticulo).toString(), d);
        Edit1->setText(d);
    }
    if (campo == kCodigo && Timer1.isActive() && !m_sinRevisar &&
        !CActivo.valor(kCodigo).toString().isEmpty())
        validarCodigo();
    campoCambiado(campo);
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
    m_refrescando = true;
    Cod->clear();
    Articulo->clear();
    m_refrescando = false;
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
    // Scans waiting for the server go first, in the order they were scanned; while it
    // still does not answer, this one joins them.
    if (!codigo.isEmpty() && (m_sinServidor || pendientes() > 0) && !reproducirPendientes()) {
        tomarSinServidor(codigo);
        return;
    }
    m_esperaGrabar = false;
    m_refrescando = true;
    Cod->setText(codigo);
    m_refrescando = false;
    Cod->setModified(false);
    const quint64 generacion = m_dm.Tramvel.generacion();
    if (!codigo.isEmpty()) {
        try {
            if (!CActivo.abierto() || CActivo.filas() == 0)
                reiniciarBuffer();
            // Checked through the change of the field (and stored at once when accepted).
            CActivo.asignar(kCodigo, codigo);
        } catch (const datos::Abortado &) {
        } catch (const std::exception &e) {
            m_dm.ENoManejada(e);
        }
    }
    if (!codigo.isEmpty() && !m_sinServidor && conexionPerdidaDesde(generacion)) {
        // The check could not reach the server (the operator heard it once): the scan is
        // taken all the same.
        m_sinServidor = true;
        tomarSinServidor(codigo);
        return;
    }
    if (m_esperaGrabar)
        return;
    // Refused, failed or stored: the buffer keeps no code, the next scan starts afresh.
    try {
        limpiarCodigo();
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void VentanaEscaneo::tomarSinServidor(const QString &codigo)
{
    m_esperaGrabar = false;
    if (seguimiento::codigounidad::largo(codigo) < largoMinimo()) {
        rechazar(u"Código incorrecto."_s);
        return;
    }
    if (m_diario && m_diario->pendiente(codigo)) {
        rechazar(u"El código "_s + codigo + u" ya está pendiente de grabar."_s);
        return;
    }
    try {
        if (!CActivo.abierto() || CActivo.filas() == 0)
            reiniciarBuffer();
        // Neither the route nor the article can be asked now: the server checks both when
        // the journal is stored.
        m_sinRevisar = true;
        m_revisando = true;
        m_descripcionRevisada.clear();
        const auto listo = qScopeGuard([this] {
            m_sinRevisar = false;
            m_revisando = false;
        });
        CActivo.asignar(kCodigo, codigo);
        CActivo.asignar(kArticulo, seguimiento::codigounidad::articulo(codigo, sufijo()));
    } catch (const datos::Abortado &) {
        return;
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
        return;
    }
    aceptar();
}

void VentanaEscaneo::aceptar()
{
    if (const QString motivo = rechazoAlAceptar(); !motivo.isEmpty()) {
        rechazar(motivo);
        return;
    }
    if (grabarAlAceptar())
        SBGrabarClick();
    else
        m_esperaGrabar = true;
}

bool VentanaEscaneo::conexionPerdidaDesde(quint64 generacion) const
{
    return m_dm.Tramvel.cortada() || m_dm.Tramvel.generacion() != generacion;
}

int VentanaEscaneo::pendientes() const
{
    return m_diario ? m_diario->cuantasPendientes() : 0;
}

bool VentanaEscaneo::anotarPendiente()
{
    if (!m_diario) {
        mensaje(u"El código "_s + CActivo.valor(kCodigo).toString() +
                u" no se grabó: el servidor no responde."_s);
        return false;
    }
    const QString codigo = CActivo.valor(kCodigo).toString();
    QHash<QString, QVariant> campos;
    for (const datos::DefCampo &c : CActivo.campos())
        if (c.almacenado())
            campos.insert(c.nombre, CActivo.valor(c.nombre));
    try {
        m_diario->anotar(CActivo.valor(kFecha).toDateTime(), codigo, campos);
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
        return false;
    }
    // Taken: a lower, shorter tone than a stored scan's, and the count in sight.
    plataforma::tono(220, 300);
    const int n = pendientes();
    LUltimo->setText(u"Pendiente de grabar:"_s + codigo +
                     (n == 1 ? u" (1 pendiente)"_s : u" (%1 pendientes)"_s.arg(n)));
    LUltimo->setStyleSheet(u"color: #b35900;"_s);
    LUltimo->setVisible(true);
    return true;
}

bool VentanaEscaneo::reproducirPendientes()
{
    if (!m_diario) {
        m_sinServidor = false;
        return true;
    }
    seguimiento::ResultadoReproduccion r;
    try {
        if (m_diario->cuantasPendientes() == 0)
            m_dm.Tramvel.reanudar(); // is it back?
        r = seguimiento::reproducir(*m_diario, m_dm.Tramvel);
    } catch (const bd::ErrorBD &e) {
        if (e.tipo() != ClaseFallo::ConexionPerdida) {
            m_dm.ENoManejada(e);
            return false;
        }
        r.sinServidor = true;
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
        return false;
    }
    m_sinServidor = r.sinServidor;
    if (r.grabadas > 0 || r.rechazadas > 0) {
        const int n = pendientes();
        LUltimo->setText(u"Pendientes grabados:%1"_s.arg(r.grabadas) +
                         (n > 0 ? u" (quedan %1)"_s.arg(n) : QString()));
        LUltimo->setStyleSheet(n > 0 ? u"color: #b35900;"_s : QString());
        LUltimo->setVisible(true);
    }
    if (r.rechazadas > 0)
        mensaje(u"El servidor rechazó %1 de las lecturas pendientes:\n"_s.arg(r.rechazadas) +
                r.motivos.join(u'\n') + u"\nQuedan en la ventana Pendientes."_s);
    return !r.sinServidor;
}

int VentanaEscaneo::puntoDeRuta() const
{
    return CActivo.valor(QStringLiteral("BODC_COD")).toInt();
}

void VentanaEscaneo::validarCodigo()
{
    const QString codigo = CActivo.valor(kCodigo).toString();
    const seguimiento::Revision r =
        m_reglas.revisar(codigo, {largoMinimo(), sufijo()}, puntoDeRuta(), movimiento());
    if (r.resultado == seguimiento::Revision::Resultado::Corto) {
        rechazar(r.mensaje);
        return;
    }
    // The article and its description show even when the route refuses the unit.
    m_revisando = true;
    m_descripcionRevisada = r.descripcion;
    try {
        CActivo.asignar(kArticulo, r.articulo);
    } catch (...) {
        m_revisando = false;
        throw;
    }
    m_revisando = false;
    if (!r.aceptado()) {
        rechazar(r.mensaje);
        return;
    }
    aceptar();
}

bool VentanaEscaneo::SBGrabarClick()
{
    if (m_grabando)
        return false;
    m_grabando = true;
    const auto listo = qScopeGuard([this] { m_grabando = false; });
    Timer1.stop();
    // What is typed in a box counts even if the box was not left; with the clock stopped
    // a unit code committed here is not checked again.
    for (QWidget *w : std::as_const(m_vinculos))
        if (auto *caja = qobject_cast<QLineEdit *>(w))
            confirmar(caja);
    if (!puedeGrabar()) {
        m_esperaGrabar = false;
        m_grabando = false;
        Timer1.start();
        Cod->setFocus();
        return false;
    }
    // What the user typed besides the code, kept for the next record if this one is refused.
    QHash<QString, QVariant> tecleado;
    for (auto it = m_vinculos.cbegin(); it != m_vinculos.cend(); ++it) {
        auto *caja = qobject_cast<QLineEdit *>(it.value());
        if (caja && caja != Cod && !caja->isReadOnly() && CActivo.abierto() && CActivo.filas() > 0)
            tecleado.insert(it.key(), CActivo.valor(it.key()));
    }
    bool grabado = false;
    const quint64 generacion = m_dm.Tramvel.generacion();
    try {
        antesDeGrabar();
        if (!m_sinServidor)
            grabado = m_registro.grabar();
    } catch (const datos::Abortado &) {
        // already reported by the error path
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    // The server went away before it answered (whoever attached again meanwhile): the
    // record goes to the journal as it was scanned, with the id drawn for it if any, so
    // that a store that did reach the server is recognised and not stored twice.
    if (!grabado && !m_sinServidor && conexionPerdidaDesde(generacion))
        m_sinServidor = true;
    if (!grabado && m_sinServidor)
        anotarPendiente();
    if (grabado) {
        if (pitaAlGrabar())
            plataforma::tono(440, 1000);
        LUltimo->setText(QStringLiteral("Ultimo código:") + CActivo.valor(kCodigo).toString() +
                         QLatin1Char('-') +
                         formatos::fechaHora(CActivo.valor(kFecha).toDateTime()));
        LUltimo->setStyleSheet(QString());
        LUltimo->setVisible(true);
    }
    // Stored or refused, the window starts a fresh record with the clock running; a
    // refused one was reported with its code and gives back what else was typed.
    try {
        reiniciarBuffer();
        if (!grabado)
            for (auto it = tecleado.cbegin(); it != tecleado.cend(); ++it)
                if (!it.value().isNull())
                    CActivo.asignar(it.key(), it.value());
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    m_esperaGrabar = false;
    m_grabando = false;
    Timer1.start();
    Cod->setFocus();
    return grabado;
}

void VentanaEscaneo::SBCancelarClick()
{
    if (!confirmarCierre())
        return;
    m_cierreConfirmado = true;
    m_registro.descartar();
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
    Botonera->setColorVentana(m_dm.sesion.color_final_ventana);
}

void VentanaEscaneo::showEvent(QShowEvent *evento)
{
    VentanaHija::showEvent(evento);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *area = sub->mdiArea()) {
            const QSize cliente = area->viewport()->size();
            const QSize marco = sub->size();
            sub->move(int(std::ceil((cliente.width() - marco.width() - 125) / 2.0)),
                      int(std::ceil((cliente.height() - marco.height() - 140) / 2.0)));
        }
    }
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
        confirmar(caja);
        return true;
    }
    return false;
}
