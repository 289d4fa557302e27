/*
 * Builds the main window from the command table and runs the commands chosen in it. The
 * constructor makes the menus and panels, and their items, shortcuts and buttons all lead to
 * ejecutar, which checks access and then either calls the command's action or frames its window in
 * the MDI area. Showing or activating the window queues FormActivate until the set-up is done. An
 * application-wide event filter serves the Alt letters and the web link, and one printer is shared
 * by the grids of the windows opened here.
 */
#include "programa/principal.h"

#include "mensajes/ventanas/sondeo.h"

#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "programa/acercade.h"
#include "programa/iconos.h"
#include "soporte/ventanas/chaterror.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/impresionrejilla.h"
#include "widgets/rejilla/rejilla.h"
#include "widgets/ventanahija.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kAccesoNegado =
    u"Acceso no permitido. comuníquese con el administrador del sistema."_s;
const QString kWebPorOmision = u"https://www.tramvel.com"_s;

} // namespace

Tfprincipal::Tfprincipal(
    Tfdm &fdm, TfdmArt &fdmArt, Tdmctrinv &dmctrinv, const QStringList &parametros, QWidget *padre)
    : QMainWindow(padre)
    , m_fdm(fdm)
    , m_fdmArt(fdmArt)
    , m_dmctrinv(dmctrinv)
    , m_parametros(parametros)
    , m_impresora(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // On creation: the session's module and seller, and the set-up flag clear.
    setObjectName(u"fprincipal"_s);
    setWindowTitle(u"Control Inventario Tramvel 2024"_s);
    m_fdm.sesion.modulo = u"INVENTARIO"_s;
    m_fdm.sesion.vendedor = 0;
    // Closing comes before quitting, so that closeEvent clears the connection marker while the
    // data module is still alive.
    terminar = [this] {
        close();
        QCoreApplication::quit();
    };
    m_sondeo = new mensajes::SondeoMensajes(m_fdm, this);
    // Going through ejecutar keeps the access check of the "mensaje" command for windows opened by
    // the poll too.
    m_sondeo->abrirMensaje = [this] { ejecutar(u"mensaje"_s); };
    revisarMensajes = [this] { m_sondeo->sondear(); };

    rejilla::prepararImpresora(*m_impresora);
    // Made before the panels, because construirPaneles puts the area into the central layout.
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(u"mdi"_s);
    m_mdi->setBackground(QColor(0x6f, 0x84, 0xa8));
    construirMenus();
    construirPaneles();
    // Installed only after the panels exist: eventFilter compares against Label6 and Image2, which
    // have no value before construirPaneles.
    qApp->installEventFilter(this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &Tfprincipal::accionesDeVentana);
    // The signal has not fired yet, so this first call disables the actions that need an open
    // child.
    accionesDeVentana();
    // Maximised; without a window manager (a bare X server) the state alone does nothing.
    if (QScreen *p = QGuiApplication::primaryScreen())
        setGeometry(p->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

Tfprincipal::~Tfprincipal()
{
    qApp->removeEventFilter(this);
    // Destroying a visible window hides its children, and the area then announces a new
    // active child to menus that are already gone.
    disconnect(m_mdi, nullptr, this, nullptr);
}

void Tfprincipal::sustituirVentana(const QString &comando, Fabrica fabrica)
{
    // A second substitute for the same command replaces the first. It has no effect on a command
    // with its own action, since ejecutar runs that action before it looks here.
    m_sustitutas.emplace(comando, std::move(fabrica));
}

QString Tfprincipal::paginaWeb()
{
    bool hay = false;
    const QString web =
        plataforma::ajustes::leer(QString::fromLatin1(plataforma::ajustes::kPaginaWeb), &hay);
    // A setting that is present but empty counts as absent, so the link has an address in both
    // cases.
    return hay && !web.isEmpty() ? web : kWebPorOmision;
}

void Tfprincipal::ejecutar(const QString &comando)
{
    // The first entry with the name wins, so a name must be unique among the commands to be run.
    // An unknown name is ignored without a message.
    const auto &tabla = comandos();
    const auto it = std::find_if(
        tabla.cbegin(), tabla.cend(), [&](const Comando &c) { return c.nombre == comando; });
    if (it == tabla.cend())
        return;
    // The access check comes first, so a user without the option gets the refusal even for an
    // inert command. A command without an option skips it.
    if (it->opcion && !m_fdm.valide_acceso(u"INVENTARIO"_s, *it->opcion)) {
        m_fdm.interlocutor().informacion(kAccesoNegado);
        return;
    }
    // A user with an assigned control point gets no message here: the command simply does nothing.
    if (it->soloSinPunto && m_fdm.sesion.punto_venta != 0)
        return;
    if (it->hacer) {
        it->hacer(*this);
        return;
    }
    const Fabrica ventana = m_sustitutas.value(comando, it->ventana);
    if (!ventana)
        return; // an inert command
    // The factory hands over a new widget, which is either deleted below or framed in the area. A
    // null result opens nothing.
    if (QWidget *w = ventana(*this)) {
        // A window that said why it cannot open (from its constructor) is never framed.
        if (auto *h = qobject_cast<VentanaHija *>(w); h && h->noAbrir()) {
            delete w;
            return;
        }
        // The grids receive the shared printer before the window is framed. Only those that exist
        // by now are found; a grid created later has to be given the printer separately.
        for (Rejilla *r : w->findChildren<Rejilla *>())
            r->setImpresora(m_impresora.get());
        VentanaHija::enmarcar(m_mdi, w);
    }
}

void Tfprincipal::abrirChat(const QString &linea)
{
    // Opened directly and not through ejecutar, so no access option is checked.
    Tfchaterror::abrirEn(m_mdi, m_fdm, linea);
}

// --- menus ------------------------------------------------------------------------------

void Tfprincipal::construirMenus()
{
    QHash<QString, QMenu *> menus;
    // A menu by its path ("&Documentos/&Entradas"), made on first use under its parent.
    std::function<QMenu *(const QString &)> menu = [&](const QString &ruta) {
        QMenu *m = menus.value(ruta);
        if (m)
            return m;
        // For "&Documentos/&Entradas" the last slash is at 11: the first 11 characters name the
        // parent, which the recursive call finds or creates, and "&Entradas" is added under it. A
        // path without a slash goes on the menu bar.
        const qsizetype barra = ruta.lastIndexOf(QLatin1Char('/'));
        m = barra < 0 ? menuBar()->addMenu(ruta)
                      : menu(ruta.left(barra))->addMenu(ruta.mid(barra + 1));
        menus.insert(ruta, m);
        return m;
    };
    for (const Comando &c : comandos()) {
        // The name is captured by value and looked up again when the item is triggered, so access
        // is checked at each use and not when the menu is built.
        const auto hacer = [this, nombre = c.nombre] { ejecutar(nombre); };
        // Without a menu path only the shortcut is made, if there is one; otherwise the command is
        // reached by its button or by a direct call to ejecutar.
        if (c.menu.isEmpty()) {
            if (!c.atajo.isEmpty()) {
                auto *atajo = new QShortcut(c.atajo, this);
                atajo->setObjectName(c.accion);
                connect(atajo, &QShortcut::activated, this, hacer);
            }
            continue;
        }
        if (c.texto == u"-"_s) {
            menu(c.menu)->addSeparator();
            continue;
        }
        QAction *a = menu(c.menu)->addAction(c.texto);
        a->setObjectName(c.accion);
        a->setShortcut(c.atajo);
        // The menu still shows the keys, but they do not trigger the action from elsewhere in the
        // window, so the focused control receives them.
        if (c.atajoDelControl)
            a->setShortcutContext(Qt::WidgetShortcut);
        a->setToolTip(c.ayuda.isEmpty() ? a->text() : c.ayuda);
        // For a command that depends on open children this state is provisional: accionesDeVentana
        // sets it again.
        a->setEnabled(!c.deshabilitado);
        connect(a, &QAction::triggered, this, hacer);
        m_acciones.insert(c.accion, a);
        if (c.conHijas)
            m_conHijas << a;
    }
    // The table must hold at least one item directly or indirectly under "&Ventana": the pointer
    // is used at once, and a changed caption there must be changed here too.
    m_menuVentana = menus.value(u"&Ventana"_s);
    m_menuVentana->setObjectName(u"menuVentana"_s);
    connect(m_menuVentana, &QMenu::aboutToShow, this, &Tfprincipal::listarVentanas);
}

void Tfprincipal::configurarImpresora()
{
    // The dialog works on the shared printer itself, so the grids that already hold it print with
    // the new settings.
    QPageSetupDialog dialogo(m_impresora.get(), this);
    dialogo.setObjectName(u"configurarImpresora"_s);
    dialogo.exec();
}

void Tfprincipal::recargarConfiguracion()
{
    try {
        // A failed reload is reported and the program goes on. The panels are not recoloured here;
        // that is left to aplicarColores.
        m_fdm.cargue_configuracion();
    } catch (const std::exception &e) {
        m_fdm.ENoManejada(e);
    }
}

void Tfprincipal::organizarIconos()
{
    // The minimised windows along the bottom of the area.
    int x = 0;
    for (QMdiSubWindow *s : m_mdi->subWindowList())
        if (s->isMinimized()) {
            // A single row from the left: three minimised windows 160 wide land at x 0, 160 and
            // 320.
            s->move(x, m_mdi->viewport()->height() - s->height());
            x += s->width();
        }
}

void Tfprincipal::minimizarTodas()
{
    for (QMdiSubWindow *s : m_mdi->subWindowList())
        s->showMinimized();
}

void Tfprincipal::accionesDeVentana()
{
    // Minimised children count as open, so the actions stay enabled while they are there.
    const bool hay = !m_mdi->subWindowList().isEmpty();
    for (QAction *a : m_conHijas)
        a->setEnabled(hay);
}

void Tfprincipal::listarVentanas()
{
    // The open children, in the order they were opened, the active one checked; "&1" to
    // "&9" let the keyboard pick the first nine.
    qDeleteAll(m_listaVentanas);
    m_listaVentanas.clear();
    const QList<QMdiSubWindow *> hijas = m_mdi->subWindowList();
    if (hijas.isEmpty())
        return;
    // The separator is kept in the list as well, or one more would remain each time the menu
    // opens.
    m_listaVentanas << m_menuVentana->addSeparator();
    for (int i = 0; i < hijas.size(); ++i) {
        // A guarded pointer, because the child may be closed between the listing and the choice;
        // the handler then does nothing.
        QPointer<QMdiSubWindow> hija = hijas.at(i);
        QString titulo = hija->windowTitle();
        // A single ampersand would be taken as a keyboard mnemonic: "R&D" must become "R&&D" to be
        // shown as it is.
        titulo.replace(QLatin1Char('&'), u"&&"_s);
        // The index starts at 0, so 8 gives "&9" and 9 gives a plain "10". The title is put in
        // last, so that a "%1" inside it is not taken for a placeholder.
        const QString texto =
            i < 9 ? u"&%1 %2"_s.arg(i + 1).arg(titulo) : u"%1 %2"_s.arg(i + 1).arg(titulo);
        QAction *a = m_menuVentana->addAction(texto);
        a->setObjectName(u"ventana%1"_s.arg(i + 1));
        a->setCheckable(true);
        a->setChecked(hija == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, hija] {
            if (!hija)
                return;
            if (hija->isMinimized())
                hija->showNormal();
            m_mdi->setActiveSubWindow(hija);
        });
        m_listaVentanas << a;
    }
}

void Tfprincipal::ordenar(Qt::Orientation orientacion)
{
    // Horizontally: one above the other, each the full width; vertically: side by side.
    QList<QMdiSubWindow *> ventanas;
    // Minimised windows are left where they are and take no share of the area.
    for (QMdiSubWindow *s : m_mdi->subWindowList())
        if (!s->isMinimized())
            ventanas << s;
    if (ventanas.isEmpty())
        return;
    const QSize area = m_mdi->viewport()->size();
    const int n = int(ventanas.size());
    for (int i = 0; i < n; ++i) {
        // A maximised window has to return to its normal state before it can take the geometry set
        // below.
        ventanas[i]->showNormal();
        // Multiplying before dividing keeps the rounding from adding up: a height of 800 for three
        // windows gives tops at 0, 266 and 533, each 266 high, leaving one pixel at the bottom.
        if (orientacion == Qt::Horizontal)
            ventanas[i]->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
        else
            ventanas[i]->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
    }
}

void Tfprincipal::portapapeles(const QString &operacion)
{
    QWidget *w = QApplication::focusWidget();
    // The focus may be on an editable combo box itself, whose text lives in its inner line edit. A
    // combo box without one is left alone.
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
        w = c->lineEdit();
    // Generic because the two editor classes share no base with these methods. Whatever is neither
    // "copiar" nor "cortar" pastes.
    const auto hacer = [&](auto *e) {
        if (operacion == u"copiar"_s)
            e->copy();
        else if (operacion == u"cortar"_s)
            e->cut();
        else
            e->paste();
    };
    if (auto *e = qobject_cast<QLineEdit *>(w))
        hacer(e);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        hacer(t);
}

// --- panels -----------------------------------------------------------------------------

void Tfprincipal::construirBotones(QBoxLayout *fila, QBoxLayout *columna, QGridLayout *pequenos)
{
    // Pointers into the command table, used only during this call. A command may be in both lists.
    QList<const Comando *> grandes, letras;
    for (const Comando &c : comandos()) {
        if (!c.boton.isEmpty())
            grandes << &c;
        if (c.acelerador)
            letras << &c;
    }
    // The sort is not stable, so two buttons of the same panel need different positions for a
    // fixed order. Equal positions in different panels do no harm, as each panel has its own
    // layout.
    std::sort(grandes.begin(), grandes.end(), [](const Comando *a, const Comando *b) {
        return a->posicion < b->posicion;
    });
    std::sort(letras.begin(), letras.end(), [](const Comando *a, const Comando *b) {
        return a->posicionAcelerador < b->posicionAcelerador;
    });
    for (const Comando *c : grandes) {
        // Whatever is not marked for the top goes to the left, even a button with no panel set.
        const bool enFila = c->panel == Comando::Panel::Arriba;
        auto *b = new QPushButton(c->textoBoton, enFila ? AdvPanel1 : AdvPanel3);
        b->setObjectName(c->boton);
        b->setMinimumHeight(42);
        // Without focus of its own, a clicked button leaves the cursor in the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setVisible(!c->oculto);
        connect(b, &QPushButton::clicked, this, [this, nombre = c->nombre] { ejecutar(nombre); });
        m_botones.insert(c->boton, b);
        (enFila ? fila : columna)->addWidget(b);
    }
    // The small plain buttons that only give the Alt+letter accelerators.
    int i = 0;
    for (const Comando *c : letras) {
        const QChar letra = QLatin1Char(c->acelerador);
        auto *b = new QPushButton(u"&"_s + letra, AdvPanel3);
        b->setObjectName(u"Acel"_s + letra);
        b->setFixedSize(24, 18);
        b->setFocusPolicy(Qt::NoFocus);
        b->setVisible(!c->oculto);
        // The first loop must have filled m_botones: a command with an accelerator needs a large
        // button, or there is nothing to click here or in eventFilter.
        QPushButton *grande = m_botones.value(c->boton);
        connect(b, &QPushButton::clicked, grande, &QPushButton::click);
        // The letter must be a lowercase a to z: 'c' gives Key_A + 2, which is Key_C. If two
        // commands share a letter, the later one in the sorted list keeps the key.
        m_aceleradores.insert(Qt::Key_A + (c->acelerador - 'a'), grande);
        // Rows of four: index 5 goes to row 1, column 1. Hidden buttons use up an index too.
        pequenos->addWidget(b, i / 4, i % 4);
        ++i;
    }
}

void Tfprincipal::construirPaneles()
{
    auto *centro = new QWidget(this);
    auto *raiz = new QVBoxLayout(centro);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Top: company, user and branch.
    AdvPanel1 = new PanelDegradado(centro);
    AdvPanel1->setObjectName(u"AdvPanel1"_s);
    AdvPanel1->setFixedHeight(98);
    auto *arriba = new QGridLayout(AdvPanel1);
    Image6 = new QLabel(AdvPanel1);
    Image6->setObjectName(u"Image6"_s);
    Image6->setPixmap(iconoPrograma().pixmap(72, 72));
    arriba->addWidget(Image6, 0, 0, 3, 1);
    auto etiqueta = [this](const QString &t) {
        auto *l = new QLabel(t, AdvPanel1);
        l->setStyleSheet(u"font-weight: bold"_s);
        return l;
    };
    auto caja = [this](const QString &nombre) {
        auto *e = new QLineEdit(AdvPanel1);
        e->setObjectName(nombre);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(260);
        return e;
    };
    ECompania = caja(u"ECompania"_s);
    EUsuario = caja(u"EUsuario"_s);
    EAgen = caja(u"EAgen"_s);
    Label3 = etiqueta(u"Agencia"_s);
    Label3->setObjectName(u"Label3"_s);
    // The branch caption and box stay hidden unless pasosDeInicio gets a branch from the opened
    // session.
    Label3->setVisible(false);
    EAgen->setVisible(false);
    arriba->addWidget(etiqueta(u"Compañia:"_s), 0, 1);
    arriba->addWidget(ECompania, 0, 2);
    arriba->addWidget(etiqueta(u"Usuario:"_s), 1, 1);
    arriba->addWidget(EUsuario, 1, 2);
    arriba->addWidget(Label3, 2, 1);
    arriba->addWidget(EAgen, 2, 2);
    // Left empty for now: construirBotones fills both panels in one pass and needs AdvPanel3,
    // which is made further down.
    auto *botonesArriba = new QHBoxLayout;
    arriba->addLayout(botonesArriba, 0, 3, 3, 1);
    // The empty column 4 takes the spare width and pushes the vendor's mark to the right edge.
    arriba->setColumnStretch(4, 1);
    Image2 = new QLabel(AdvPanel1);
    Image2->setObjectName(u"Image2"_s);
    Image2->setPixmap(marcaProveedor().pixmap(48, 48));
    Image2->setCursor(Qt::PointingHandCursor);
    // The text is read once, here, while a click reads the setting again.
    Label6 = new QLabel(paginaWeb(), AdvPanel1);
    Label6->setObjectName(u"Label6"_s);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->setStyleSheet(u"color: #0b3d91; text-decoration: underline"_s);
    for (QLabel *l : {Image2, Label6})
        l->installEventFilter(this);
    arriba->addWidget(Image2, 0, 5, 2, 1, Qt::AlignHCenter);
    arriba->addWidget(Label6, 2, 5);
    raiz->addWidget(AdvPanel1);

    // Middle: the command buttons and the working area.
    auto *medio = new QHBoxLayout;
    medio->setSpacing(0);
    AdvPanel3 = new PanelDegradado(centro);
    AdvPanel3->setObjectName(u"AdvPanel3"_s);
    AdvPanel3->setFixedWidth(121);
    auto *izquierda = new QVBoxLayout(AdvPanel3);
    auto *pequenos = new QGridLayout;
    construirBotones(botonesArriba, izquierda, pequenos);
    izquierda->addStretch();
    izquierda->addLayout(pequenos);
    auto *foto = new QLabel(AdvPanel3);
    foto->setPixmap(iconoPrograma().pixmap(60, 60));
    foto->setFixedSize(100, 60);
    foto->setAlignment(Qt::AlignCenter);
    izquierda->addWidget(foto);
    medio->addWidget(AdvPanel3);
    medio->addWidget(m_mdi, 1);
    raiz->addLayout(medio, 1);

    // Bottom: the status bar and the revision.
    auto *panel2 = new QWidget(centro);
    panel2->setObjectName(u"Panel2"_s);
    panel2->setFixedHeight(41);
    auto *l2 = new QHBoxLayout(panel2);
    l2->setContentsMargins(0, 0, 0, 0);
    AdvPanel2 = new PanelDegradado(panel2);
    AdvPanel2->setObjectName(u"AdvPanel2"_s);
    l2->addWidget(AdvPanel2);
    auto *abajo = new QHBoxLayout(AdvPanel2);
    estado = new QLabel(AdvPanel2);
    estado->setObjectName(u"textoBarraEstado"_s);
    // The label paints its own background, so a colour set for the status is not lost under the
    // panel's gradient.
    estado->setAutoFillBackground(true);
    // pasosDeInicio writes the whole text again with the database revision, so the program
    // revision has to be changed in both places.
    LabRevision = new QLabel(u"Rev: 2026/04/15 BD: "_s, AdvPanel2);
    LabRevision->setObjectName(u"LabRevision"_s);
    abajo->addWidget(estado, 1);
    abajo->addWidget(LabRevision, 0, Qt::AlignRight);
    raiz->addWidget(panel2);
    setCentralWidget(centro);
}

void Tfprincipal::aplicarColores()
{
    const QColor base = colorDeNumero(m_fdm.sesion.color_ventana);
    const QColor final = colorDeNumero(m_fdm.sesion.color_final_ventana);
    AdvPanel1->setColores(base, final);
    AdvPanel2->setColores(base, final);
    // The left panel takes the two colours in the opposite order.
    AdvPanel3->setColores(final, base);
}

// --- events -----------------------------------------------------------------------------

bool Tfprincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    // The application filter sees the release before the label's own filter and consumes it, so
    // one click opens the page once.
    if ((objeto == Label6 || objeto == Image2) && evento->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(paginaWeb()));
        return true;
    }
    // Alt+letter of the plain buttons wins over the menu bar's letters: the operators'
    // accelerators must not depend on which menu title shares the letter.
    if (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        QWidget *w = qobject_cast<QWidget *>(objeto);
        // Working windows inside the MDI area belong to this window and count as ours; dialogs are
        // windows of their own and keep their Alt letters.
        const bool nuestra = w && w->window() == this;
        // Alt must be the only modifier: Alt+Shift with the same letter passes through.
        if (nuestra && k->modifiers() == Qt::AltModifier && m_aceleradores.contains(k->key())) {
            QPushButton *b = m_aceleradores.value(k->key());
            if (evento->type() == QEvent::ShortcutOverride) {
                // Accepting the override makes Qt deliver the key as an ordinary press instead of
                // matching it to a shortcut; that press comes back here and does the click.
                k->accept();
                return true;
            }
            // The key of a hidden button is still consumed, so it does not fall through to a menu
            // with that letter.
            if (b->isVisible())
                b->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void Tfprincipal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // Queued, so that the set-up and its modal dialog run from the event loop and not inside this
    // event. Activation may queue a second call, which the flags in FormActivate turn away.
    if (!m_configurado)
        QMetaObject::invokeMethod(this, &Tfprincipal::FormActivate, Qt::QueuedConnection);
}

void Tfprincipal::changeEvent(QEvent *evento)
{
    QMainWindow::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && !m_configurado)
        QMetaObject::invokeMethod(this, &Tfprincipal::FormActivate, Qt::QueuedConnection);
}

void Tfprincipal::closeEvent(QCloseEvent *evento)
{
    // Closing: the connected-today marker goes with us.
    try {
        m_fdm.limpiarMarcaConexion();
    } catch (const std::exception &e) {
        // Only logged, with no dialog, and the window closes all the same.
        qWarning("No se pudo limpiar la marca de conexión: %s", e.what());
    }
    QMainWindow::closeEvent(evento);
}
