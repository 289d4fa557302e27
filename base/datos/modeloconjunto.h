#pragma once

#include "base/datos/conjuntodatos.h"

#include <QAbstractTableModel>

namespace datos {

/// A table model over a client data set for the grids: one column per field, rows as loaded,
/// and the next packet fetched when a view scrolls to the end of what it has.
class ModeloConjunto : public QAbstractTableModel
{
    Q_OBJECT
public:
    /// How many rows the model knows of.
    enum class Cuenta { Desconocida, Parcial, Completa };

    explicit ModeloConjunto(ConjuntoDatos *conjunto, QObject *padre = nullptr);

    ConjuntoDatos *conjunto() const { return m_conjunto; }
    Cuenta cuenta() const;
    /// Column titles by field name (the grids' captions).
    void setTitulo(const QString &campo, const QString &titulo);
    /// Fields shown as check boxes: "S" checked, "N" unchecked.
    void setCasilla(const QString &campo, bool casilla = true);
    void setSoloLectura(bool soloLectura) { m_soloLectura = soloLectura; }

    int rowCount(const QModelIndex &padre = {}) const override;
    int columnCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    bool canFetchMore(const QModelIndex &padre) const override;
    void fetchMore(const QModelIndex &padre) override;

    /// A value as the grids show it: dates "yyyy/MM/dd", timestamps with the time, money
    /// with the field's decimals and thousands separators.
    static QString texto(const DefCampo &campo, const QVariant &valor);

private:
    ConjuntoDatos *m_conjunto;
    QHash<QString, QString> m_titulos;
    QSet<QString> m_casillas;
    bool m_soloLectura = true;
};

} // namespace datos
