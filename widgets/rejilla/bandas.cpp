/*
 * Keeps a row of filter boxes and a row of footer texts lined up with the columns of a QTableView.
 * The shared base listens to the table's headers and its horizontal scroll bar and turns their
 * signals into one virtual call, on which the footer repaints and the filter row moves its boxes.
 * Both get a column's rectangle from the base, which works it out from the header each time, so no
 * position is stored that could go stale. The strip and the table must be in the same window,
 * since their positions are compared through it.
 */
#include "widgets/rejilla/bandas.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace rejilla {

BandaColumnas::BandaColumnas(QTableView *vista, QWidget *padre)
    : QWidget(padre)
    , m_vista(vista)
{
    QHeaderView *h = vista->horizontalHeader();
    auto mover = [this] { columnasMovidas(); };
    connect(h, &QHeaderView::sectionResized, this, mover);
    connect(h, &QHeaderView::sectionMoved, this, mover);
    connect(h, &QHeaderView::geometriesChanged, this, mover);
    connect(h, &QHeaderView::sectionCountChanged, this, mover);
    connect(vista->horizontalScrollBar(), &QScrollBar::valueChanged, this, mover);
    // When the row numbers grow wider the titles start further right, even if no column changes.
    connect(vista->verticalHeader(), &QHeaderView::geometriesChanged, this, mover);
}

QRect BandaColumnas::zonaTitulos() const
{
    // Both origins are taken in window coordinates: titles at x = 40 and a strip at x = 10 give a
    // zone that starts at 30.
    const QHeaderView *h = m_vista->horizontalHeader();
    const QPoint origen = h->viewport()->mapTo(m_vista->window(), QPoint(0, 0));
    const QPoint propio = mapTo(window(), QPoint(0, 0));
    return QRect(origen.x() - propio.x(), 0, h->viewport()->width(), height());
}

QRect BandaColumnas::seccion(int columna) const
{
    const QHeaderView *h = m_vista->horizontalHeader();
    if (columna < 0 || columna >= h->count() || h->isSectionHidden(columna))
        return {};
    const QRect zona = zonaTitulos();
    // The viewport position already takes the scrolling into account, so it is negative for a
    // column that has gone past the left edge.
    return QRect(
        zona.x() + h->sectionViewportPosition(columna), 0, h->sectionSize(columna), height());
}

FilaFiltros::FilaFiltros(QTableView *vista, QWidget *padre)
    : BandaColumnas(vista, padre)
    , m_marco(new QWidget(this))
{
}

// Boxes are added and removed at the end only, so box c belongs to column c of the model for as
// long as it lives, wherever that column is shown.
void FilaFiltros::ajustarColumnas(int columnas)
{
    while (m_editores.size() > columnas)
        delete m_editores.takeLast();
    while (m_editores.size() < columnas) {
        const int c = int(m_editores.size());
        auto *e = new QLineEdit(m_marco);
        e->setObjectName(u"filtro%1"_s.arg(c));
        e->setClearButtonEnabled(false);
        e->setFrame(true);
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString &t) {
            emit condicionCambiada(c, t);
        });
        m_editores << e;
    }
    // Places the new boxes and makes them visible; a child added to a parent already on screen
    // stays hidden until then.
    columnasMovidas();
}

// Each box that had text emits textChanged, so condicionCambiada goes out once for each of them.
void FilaFiltros::limpiar()
{
    for (QLineEdit *e : std::as_const(m_editores))
        e->clear();
}

QSize FilaFiltros::sizeHint() const
{
    return QSize(100, QLineEdit().sizeHint().height());
}

void FilaFiltros::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    columnasMovidas();
}

void FilaFiltros::columnasMovidas()
{
    const QRect zona = zonaTitulos();
    m_marco->setGeometry(zona);
    // The boxes are children of m_marco, so the start of the zone is taken off: a section at x =
    // 130 in a zone from 30 goes at 100.
    for (int c = 0; c < m_editores.size(); ++c) {
        const QRect r = seccion(c);
        m_editores[c]->setVisible(!r.isEmpty());
        if (!r.isEmpty())
            m_editores[c]->setGeometry(r.translated(-zona.x(), 0));
    }
}

PieRejilla::PieRejilla(QTableView *vista, QWidget *padre)
    : BandaColumnas(vista, padre)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void PieRejilla::setTextos(const QHash<int, QString> &textos)
{
    if (textos == m_textos)
        return;
    m_textos = textos;
    update();
}

QSize PieRejilla::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 6);
}

void PieRejilla::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    // Set after the top line, which crosses the whole strip, so that only the texts are cut.
    // Without it, a column scrolled to the left would draw over the space below the row numbers.
    p.setClipRect(zonaTitulos());
    QFont negrilla = font();
    negrilla.setBold(true);
    p.setFont(negrilla);
    p.setPen(palette().color(QPalette::ButtonText));
    for (auto it = m_textos.cbegin(); it != m_textos.cend(); ++it) {
        const QRect r = seccion(it.key());
        if (!r.isEmpty())
            p.drawText(r.adjusted(2, 1, -4, 0), Qt::AlignRight | Qt::AlignVCenter, it.value());
    }
}

} // namespace rejilla
