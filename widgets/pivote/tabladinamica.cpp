/*
 * Shows the counts of a pivot in a table and lets the user narrow them with one combo box per page
 * field. Loading keeps a copy of the data and the layout, calculates once to learn the page
 * values, fills the selectors, and then calculates again with their choices and repaints. A change
 * in a selector enters at that last calculation. The item model is rebuilt from the cube on each
 * repaint, and its row and column positions follow the cube's, which is how a data row can be
 * found in the table.
 */
#include "widgets/pivote/tabladinamica.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stands first in each selector; calcular recognises it by index 0, not by its text.
const QString kTodos = u"(Todos)"_s;

} // namespace

TablaDinamica::TablaDinamica(QWidget *padre)
    : QWidget(padre)
    , m_titulo(new QLabel(this))
    , m_paginas(new QHBoxLayout)
    , m_tabla(new QTableView(this))
    , m_modelo(new QStandardItemModel(this))
{
    m_titulo->setObjectName(u"titulo"_s);
    QFont negrita = m_titulo->font();
    negrita.setBold(true);
    m_titulo->setFont(negrita);
    m_tabla->setObjectName(u"tabla"_s);
    m_tabla->setModel(m_modelo);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->verticalHeader()->setVisible(false);
    m_tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(m_titulo);
    raiz->addLayout(m_paginas);
    raiz->addWidget(m_tabla, 1);
}

// Gives null for a field that has no selector.
QComboBox *TablaDinamica::selectorPagina(const QString &campo) const
{
    return m_selectores.value(campo);
}

// The selectors and the layout stay, so loading the same page fields afterwards keeps the user's
// choices.
void TablaDinamica::limpiar()
{
    m_campos.clear();
    m_filas.clear();
    m_cubo = {};
    m_modelo->clear();
}

void TablaDinamica::cargar(const QStringList &campos,
                           const QList<QVariantList> &filas,
                           const pivote::Disposicion &disposicion)
{
    // Comes before any member changes: if it throws, the pivot on screen stays as it was.
    disposicion.validar(campos);
    // Has to be worked out before m_disposicion is replaced below.
    const bool mismasPaginas =
        !m_selectores.isEmpty() && disposicion.paginas == m_disposicion.paginas;
    m_campos = campos;
    m_filas = filas;
    m_disposicion = disposicion;
    m_titulo->setText(disposicion.titulo);
    // No page choice is passed because this result only serves to fill the selectors; the
    // calcular() at the end of either path replaces it.
    m_cubo = pivote::Cubo::calcular(campos, filas, disposicion, {});
    if (mismasPaginas) {
        // Read again: each page keeps the value the user chose while it is still there.
        for (auto it = m_selectores.cbegin(); it != m_selectores.cend(); ++it) {
            QComboBox *selector = it.value();
            const QString elegido = selector->currentText();
            // Clearing and refilling would emit currentIndexChanged and start calculations with
            // the list half filled. One call after the loop does the work instead.
            const QSignalBlocker quieto(selector);
            selector->clear();
            selector->addItem(kTodos);
            selector->addItems(m_cubo.valoresPagina.value(it.key()));
            selector->setCurrentIndex(std::max(0, selector->findText(elegido)));
        }
        calcular();
        return;
    }
    // Other page fields: new selectors, on the layout's choice. The old ones go later, as
    // one of them may be the control whose popup has just closed.
    while (QLayoutItem *i = m_paginas->takeAt(0)) {
        // The stretch at the end of the layout is an item without a widget. takeAt hands over the
        // item, which is deleted here, but not the widget it held.
        if (QWidget *w = i->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete i;
    }
    m_selectores.clear();
    for (const QString &p : disposicion.paginas) {
        m_paginas->addWidget(new QLabel(p + QLatin1Char(':'), this));
        auto *selector = new QComboBox(this);
        selector->setObjectName(u"pagina"_s + p);
        selector->addItem(kTodos);
        selector->addItems(m_cubo.valoresPagina.value(p));
        if (const QString elegido = disposicion.seleccion.value(p); !elegido.isEmpty())
            selector->setCurrentIndex(std::max(0, selector->findText(elegido)));
        // Connected after the initial choice is set, so building the selectors does not calculate
        // once for each.
        connect(selector, &QComboBox::currentIndexChanged, this, &TablaDinamica::calcular);
        m_paginas->addWidget(selector);
        m_selectores.insert(p, selector);
    }
    m_paginas->addStretch();
    calcular();
}

void TablaDinamica::calcular()
{
    QHash<QString, QString> pagina;
    for (auto it = m_selectores.cbegin(); it != m_selectores.cend(); ++it)
        if (it.value()->currentIndex() > 0)
            pagina.insert(it.key(), it.value()->currentText());
    m_cubo = pivote::Cubo::calcular(m_campos, m_filas, m_disposicion, pagina);
    pintar();
}

void TablaDinamica::pintar()
{
    // clear() also drops the headers and the dimensions, so both are set again below.
    m_modelo->clear();
    const int nf = int(m_disposicion.filas.size());
    const int nc = int(m_cubo.clavesColumna.size());
    // With two row fields and three column keys there are six columns: 0 and 1 for the fields, 2
    // to 4 for the counts and 5 for the total.
    m_modelo->setColumnCount(nf + nc + 1);
    m_modelo->setRowCount(int(m_cubo.clavesFila.size()) + 1);
    QStringList titulos = m_disposicion.filas;
    // Without column fields there is a single empty key, which would leave the title blank; it
    // reads "Cuenta" instead.
    for (const QStringList &k : m_cubo.clavesColumna)
        titulos << (k.isEmpty() ? u"Cuenta"_s : k.join(u" / "_s));
    titulos << u"Total"_s;
    m_modelo->setHorizontalHeaderLabels(titulos);
    const auto numero = [](int n) {
        auto *i = new QStandardItem(QString::number(n));
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return i;
    };
    for (int f = 0; f < m_cubo.clavesFila.size(); ++f) {
        for (int i = 0; i < nf; ++i)
            m_modelo->setItem(f, i, new QStandardItem(m_cubo.clavesFila[f].value(i)));
        // A cell no row falls in gets no item, so it shows blank and not 0.
        for (int c = 0; c < nc; ++c)
            if (const int n = m_cubo.cuentas.value({f, c}); n > 0)
                m_modelo->setItem(f, nf + c, numero(n));
        m_modelo->setItem(f, nf + nc, numero(m_cubo.totalesFila[f]));
    }
    const int total = int(m_cubo.clavesFila.size());
    QFont negrita = font();
    negrita.setBold(true);
    auto *rotulo = new QStandardItem(u"Total"_s);
    rotulo->setFont(negrita);
    m_modelo->setItem(total, 0, rotulo);
    for (int c = 0; c < nc; ++c)
        m_modelo->setItem(total, nf + c, numero(m_cubo.totalesColumna[c]));
    m_modelo->setItem(total, nf + nc, numero(m_cubo.total));
}

// `fila` is a position in the rows given to cargar, not a row of the pivot.
void TablaDinamica::mostrarFila(int fila)
{
    if (fila < 0 || fila >= m_cubo.celdaDeFila.size())
        return;
    const auto [f, c] = m_cubo.celdaDeFila[fila];
    // A row left out by a filter or a page choice has no cell, so the current one stays.
    if (f < 0)
        return;
    // Count columns come after the row fields: with two of them, cell {3, 1} is at row 3, column
    // 3.
    const QModelIndex i = m_modelo->index(f, int(m_disposicion.filas.size()) + c);
    m_tabla->setCurrentIndex(i);
    m_tabla->scrollTo(i);
}
