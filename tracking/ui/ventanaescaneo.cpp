/*
 * Runs a scanning window that stores inventory movements through CActivo, a buffer fed by PActivo
 * from MOVIMIENTO_INVENTARIO. Text leaving a box goes through confirmar into the buffer, whose
 * change callback, alCambiar, repaints the bound controls and, for a code, starts validarCodigo. A
 * valid code may go straight on to SBGrabarClick, which stores the record and has reiniciarBuffer
 * prepare the next one. Timer1 has two jobs: its ticks keep the record's date current, and codes
 * are checked only while it is active, so saving stops it first and restarts it at the end.
 */
#include "tracking/ui/ventanaescaneo.h"

#include "articles/dmart.h"
#include "core/comun/formatos.h"
#include "core/dm/dm.h"
#include "core/widgets/paneldegradado.h"
#include "platform/sonido.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kCodigo = QStringLiteral("MVIN_CODIGO");
const QString kArticulo = QStringLiteral("MVIN_ARTICULO");
const QString kFecha = QStringLiteral("MVIN_FECHA");

} // namespace

// Builds the controls and wires the callbacks, but neither opens CActivo nor starts Timer1.
// Formulario is left empty, and the boxes get no geometry here.
VentanaEscaneo::VentanaEscaneo(const QString &titulo, QSize tamano, QWidget *padre)
    : QWidget(padre)
    , PActivo(QStringLiteral("PActivo"), this)
    , CActivo(QStringLiteral("CActivo"), this)
    , Borrar(&fdm->Tramvel, this)
    , m_tamano(tamano)
{
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tamano);

    // CActivo loads through PActivo, which queries over the Tramvel connection. The parameter 0 is
    // the same provisional id that a new record receives on insertion, until SBGrabarClick
    // replaces it.
    PActivo.setConexion(&fdm->Tramvel);
    PActivo.setConsulta(QStringLiteral("SELECT * FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID = ?"));
    PActivo.setNombreConsulta(QStringLiteral("TMovimiento"));
    CActivo.setProveedor(&PActivo);
    CActivo.setParametros({0});
    // Both callbacks touch boxes created further down, so the buffer must not be opened or filled
    // before the constructor has finished with them.
    CActivo.alCambiarCampo = [this](datos::ConjuntoDatos &, const QString &campo) { alCambiar(campo); };
    CActivo.despuesDeInsertar = [this](datos::ConjuntoDatos &c) {
        c.asignar(QStringLiteral("MVIN_ID"), 0);
        c.asignar(kFecha, QDateTime::currentDateTime());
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
    SBGrabar = new QPushButton(QStringLiteral("F2:Grabar"), Botonera);
    SBGrabar->setObjectName(QStringLiteral("SBGrabar"));
    SBCancelar = new QPushButton(QStringLiteral("Esc:Cancelar"), Botonera);
    SBCancelar->setObjectName(QStringLiteral("SBCancelar"));
    for (QPushButton *b : {SBGrabar, SBCancelar}) {
        // Without focus, a click on a button leaves the focus in the box being typed in, so
        // editingFinished need not fire; SBGrabarClick therefore commits the boxes itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    auto *barra = new QHBoxLayout(Botonera);
    barra->addStretch();
    barra->addWidget(SBGrabar);
    barra->addWidget(SBCancelar);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Formulario, 1);
    raiz->addWidget(LUltimo);
    raiz->addWidget(Botonera);
    connect(SBGrabar, &QPushButton::clicked, this, [this] { SBGrabarClick(); });
    connect(SBCancelar, &QPushButton::clicked, this, &VentanaEscaneo::SBCancelarClick);

    vincular(Cod, kCodigo);
    vincular(Articulo, kArticulo);
    // Bound for display only: refrescar fills the box, and no editing signal is connected to it.
    m_vinculos.insert(kFecha, Fecha);
}

// --- binding --------------------------------------------------------------------------------

void VentanaEscaneo::vincular(QLineEdit *caja, const QString &campo)
{
    m_vinculos.insert(campo, caja);
    if (caja->isReadOnly())
        return;
    // The field takes the text when the box is left (Enter moves on, so a scanner's Enter
    // commits the code).
    connect(caja, &QLineEdit::editingFinished, this, [this, caja] { confirmar(caja); });
}

// Writes a box into its field, found by looking the widget up in m_vinculos; an unbound box gives
// an empty name and is ignored. The read-only test matters because SBGrabarClick passes every
// bound line edit, and the formatted date must not be written back over the real one.
void VentanaEscaneo::confirmar(QLineEdit *caja)
{
    const QString campo = m_vinculos.key(caja);
    if (campo.isEmpty() || caja->isReadOnly() || m_refrescando || !CActivo.abierto()
        || CActivo.filas() == 0)
        return;
    const QString texto = caja->text();
    // Unchanged text is not assigned again, so committing the same box twice, as Enter can do,
    // triggers one change and one validation.
    if (CActivo.valor(campo).toString() == texto)
        return;
    try {
        // An empty box is stored as null, not as an empty string.
        CActivo.asignar(campo, texto.isEmpty() ? QVariant() : QVariant(texto));
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        fdm->ENoManejada(e);
    }
}

void VentanaEscaneo::moverFoco(QWidget *desde)
{
    // The next control of this window that takes the focus, wrapping around inside it.
    QWidget *w = desde;
    // The limit ends the walk even if the focus chain never leads back to the starting widget.
    for (int vuelta = 0; vuelta < 500; ++vuelta) {
        w = w->nextInFocusChain();
        if (!w || w == desde)
            return;
        // The chain also runs through widgets outside this one when it sits in a larger window,
        // hence the ancestor test. Controls with a focus proxy are skipped, since they hand the
        // focus to another widget.
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void VentanaEscaneo::vincular(QComboBox *selector, const QString &campo)
{
    m_vinculos.insert(campo, selector);
    // activated fires for the user's choices and not for setCurrentIndex, so repainting does not
    // write to the buffer. The field receives the item's data, not its visible text.
    connect(selector, &QComboBox::activated, this, [this, selector, campo] {
        if (m_refrescando || !CActivo.abierto() || CActivo.filas() == 0)
            return;
        CActivo.asignar(campo, selector->currentData());
    });
}

void VentanaEscaneo::refrescar()
{
    if (!CActivo.abierto())
        return;
    m_refrescando = true;
    for (auto it = m_vinculos.cbegin(); it != m_vinculos.cend(); ++it) {
        const QVariant v = CActivo.valor(it.key());
        if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            const QString t = v.typeId() == QMetaType::QDateTime ? formatos::fechaHora(v.toDateTime())
                                                                  : v.toString();
            if (e->text() != t)
                e->setText(t);
        } else if (auto *c = qobject_cast<QComboBox *>(it.value())) {
            // A null field, or a value that is not among the items, leaves the selector with
            // nothing chosen (-1).
            c->setCurrentIndex(v.isNull() ? -1 : c->findData(v));
        }
    }
    m_refrescando = false;
}

// --- buffer and clock -------------------------------------------------------------------------

void VentanaEscaneo::reiniciarBuffer()
{
    // The order counts: inserting needs an open buffer, and the insertion runs despuesDeInsertar,
    // which sets the provisional id, the date and the initial values before the repaint.
    CActivo.cerrar();
    CActivo.abrir();
    CActivo.insertar();
    refrescar();
}

void VentanaEscaneo::tic()
{
    if (CActivo.estado() == datos::ConjuntoDatos::Estado::Insertando)
        CActivo.asignar(kFecha, QDateTime::currentDateTime());
}

// Runs on every field assignment, including those made from inside itself: validating a code
// assigns the article, which comes back here and fills Edit1 before validarCodigo reads it.
void VentanaEscaneo::alCambiar(const QString &campo)
{
    refrescar();
    if (campo == kArticulo) {
        QString d;
        fdmArt->desc_articulo(CActivo.valor(kArticulo).toString(), d);
        Edit1->setText(d);
    }
    // The test for an empty code lets a rejection clear the field without starting another
    // validation.
    if (campo == kCodigo && Timer1.isActive() && !CActivo.valor(kCodigo).toString().isEmpty())
        validarCodigo();
    // When the field is the code, validation has already finished by now, so the record may have
    // been stored and the buffer may hold a new one.
    campoCambiado(campo);
}

void VentanaEscaneo::mensaje(const QString &texto)
{
    fdm->interlocutor().informacion(texto);
}

void VentanaEscaneo::rechazar(const QString &texto)
{
    mensaje(texto);
    // Clearing the article looks up a description for an empty code, so Edit1 is emptied after
    // both assignments.
    CActivo.asignar(kCodigo, QVariant());
    CActivo.asignar(kArticulo, QVariant());
    Edit1->clear();
    Cod->setFocus();
}

void VentanaEscaneo::validarCodigo()
{
    const QString codigo = CActivo.valor(kCodigo).toString();
    if (codigo.size() < largoMinimo()) {
        mensaje(QStringLiteral("Código incorrecto."));
        CActivo.asignar(kCodigo, QVariant());
        Cod->setFocus();
        return;
    }
    // The article is the code without its last sufijo() characters: with a suffix of 3, a code of
    // 10 characters gives its first 7.
    const QString articulo = codigo.left(codigo.size() - sufijo());
    CActivo.asignar(kArticulo, articulo); // shows its description
    // An empty description is what marks the article as unknown or inactive.
    if (Edit1->text().isEmpty()) {
        rechazar(QStringLiteral("El artículo ") + articulo + QStringLiteral(" no existe o está inactivo."));
        return;
    }
    if (rutaValida(codigo) && grabarAlAceptar())
        SBGrabarClick();
}

// Returns true only if the record was stored. A failure after that, while preparing the next
// record, is reported but does not change the result.
bool VentanaEscaneo::SBGrabarClick()
{
    Timer1.stop();
    // What is typed in a box counts even if the box was not left; with the clock stopped
    // a unit code committed here is not checked again.
    for (QWidget *w : std::as_const(m_vinculos))
        if (auto *caja = qobject_cast<QLineEdit *>(w))
            confirmar(caja);
    bool grabado = false;
    try {
        // An exception thrown here abandons the save before an id is requested. Each attempt that
        // gets past this point asks for a new id, even when it retries a refused record.
        antesDeGrabar();
        const QVariant id = Borrar.valor(QStringLiteral("EXECUTE PROCEDURE CAMBIE_ID_MOVINV"));
        CActivo.asignar(QStringLiteral("MVIN_ID"), id);
        CActivo.publicar();
        grabado = CActivo.aplicarCambios(0) == 0;
    } catch (const datos::Abortado &) {
        // already reported by the error path
    } catch (const std::exception &e) {
        fdm->ENoManejada(e);
    }
    if (grabado) {
        if (pitaAlGrabar())
            plataforma::tono(440, 1000);
        // The code and date are read before reiniciarBuffer discards the stored record.
        LUltimo->setText(QStringLiteral("Ultimo código:") + CActivo.valor(kCodigo).toString()
                         + QLatin1Char('-') + formatos::fechaHora(CActivo.valor(kFecha).toDateTime()));
        LUltimo->setVisible(true);
        try {
            reiniciarBuffer();
        } catch (const std::exception &e) {
            fdm->ENoManejada(e);
        }
    }
    // Stored or refused, the window is ready for the next scan; a refused record stays.
    Timer1.start();
    Cod->setFocus();
    return grabado;
}

void VentanaEscaneo::SBCancelarClick()
{
    CActivo.cancelarCambios();
    cerrarVentana();
}

// --- frame and keys -----------------------------------------------------------------------------

void VentanaEscaneo::colocar()
{
    try {
        const QColor final = colorDeNumero(fdm->sesion.color_final_ventana);
        Botonera->setColores(QColor(0xf4, 0xf7, 0xfb), final);
    } catch (const std::exception &) {
        // no colour configured: the bar keeps its default
    }
}

QVariantList VentanaEscaneo::filaPunto(const QString &columnas, int punto)
{
    return Borrar.primeraFila(QStringLiteral("SELECT %1 FROM BODEGA_CONTROL WHERE BODC_COD = %2")
                                  .arg(columnas)
                                  .arg(punto));
}

void VentanaEscaneo::cerrarVentana()
{
    // The frame is looked up when the close runs: a window may ask for it while it is
    // still being built, before the main window has framed it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QWidget *marco = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
            marco->close();
        },
        Qt::QueuedConnection);
}

// Filters are installed on showing, when controls added after this constructor exist too. Showing
// again does no harm: Qt keeps a single registration per filter and object.
void VentanaEscaneo::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // The window sees the keys before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *area = sub->mdiArea()) {
            const QSize cliente = area->viewport()->size();
            const QSize marco = sub->size();
            // Centres the frame with a bias of 125 and 140 pixels. In an area of 1000 × 700, a
            // frame of 400 × 300 gives 237.5 and 130, hence (238, 130). Dividing by 2.0 keeps the
            // half that ceil rounds up; -52.5 becomes -52.
            sub->move(int(std::ceil((cliente.width() - marco.width() - 125) / 2.0)),
                      int(std::ceil((cliente.height() - marco.height() - 140) / 2.0)));
        }
    }
    Cod->setFocus();
}

void VentanaEscaneo::closeEvent(QCloseEvent *evento)
{
    // The clock stops before the buffer closes, so no further tick reaches it.
    Timer1.stop();
    CActivo.cerrar();
    QWidget::closeEvent(evento);
}

bool VentanaEscaneo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    const bool modificadores =
        k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_Escape) {
        if (!modificadores) {
            // click() does nothing on a disabled button, so the keys obey the same state as the
            // mouse.
            if (k->key() == Qt::Key_F2)
                SBGrabar->click();
            else
                SBCancelar->click();
        }
        return true; // with a modifier: nothing at all
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (enter && (qobject_cast<QLineEdit *>(objeto) || qobject_cast<QComboBox *>(objeto))) {
        // Enter moves on, like Tab: leaving the box commits what was typed (and when no
        // other control takes the focus, the text is committed here).
        auto *caja = qobject_cast<QLineEdit *>(objeto);
        // Moving the focus normally commits through editingFinished, and the confirmar below then
        // finds equal text and returns. Selectors only pass the focus on.
        moverFoco(static_cast<QWidget *>(objeto));
        if (caja)
            confirmar(caja);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
