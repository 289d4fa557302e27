/*
 * Provides the grid's title row and its table. A press on a title stores the keyboard modifiers,
 * and the click that follows sends them on with the column; the marks painted there are whatever
 * setMarcas() last received, as the title row sorts nothing itself. The table keeps the text typed
 * so far and a timer that ends the search, and turns the copy shortcut into a signal.
 */
#include "widgets/rejilla/vistarejilla.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace rejilla {

EncabezadoRejilla::EncabezadoRejilla(QWidget *padre)
    : QHeaderView(Qt::Horizontal, padre)
{
    // A header view built on its own is not clickable by default, and without this sectionClicked
    // would not be sent.
    setSectionsClickable(true);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionClicked, this, [this](int seccion) {
        emit tituloPulsado(seccion, m_modificadores);
    });
}

void EncabezadoRejilla::setMarcas(const QHash<int, Marca> &marcas)
{
    m_marcas = marcas;
    viewport()->update();
}

// sectionClicked carries just the section and comes on release, so the modifiers are noted at the
// press, before the base class handles it. Letting go of Ctrl before the button still counts as a
// Ctrl+click.
void EncabezadoRejilla::mousePressEvent(QMouseEvent *evento)
{
    m_modificadores = evento->modifiers();
    QHeaderView::mousePressEvent(evento);
}

// An unchanged set returns early, which spares a new layout of the titles.
void EncabezadoRejilla::setVerticales(const QSet<int> &secciones)
{
    if (secciones == m_verticales)
        return;
    m_verticales = secciones;
    // The title row's height and the columns' widths follow the titles' sizes.
    if (count() > 0)
        headerDataChanged(Qt::Horizontal, 0, count() - 1);
    updateGeometry();
    viewport()->update();
}

QSize EncabezadoRejilla::sectionSizeFromContents(int seccion) const
{
    if (m_verticales.contains(seccion)) {
        const QFontMetrics fm(font());
        const QString titulo =
            model() ? model()->headerData(seccion, orientation()).toString() : QString();
        // Width and height swap roles for a turned title: with a font 16 pixels high and a title
        // 90 long, the section asks for 24 by 102.
        return {fm.height() + 8, fm.horizontalAdvance(titulo) + 12};
    }
    // Room for the sort mark, so that it never covers the title.
    return QHeaderView::sectionSizeFromContents(seccion) + QSize(22, 0);
}

void EncabezadoRejilla::paintSection(QPainter *pintor, const QRect &rect, int seccion) const
{
    pintor->save();
    if (m_verticales.contains(seccion)) {
        // The section without its title, then the title turned a quarter to the left.
        QStyleOptionHeader o;
        initStyleOption(&o);
        o.rect = rect;
        o.section = seccion;
        style()->drawControl(QStyle::CE_HeaderSection, &o, pintor, this);
        // With the origin at the bottom left corner and a quarter turn, x runs up the section and
        // y runs to the right. The text's rectangle therefore takes the section's height as its
        // width; a height of 102 leaves 94 for the title of 90.
        pintor->translate(rect.left(), rect.bottom());
        pintor->rotate(-90);
        pintor->setPen(palette().color(QPalette::ButtonText));
        pintor->drawText(QRect(6, 0, rect.height() - 8, rect.width()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         model()->headerData(seccion, orientation()).toString());
    } else {
        QHeaderView::paintSection(pintor, rect, seccion);
    }
    // The rotation must be undone before the mark is drawn, since the mark uses the section's
    // plain coordinates.
    pintor->restore();
    const auto it = m_marcas.constFind(seccion);
    if (it == m_marcas.cend())
        return;
    // A small triangle at the right edge, pointing up for ascending, and the key's place.
    pintor->save();
    pintor->setRenderHint(QPainter::Antialiasing);
    const qreal lado = 7;
    const QPointF centro(rect.right() - 8, rect.center().y());
    QPainterPath flecha;
    // y grows downwards, so subtracting from it puts the tip above the base: 3.5 pixels over the
    // centre, with the base about 2.3 under it.
    if (it->orden == Qt::AscendingOrder) {
        flecha.moveTo(centro.x() - lado / 2, centro.y() + lado / 3);
        flecha.lineTo(centro.x() + lado / 2, centro.y() + lado / 3);
        flecha.lineTo(centro.x(), centro.y() - lado / 2);
    } else {
        flecha.moveTo(centro.x() - lado / 2, centro.y() - lado / 3);
        flecha.lineTo(centro.x() + lado / 2, centro.y() - lado / 3);
        flecha.lineTo(centro.x(), centro.y() + lado / 2);
    }
    flecha.closeSubpath();
    pintor->fillPath(flecha, palette().color(QPalette::ButtonText));
    if (m_marcas.size() > 1) {
        QFont f = pintor->font();
        f.setPointSizeF(f.pointSizeF() * 0.75);
        pintor->setFont(f);
        // The number's box ends 13 pixels from the right edge, clear of the triangle, which
        // reaches 11.5 pixels in.
        pintor->drawText(QRectF(rect.right() - 24, rect.top(), 11, rect.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(it->posicion));
    }
    pintor->restore();
}

VistaRejilla::VistaRejilla(QWidget *padre)
    : QTableView(padre)
{
    m_pausa.setSingleShot(true);
    connect(&m_pausa, &QTimer::timeout, this, [this] { m_busqueda.clear(); });
}

// A pause already running keeps its old length; the new one counts from the next key.
void VistaRejilla::setDuracionBusquedas(int ms)
{
    m_duracion = ms;
}

// The new text is tried first and becomes the search only if a row matches. With cells Pan, Pera
// and Piña, "p" goes to Pan and "pe" to Pera; an "x" then finds nothing, beeps and leaves "pe", so
// "r" still continues as "per". The scan starts at row 0 for each key and covers the rows the
// model has loaded.
void VistaRejilla::keyboardSearch(const QString &texto)
{
    if (texto.isEmpty() || !model() || model()->rowCount() == 0)
        return;
    // The current column, or else the first one shown.
    int columna = currentIndex().isValid() ? currentIndex().column() : -1;
    if (columna < 0 || isColumnHidden(columna)) {
        columna = -1;
        // v is a position on screen and logicalIndex() turns it into a column, so the first column
        // seen is found even after columns were moved.
        for (int v = 0; columna < 0 && v < model()->columnCount(); ++v)
            if (!isColumnHidden(horizontalHeader()->logicalIndex(v)))
                columna = horizontalHeader()->logicalIndex(v);
    }
    if (columna < 0)
        return;
    // This has to be asked before start(), which makes the timer active. A key that finds nothing
    // restarts the pause too.
    if (!m_pausa.isActive())
        m_busqueda.clear();
    m_pausa.start(m_duracion > 0 ? m_duracion : QApplication::keyboardInputInterval());

    const QString buscado = m_busqueda + texto;
    for (int fila = 0; fila < model()->rowCount(); ++fila) {
        const QModelIndex i = model()->index(fila, columna);
        QString celda = i.data(Qt::DisplayRole).toString();
        // A cell that shows nothing is compared by its edit value instead.
        if (celda.isEmpty())
            celda = i.data(Qt::EditRole).toString();
        if (celda.startsWith(buscado, Qt::CaseInsensitive)) {
            m_busqueda = buscado;
            setCurrentIndex(i);
            scrollTo(i);
            return;
        }
    }
    QApplication::beep();
}

void VistaRejilla::keyPressEvent(QKeyEvent *evento)
{
    // Taken before the base class, which would otherwise copy the current cell's text by itself.
    if (evento == QKeySequence::Copy) {
        emit copiarPedido();
        evento->accept();
        return;
    }
    QTableView::keyPressEvent(evento);
}

// The current cell may be coloured differently with and without the focus, so gaining and losing
// it both repaint the rows.
void VistaRejilla::focusInEvent(QFocusEvent *evento)
{
    QTableView::focusInEvent(evento);
    viewport()->update();
}

void VistaRejilla::focusOutEvent(QFocusEvent *evento)
{
    QTableView::focusOutEvent(evento);
    viewport()->update();
}

void VistaRejilla::currentChanged(const QModelIndex &actual, const QModelIndex &anterior)
{
    QTableView::currentChanged(actual, anterior);
    // The current cell and the current row are painted apart from the rest.
    viewport()->update();
}

} // namespace rejilla
