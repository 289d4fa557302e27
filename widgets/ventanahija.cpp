#include "widgets/ventanahija.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {
/// Property of a panel whose keys are its own.
const char *const kTeclasPropias = "teclasPropias";
} // namespace

VentanaHija::VentanaHija(QWidget *padre)
    : QWidget(padre)
{
    setAttribute(Qt::WA_DeleteOnClose);
    installEventFilter(this);
}

VentanaHija::~VentanaHija()
{
    desconectarControles();
    // The controls go before the window's other children (its data sets and the rules
    // objects that own them): a grid or a box never outlives what it shows.
    QList<QPointer<QWidget>> controles;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        controles << w;
    for (const QPointer<QWidget> &w : controles)
        delete w.data();
}

void VentanaHija::desconectarControles()
{
    // Deleting a control that has the focus moves the focus, and a line edit that loses it
    // still emits editingFinished: nothing of that may reach a half-destroyed window.
    for (QObject *o : findChildren<QObject *>()) {
        o->removeEventFilter(this);
        disconnect(o, nullptr, this, nullptr);
    }
}

void VentanaHija::asignarTecla(int tecla, QAbstractButton *boton)
{
    asignarTecla(tecla, [boton] {
        if (boton->isEnabled())
            boton->click();
    });
}

void VentanaHija::asignarTecla(int tecla, std::function<void()> accion)
{
    m_teclas.emplace(tecla, std::move(accion));
}

QPushButton *VentanaHija::botonDeBarra(QWidget *padre, const QString &nombre, const QString &texto)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

QWidget *VentanaHija::crearPanel(const QString &nombre,
                                 const QString &titulo,
                                 QSize tamano,
                                 bool teclasPropias)
{
    auto *p = new QWidget(this, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    p->setObjectName(nombre);
    p->setWindowTitle(titulo);
    p->resize(tamano);
    p->setProperty(kTeclasPropias, teclasPropias);
    if (teclasPropias)
        p->removeEventFilter(this); // put there when it was added to the window
    p->setVisible(false);
    return p;
}

void VentanaHija::vigilar(QObject *objeto)
{
    if (objeto->property(kTeclasPropias).toBool())
        return;
    objeto->installEventFilter(this);
    for (QObject *hijo : objeto->children())
        vigilar(hijo);
}

void VentanaHija::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    m_mostrada = true;
    if (std::exchange(m_noAbrir, false)) {
        cerrarVentana();
        return;
    }
    for (QObject *hijo : children())
        vigilar(hijo);
    if (auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget()); marco && !m_vigilandoMarco) {
        m_vigilandoMarco = true;
        connect(marco,
                &QMdiSubWindow::windowStateChanged,
                this,
                [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                    if ((ahora & Qt::WindowActive) && !(antes & Qt::WindowActive))
                        enfocar();
                });
    }
    enfocar();
}

bool VentanaHija::event(QEvent *evento)
{
    // A window shown on its own (not framed by the main window) is activated directly.
    if (evento->type() == QEvent::WindowActivate && isWindow())
        enfocar();
    return QWidget::event(evento);
}

void VentanaHija::enfocar()
{
    // After the frame has given the focus back to whichever control had it last.
    // Focus already inside the control (a grid's cell editor, its filter boxes) stays
    // where it is: taking it away would end the user's edit.
    const auto dentro = [this] {
        const QWidget *f = QApplication::focusWidget();
        return f && (f == m_inicial || m_inicial->isAncestorOf(f));
    };
    QTimer::singleShot(0, this, [this, dentro] {
        if (m_inicial && m_inicial->isVisible() && m_inicial->isEnabled() && !dentro())
            m_inicial->setFocus(Qt::ActiveWindowFocusReason);
        activada();
    });
    if (m_inicial && m_inicial->isVisible() && !dentro())
        m_inicial->setFocus(Qt::ActiveWindowFocusReason);
}

bool VentanaHija::teclaEnControl(QObject *, QKeyEvent *)
{
    return false;
}

bool VentanaHija::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::ChildAdded) {
        // Controls added after the window was shown see the keys too.
        if (QObject *hijo = static_cast<QChildEvent *>(evento)->child();
            hijo && !objeto->property(kTeclasPropias).toBool())
            vigilar(hijo);
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    for (QObject *o = objeto; o && o != this; o = o->parent())
        if (o->property(kTeclasPropias).toBool() || qobject_cast<VentanaHija *>(o))
            // A panel with keys of its own, or a window of its own (a dialog the window
            // opened) that handles its keys itself.
            return QWidget::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    if (auto it = m_teclas.constFind(k->key()); it != m_teclas.constEnd()) {
        if (!(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            (*it)();
        return true;
    }
    return teclaEnControl(objeto, k);
}

void VentanaHija::cerrarVentana()
{
    // Asked while it is still being built (its point takes no such movements, say): it is
    // not to open at all. Nothing is queued that a message box's own event loop could run
    // under the constructor; whoever frames windows asks noAbrir() and drops it, and a
    // window shown all the same closes as soon as it shows.
    if (!m_mostrada) {
        m_noAbrir = true;
        return;
    }
    // The frame is looked up when the close runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QWidget *marco = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
            marco->close();
        },
        Qt::QueuedConnection);
}
