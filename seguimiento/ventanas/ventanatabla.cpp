/*
 * Builds an editable grid window over one table and keeps two notions of the current row in step:
 * the grid's and that of the data set `m_tabla->C`. Row moves from the grid and the navigator go
 * through `irA`, which drops requests that change nothing and hands the rest to `editar`; insert
 * and delete call `editar` directly. `editar` reports a failed step and then puts the grid back on
 * the data set's row. Storing is left to the derived class's `grabar`, while `salir` and
 * `closeEvent` discard what is pending.
 */
#include "seguimiento/ventanas/ventanatabla.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/tablamaestra.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

VentanaTabla::VentanaTabla(Tfdm &dm,
                           const QString &titulo,
                           QSize tamano,
                           const QString &tabla,
                           const QString &clave,
                           QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
    , m_tabla(new seguimiento::TablaMaestra(
          dm.Tramvel, tabla, clave, u"P"_s + tabla, u"C"_s + tabla, this))
{
    setWindowTitle(titulo);
    resize(tamano);
    colocarCentrada(tamano);
    grilla = new Rejilla(this);
    grilla->setObjectName(u"Grilla"_s);
    m_modelo = new datos::ModeloConjunto(&m_tabla->C, this);
    grilla->setModelo(m_modelo);
    grilla->setSoloLectura(false);
    grilla->setFilasAlternas(true);
    grilla->setResaltarCeldaActual(true);
    navPrimero = botonDeBarra(this, u"NavPrimero"_s, u"|<"_s);
    navAnterior = botonDeBarra(this, u"NavAnterior"_s, u"<"_s);
    navSiguiente = botonDeBarra(this, u"NavSiguiente"_s, u">"_s);
    navUltimo = botonDeBarra(this, u"NavUltimo"_s, u">|"_s);
    navInsertar = botonDeBarra(this, u"NavInsertar"_s, u"+"_s);
    navBorrar = botonDeBarra(this, u"NavBorrar"_s, u"-"_s);
    auto *botonera = new PanelDegradado(this);
    botonera->setFixedHeight(44);
    SBGrabar = botonDeBarra(botonera, u"SBGrabar"_s, u"F2: Grabar"_s);
    SBSalir = botonDeBarra(botonera, u"SBSalir"_s, u"Esc:Salir"_s);
    botonera->setColorVentana(m_dm.sesion.color_final_ventana);
    auto *navegador = new QHBoxLayout;
    for (QPushButton *b :
         {navPrimero, navAnterior, navSiguiente, navUltimo, navInsertar, navBorrar})
        navegador->addWidget(b);
    navegador->addStretch();
    auto *barra = new QHBoxLayout(botonera);
    barra->addStretch();
    barra->addWidget(SBGrabar);
    barra->addWidget(SBSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(navegador);
    raiz->addWidget(grilla, 1);
    raiz->addWidget(botonera);

    // The `true` marks a request made from inside the grid's own signal, so that `editar` puts off
    // moving the grid until that signal has been handled.
    connect(grilla, &Rejilla::filaActualCambiada, this, [this](int fila) { irA(fila, true); });
    // `destino` only computes a wish from the current row and the row count; the clamp keeps it
    // inside the table. With 5 rows and row 4 current, "next" asks for 5, gets 4, and `irA`
    // ignores it as no change. The test for at least one row must come first, because with none
    // the upper bound would be -1, below the lower one.
    auto paso = [this](int (*destino)(int actual, int filas)) {
        const auto &t = m_tabla->C;
        if (t.abierto() && t.filas() > 0)
            irA(std::clamp(destino(t.fila(), t.filas()), 0, t.filas() - 1));
    };
    connect(navPrimero, &QPushButton::clicked, this, [paso] { paso([](int, int) { return 0; }); });
    connect(navAnterior, &QPushButton::clicked, this, [paso] {
        paso([](int a, int) { return a - 1; });
    });
    connect(navSiguiente, &QPushButton::clicked, this, [paso] {
        paso([](int a, int) { return a + 1; });
    });
    connect(
        navUltimo, &QPushButton::clicked, this, [paso] { paso([](int, int n) { return n - 1; }); });
    connect(navInsertar, &QPushButton::clicked, this, [this] {
        editar([this] { m_tabla->C.agregar(); });
        grilla->setFocus();
    });
    // Deletes the row the grid shows as current, so the data set is moved there first. Both calls
    // share one step: if the move throws, `editar` catches it and `borrar` does not run on some
    // other row. The range is tested before the question, so an empty table asks nothing.
    connect(navBorrar, &QPushButton::clicked, this, [this] {
        const int fila = grilla->filaActual();
        if (fila >= 0 && fila < m_tabla->C.filas() &&
            m_dm.interlocutor().pregunta(u"¿Desea borrar este registro?"_s))
            editar([this, fila] {
                m_tabla->C.irA(fila);
                m_tabla->C.borrar();
            });
    });
    connect(SBGrabar, &QPushButton::clicked, this, [this] {
        // A cell still being typed in counts: its editor hands the value over as it loses
        // the focus, before the store.
        QWidget *foco = QApplication::focusWidget();
        if (foco && foco != grilla->vista() && grilla->vista()->isAncestorOf(foco))
            grilla->vista()->setFocus(Qt::OtherFocusReason);
        // A false result leaves the window open with its contents.
        if (grabar())
            cerrarVentana();
    });
    connect(SBSalir, &QPushButton::clicked, this, &VentanaTabla::salir);
    asignarTecla(Qt::Key_F2, SBGrabar);
    asignarTecla(Qt::Key_Escape, SBSalir);
    setControlInicial(grilla);

    // The providers are set up before the data set opens. A failure to open is reported and the
    // window is still built; the row navigation then does nothing, since it tests `abierto()`.
    m_dm.ConfigurarProviders(this);
    try {
        m_tabla->C.abrir();
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

// Exceptions from `paso` end here, so callers get no result and must not assume that the step
// succeeded. The alignment runs after success and failure alike.
void VentanaTabla::editar(const std::function<void()> &paso, bool desdeLaTabla)
{
    try {
        paso();
    } catch (const std::exception &e) {
        // A row that cannot be posted (a key in use, say) was reported and stays current.
        m_dm.ENoManejada(e);
    }
    // The table shows the data set's current row, also when the step did not get there;
    // when the table itself asked, once its own signal has been handled.
    auto alinear = [this] {
        const auto &c = m_tabla->C;
        if (c.abierto() && c.fila() >= 0 && grilla->filaActual() != c.fila())
            grilla->irAFila(c.fila());
    };
    // The queued call reads the data set when it runs, not when it is queued, so it lands on
    // whatever row is current by then. With `this` as its context, it is dropped if the window is
    // destroyed first.
    if (desdeLaTabla)
        QMetaObject::invokeMethod(this, alinear, Qt::QueuedConnection);
    else
        alinear();
}

// The comparison with `c.fila()` is what stops the echo: when `editar` moves the grid and the grid
// announces its new row, that row already is the data set's and nothing more happens.
void VentanaTabla::irA(int fila, bool desdeLaTabla)
{
    auto &c = m_tabla->C;
    if (c.abierto() && fila >= 0 && fila < c.filas() && fila != c.fila())
        editar([&c, fila] { c.irA(fila); }, desdeLaTabla);
}

// Field names are read as Latin-1 and titles as UTF-8, so accented titles belong in UTF-8
// literals. The order of the list becomes the order of the grid's columns.
void VentanaTabla::columnas(std::initializer_list<std::pair<const char *, const char *>> titulos)
{
    QStringList orden;
    for (const auto &[campo, titulo] : titulos) {
        orden << QString::fromLatin1(campo);
        m_modelo->setTitulo(orden.last(), QString::fromUtf8(titulo));
    }
    grilla->setColumnas(orden);
}

// A failure to discard is reported but does not keep the window open.
void VentanaTabla::salir()
{
    try {
        m_tabla->descartar();
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    cerrarVentana();
}

// Covers closing by other ways than the Esc button, such as the window's own close control. Here a
// failure to discard is swallowed, and the base class still handles the event.
void VentanaTabla::closeEvent(QCloseEvent *evento)
{
    try {
        m_tabla->descartar();
    } catch (const std::exception &) {
        // closing anyway
    }
    VentanaHija::closeEvent(evento);
}
