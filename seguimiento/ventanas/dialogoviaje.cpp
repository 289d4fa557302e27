/*
 * Gives trip dialogs a shared frame: a main grid, a detail panel, and one rule for when the list
 * is read again. A derived class builds `grilla` with nuevaRejilla(), may add a panel with
 * panelDetalle(), and then calls armar(), which wires everything and makes the first read through
 * the virtual listar(). Later reads hang on window activation, where `m_listado` and `m_volviendo`
 * each cancel one. Reads go through intentar(), which turns exceptions into a report and a false.
 */
#include "seguimiento/ventanas/dialogoviaje.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Does not read the list: a virtual call from here could not reach the derived listar(). `grilla`
// is left unset too, and must be assigned before armar().
DialogoViaje::DialogoViaje(
    Tfdm &dm, int viaje, const QString &titulo, const QString &textoDetalle, QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
    , m_viaje(viaje)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(titulo);
    resize(635, 355);
    ckfiltro = new QCheckBox(u"Habilitar filtros"_s, this);
    ckfiltro->setObjectName(u"ckfiltro"_s);
    SBDetalle = boton(u"SBDetalle"_s, textoDetalle);
    SBSalir = boton(u"SBSalir"_s, u"Esc:Salir"_s);
    connect(SBDetalle, &QPushButton::clicked, this, &DialogoViaje::verDetalle);
    connect(SBSalir, &QPushButton::clicked, this, &DialogoViaje::cerrarVentana);
    asignarTecla(Qt::Key_F4, SBDetalle);
    asignarTecla(Qt::Key_Escape, SBSalir);
}

QPushButton *DialogoViaje::boton(const QString &nombre, const QString &texto)
{
    auto *b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // A click leaves the focus where it was, so the keyboard stays with the grid.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

Rejilla *
DialogoViaje::nuevaRejilla(const QString &nombre,
                           datos::ConjuntoDatos &c,
                           std::initializer_list<std::pair<const char *, const char *>> columnas,
                           QWidget *padre)
{
    auto *r = new Rejilla(padre);
    r->setObjectName(nombre);
    // Owned by the grid, so the two go together; the data set is only referenced and has to
    // outlive their use.
    auto *modelo = new datos::ModeloConjunto(&c, r);
    QStringList campos;
    for (const auto &[campo, titulo] : columnas) {
        modelo->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
        campos << QString::fromLatin1(campo);
    }
    r->setModelo(modelo);
    r->setSoloLectura(true);
    r->setFilasAlternas(true);
    r->setColumnas(campos);
    // Zero or a negative setting falls back to 1000.
    r->setDuracionBusquedas(m_dm.sesion.duracion_busquedas > 0 ? m_dm.sesion.duracion_busquedas
                                                               : 1000);
    // A row followed by the data set: what a key or button acts on is the row clicked.
    connect(r, &Rejilla::filaActualCambiada, &c, [&c](int fila) {
        // A closed data set and rows out of range (such as -1 for no row) are ignored. The last
        // test avoids moving to the row the data set is already on.
        if (c.abierto() && fila >= 0 && fila < c.filas() && fila != c.fila())
            c.irA(fila);
    });
    return r;
}

QWidget *DialogoViaje::panelDetalle(const QString &nombre, const QString &titulo, Rejilla *detalle)
{
    m_panel = crearPanel(nombre, titulo, {560, 260}, true);
    detalle->setParent(m_panel);
    (new QVBoxLayout(m_panel))->addWidget(detalle);
    // Lets eventFilter() notice when the panel becomes active.
    m_panel->installEventFilter(this);
    return m_panel;
}

void DialogoViaje::armar(QLayout *filtros, const QList<QPushButton *> &botones)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(filtros);
    raiz->addWidget(grilla, 1);
    auto *fila = new QHBoxLayout;
    for (QPushButton *b : botones)
        fila->addWidget(b);
    raiz->addLayout(fila);
    connect(ckfiltro, &QCheckBox::toggled, grilla, &Rejilla::setFiltrosVisibles);
    connect(grilla, &Rejilla::dobleClic, this, &DialogoViaje::verDetalle);
    setControlInicial(grilla);
    m_dm.ConfigurarProviders(this);
    // On success `m_listado` makes the first activation skip its read. On failure it stays false,
    // but intentar() has set `m_volviendo`, which skips that activation just the same.
    m_listado = intentar([this] { listar(); });
}

bool DialogoViaje::intentar(const std::function<void()> &paso)
{
    try {
        paso();
        return true;
    } catch (const std::exception &e) {
        // The box of the error path takes the activation; coming back from it reads
        // nothing again (or a failing list would ask again and again).
        m_volviendo = true;
        // Abortado is not reported, yet it still counts as a failure for the caller.
        if (!dynamic_cast<const datos::Abortado *>(&e))
            m_dm.ENoManejada(e);
        return false;
    }
}

void DialogoViaje::verDetalle()
{
    const int fila = grilla->filaActual();
    if (fila < 0 || !m_panel)
        return;
    bool hay = false;
    // The panel stays as it was both when the read failed and when the row has no detail.
    if (!intentar([&] { hay = llenarDetalle(fila); }) || !hay)
        return;
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
}

bool DialogoViaje::teclaEnControl(QObject *control, QKeyEvent *evento)
{
    // The keypad's Enter carries KeypadModifier, so the three modifiers are tested by name rather
    // than asking for none. In a line edit Enter is left to the base class.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        !(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
        !grilla->filtrosVisibles() && !qobject_cast<QLineEdit *>(control)) {
        verDetalle();
        return true;
    }
    return VentanaHija::teclaEnControl(control, evento);
}

bool DialogoViaje::event(QEvent *evento)
{
    // One activation uses up one flag. At creation `m_listado` is set, so the first activation
    // reads nothing; opening the detail sets `m_volviendo`, so the return from it reads nothing;
    // coming back from another window finds both false and lists again.
    if (evento->type() == QEvent::WindowActivate) {
        if (m_listado)
            m_listado = false;
        else if (m_volviendo)
            m_volviendo = false;
        else
            intentar([this] { listar(); });
    }
    return VentanaHija::event(evento);
}

bool DialogoViaje::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_panel) {
        // Marked when the panel is entered, because the dialog's next activation will be the
        // return from it.
        if (evento->type() == QEvent::WindowActivate)
            m_volviendo = true;
        return false;
    }
    return VentanaHija::eventFilter(objeto, evento);
}

void DialogoViaje::showEvent(QShowEvent *evento)
{
    VentanaHija::showEvent(evento);
    // Centred on the window it was opened from.
    if (QWidget *p = parentWidget()) {
        // The parent may be a control inside a window, hence window(). For a 635 × 355 dialog and
        // a frame centred on (800, 450), the corner lands on (483, 273).
        const QRect marco = p->window()->frameGeometry();
        move(marco.center() - QPoint(width() / 2, height() / 2));
    }
}

void DialogoViaje::abrir()
{
    // Returns at once, with no event loop of its own: the modality set in the constructor blocks
    // the other windows while the caller runs on.
    show();
    raise();
    activateWindow();
}
