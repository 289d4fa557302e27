/*
 * Draws a cell in three steps: it fills a copy of the style option from the model, overrides its
 * colours and text with what the grid decides, and lets the style draw the result. The group line
 * goes on last.
 */
#include "widgets/rejilla/delegadorejilla.h"

#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>

namespace rejilla {

DelegadoRejilla::DelegadoRejilla(Rejilla *rejilla)
    : QStyledItemDelegate(rejilla)
    , m_rejilla(rejilla)
{
}

void DelegadoRejilla::paint(QPainter *pintor,
                            const QStyleOptionViewItem &opcion,
                            const QModelIndex &indice) const
{
    QStyleOptionViewItem o(opcion);
    // This fills the text and brushes from the model, so the overrides below must come after it.
    initStyleOption(&o, indice);
    const Rejilla::Colores c = m_rejilla->colores(indice);
    o.backgroundBrush = c.fondo;
    o.palette.setColor(QPalette::Text, c.texto);

    const QTableView *vista = m_rejilla->vista();
    if (m_rejilla->resaltarCeldaActual() && indice == vista->currentIndex()) {
        const bool foco = vista->hasFocus();
        // The colours mark the cell; the style's focus frame would only blur them.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush = foco ? QColor(Qt::blue) : QColor(0x80, 0x80, 0x80);
        o.palette.setColor(QPalette::Text, foco ? QColor(Qt::yellow) : QColor(Qt::white));
    }
    if (m_rejilla->grupoRepetido(indice))
        o.text.clear();

    const QWidget *w = o.widget;
    QStyle *estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, w);

    // Drawn after the cell, whose background would otherwise cover it. Row 0 gets no line, having
    // no group above it.
    if (indice.row() > 0 && m_rejilla->iniciaGrupo(indice.row())) {
        pintor->save();
        pintor->setPen(QPen(o.palette.color(QPalette::WindowText), 2));
        pintor->drawLine(o.rect.topLeft(), o.rect.topRight());
        pintor->restore();
    }
}

} // namespace rejilla
