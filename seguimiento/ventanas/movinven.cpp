/*
 * Lists the movements of a control point between two dates, with a summary and a dashboard in
 * floating panels, and lets an authorised user delete one movement. The filter controls are
 * gathered into one value that is passed to the rules object, which owns the three data sets the
 * grids show. A calculation first prepares the statement and then opens the set again, while a
 * timer repeats the reading of the sets that were open. The timer and the two fields that remember
 * a lost server work together, so that a failure is told once and the grids come back afterwards.
 */
#include "seguimiento/ventanas/movinven.h"

#include "base/comun/formatos.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/registromovimiento.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kTitulo = u"Movimiento Consolidado Mensual"_s;

} // namespace

// The three data sets are references into m_datos. They are valid here because the class declares
// m_datos ahead of them, and members are initialised in the order of declaration, whatever the
// order of this list.
Tfmovinven::Tfmovinven(Tfdm &dm, int hermanas, QWidget *padre)
    : VentanaConsulta(dm, hermanas, padre)
    , m_datos(new seguimiento::MovimientosPunto(dm.Tramvel, this))
    , CMovimiento(m_datos->CMovimiento)
    , CResumen(m_datos->CResumen)
    , CDashboard(m_datos->CDashboard)
{
    setObjectName(u"fmovinven"_s);
    setWindowTitle(u"Movimiento de Inventario"_s);

    // Filters.
    desde = new QDateEdit(QDate::currentDate(), this);
    hasta = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *d : {desde, hasta}) {
        d->setDisplayFormat(u"yyyy/MM/dd"_s);
        d->setCalendarPopup(true);
    }
    desde->setObjectName(u"Desde"_s);
    hasta->setObjectName(u"Hasta"_s);
    LBod = new QComboBox(this);
    LBod->setObjectName(u"LBod"_s);
    buscar = new QLineEdit(this);
    buscar->setObjectName(u"Buscar"_s);
    buscar->setMaxLength(seguimiento::MovimientosPunto::kLargoBusqueda);
    buscarPor = new QComboBox(this);
    buscarPor->setObjectName(u"BuscarPor"_s);
    buscarPor->addItems({u"Código"_s, u"Descripción"_s});
    soloEntradas = new QCheckBox(u"Solo entradas"_s, this);
    soloEntradas->setObjectName(u"SoloEntradas"_s);
    ckfiltro = new QCheckBox(u"Habilitar filtros"_s, this);
    ckfiltro->setObjectName(u"ckfiltro"_s);
    auto boton = [this](const QString &nombre, const QString &t) {
        auto *b = new QPushButton(t, this);
        b->setObjectName(nombre);
        // A click leaves the keyboard focus where it was, which is why calcular, verResumen and
        // verDashboard move it themselves.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SBCalcula = boton(u"SBCalcula"_s, u"F2:Calcula"_s);
    SBResumen = boton(u"SBResumen"_s, u"F5:Resumen"_s);
    SBDashboard = boton(u"SBDashboard"_s, u"F6:Dashboard"_s);
    SBEliminar = boton(u"SBEliminar"_s, u"F3:Eliminar"_s);
    SBActualizar = boton(u"SBActualizar"_s, u"Actualizar"_s);
    SBSalir = boton(u"SBSalir"_s, u"Esc:Salir"_s);

    auto *filtros = new QGridLayout;
    filtros->addWidget(new QLabel(u"Bodega:"_s, this), 0, 0);
    filtros->addWidget(LBod, 0, 1, 1, 3);
    filtros->addWidget(new QLabel(u"Desde:"_s, this), 0, 4);
    filtros->addWidget(desde, 0, 5);
    filtros->addWidget(new QLabel(u"Hasta:"_s, this), 0, 6);
    filtros->addWidget(hasta, 0, 7);
    filtros->addWidget(new QLabel(u"Buscar:"_s, this), 1, 0);
    filtros->addWidget(buscar, 1, 1);
    filtros->addWidget(new QLabel(u"Buscar por "_s, this), 1, 2);
    filtros->addWidget(buscarPor, 1, 3);
    filtros->addWidget(soloEntradas, 1, 4, 1, 2);
    filtros->addWidget(ckfiltro, 1, 6, 1, 2);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {SBCalcula, SBResumen, SBDashboard, SBEliminar, SBActualizar, SBSalir})
        botones->addWidget(b);

    // Grids: movements, and the two panels.
    auto rejilla = [this](const QString &nombre,
                          datos::ConjuntoDatos &c,
                          datos::ModeloConjunto *&m,
                          const QString &exportar) {
        // `m` is a reference to a member pointer, filled in by this call. The titles set below go
        // through those pointers, so the grids have to be made first.
        return nuevaRejilla(nombre, c, m, kTitulo, exportar);
    };
    grilla = rejilla(u"Grilla"_s, CMovimiento, m_modelo, u"Inventario"_s);
    grilla->setNumerosFila(true);
    grilla->setSeleccionMultiple(true);
    grillaResumen = rejilla(u"GrillaResumen"_s, CResumen, m_modeloResumen, u"Resumen"_s);
    grillaDashboard = rejilla(u"GrillaDashboard"_s, CDashboard, m_modeloDashboard, u"Resumen"_s);
    // Titles are converted from UTF-8 because some have accents; the field names are plain ASCII,
    // for which Latin-1 gives the same text.
    for (auto [campo, titulo] : {std::pair{"ARTICULO", "Artículo"},
                                 {"DESCRIPCION", "Descripción"},
                                 {"CODIGO", "Código"},
                                 {"CODBOD", "Bodega"},
                                 {"ENTRADA", "Entrada"},
                                 {"FECHA", "Fecha y Hora"},
                                 {"OPER", "Operario"}})
        m_modelo->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    m_modelo->setCasilla(u"ENTRADA"_s);
    for (auto [campo, titulo] : {std::pair{"ARTICULO", "Artículo"},
                                 {"DESCRIPCION", "Descripción"},
                                 {"NOMGRP", "Grupo"},
                                 {"NOMSUBG", "Subgrupo"},
                                 {"NOMFABR", "Fabricante"},
                                 {"NOMMARC", "Marca"},
                                 {"UNIDADES", "Unidades"}})
        m_modeloResumen->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    grillaResumen->setColumnas({u"ARTICULO"_s,
                                u"DESCRIPCION"_s,
                                u"NOMGRP"_s,
                                u"NOMSUBG"_s,
                                u"NOMFABR"_s,
                                u"NOMMARC"_s,
                                u"UNIDADES"_s});
    grillaResumen->setPie(u"UNIDADES"_s, u"#,###"_s);
    grillaDashboard->setAgrupacion(u"FABRICANTE"_s);
    grillaDashboard->setPie(u"UNIDADES"_s, u"#,###.00"_s);
    // The server's subtotal and total rows would count the units again.
    grillaDashboard->setFilasDelPie([this](int fila) {
        // A row counts in the footer when it has both a brand and a manufacturer. With two brands
        // of 3 and 4 units, a subtotal of 7 and a total of 7, the footer adds 3 + 4 = 7 instead of
        // 21.
        return !CDashboard.valor(fila, CDashboard.indiceCampo(u"MARCA"_s)).toString().isEmpty() &&
               !CDashboard.valor(fila, CDashboard.indiceCampo(u"FABRICANTE"_s))
                    .toString()
                    .isEmpty();
    });
    // The server's subtotal rows have no brand, its total row no manufacturer.
    grillaDashboard->setPintor([this](const QModelIndex &i, Rejilla::Colores &c) {
        const int fab = CDashboard.indiceCampo(u"FABRICANTE"_s);
        const int mar = CDashboard.indiceCampo(u"MARCA"_s);
        // The manufacturer is tested first: a total row may lack the brand too, and with the tests
        // the other way round it would be painted yellow as a subtotal.
        if (CDashboard.valor(i.row(), fab).toString().isEmpty())
            c.fondo = QColor(0xC0, 0xDC, 0xC0); // money green, 12639424
        else if (CDashboard.valor(i.row(), mar).toString().isEmpty())
            c.fondo = Qt::yellow;
    });

    // The two panels float over the window: movable, resizable, with their close button.
    auto panel = [this](const QString &nombre, const QString &titulo) {
        return crearPanel(nombre, titulo, {620, 380});
    };
    panelResumen = panel(u"PanelResumen"_s, u"Resumen x codigo"_s);
    (new QVBoxLayout(panelResumen))->addWidget(grillaResumen);
    panelDashboard = panel(u"PanelDashboard"_s, u"DASHBOARD POR GRUPO"_s);
    hastaDashboard = new QDateEdit(QDate::currentDate(), panelDashboard);
    hastaDashboard->setDisplayFormat(u"yyyy/MM/dd"_s);
    auto *ld = new QVBoxLayout(panelDashboard);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(u"Hasta:"_s, panelDashboard));
    fila->addWidget(hastaDashboard);
    fila->addStretch();
    ld->addLayout(fila);
    ld->addWidget(grillaDashboard);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(filtros);
    raiz->addWidget(grilla, 1);
    raiz->addLayout(botones);

    m_dm.ConfigurarProviders(this);
    for (const auto &[codigo, nombre] : seguimiento::puntosDeControl(m_dm.Tramvel))
        LBod->addItem(nombre, codigo);
    // Filling the box selects its first item, so the choice is cleared to make the user pick a
    // point.
    LBod->setCurrentIndex(-1);
    // A session bound to a point gets that point, found by the code stored with each item, and
    // cannot change it. A value of 0 leaves the choice open.
    if (m_dm.sesion.punto_venta != 0) {
        LBod->setCurrentIndex(LBod->findData(m_dm.sesion.punto_venta));
        LBod->setEnabled(false);
    }

    connect(SBCalcula, &QPushButton::clicked, this, &Tfmovinven::calcular);
    connect(SBResumen, &QPushButton::clicked, this, &Tfmovinven::verResumen);
    connect(SBDashboard, &QPushButton::clicked, this, &Tfmovinven::verDashboard);
    connect(SBEliminar, &QPushButton::clicked, this, &Tfmovinven::eliminar);
    connect(SBActualizar, &QPushButton::clicked, this, &Tfmovinven::actualizar);
    connect(SBSalir, &QPushButton::clicked, this, &Tfmovinven::salir);
    connect(ckfiltro, &QCheckBox::toggled, grilla, &Rejilla::setFiltrosVisibles);
    asignarTecla(Qt::Key_F2, SBCalcula);
    asignarTecla(Qt::Key_F5, SBResumen);
    asignarTecla(Qt::Key_F6, SBDashboard);
    asignarTecla(Qt::Key_Escape, [this] { salir(); });
    historiaConF8(grilla, CMovimiento, u"CODIGO"_s);
    setControlInicial(grilla);
    connect(grilla, &Rejilla::dobleClic, this, &Tfmovinven::dobleClic);

    Timer1.setObjectName(u"Timer1"_s);
    // In milliseconds: 60000 is one minute.
    Timer1.setInterval(60000);
    connect(&Timer1, &QTimer::timeout, this, &Tfmovinven::Timer1Timer);
    Timer1.start();
}

Tfmovinven::~Tfmovinven()
{
    // Runs while Timer1 and the other members still exist. m_datos is a child object, so the
    // QWidget base deletes it later, after the members are gone.
    desconectarControles();
}

QVariant Tfmovinven::bodega() const
{
    // With no item chosen the index is -1 and the answer is a null QVariant, which calcular,
    // verResumen and verDashboard test before they query.
    return LBod->currentIndex() < 0 ? QVariant() : LBod->currentData();
}

seguimiento::FiltroMovimientos Tfmovinven::filtro() const
{
    // Index 1 is "Descripción", the second item given to buscarPor in the constructor; reordering
    // those items would change the search.
    return {.punto = bodega(),
            .desde = desde->date(),
            .hasta = hasta->date(),
            .texto = buscar->text(),
            .porDescripcion = buscarPor->currentIndex() == 1,
            .soloEntradas = soloEntradas->isChecked()};
}

// Uses the filters as they stand in the controls, which may already differ from those of the last
// calculation on screen.
QString Tfmovinven::compone_query(QVariantList &valores) const
{
    return seguimiento::MovimientosPunto::compone_query(filtro(), valores);
}

void Tfmovinven::calcular()
{
    buscar->setFocus();
    if (bodega().isNull()) {
        m_dm.interlocutor().informacion(u"Debe seleccionar antes la bodega"_s);
        return;
    }
    ckfiltro->setFocus();
    // The filters are handed over before the set is opened again. Timer1Timer does not call
    // preparar, so a filter changed in the controls takes effect with the next calculation and not
    // with the minute refresh.
    m_datos->preparar(filtro());
    // Back on the article the user was on.
    reabrir(CMovimiento, grilla, {u"ARTICULO"_s});
    // A search of the user's starts the minute refresh again if a failure had stopped it.
    if (!Timer1.isActive())
        Timer1.start();
}

void Tfmovinven::verResumen()
{
    buscar->setFocus();
    if (bodega().isNull()) {
        m_dm.interlocutor().informacion(u"Seleccione antes la bodega."_s);
        return;
    }
    // The panel is shown before the reading, so it stays open, whatever it holds, if resumir
    // throws.
    panelResumen->setVisible(true);
    m_datos->resumir(filtro());
}

void Tfmovinven::verDashboard()
{
    buscar->setFocus();
    if (bodega().isNull()) {
        m_dm.interlocutor().informacion(u"Debe seleccionar primero la bodega."_s);
        return;
    }
    panelDashboard->setVisible(true);
    hastaDashboard->setDate(QDate::currentDate());
    m_datos->tablero(filtro(), hastaDashboard->date());
}

void Tfmovinven::actualizar()
{
    // The movements are read first; the summary follows if its panel is on screen. The dashboard
    // is not part of this.
    calcular();
    if (panelResumen->isVisible())
        verResumen();
}

void Tfmovinven::Timer1Timer()
{
    // A grid whose reading failed because the server went away is read again once it
    // answers, although the failure left it closed.
    if (!m_sinServidor)
        m_enPantalla = {CMovimiento.abierto(), CResumen.abierto(), CDashboard.abierto()};
    try {
        // The three fields together find the same movement again, since a unit can have several.
        // calcular looks for the article alone, as new filters may leave out the movement the user
        // was on.
        if (m_enPantalla[0])
            reabrir(CMovimiento, grilla, {u"CODIGO"_s, u"FECHA"_s, u"ENTRADA"_s});
        if (m_enPantalla[1])
            reabrir(CResumen, grillaResumen, {u"ARTICULO"_s});
        if (m_enPantalla[2])
            reabrir(CDashboard, grillaDashboard, {u"FABRICANTE"_s, u"MARCA"_s});
        // Reached when none of the readings threw; from here the next tick records the open grids
        // afresh.
        m_sinServidor = false;
    } catch (const std::exception &e) {
        // Two kinds of failure part here: a cut connection keeps the timer running, while another
        // error stops it until calcular starts it again.
        if (m_dm.companiaCortada()) {
            // The server went away: said once, and the refresh goes on every minute; the
            // connection attaches again by itself when the server answers.
            if (!std::exchange(m_sinServidor, true))
                m_dm.ENoManejada(e);
            return;
        }
        // One message, not one a minute: the refresh waits for the user's next search.
        Timer1.stop();
        // An Abortado stops the refresh like other errors but shows no message here.
        if (!dynamic_cast<const datos::Abortado *>(&e))
            m_dm.ENoManejada(e);
    }
}

void Tfmovinven::eliminar()
{
    // The permission is checked before anything else, so a user without it gets the same answer
    // whether or not a row is chosen.
    if (!m_dm.valide_acceso(u"INVENTARIO"_s, 11)) {
        m_dm.interlocutor().informacion(
            u"Acceso no permitido. comuníquese con el administrador del sistema."_s);
        return;
    }
    // What the user clicked, read before asking: the refresh may run while the question is up.
    const int fila = grilla->filaActual();
    // With the set closed, or no row chosen, there is nothing to delete and no question is asked.
    if (!CMovimiento.abierto() || fila < 0 || fila >= CMovimiento.filas())
        return;
    auto valor = [this, fila](const char *campo) {
        return CMovimiento.valor(fila, CMovimiento.indiceCampo(QString::fromLatin1(campo)));
    };
    const QString codigo = valor("CODIGO").toString();
    // Copied into locals that identify the movement by its values and not by its row number. If
    // the refresh reorders the rows while the question is open, the deletion still goes to the
    // movement named in it.
    const QVariant fecha = valor("FECHA"), punto = valor("CODBOD"), entrada = valor("ENTRADA");
    if (codigo.isEmpty())
        return;
    // An ENTRADA of "S" reads as "entrada" in the question, and any other value as "salida",
    // followed by the movement's date and time.
    const QString movimiento = (entrada.toString() == u"S"_s ? u"entrada"_s : u"salida"_s) +
                               u" del "_s + formatos::fechaHora(fecha.toDateTime());
    if (!m_dm.interlocutor().pregunta(u"Desea borrar definitivamente el movimiento del código "_s +
                                      codigo + u" ("_s + movimiento + u") ?"_s))
        return;
    // The grids are not re-read: the next refresh or calculation shows the deletion.
    if (!m_datos->eliminar({codigo, fecha, punto, entrada}))
        m_dm.interlocutor().informacion(u"El movimiento ya no existe."_s);
}

void Tfmovinven::dobleClic(int fila)
{
    // A double click hands the month of "Desde:" and the article to windows opened later.
    const formatos::PeriodoMes mes = formatos::periodoMes(desde->date());
    // The period is handed over even without a row; a negative row leaves the article chosen
    // before as it was.
    m_dm.periodo_desde = mes.desde;
    m_dm.periodo_hasta = mes.hasta;
    if (fila >= 0)
        m_dm.articulo_seleccionado =
            CMovimiento.valor(fila, CMovimiento.indiceCampo(u"ARTICULO"_s)).toString();
}

void Tfmovinven::closeEvent(QCloseEvent *evento)
{
    // Stopped before the set is closed, so that no later tick reads the grids of a closed window
    // again.
    Timer1.stop();
    CMovimiento.cerrar();
    QWidget::closeEvent(evento);
}
