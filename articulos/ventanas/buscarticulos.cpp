/*
 * Lets the user search for articles and returns the chosen code through the shared Tfdm object. A
 * search has two halves: compone_query turns the controls into m_sql and m_valores, and ejecutar
 * runs whatever they hold. buscar does both, while actualizar repeats the last statement even if
 * the controls have changed since. The grid and the data set each have a current row, so moves in
 * the grid are copied to the data set, and posicionar carries a located row the other way. Shared
 * values are read once in the constructor, before activada clears the selection.
 */
#include "articulos/ventanas/buscarticulos.h"

#include "articulos/ventanas/codigosbarrart.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "widgets/navegador.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kAccesoNegado =
    u"Acceso no permitido. comuníquese con el administrador del sistema."_s;

} // namespace

TFBuscarticulos::TFBuscarticulos(Tfdm &dm, int hermanas, QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
    , m_datos(new articulos::BusquedaArticulos(dm.Tramvel, this))
    , m_alEscribir(new QTimer(this))
{
    setObjectName(u"FBuscarticulos"_s);
    setWindowTitle(u"Busqueda de artículos"_s);
    colocarEnCascada(hermanas, {150, 140});

    auto *por = new QGroupBox(u"Buscar por :"_s, this);
    por->setObjectName(u"RGBuscar"_s);
    // Both radios have the group box as parent, which makes them mutually exclusive; compone_query
    // therefore only looks at radioCodigo.
    radioCodigo = new QRadioButton(u"&Código"_s, por);
    radioCodigo->setObjectName(u"RBCodigo"_s);
    radioDescripcion = new QRadioButton(u"&Descripción"_s, por);
    radioDescripcion->setObjectName(u"RBDescripcion"_s);
    radioDescripcion->setChecked(true);
    auto *radios = new QHBoxLayout(por);
    radios->addWidget(radioCodigo);
    radios->addWidget(radioDescripcion);
    TxBuscar = new QLineEdit(this);
    TxBuscar->setObjectName(u"TxBuscar"_s);
    TxBuscar->setMaxLength(articulos::BusquedaArticulos::kLargoTexto);
    casillaPosicion = new QCheckBox(u"Buscar e&n cualquier posición"_s, this);
    casillaPosicion->setObjectName(u"CBPosicion"_s);
    casillaPosicion->setChecked(true);
    botonBuscar = new QPushButton(u"Buscar"_s, this);
    botonBuscar->setObjectName(u"BBuscar"_s);
    botonBuscar->setAutoDefault(false);
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(por);
    auto *texto = new QVBoxLayout;
    auto *etiqueta = new QLabel(u"Texto a buscar:"_s, this);
    etiqueta->setBuddy(TxBuscar);
    texto->addWidget(etiqueta);
    texto->addWidget(TxBuscar);
    arriba->addLayout(texto, 1);
    arriba->addWidget(casillaPosicion);
    arriba->addWidget(botonBuscar);

    grilla = new Rejilla(this);
    grilla->setObjectName(u"Grilla"_s);
    m_modelo = new datos::ModeloConjunto(&m_datos->CArticulos, this);
    for (const auto &[campo, titulo] : {std::pair{u"CODIGO"_s, u"Artículo"_s},
                                        {u"DES"_s, u"Descripción"_s},
                                        {u"GRUPO"_s, u"Grupo"_s},
                                        {u"UNIDAD"_s, u"Unidad"_s},
                                        {u"ESTADO"_s, u"Estado"_s},
                                        {u"EXISTEN"_s, u"Existencia"_s},
                                        {u"PRECIO"_s, u"Precio"_s},
                                        {u"CONSUMO"_s, u"Consumo"_s},
                                        {u"CLASE"_s, u"Clase"_s}})
        m_modelo->setTitulo(campo, titulo);
    grilla->setModelo(m_modelo);
    grilla->setSoloLectura(true);
    grilla->setFilasAlternas(true);
    grilla->setAjustarAlAncho(true);
    grilla->setColumnas({u"CODIGO"_s,
                         u"DES"_s,
                         u"UNIDAD"_s,
                         u"TIVA"_s,
                         u"IVA"_s,
                         u"CONSUMO"_s,
                         u"EXISTEN"_s,
                         u"PRECIO"_s,
                         u"CLASE"_s});
    grilla->setFormato(u"EXISTEN"_s, u"#,###.00"_s);
    grilla->setFormato(u"PRECIO"_s, u"#,###.00"_s);
    grilla->setFormato(u"CONSUMO"_s, u"#,###"_s);
    // A session value of zero or less falls back to 1000.
    grilla->setDuracionBusquedas(dm.sesion.duracion_busquedas > 0 ? dm.sesion.duracion_busquedas
                                                                  : 1000);
    grilla->setTituloImpresion(u"Busqueda de artículos"_s);
    grilla->setNombreExportar(u"Articulos"_s);
    // The clicked column is remembered in m_orden, so later searches by typing, Enter or the
    // button keep the same order.
    grilla->setOrdenEnServidor([this](const QString &campo) {
        m_orden = campo;
        buscar(m_orden);
    });

    nav = new Navegador(grilla, true, this);
    auto *ayuda = new QLabel(u"Para ubicar un artículo seleccione la columna por la que lo quiere "
                             "ubicar y digite parte del dato del artículo a buscar."_s,
                             this);
    auto *medio = new QHBoxLayout;
    medio->addWidget(nav);
    medio->addWidget(ayuda, 1);

    auto *botonera = new PanelDegradado(this);
    botonera->setObjectName(u"Panel1"_s);
    botonera->setFixedHeight(44);
    botonera->setColorVentana(dm.sesion.color_final_ventana);
    SBActualizar = botonDeBarra(botonera, u"SBActualizar"_s, u"F2:Actualizar"_s);
    SBBarras = botonDeBarra(botonera, u"SBBarras"_s, u"F7:Cod.Barras"_s);
    SBExistencia = botonDeBarra(botonera, u"SBExistencia"_s, u"F8:Existencia"_s);
    SBSelecciona = botonDeBarra(botonera, u"SBSelecciona"_s, u"Selecciona"_s);
    SBSalir = botonDeBarra(botonera, u"SBSalir"_s, u"Esc:Salir"_s);
    auto *barra = new QHBoxLayout(botonera);
    for (QPushButton *b : {SBActualizar, SBBarras, SBExistencia, SBSelecciona, SBSalir})
        barra->addWidget(b);
    barra->addStretch();

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(grilla, 1);
    raiz->addLayout(medio);
    raiz->addWidget(botonera);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    // m_soloConsulta is assigned further down, but the lambda reads it when the timer fires, after
    // activada has started it.
    connect(Timer1, &QTimer::timeout, this, [this] {
        TxBuscar->setFocus();
        grilla->setFocus();
        grilla->irAColumna(m_soloConsulta ? u"CODIGO"_s : u"DES"_s);
    });
    // Keystrokes that arrive while a search runs are all handled before this fires: one
    // search follows, for the text as it is then.
    m_alEscribir->setSingleShot(true);
    m_alEscribir->setInterval(0);
    connect(m_alEscribir, &QTimer::timeout, this, [this] {
        // The length is checked again because the text may have shrunk since the timer started:
        // typing "tor" starts it, and a quick backspace to "to" means no search.
        if (TxBuscar->text().size() > 2)
            buscar(m_orden);
    });
    connect(TxBuscar, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Shorter text leaves the current rows in place. The button and Enter have no minimum
        // length.
        if (t.size() > 2)
            m_alEscribir->start();
    });
    connect(botonBuscar, &QPushButton::clicked, this, [this] { buscar(m_orden); });
    connect(nav, &Navegador::refrescar, this, &TFBuscarticulos::actualizar);
    // The grid may report a row while the data set is closed or holds fewer rows, hence the range
    // checks. Skipping the row it is already on avoids a needless move after posicionar.
    connect(grilla, &Rejilla::filaActualCambiada, this, [this](int fila) {
        auto &c = m_datos->CArticulos;
        if (c.abierto() && fila >= 0 && fila < c.filas() && fila != c.fila())
            c.irA(fila);
    });
    connect(grilla, &Rejilla::dobleClic, this, [this](int) { seleccionar(); });
    connect(SBActualizar, &QPushButton::clicked, this, &TFBuscarticulos::actualizar);
    connect(SBBarras, &QPushButton::clicked, this, &TFBuscarticulos::barras);
    connect(SBExistencia, &QPushButton::clicked, this, &TFBuscarticulos::existencia);
    connect(SBSelecciona, &QPushButton::clicked, this, &TFBuscarticulos::seleccionar);
    connect(SBSalir, &QPushButton::clicked, this, &TFBuscarticulos::cerrarVentana);
    asignarTecla(Qt::Key_F2, SBActualizar);
    asignarTecla(Qt::Key_F7, SBBarras);
    asignarTecla(Qt::Key_F8, SBExistencia);
    asignarTecla(Qt::Key_Escape, SBSalir);
    setControlInicial(grilla);

    // Creation, in the order the shared values and settings are read.
    m_dm.ConfigurarProviders(this);
    // Reading the flag also resets it, so it affects this window alone and the next one opens with
    // selection enabled unless it is set again.
    m_soloConsulta = std::exchange(m_dm.solo_consulta_busqueda, false);
    SBSelecciona->setVisible(!m_soloConsulta);
    // Must be saved here: activada empties articulo_seleccionado, and the first search uses this
    // copy to return to the article chosen before.
    m_recordado = m_dm.articulo_seleccionado;
    m_focoEnBusqueda = m_dm.configuracion(u"INVENTARIO"_s,
                                          u"ARTICULOS"_s,
                                          u"UBICAR CURSOR INCIALMENTE EN LA CASILLA DE BUSQUEDA O "
                                          "EN LA GRILLA DE DATOS"_s) == u"BUSQUEDA"_s;
    grilla->setColumnaVisible(u"CONSUMO"_s,
                              m_dm.configuracion(u"FACTURACION"_s,
                                                 u"FACTURAS"_s,
                                                 u"OCULTAR IMPUESTO AL CONSUMO EN ARTICULOS"_s) !=
                                  u"SI"_s);
    grilla->setColumnaVisible(u"EXISTEN"_s,
                              m_dm.configuracion(u"FACTURACION"_s,
                                                 u"ARTICULOS"_s,
                                                 u"VER EXISTENCIA EN CONSULTA ARTICULOS"_s) ==
                                  u"SI"_s);
    // Accounts payable shares the permissions of COMPRAS. Only access checks use this value;
    // compone_query still passes the session's own module.
    m_modulo = m_dm.sesion.modulo == u"C. X PAGAR"_s ? u"COMPRAS"_s : m_dm.sesion.modulo;
    if (!m_dm.valide_acceso(m_modulo, 4))
        grilla->setColumnaVisible(u"IVA"_s, false);
    // The first search runs with an empty text and the default order. posicionar has to follow it,
    // since it needs open rows to look in.
    if (m_dm.valide_acceso(m_modulo, 1)) {
        buscar();
        posicionar(m_recordado);
    } else {
        m_dm.interlocutor().informacion(kAccesoNegado);
        cerrarVentana();
    }
}

TFBuscarticulos::~TFBuscarticulos()
{
    // Child widgets are deleted by the base class, after this class's members are gone. A signal
    // from one of them at that point would run a slot that uses those members.
    desconectarControles();
}

void TFBuscarticulos::compone_query(const QString &orden)
{
    articulos::Busqueda b;
    b.texto = TxBuscar->text();
    b.cualquierPosicion = casillaPosicion->isChecked();
    // 0 searches by code and 1 by description.
    b.buscarPor = radioCodigo->isChecked() ? 0 : 1;
    b.modulo = m_dm.sesion.modulo;
    b.fecha = QDate::currentDate();
    QString usado;
    // The statement and its values are replaced together because the values are bound to its
    // placeholders by position. `usado` returns the column really applied, which is what gets
    // recorded when `orden` is empty.
    m_sql = articulos::BusquedaArticulos::compone_query(b, orden, m_valores, usado);
    m_dm.orden_busqueda = usado;
}

void TFBuscarticulos::buscar(const QString &orden)
{
    // This search already takes the current text, so a pending one from typing would only repeat
    // it.
    m_alEscribir->stop();
    compone_query(orden);
    ejecutar();
}

void TFBuscarticulos::ejecutar()
{
    auto &c = m_datos->CArticulos;
    // Kept so that a failed search can be undone; they must be read before the new statement
    // overwrites them.
    const QString antes = c.textoComando();
    const QVariantList valoresAntes = c.parametros();
    c.cerrar();
    c.setTextoComando(m_sql);
    c.setParametros(m_valores);
    // Counts attempts, failed ones included. The reopening of the former statement below is not
    // counted.
    ++m_busquedas;
    try {
        c.abrir();
    } catch (const std::exception &e) {
        // The grid keeps the rows of the search before.
        c.cerrar();
        // Going back means running the former statement again, since its rows were dropped on
        // closing. If that fails too, or there was none, the data set stays closed. m_sql still
        // holds the failed statement, so actualizar tries that one again.
        c.setTextoComando(antes);
        c.setParametros(valoresAntes);
        if (!antes.isEmpty()) {
            try {
                c.abrir();
            } catch (const std::exception &) {
                c.cerrar();
            }
        }
        // The original error is reported once the data set has settled, and buscado is not
        // emitted.
        m_dm.ENoManejada(e);
        return;
    }
    emit buscado();
}

void TFBuscarticulos::posicionar(const QString &codigo)
{
    auto &c = m_datos->CArticulos;
    // localizar moves the data set to the matching row, and c.fila() is then that row. If the code
    // is not among the results, the grid stays where it is.
    if (!codigo.isEmpty() && c.abierto() && c.localizar({u"CODIGO"_s}, {codigo}))
        grilla->irAFila(c.fila());
}

// Reads from the grid's current row rather than the data set's. An empty result means no usable
// row, and callers must expect it.
QString TFBuscarticulos::codigoActual() const
{
    const auto &c = m_datos->CArticulos;
    const int fila = grilla->filaActual();
    if (!c.abierto() || fila < 0 || fila >= c.filas())
        return {};
    return c.valor(fila, c.indiceCampo(u"CODIGO"_s)).toString();
}

void TFBuscarticulos::activada()
{
    // Leaving the window without choosing thus hands back an empty code instead of an older
    // selection.
    m_dm.articulo_seleccionado.clear();
    Timer1->start();
    if (m_focoEnBusqueda) {
        TxBuscar->setFocus();
    } else {
        grilla->setFocus();
        grilla->irAColumna(u"DES"_s);
    }
}

bool TFBuscarticulos::teclaEnControl(QObject *control, QKeyEvent *evento)
{
    // The mask drops the keypad modifier that Qt adds to the numeric Enter, so that key counts as
    // a plain Enter.
    const auto mods =
        evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (evento->key() == Qt::Key_F12 && mods == Qt::ShiftModifier) {
        TxBuscar->setFocus();
        return true;
    }
    if (evento->key() != Qt::Key_Return && evento->key() != Qt::Key_Enter)
        return VentanaHija::teclaEnControl(control, evento);
    // Enter with Shift, Ctrl or Alt is consumed without doing anything.
    if (mods)
        return true;
    // In the search box Enter searches at once; in other controls it selects the current article,
    // unless the window is for consultation only.
    if (control == TxBuscar)
        buscar(m_orden);
    else if (!m_soloConsulta)
        seleccionar();
    return true;
}

void TFBuscarticulos::seleccionar()
{
    const QString codigo = codigoActual();
    if (codigo.isEmpty())
        return;
    // Stored before closing, so the code is already in place when the window goes away.
    m_dm.articulo_seleccionado = codigo;
    cerrarVentana();
}

void TFBuscarticulos::actualizar()
{
    // The code is taken before ejecutar replaces the rows, because the article may come back on a
    // different row or not at all.
    const QString codigo = codigoActual();
    // Empty only while no search has been composed, as when access was refused in the constructor.
    if (m_sql.isEmpty())
        compone_query(m_orden);
    ejecutar();
    posicionar(codigo);
}

void TFBuscarticulos::barras()
{
    // A window per article: it keeps the article it was opened for.
    m_dm.articulo_barras = codigoActual();
    abrirHermana(new Tfcodigosbarrart(m_dm));
}

void TFBuscarticulos::existencia()
{
    // Refusal closes the whole search window, as in the constructor. The check uses m_modulo, so
    // accounts payable is judged as COMPRAS here too.
    if (!m_dm.valide_acceso(m_modulo, 4)) {
        m_dm.interlocutor().informacion(kAccesoNegado);
        cerrarVentana();
        return;
    }
    m_dm.articulo_existencia = codigoActual();
}
