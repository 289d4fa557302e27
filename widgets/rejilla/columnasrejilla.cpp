// The grid's columns: which are shown, in what order and width, their footer sums, and
// the colours and group marks of their cells.

#include "base/datos/modeloconjunto.h"
#include "widgets/rejilla/bandas.h"
#include "widgets/rejilla/formatonumero.h"
#include "widgets/rejilla/rejilla.h"
#include "widgets/rejilla/vistarejilla.h"

// Gives the logical index, which does not change when columns are moved, or -1 without a model.
// The name is matched without regard to case against the titles of a model that is not a
// ModeloConjunto.
int Rejilla::columna(const QString &campo) const
{
    if (!m_modelo)
        return -1;
    if (auto *m = qobject_cast<datos::ModeloConjunto *>(m_modelo))
        return m->conjunto()->indiceCampo(campo);
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (m_modelo->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                .toString()
                .compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Upper case is what the maps of widths and hidden columns use as keys. Needs a model and a valid
// column.
QString Rejilla::nombreColumna(int columna) const
{
    if (auto *m = qobject_cast<datos::ModeloConjunto *>(m_modelo))
        return m->conjunto()->campos().at(size_t(columna)).nombre.toUpper();
    return m_modelo->headerData(columna, Qt::Horizontal, Qt::DisplayRole).toString().toUpper();
}

// Walks the visual positions but returns logical indexes: if the header shows 2, 0, 1 and 0 is
// hidden, the result is 2, 1.
QList<int> Rejilla::columnasVisibles() const
{
    QList<int> r;
    const QHeaderView *h = m_vista->horizontalHeader();
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v)))
            r << h->logicalIndex(v);
    return r;
}

// An empty list shows all the columns.
void Rejilla::setColumnas(const QStringList &campos)
{
    m_orden = campos;
    aplicarColumnas();
}

// The name is kept even if there is no such column yet, and aplicarColumnas applies it when there
// is one.
void Rejilla::setColumnaVisible(const QString &campo, bool visible)
{
    if (visible)
        m_ocultas.remove(campo.toUpper());
    else
        m_ocultas.insert(campo.toUpper());
    aplicarColumnas();
}

void Rejilla::setAnchoColumna(const QString &campo, int ancho)
{
    // Stored before the column is looked up, so a width given ahead of the model is used later by
    // ajustarAnchos.
    m_anchos.insert(campo.toUpper(), ancho);
    const int c = columna(campo);
    if (c >= 0)
        m_vista->setColumnWidth(c, ancho);
}

void Rejilla::setAjustarAlAncho(bool ajustar)
{
    m_ajustar = ajustar;
    m_encabezado->setSectionResizeMode(ajustar ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void Rejilla::aplicarColumnas()
{
    if (!m_modelo)
        return;
    m_aplicando = true;
    const int n = m_modelo->columnCount();
    QHeaderView *h = m_encabezado;
    // With an order given, everything is hidden first and only the named columns come back.
    for (int c = 0; c < n; ++c)
        h->setSectionHidden(c, !m_orden.isEmpty());
    for (int i = 0; i < m_orden.size(); ++i) {
        const int c = columna(m_orden.at(i));
        if (c >= 0) {
            h->setSectionHidden(c, false);
            // Going from left to right, each move leaves the sections already placed where they
            // are. With columns A, B, C and the order C, A, moving C to 0 gives C, A, B; A is then
            // already at 1, and B stays hidden.
            h->moveSection(h->visualIndex(c), i);
        }
    }
    // Done last, so a hidden column stays hidden even if the order names it.
    for (const QString &campo : std::as_const(m_ocultas)) {
        const int c = columna(campo);
        if (c >= 0)
            h->setSectionHidden(c, true);
    }
    m_aplicando = false;
    marcarVerticales();
    ajustarAnchos();
}

void Rejilla::setTituloVertical(const QString &campo, bool vertical)
{
    if (vertical)
        m_verticales.insert(campo.toUpper());
    else
        m_verticales.remove(campo.toUpper());
    marcarVerticales();
    ajustarAnchos();
}

// Built again from the names each time, as the same field may have another index in a new model.
void Rejilla::marcarVerticales()
{
    QSet<int> secciones;
    for (const QString &campo : std::as_const(m_verticales))
        if (const int c = columna(campo); c >= 0)
            secciones.insert(c);
    m_encabezado->setVerticales(secciones);
}

void Rejilla::ajustarAnchos()
{
    // In stretch mode the header shares out the width itself.
    if (m_ajustar || !m_modelo)
        return;
    m_aplicando = true;
    for (int c : columnasVisibles()) {
        // A stored width is used as it is, without the limit below; zero or less means fitting to
        // the contents.
        const int ancho = m_anchos.value(nombreColumna(c), -1);
        if (ancho > 0) {
            m_vista->setColumnWidth(c, ancho);
        } else {
            // Fitted to the rows at hand, but a long description must not push the
            // other columns off the screen.
            m_vista->resizeColumnToContents(c);
            m_vista->setColumnWidth(c, std::min(m_vista->columnWidth(c), kAnchoMaximo));
        }
    }
    m_aplicando = false;
}

void Rejilla::setPie(const QString &campo, const QString &formato)
{
    m_pies.insert(campo.toUpper(), formato);
    m_pie->show();
    recalcularPies();
}

// A field without a column looks up -1, which is not a key in the footer, and gives an empty text.
QString Rejilla::textoPie(const QString &campo) const
{
    return m_pie->textos().value(columna(campo));
}

// Only the rows that pass the proxy's filter are added. m_filasDelPie, when set, can leave out
// more, and it is given the row number of the source model. A value that cannot be read as money
// adds nothing.
Dinero Rejilla::suma(int columna) const
{
    Dinero total;
    for (int f = 0; f < m_proxy->rowCount(); ++f) {
        const QModelIndex i = m_proxy->index(f, columna);
        if (m_filasDelPie && !m_filasDelPie(m_proxy->mapToSource(i).row()))
            continue;
        total += rejilla::comoDinero(i.data(Qt::EditRole)).value_or(Dinero());
    }
    return total;
}

void Rejilla::recalcularPies()
{
    if (m_pies.isEmpty())
        return;
    QHash<int, QString> textos;
    for (auto it = m_pies.cbegin(); it != m_pies.cend(); ++it) {
        const int c = columna(it.key());
        if (c >= 0)
            textos.insert(c, rejilla::formatoNumero(suma(c), it.value()));
    }
    m_pie->setTextos(textos);
    if (!m_ajustar) {
        // A sum wider than its column would spill over its neighbours.
        QFont negrilla = m_pie->font();
        negrilla.setBold(true);
        const QFontMetrics medidas(negrilla);
        for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
            // Measured in bold because the footer paints in bold. The 10 pixels cover the 6 that
            // it trims from the sides, 2 on the left and 4 on the right. Columns are only widened:
            // a text 90 wide takes a column of 80 to 100 and leaves one of 120 alone.
            const int ancho = medidas.horizontalAdvance(it.value()) + 10;
            if (m_vista->columnWidth(it.key()) < ancho)
                m_vista->setColumnWidth(it.key(), ancho);
        }
    }
}

Rejilla::Colores Rejilla::colores(const QModelIndex &indice) const
{
    const QPalette &p = m_vista->palette();
    Colores c{p.color(QPalette::Base), p.color(QPalette::Text)};
    // Uses the row as shown, so the stripes still alternate after sorting or filtering.
    if (m_alternas && indice.row() % 2 == 1)
        c.fondo = m_colorAlterno;
    // Comes last, so it starts from the colours already chosen; it gets the source index, not the
    // proxy's.
    if (m_pintor)
        m_pintor(m_proxy->mapToSource(indice), c);
    return c;
}

// For rows in groups A, A, B this is true only for the second, and only in the group column. The
// first row has none above it to compare with.
bool Rejilla::grupoRepetido(const QModelIndex &indice) const
{
    return m_proxy->columnaGrupo() >= 0 && indice.column() == m_proxy->columnaGrupo() &&
           indice.row() > 0 && m_proxy->grupo(indice.row()) == m_proxy->grupo(indice.row() - 1);
}

// For the same A, A, B this is true only for the third row; the first one does not count as a
// start.
bool Rejilla::iniciaGrupo(int fila) const
{
    return m_proxy->columnaGrupo() >= 0 && fila > 0 &&
           m_proxy->grupo(fila) != m_proxy->grupo(fila - 1);
}
