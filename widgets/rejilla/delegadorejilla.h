#pragma once

#include <QStyledItemDelegate>

class Rejilla;

namespace rejilla {

/// Paints a grid's cells with the grid's colours (alternate rows, the window's colour
/// rules, the current cell), leaves repeated group values blank and draws the line that
/// starts a group.
class DelegadoRejilla : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegadoRejilla(Rejilla *rejilla);

    void paint(QPainter *pintor,
               const QStyleOptionViewItem &opcion,
               const QModelIndex &indice) const override;

private:
    Rejilla *m_rejilla;
};

} // namespace rejilla
