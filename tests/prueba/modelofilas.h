#pragma once

#include "base/comun/dinero.h"

#include <QAbstractTableModel>
#include <QDate>

namespace prueba {

/// A grid's model in small, over rows held in memory: typed values under EditRole, the
/// grid's texts under DisplayRole (money with two decimals, dates "yyyy/MM/dd"), and one
/// check-box column ("S"/"N") that shows no text. Tests fill `titulos` and `filas`.
class ModeloFilas : public QAbstractTableModel
{
public:
    QStringList titulos;
    QList<QVariantList> filas;
    int columnaCasilla = -1;
    bool numerarFilas = false; ///< the vertical header shows 1, 2, 3...

    int rowCount(const QModelIndex &p = {}) const override
    {
        return p.isValid() ? 0 : int(filas.size());
    }
    int columnCount(const QModelIndex &p = {}) const override
    {
        return p.isValid() ? 0 : int(titulos.size());
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (rol != Qt::DisplayRole)
            return {};
        if (o == Qt::Horizontal)
            return titulos.value(s);
        return numerarFilas ? QVariant(s + 1) : QVariant();
    }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        const QVariant v = filas.at(i.row()).at(i.column());
        if (rol == Qt::EditRole)
            return v;
        if (rol == Qt::CheckStateRole && i.column() == columnaCasilla)
            return v.toString() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked;
        if (rol != Qt::DisplayRole || i.column() == columnaCasilla)
            return {};
        if (v.metaType() == QMetaType::fromType<Dinero>())
            return v.value<Dinero>().formato(2);
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
        return v.toString();
    }
};

} // namespace prueba
