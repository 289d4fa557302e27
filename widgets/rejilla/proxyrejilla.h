#pragma once

#include "widgets/rejilla/condicionfiltro.h"

#include <QHash>
#include <QSortFilterProxyModel>

#include <functional>

namespace rejilla {

/// A grid's view of its model: the rows already loaded that pass the filter row's
/// conditions, in the order of the sort keys the user chose by clicking titles. Sorting and
/// filtering never ask the database again; rows that arrive with the next packet are placed
/// and filtered as they come. Asking for more rows goes through to the model, so a view
/// that scrolls to the end still loads the next packet.
///
/// With a group column, rows with the same value in it stay together, groups in the order
/// in which they first appear in the model, and the sort keys order the rows within each
/// group.
class ProxyRejilla : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    struct Clave
    {
        int columna;
        Qt::SortOrder orden;
        bool operator==(const Clave &) const = default;
    };

    explicit ProxyRejilla(QObject *padre = nullptr);

    void setSourceModel(QAbstractItemModel *modelo) override;

    /// Sort keys, first the most significant; none keeps the model's order.
    void setOrden(const QList<Clave> &claves);
    const QList<Clave> &orden() const { return m_claves; }

    void setCondicion(int columna, const QString &texto);
    QString condicion(int columna) const;
    void limpiarCondiciones();
    bool hayCondiciones() const { return !m_condiciones.isEmpty(); }

    /// The window's own filter on the loaded rows (a source row is shown when it answers
    /// true), on top of the filter row's conditions; none shows every row.
    void setFiltroFilas(std::function<bool(int filaFuente)> filtro);

    void setColumnaGrupo(int columna);
    int columnaGrupo() const { return m_grupo; }
    /// The value that decides a row's group (in the proxy's rows).
    QString grupo(int fila) const;

    /// Display patterns of numeric columns (rejilla::formatoNumero), by column.
    void setFormatos(const QHash<int, QString> &formatos);
    QVariant data(const QModelIndex &indice, int rol) const override;

    /// Rows are numbered 1, 2, 3... in the order they are shown.
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

    /// Compares two typed cell values: empty first, numbers and money by value, dates and
    /// times in time order, texts ignoring letter case as the user's language sorts them.
    static int comparar(const QVariant &a, const QVariant &b);

protected:
    bool filterAcceptsRow(int filaFuente, const QModelIndex &padre) const override;
    bool lessThan(const QModelIndex &izquierda, const QModelIndex &derecha) const override;

private:
    QHash<int, QString> m_formatos;
    void reordenar();
    int primeraDelGrupo(int filaFuente) const;
    QString grupoFuente(int filaFuente) const;

    QList<Clave> m_claves;
    QHash<int, CondicionFiltro> m_condiciones;
    std::function<bool(int)> m_filtroFilas;
    int m_grupo = -1;
    mutable QHash<QString, int> m_primeras; // group value -> first source row, rebuilt lazily
    mutable bool m_primerasValidas = false;
};

} // namespace rejilla
