/*
 * Builds a grid from a table view, its title row, a filter row and a footer, and puts one proxy
 * between the caller's model and the view. Rows on the view's side are proxy rows, while callers
 * and signals deal in model rows, so the methods cross over with mapToSource() and
 * mapFromSource(); column numbers are used unchanged on both sides. Sort keys and filter
 * conditions live in the proxy. Formats, the group and dragged widths are held by field name, so
 * that modeloCambiado() can apply what depends on column numbers again after a reset.
 */
#include "widgets/rejilla/rejilla.h"

#include "base/datos/modeloconjunto.h"
#include "widgets/rejilla/bandas.h"
#include "widgets/rejilla/delegadorejilla.h"
#include "widgets/rejilla/vistarejilla.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using rejilla::ProxyRejilla;

// The title row takes m_vista as its parent, so m_vista must stay declared before m_encabezado in
// the class: members are initialised in the order of their declaration.
Rejilla::Rejilla(QWidget *padre)
    : QWidget(padre)
    , m_proxy(new ProxyRejilla(this))
    , m_vista(new rejilla::VistaRejilla(this))
    , m_encabezado(new rejilla::EncabezadoRejilla(m_vista))
    , m_colorAlterno(0xC0, 0xC0, 0xC0)
{
    m_vista->setObjectName(u"vista"_s);
    m_vista->setHorizontalHeader(m_encabezado);
    // The view is given the proxy once, here; setModelo() changes the proxy's source and not the
    // view's model. The selection model connected below therefore stays the same one when the data
    // changes.
    m_vista->setModel(m_proxy);
    m_vista->setItemDelegate(new rejilla::DelegadoRejilla(this));
    m_vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Whole-row selection and no editing match the initial m_soloLectura = true; setSoloLectura()
    // changes these together.
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->setWordWrap(false);
    m_vista->verticalHeader()->setVisible(false);
    // Row height follows the font: a font 15 pixels high gives rows of 21.
    m_vista->verticalHeader()->setDefaultSectionSize(m_vista->fontMetrics().height() + 6);
    m_vista->setContextMenuPolicy(Qt::CustomContextMenu);
    // A window that puts the focus on the grid means its table: arrows and keys go there.
    setFocusProxy(m_vista);

    m_filtros = new rejilla::FilaFiltros(m_vista, this);
    m_filtros->setObjectName(u"filtros"_s);
    m_filtros->hide();
    m_pie = new rejilla::PieRejilla(m_vista, this);
    m_pie->setObjectName(u"pie"_s);
    m_pie->hide();
    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    caja->addWidget(m_filtros);
    // The stretch of 1 gives the table the spare height; the filter row and the footer keep their
    // own.
    caja->addWidget(m_vista, 1);
    caja->addWidget(m_pie);

    connect(m_encabezado, &rejilla::EncabezadoRejilla::tituloPulsado, this, &Rejilla::pulsarTitulo);
    // A pressed mouse button is what marks a resize as a drag. The width is stored under the
    // field's name, so it does not depend on the column's number.
    connect(m_encabezado, &QHeaderView::sectionResized, this, [this](int c, int, int ancho) {
        // Widths the user drags are kept; the view's own resizing (after a reset) is not.
        if (!m_aplicando && m_modelo && c < m_modelo->columnCount() &&
            QGuiApplication::mouseButtons() != Qt::NoButton)
            m_anchos.insert(nombreColumna(c), ancho);
    });
    // Text changed while the filter row is hidden does not reach the proxy;
    // setFiltrosVisibles(true) reads it from the boxes later.
    connect(
        m_filtros, &rejilla::FilaFiltros::condicionCambiada, this, [this](int c, const QString &t) {
            if (m_filtrosVisibles)
                m_proxy->setCondicion(c, t);
        });
    connect(m_vista, &rejilla::VistaRejilla::copiarPedido, this, &Rejilla::copiar);
    // A scroll area reports this point in viewport coordinates, so it is the viewport that must
    // map it to the screen; mapping from the view would be off by the title row and the row
    // numbers.
    connect(m_vista, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        m_menu->popup(m_vista->viewport()->mapToGlobal(p));
    });
    // The selection model updates its current index before it sends this signal, so filaActual()
    // already gives the new row. Moving sideways within a row emits nothing.
    connect(m_vista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        emit filaActualCambiada(filaActual());
    });
    connect(m_vista, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        emit dobleClic(m_proxy->mapToSource(i).row());
    });
    for (auto senal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_proxy, senal, this, &Rejilla::recalcularPies);
    // A data set opens empty and brings its first packet right after: the columns are
    // fitted to those rows, not to the titles alone.
    connect(
        m_proxy, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int primera) {
            // Rows inserted further down leave the widths alone, so the columns do not jump while
            // the user scrolls through later packets.
            if (primera == 0)
                ajustarAnchos();
        });
    // The last column takes the width the others leave.
    m_encabezado->setStretchLastSection(true);
    // Widths fit the rows on screen: measuring every row of a packet (a thousand) took
    // longer than reading it from the database.
    m_encabezado->setResizeContentsPrecision(0);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &Rejilla::modeloCambiado);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &Rejilla::recalcularPies);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &Rejilla::recalcularPies);
    connect(m_proxy, &QAbstractItemModel::columnsInserted, this, &Rejilla::modeloCambiado);
    armarMenu();
}

// The children are deleted by the base classes, after this class's own members are gone.
// findChildren() goes through the whole tree, so the title row and the selection model inside the
// view are cut off too.
Rejilla::~Rejilla()
{
    // Hiding and deleting the view resizes its sections: nothing of that may reach a grid
    // that is already half destroyed.
    for (QObject *o : findChildren<QObject *>())
        disconnect(o, nullptr, this, nullptr);
}

// m_modelo is set before the proxy gets its source because signals the proxy sends during that
// call can run modeloCambiado(), which reads it. The call at the end applies the settings whether
// or not such a signal came. With a null model the column count is taken as 0.
void Rejilla::setModelo(QAbstractItemModel *modelo)
{
    m_modelo = modelo;
    m_proxy->setSourceModel(modelo);
    // Hands on a read-only setting that may have been chosen before this model arrived.
    if (auto *m = qobject_cast<datos::ModeloConjunto *>(modelo))
        m->setSoloLectura(m_soloLectura);
    modeloCambiado();
}

QAbstractItemModel *Rejilla::modelo() const
{
    return m_modelo;
}
QTableView *Rejilla::vista() const
{
    return m_vista;
}

bool Rejilla::datosAbiertos() const
{
    if (!m_modelo)
        return false;
    if (auto *m = qobject_cast<datos::ModeloConjunto *>(m_modelo))
        return m->conjunto()->abierto();
    // Other models have no open or closed state, so having columns stands for it.
    return m_modelo->columnCount() > 0;
}

int Rejilla::filaActual() const
{
    const QModelIndex i = m_vista->currentIndex();
    return i.isValid() ? m_proxy->mapToSource(i).row() : -1;
}

// A row out of range, or one the proxy does not map because it is filtered out, leaves the current
// row as it is.
void Rejilla::irAFila(int filaModelo)
{
    if (!m_modelo || filaModelo < 0 || filaModelo >= m_modelo->rowCount())
        return;
    // Keeps the user's column. Without a current cell the column is -1, and then, or when it is
    // hidden, the first visible one is used; value(0, 0) falls back to column 0 if none is
    // visible.
    int c = m_vista->currentIndex().column();
    if (c < 0 || m_vista->isColumnHidden(c))
        c = columnasVisibles().value(0, 0);
    const QModelIndex i = m_proxy->mapFromSource(m_modelo->index(filaModelo, c));
    if (!i.isValid())
        return;
    m_vista->setCurrentIndex(i);
    m_vista->scrollTo(i);
}

// Steps through proxy rows, then converts to a model row because irAFila() expects one. With 10
// rows, Siguiente on row 9 gives 10 and is clamped back to 9. With no current row, actual is -1,
// so Siguiente and Anterior both end on row 0.
void Rejilla::moverFila(Paso paso)
{
    const int n = m_proxy->rowCount();
    if (n == 0)
        return;
    const int actual = m_vista->currentIndex().row();
    int fila = 0;
    switch (paso) {
    case Paso::Primera:
        fila = 0;
        break;
    case Paso::Anterior:
        fila = actual - 1;
        break;
    case Paso::Siguiente:
        fila = actual + 1;
        break;
    case Paso::Ultima:
        fila = n - 1;
        break;
    }
    fila = std::clamp(fila, 0, n - 1);
    irAFila(m_proxy->mapToSource(m_proxy->index(fila, 0)).row());
}

void Rejilla::irAColumna(const QString &campo)
{
    const int c = columna(campo);
    if (c < 0 || m_proxy->rowCount() == 0)
        return;
    // Without a current cell row() is -1, which becomes the first row.
    const int fila = std::max(m_vista->currentIndex().row(), 0);
    const QModelIndex i = m_proxy->index(fila, c);
    m_vista->setCurrentIndex(i);
    m_vista->scrollTo(i);
}

// The selection lists cells, so a row selected across five columns comes five times; sorting
// brings the repeats together for unique(). Both steps work on proxy rows, and mapping comes last,
// to keep the order shown: proxy rows 0 and 2 that stand for model rows 7 and 3 give 7, 3.
QList<int> Rejilla::filasSeleccionadas() const
{
    QList<int> filas;
    for (const QModelIndex &i : m_vista->selectionModel()->selectedIndexes())
        filas << i.row();
    std::sort(filas.begin(), filas.end());
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
    for (int &f : filas)
        f = m_proxy->mapToSource(m_proxy->index(f, 0)).row();
    return filas;
}

// Brings the grid in line with the model's current columns. A reset that leaves the column count
// unchanged keeps the sort keys, so reading the same rows again does not lose the user's order.
// The count starts at -1, so keys set before the first model are kept as well.
void Rejilla::modeloCambiado()
{
    const int n = m_modelo ? m_modelo->columnCount() : 0;
    if (n != m_columnasConocidas) {
        // Another statement: sort keys and groups by column number no longer apply.
        if (m_columnasConocidas >= 0 && !m_proxy->orden().isEmpty())
            m_proxy->setOrden({});
        m_columnasConocidas = n;
        m_filtros->ajustarColumnas(n);
    }
    aplicarColumnas();
    aplicarFormatos();
    // The group is remembered by name and its number looked up again; the proxy is told only when
    // that number differs.
    if (!m_grupo.isEmpty() && m_proxy->columnaGrupo() != columna(m_grupo))
        m_proxy->setColumnaGrupo(columna(m_grupo));
    marcarOrden();
    recalcularPies();
}

void Rejilla::setFormato(const QString &campo, const QString &patron)
{
    if (patron.isEmpty())
        m_formatos.remove(campo.toUpper());
    else
        m_formatos.insert(campo.toUpper(), patron);
    aplicarFormatos();
}

// A field the model does not have yet is skipped here but stays in m_formatos, so a format may be
// set before the data is opened.
void Rejilla::aplicarFormatos()
{
    QHash<int, QString> porColumna;
    for (auto it = m_formatos.cbegin(); it != m_formatos.cend(); ++it)
        if (const int c = columna(it.key()); c >= 0)
            porColumna.insert(c, it.value());
    m_proxy->setFormatos(porColumna);
}

// Edit triggers, selection and the model's own flag change together. AnyKeyPressed makes typing
// open an editor; without it the keys go to the view's keyboardSearch().
void Rejilla::setSoloLectura(bool soloLectura)
{
    m_soloLectura = soloLectura;
    m_vista->setEditTriggers(soloLectura ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::DoubleClicked |
                                               QAbstractItemView::EditKeyPressed |
                                               QAbstractItemView::AnyKeyPressed);
    m_vista->setSelectionBehavior(soloLectura ? QAbstractItemView::SelectRows
                                              : QAbstractItemView::SelectItems);
    if (auto *m = qobject_cast<datos::ModeloConjunto *>(m_modelo))
        m->setSoloLectura(soloLectura);
}

void Rejilla::setSeleccionMultiple(bool multiple)
{
    m_vista->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
}

void Rejilla::setFiltrosVisibles(bool visibles)
{
    // A hidden filter row filters nothing: rows must not go missing for a reason the user
    // cannot see. Its texts stay and apply again when it is shown.
    m_filtrosVisibles = visibles;
    m_filtros->setVisible(visibles);
    // Old conditions go in both cases, and those in force are rebuilt from the texts in the boxes.
    m_proxy->limpiarCondiciones();
    if (visibles)
        for (int c = 0; m_modelo && c < m_modelo->columnCount(); ++c)
            if (auto *e = m_filtros->editor(c); e && !e->text().isEmpty())
                m_proxy->setCondicion(c, e->text());
}

bool Rejilla::filtrosVisibles() const
{
    return m_filtrosVisibles;
}

void Rejilla::setFiltro(const QString &campo, const QString &condicion)
{
    if (auto *e = m_filtros->editor(columna(campo)))
        e->setText(condicion);
}

void Rejilla::limpiarFiltros()
{
    m_filtros->limpiar();
}

void Rejilla::setNumerosFila(bool numerar)
{
    m_vista->verticalHeader()->setVisible(numerar);
}

void Rejilla::setFilasAlternas(bool alternas, const QColor &color)
{
    m_alternas = alternas;
    m_colorAlterno = color;
    m_vista->viewport()->update();
}

void Rejilla::setDuracionBusquedas(int ms)
{
    m_vista->setDuracionBusquedas(ms);
}
int Rejilla::duracionBusquedas() const
{
    return m_vista->duracionBusquedas();
}

void Rejilla::setResaltarCeldaActual(bool resaltar)
{
    m_resaltarCelda = resaltar;
    m_vista->viewport()->update();
}

// An empty field turns grouping off with -1. The name is kept so that modeloCambiado() can find
// the column again.
void Rejilla::setAgrupacion(const QString &campo)
{
    m_grupo = campo;
    m_proxy->setColumnaGrupo(campo.isEmpty() ? -1 : columna(campo));
}

// With keys A ascending, B descending: Ctrl+click on B makes B ascending and keeps A first;
// Ctrl+click on C adds C as third key; a plain click on B leaves B alone, ascending, and another
// plain click reverses it.
void Rejilla::pulsarTitulo(int columna, Qt::KeyboardModifiers modificadores)
{
    if (m_ordenServidor) {
        // The field is stored before the callback runs: reading the rows again may reset the
        // model, and marcarOrden() then needs the new name.
        m_campoOrdenServidor = nombreColumna(columna);
        m_ordenServidor(m_campoOrdenServidor);
        marcarOrden();
        return;
    }
    QList<Clave> claves = m_proxy->orden();
    const auto it = std::find_if(
        claves.begin(), claves.end(), [columna](const Clave &k) { return k.columna == columna; });
    auto invertir = [](Clave &k) {
        k.orden = k.orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    };
    if (modificadores & Qt::ControlModifier) {
        if (it != claves.end())
            invertir(*it);
        else
            claves << Clave{columna, Qt::AscendingOrder};
    } else if (claves.size() == 1 && it != claves.end()) {
        invertir(*it);
    } else {
        claves = {Clave{columna, Qt::AscendingOrder}};
    }
    setOrden(claves);
}

void Rejilla::setOrden(const QList<Clave> &claves)
{
    m_proxy->setOrden(claves);
    marcarOrden();
    // Sorting moves the current row elsewhere, so the view follows it.
    if (m_vista->currentIndex().isValid())
        m_vista->scrollTo(m_vista->currentIndex());
}

// Positions count from 1: keys on column 3 and then column 0 give marks 1 and 2. With server
// sorting there is one mark, ascending, and a field not found among the columns leaves the titles
// unmarked.
void Rejilla::marcarOrden()
{
    QHash<int, rejilla::EncabezadoRejilla::Marca> marcas;
    if (m_ordenServidor) {
        if (const int c = this->columna(m_campoOrdenServidor); c >= 0)
            marcas.insert(c, {Qt::AscendingOrder, 1});
        m_encabezado->setMarcas(marcas);
        return;
    }
    const QList<Clave> &claves = m_proxy->orden();
    for (int i = 0; i < claves.size(); ++i)
        marcas.insert(claves[i].columna, {claves[i].orden, i + 1});
    m_encabezado->setMarcas(marcas);
}
