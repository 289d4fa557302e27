#include "programa/principal.h"

#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "programa/acercade.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/impresionrejilla.h"
#include "widgets/rejilla/rejilla.h"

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
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

Tfprincipal *fprincipal = nullptr;

namespace {

const QString kAccesoNegado =
    QStringLiteral("Acceso no permitido. comuníquese con el administrador del sistema.");
const QString kWebPorOmision = QStringLiteral("https://www.tramvel.com");

QHash<QString, Tfprincipal::Fabrica> &fabricas()
{
    static QHash<QString, Tfprincipal::Fabrica> f;
    return f;
}

/// A small picture drawn here until the product's artwork arrives.
QPixmap imagen(const QColor &color, const QString &texto, QSize tam)
{
    QPixmap p(tam);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(color);
    g.setPen(Qt::NoPen);
    g.drawRoundedRect(QRect(QPoint(), tam).adjusted(2, 2, -2, -2), 8, 8);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    f.setPointSize(tam.height() / 4);
    g.setFont(f);
    g.drawText(QRect(QPoint(), tam), Qt::AlignCenter, texto);
    return p;
}

} // namespace

Tfprincipal::Tfprincipal(const QStringList &parametros, QWidget *padre)
    : QMainWindow(padre)
    , m_parametros(parametros)
    , m_impresora(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // On creation: the session's module and seller, and the set-up flag clear.
    setObjectName(QStringLiteral("fprincipal"));
    setWindowTitle(QStringLiteral("Control Inventario Tramvel 2024"));
    fdm->sesion.modulo = QStringLiteral("INVENTARIO");
    fdm->sesion.vendedor = 0;
    terminar = [this] {
        close();
        QCoreApplication::quit();
    };

    m_comandos = {
        {QStringLiteral("articulos"), {0, false}},
        {QStringLiteral("entradas"), {10, false}},
        {QStringLiteral("salidas"), {20, false}},
        {QStringLiteral("devoluciones"), {30, false}},
        {QStringLiteral("conteos"), {40, false}},
        {QStringLiteral("despachos"), {142, false}},
        {QStringLiteral("bodegas"), {std::nullopt, true}},
        {QStringLiteral("operarios"), {std::nullopt, true}},
        {QStringLiteral("inventario"), {}},
        {QStringLiteral("movimientos"), {}},
        {QStringLiteral("mensaje"), {}},
    };
    rejilla::prepararImpresora(*m_impresora);
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdi"));
    m_mdi->setBackground(QColor(0x6f, 0x84, 0xa8));
    construirMenus();
    construirPaneles();
    qApp->installEventFilter(this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &Tfprincipal::accionesDeVentana);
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
    if (fprincipal == this)
        fprincipal = nullptr;
}

void Tfprincipal::registrarVentana(const QString &comando, Fabrica fabrica)
{
    fabricas().insert(comando, std::move(fabrica));
}

QString Tfprincipal::paginaWeb()
{
    bool hay = false;
    const QString web =
        plataforma::ajustes::leer(QString::fromLatin1(plataforma::ajustes::kPaginaWeb), &hay);
    return hay && !web.isEmpty() ? web : kWebPorOmision;
}

void Tfprincipal::ejecutar(const QString &comando)
{
    const auto it = m_comandos.constFind(comando);
    if (it != m_comandos.constEnd()) {
        if (it->opcion && !fdm->valide_acceso(QStringLiteral("INVENTARIO"), *it->opcion)) {
            fdm->interlocutor().informacion(kAccesoNegado);
            return;
        }
        if (it->soloSinPunto && fdm->sesion.punto_venta != 0)
            return;
    }
    const auto f = fabricas().constFind(comando);
    if (f == fabricas().constEnd())
        return; // no window (yet) behind this command
    if (QWidget *w = (*f)(*this)) {
        for (Rejilla *r : w->findChildren<Rejilla *>())
            r->setImpresora(m_impresora.get());
        QMdiSubWindow *sub = m_mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
    }
}

// --- menus ------------------------------------------------------------------------------

void Tfprincipal::construirMenus()
{
    auto accion = [this](QMenu *m,
                         const QString &nombre,
                         const QString &texto,
                         const QKeySequence &atajo = {},
                         std::function<void()> hacer = {}) {
        QAction *a = m->addAction(texto);
        a->setObjectName(nombre);
        if (!atajo.isEmpty())
            a->setShortcut(atajo);
        if (hacer)
            connect(a, &QAction::triggered, this, std::move(hacer));
        m_acciones.insert(nombre, a);
        return a;
    };
    auto comando = [this](const QString &c) { return [this, c] { ejecutar(c); }; };
    QMenuBar *mb = menuBar();

    QMenu *archivo = mb->addMenu(QStringLiteral("&Archivo"));
    accion(archivo,
           QStringLiteral("impresora"),
           QStringLiteral("&Configurar impresora..."),
           {},
           [this] {
               QPageSetupDialog dialogo(m_impresora.get(), this);
               dialogo.setObjectName(QStringLiteral("configurarImpresora"));
               dialogo.exec();
           });
    accion(
        archivo, QStringLiteral("errores_replicacion"), QStringLiteral("&Errores de replicación"));
    archivo->addSeparator();
    accion(archivo,
           QStringLiteral("salir"),
           QStringLiteral("&Salir"),
           QKeySequence(Qt::CTRL | Qt::Key_S),
           [this] { close(); });

    QMenu *edicion = mb->addMenu(QStringLiteral("Edi&ción"));
    accion(edicion,
           QStringLiteral("copiar"),
           QStringLiteral("&Copiar"),
           QKeySequence(Qt::CTRL | Qt::Key_C),
           [this] { portapapeles(QStringLiteral("copiar")); });
    accion(edicion,
           QStringLiteral("cortar"),
           QStringLiteral("C&ortar"),
           QKeySequence(Qt::CTRL | Qt::Key_X),
           [this] { portapapeles(QStringLiteral("cortar")); });
    accion(edicion,
           QStringLiteral("pegar"),
           QStringLiteral("&Pegar"),
           QKeySequence(Qt::CTRL | Qt::Key_V),
           [this] { portapapeles(QStringLiteral("pegar")); });
    // The edit widgets handle these keys themselves; the menu entries stay for the mouse.
    for (const char *n : {"copiar", "cortar", "pegar"})
        m_acciones.value(QString::fromLatin1(n))->setShortcutContext(Qt::WidgetShortcut);

    QMenu *documentos = mb->addMenu(QStringLiteral("&Documentos"));
    QMenu *entradas = documentos->addMenu(QStringLiteral("&Entradas"));
    accion(entradas,
           QStringLiteral("registrar_entradas"),
           QStringLiteral("&Registrar entradas"),
           {},
           comando(QStringLiteral("entradas")));
    accion(entradas,
           QStringLiteral("busqueda_entradas"),
           QStringLiteral("&Busqueda de entradas"),
           QKeySequence(Qt::SHIFT | Qt::Key_F1));
    QMenu *salidas = documentos->addMenu(QStringLiteral("&Salidas"));
    accion(salidas,
           QStringLiteral("registrar_salidas"),
           QStringLiteral("Registrar &salidas"),
           {},
           comando(QStringLiteral("salidas")));
    accion(salidas,
           QStringLiteral("buscar_salidas"),
           QStringLiteral("&Buscar salidas"),
           QKeySequence(Qt::SHIFT | Qt::Key_F2));
    accion(salidas, QStringLiteral("distribuir"), QStringLiteral("Distribuir salida en ensambles"));
    QMenu *traslados = documentos->addMenu(QStringLiteral("&Traslados"));
    accion(traslados,
           QStringLiteral("realizar_traslados"),
           QStringLiteral("Realizar t&raslados"),
           {},
           comando(QStringLiteral("devoluciones")));
    accion(traslados,
           QStringLiteral("consultar_traslado"),
           QStringLiteral("Consultar t&raslado"),
           QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QMenu *ajustes = documentos->addMenu(QStringLiteral("&Ajustes"));
    accion(ajustes,
           QStringLiteral("realizar_ajustes"),
           QStringLiteral("Realizar aj&ustes a mercancia"),
           {},
           comando(QStringLiteral("conteos")));
    accion(ajustes,
           QStringLiteral("buscar_ajustes"),
           QStringLiteral("Buscar &ajustes"),
           QKeySequence(Qt::SHIFT | Qt::Key_F4));
    accion(ajustes, QStringLiteral("consolidar_ajustes"), QStringLiteral("Consolidar ajustes"));
    QMenu *ensambles = documentos->addMenu(QStringLiteral("E&nsambles"));
    accion(ensambles, QStringLiteral("ensamblar"), QStringLiteral("Ensamblar &productos"));
    accion(ensambles,
           QStringLiteral("buscar_ensambles"),
           QStringLiteral("Buscar &ensambles"),
           QKeySequence(Qt::SHIFT | Qt::Key_F5));
    accion(ensambles, QStringLiteral("desamblar"), QStringLiteral("Desamblar &productos"));
    accion(
        ensambles, QStringLiteral("buscar_desensambles"), QStringLiteral("Buscar &desensambles"));
    QMenu *reservas = documentos->addMenu(QStringLiteral("&Reservas"));
    accion(reservas, QStringLiteral("hacer_reserva"), QStringLiteral("&Hacer reserva mercancia"));
    accion(reservas,
           QStringLiteral("busqueda_reservas"),
           QStringLiteral("Busqueda &reservas"),
           QKeySequence(Qt::SHIFT | Qt::Key_F7));
    QMenu *ordenes = documentos->addMenu(QStringLiteral("&Ordenes"));
    accion(ordenes, QStringLiteral("hacer_orden"), QStringLiteral("&Hacer orden mercancia"));
    accion(ordenes,
           QStringLiteral("buscar_ordenes"),
           QStringLiteral("Buscar &ordenes"),
           QKeySequence(Qt::SHIFT | Qt::Key_F8));

    QMenu *articulos = mb->addMenu(QStringLiteral("A&rtículos"));
    accion(articulos,
           QStringLiteral("busqueda_articulos"),
           QStringLiteral("&Búsqueda artículos"),
           QKeySequence(Qt::CTRL | Qt::Key_F2),
           comando(QStringLiteral("articulos")));
    accion(articulos,
           QStringLiteral("nuevo_articulo"),
           QStringLiteral("&Nuevo artículo"),
           QKeySequence(Qt::CTRL | Qt::Key_A));
    accion(articulos,
           QStringLiteral("ver_movimiento"),
           QStringLiteral("&Ver movimiento"),
           QKeySequence(Qt::SHIFT | Qt::Key_F9));

    QMenu *informes = mb->addMenu(QStringLiteral("&Informes"));
    accion(informes, QStringLiteral("informe_minimos"), QStringLiteral("Mínimos y máximos"));
    QMenu *mantenimiento = mb->addMenu(QStringLiteral("Mantenimiento"));
    accion(mantenimiento, QStringLiteral("mantenimiento_bodegas"), QStringLiteral("&Bodegas"));

    QMenu *ventana = mb->addMenu(QStringLiteral("&Ventana"));
    ventana->setObjectName(QStringLiteral("menuVentana"));
    m_menuVentana = ventana;
    connect(ventana, &QMenu::aboutToShow, this, &Tfprincipal::listarVentanas);
    m_ventana << accion(
        ventana, QStringLiteral("organizar"), QStringLiteral("&Organizar"), {}, [this] {
            // Arrange the minimised windows along the bottom of the area.
            int x = 0;
            for (QMdiSubWindow *s : m_mdi->subWindowList())
                if (s->isMinimized()) {
                    s->move(x, m_mdi->viewport()->height() - s->height());
                    x += s->width();
                }
        });
    m_ventana << accion(ventana, QStringLiteral("cerrar"), QStringLiteral("&Cerrar"), {}, [this] {
        m_mdi->closeActiveSubWindow();
    });
    m_ventana << accion(ventana, QStringLiteral("cascada"), QStringLiteral("C&ascada"), {}, [this] {
        m_mdi->cascadeSubWindows();
    });
    m_ventana << accion(
        ventana, QStringLiteral("horizontal"), QStringLiteral("Org. &Horizontalmente"), {}, [this] {
            ordenar(Qt::Horizontal);
        });
    m_ventana.last()->setToolTip(QStringLiteral("Ordenar Horizontalmente"));
    m_ventana << accion(
        ventana, QStringLiteral("vertical"), QStringLiteral("Org. &Verticalmente"), {}, [this] {
            ordenar(Qt::Vertical);
        });
    m_ventana.last()->setToolTip(QStringLiteral("Ordenar Verticalmente"));
    m_ventana << accion(
        ventana, QStringLiteral("minimizar"), QStringLiteral("&Minimizar todas"), {}, [this] {
            for (QMdiSubWindow *s : m_mdi->subWindowList())
                s->showMinimized();
        });
    ventana->addSeparator();
    accion(ventana,
           QStringLiteral("mensaje"),
           QStringLiteral("Mensaje"),
           QKeySequence(Qt::CTRL | Qt::Key_M),
           comando(QStringLiteral("mensaje")));

    QMenu *ayuda = mb->addMenu(QStringLiteral("A&yuda"));
    accion(ayuda, QStringLiteral("contenido"), QStringLiteral("&Contenido"))->setEnabled(false);
    accion(ayuda, QStringLiteral("busqueda"), QStringLiteral("&Búsqueda"))->setEnabled(false);
    accion(ayuda, QStringLiteral("evento_soporte"), QStringLiteral("&Evento de soporte"));
    accion(ayuda, QStringLiteral("informe_visita"), QStringLiteral("&Informe de la visita"));
    ayuda->addSeparator();
    accion(ayuda, QStringLiteral("acercade"), QStringLiteral("&Acerca de"), {}, [this] {
        Tfacercade::mostrar(this);
    });

    // Ctrl+F1 has no menu item: it reloads the configuration.
    auto *recargar = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1), this);
    recargar->setObjectName(QStringLiteral("recargar"));
    connect(recargar, &QShortcut::activated, this, [] {
        try {
            fdm->cargue_configuracion();
        } catch (const std::exception &e) {
            fdm->ENoManejada(e);
        }
    });
}

void Tfprincipal::accionesDeVentana()
{
    const bool hay = !m_mdi->subWindowList().isEmpty();
    for (QAction *a : m_ventana)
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
    m_listaVentanas << m_menuVentana->addSeparator();
    for (int i = 0; i < hijas.size(); ++i) {
        QPointer<QMdiSubWindow> hija = hijas.at(i);
        QString titulo = hija->windowTitle();
        titulo.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString texto = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(titulo)
                                    : QStringLiteral("%1 %2").arg(i + 1).arg(titulo);
        QAction *a = m_menuVentana->addAction(texto);
        a->setObjectName(QStringLiteral("ventana%1").arg(i + 1));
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
    for (QMdiSubWindow *s : m_mdi->subWindowList())
        if (!s->isMinimized())
            ventanas << s;
    if (ventanas.isEmpty())
        return;
    const QSize area = m_mdi->viewport()->size();
    const int n = int(ventanas.size());
    for (int i = 0; i < n; ++i) {
        ventanas[i]->showNormal();
        if (orientacion == Qt::Horizontal)
            ventanas[i]->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
        else
            ventanas[i]->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
    }
}

void Tfprincipal::portapapeles(const QString &operacion)
{
    QWidget *w = QApplication::focusWidget();
    if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
        w = c->lineEdit();
    const auto hacer = [&](auto *e) {
        if (operacion == QLatin1String("copiar"))
            e->copy();
        else if (operacion == QLatin1String("cortar"))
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

QPushButton *Tfprincipal::botonGrande(const QString &nombre,
                                      const QString &texto,
                                      const QString &comando,
                                      QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setMinimumHeight(42);
    b->setFocusPolicy(Qt::NoFocus);
    m_botones.insert(nombre, b);
    if (!comando.isEmpty())
        connect(b, &QPushButton::clicked, this, [this, comando] { ejecutar(comando); });
    return b;
}

void Tfprincipal::construirPaneles()
{
    auto *centro = new QWidget(this);
    auto *raiz = new QVBoxLayout(centro);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Top: company, user and branch.
    AdvPanel1 = new PanelDegradado(centro);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFixedHeight(98);
    auto *arriba = new QGridLayout(AdvPanel1);
    Image6 = new QLabel(AdvPanel1);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setPixmap(imagen(QColor(0x1f, 0x4e, 0x8c), QStringLiteral("CI"), {72, 72}));
    arriba->addWidget(Image6, 0, 0, 3, 1);
    auto etiqueta = [this](const QString &t) {
        auto *l = new QLabel(t, AdvPanel1);
        l->setStyleSheet(QStringLiteral("font-weight: bold"));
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
    ECompania = caja(QStringLiteral("ECompania"));
    EUsuario = caja(QStringLiteral("EUsuario"));
    EAgen = caja(QStringLiteral("EAgen"));
    Label3 = etiqueta(QStringLiteral("Agencia"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setVisible(false);
    EAgen->setVisible(false);
    arriba->addWidget(etiqueta(QStringLiteral("Compañia:")), 0, 1);
    arriba->addWidget(ECompania, 0, 2);
    arriba->addWidget(etiqueta(QStringLiteral("Usuario:")), 1, 1);
    arriba->addWidget(EUsuario, 1, 2);
    arriba->addWidget(Label3, 2, 1);
    arriba->addWidget(EAgen, 2, 2);
    auto *botonesArriba = new QHBoxLayout;
    botonesArriba->addWidget(botonGrande(QStringLiteral("BMovimientos"),
                                         QStringLiteral("Mov. x artículos"),
                                         QStringLiteral("movimientos"),
                                         AdvPanel1));
    botonesArriba->addWidget(botonGrande(QStringLiteral("BInventario"),
                                         QStringLiteral("Inventario"),
                                         QStringLiteral("inventario"),
                                         AdvPanel1));
    botonesArriba->addWidget(
        botonGrande(QStringLiteral("BMeta"), QStringLiteral("Meta operario"), {}, AdvPanel1));
    botonesArriba->addWidget(botonGrande(QStringLiteral("BDespachos"),
                                         QStringLiteral("Despachos"),
                                         QStringLiteral("despachos"),
                                         AdvPanel1));
    arriba->addLayout(botonesArriba, 0, 3, 3, 1);
    arriba->setColumnStretch(4, 1);
    Image2 = new QLabel(AdvPanel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(imagen(QColor(0xc0, 0x39, 0x2b), QStringLiteral("T"), {48, 48}));
    Image2->setCursor(Qt::PointingHandCursor);
    Label6 = new QLabel(paginaWeb(), AdvPanel1);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->setStyleSheet(QStringLiteral("color: #0b3d91; text-decoration: underline"));
    for (QLabel *l : {Image2, Label6})
        l->installEventFilter(this);
    arriba->addWidget(Image2, 0, 5, 2, 1, Qt::AlignHCenter);
    arriba->addWidget(Label6, 2, 5);
    raiz->addWidget(AdvPanel1);

    // Middle: the command buttons and the working area.
    auto *medio = new QHBoxLayout;
    medio->setSpacing(0);
    AdvPanel3 = new PanelDegradado(centro);
    AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
    AdvPanel3->setFixedWidth(121);
    auto *izquierda = new QVBoxLayout(AdvPanel3);
    const struct
    {
        const char *nombre, *texto, *comando;
        char acelerador;
    } grandes[] = {
        {"BEntradas", "&Entradas", "entradas", 'e'},
        {"BArticulos", "&Artículos", "articulos", 'a'},
        {"BSalidas", "&Salidas", "salidas", 's'},
        {"BDevoluciones", "&Devoluciones", "devoluciones", 'd'},
        {"BConteos", "&Conteos", "conteos", 'c'},
        {"BInformes", " &Informes", "", 'i'},
        {"BBodegas", " &Bodegas", "bodegas", 'm'},
        {"BGarantias", "&Garantias yserv. ", "", 'g'},
        {"BOperarios", " &Operarios", "operarios", 0},
    };
    for (const auto &g : grandes) {
        QPushButton *b = botonGrande(QString::fromLatin1(g.nombre),
                                     QString::fromUtf8(g.texto),
                                     QString::fromLatin1(g.comando),
                                     AdvPanel3);
        izquierda->addWidget(b);
        if (g.acelerador)
            m_aceleradores.insert(Qt::Key_A + (g.acelerador - 'a'), b);
    }
    m_botones.value(QStringLiteral("BInformes"))->setVisible(false);
    izquierda->addStretch();
    // The small plain buttons that only give the Alt+letter accelerators.
    auto *pequenos = new QGridLayout;
    int i = 0;
    for (char letra : {'a', 'e', 's', 'd', 'c', 'm', 'i', 'g'}) {
        auto *b = new QPushButton(QStringLiteral("&") + QLatin1Char(letra), AdvPanel3);
        b->setObjectName(QStringLiteral("Acel") + QLatin1Char(letra));
        b->setFixedSize(24, 18);
        b->setFocusPolicy(Qt::NoFocus);
        b->setVisible(letra != 'i');
        QPushButton *grande = m_aceleradores.value(Qt::Key_A + (letra - 'a'));
        connect(b, &QPushButton::clicked, grande, &QPushButton::click);
        pequenos->addWidget(b, i / 4, i % 4);
        ++i;
    }
    izquierda->addLayout(pequenos);
    auto *foto = new QLabel(AdvPanel3);
    foto->setPixmap(imagen(QColor(0x2e, 0x86, 0x4b), QStringLiteral("2024"), {100, 60}));
    izquierda->addWidget(foto);
    medio->addWidget(AdvPanel3);
    medio->addWidget(m_mdi, 1);
    raiz->addLayout(medio, 1);

    // Bottom: the status bar and the revision.
    auto *panel2 = new QWidget(centro);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(41);
    auto *l2 = new QHBoxLayout(panel2);
    l2->setContentsMargins(0, 0, 0, 0);
    AdvPanel2 = new PanelDegradado(panel2);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    l2->addWidget(AdvPanel2);
    auto *abajo = new QHBoxLayout(AdvPanel2);
    Estado = new QLabel(AdvPanel2);
    Estado->setObjectName(QStringLiteral("textoBarraEstado"));
    Estado->setAutoFillBackground(true);
    LabRevision = new QLabel(QStringLiteral("Rev: 2026/04/15 BD: "), AdvPanel2);
    LabRevision->setObjectName(QStringLiteral("LabRevision"));
    abajo->addWidget(Estado, 1);
    abajo->addWidget(LabRevision, 0, Qt::AlignRight);
    raiz->addWidget(panel2);
    setCentralWidget(centro);
}

void Tfprincipal::aplicarColores()
{
    const QColor base = colorDeNumero(fdm->sesion.color_ventana);
    const QColor final = colorDeNumero(fdm->sesion.color_final_ventana);
    AdvPanel1->setColores(base, final);
    AdvPanel2->setColores(base, final);
    AdvPanel3->setColores(final, base);
}

// --- events -----------------------------------------------------------------------------

bool Tfprincipal::eventFilter(QObject *objeto, QEvent *evento)
{
    if ((objeto == Label6 || objeto == Image2) && evento->type() == QEvent::MouseButtonRelease) {
        QDesktopServices::openUrl(QUrl(paginaWeb()));
        return true;
    }
    // Alt+letter of the plain buttons wins over the menu bar's letters: the operators'
    // accelerators must not depend on which menu title shares the letter.
    if (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        QWidget *w = qobject_cast<QWidget *>(objeto);
        const bool nuestra = w && w->window() == this;
        if (nuestra && k->modifiers() == Qt::AltModifier && m_aceleradores.contains(k->key())) {
            QPushButton *b = m_aceleradores.value(k->key());
            if (evento->type() == QEvent::ShortcutOverride) {
                k->accept();
                return true;
            }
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
        fdm->limpiarMarcaConexion();
    } catch (const std::exception &e) {
        qWarning("No se pudo limpiar la marca de conexión: %s", e.what());
    }
    QMainWindow::closeEvent(evento);
}
