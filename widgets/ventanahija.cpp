#include "widgets/ventanahija.h"

#include "widgets/panelflotante.h"
#include "widgets/rejilla/rejilla.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <utility>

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
    m_teclas.asignar(tecla, boton);
}

void VentanaHija::asignarTecla(int tecla, std::function<void()> accion)
{
    m_teclas.asignar(tecla, std::move(accion));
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
    return new PanelFlotante(this, nombre, titulo, tamano, teclasPropias);
}

void VentanaHija::vigilar(QObject *objeto)
{
    if (PanelFlotante::teclasPropias(objeto))
        return;
    objeto->installEventFilter(this);
    for (QObject *hijo : objeto->children())
        vigilar(hijo);
}

void VentanaHija::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    if (std::exchange(m_noAbrir, false)) {
        m_mostrada = true;
        cerrarVentana();
        return;
    }
    if (!std::exchange(m_mostrada, true))
        colocar();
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

void VentanaHija::colocarEnCascada(int anteriores, QSize margen)
{
    m_colocacion = [anteriores, margen](QSize area, QSize) {
        const int x = 6 * anteriores, y = 8 * anteriores;
        return QRect(x, y, area.width() - x - margen.width(), area.height() - y - margen.height());
    };
}

void VentanaHija::colocarCentrada(QSize tamano)
{
    // Up and to the left by what the main window's side bar and button bar take of the area.
    m_colocacion = [tamano](QSize area, QSize marco) {
        const QSize t = tamano.isEmpty() ? marco : tamano;
        return QRect(int(std::ceil((area.width() - t.width() - 125) / 2.0)),
                     int(std::ceil((area.height() - t.height() - 140) / 2.0)),
                     t.width(),
                     t.height());
    };
}

QMdiSubWindow *VentanaHija::enmarcar(QMdiArea *area, QWidget *ventana)
{
    QMdiSubWindow *marco = area->addSubWindow(ventana);
    marco->setAttribute(Qt::WA_DeleteOnClose);
    marco->show();
    return marco;
}

void VentanaHija::abrirHermana(QWidget *ventana)
{
    // Its grids print on the printer the main window gave this one's.
    if (auto *propia = findChild<Rejilla *>(); propia && propia->impresora())
        for (Rejilla *r : ventana->findChildren<Rejilla *>())
            r->setImpresora(propia->impresora());
    if (auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget()); marco && marco->mdiArea())
        enmarcar(marco->mdiArea(), ventana);
    else
        ventana->show();
}

void VentanaHija::colocar()
{
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!m_colocacion || !marco || !marco->mdiArea())
        return;
    marco->setGeometry(m_colocacion(marco->mdiArea()->viewport()->size(), marco->size()));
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
            hijo && !PanelFlotante::teclasPropias(objeto))
            vigilar(hijo);
        return false;
    }
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objeto, evento);
    for (QObject *o = objeto; o && o != this; o = o->parent())
        if (PanelFlotante::teclasPropias(o) || qobject_cast<VentanaHija *>(o))
            // A panel with keys of its own, or a window of its own (a dialog the window
            // opened) that handles its keys itself.
            return QWidget::eventFilter(objeto, evento);
    auto *k = static_cast<QKeyEvent *>(evento);
    if (m_teclas.atender(k))
        return true;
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
