#pragma once

#include "widgets/pivote/cubo.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QStandardItemModel;
class QTableView;

/// The pivot grid: the title, one selector per page field ("(Todos)" or one value), and a
/// table whose leading columns are the row fields, then one column per value of the column
/// fields and "Total", with one row per value of the row fields and a "Total" row. Each
/// cell counts the data rows that fall in it.
class TablaDinamica : public QWidget
{
    Q_OBJECT
public:
    explicit TablaDinamica(QWidget *padre = nullptr);

    /// New data and layout: the pivot is computed again (the pages start on the layout's
    /// choice). Throws when the layout names a field the data does not have.
    void cargar(const QStringList &campos,
                const QList<QVariantList> &filas,
                const pivote::Disposicion &disposicion);
    /// Empties the pivot.
    void limpiar();
    /// Puts the current cell on the one where data row `fila` counts.
    void mostrarFila(int fila);

    const pivote::Cubo &cubo() const { return m_cubo; }
    QTableView *tabla() const { return m_tabla; }
    QComboBox *selectorPagina(const QString &campo) const;

private:
    void calcular();
    void pintar();

    QLabel *m_titulo;
    QHBoxLayout *m_paginas;
    QTableView *m_tabla;
    QStandardItemModel *m_modelo;
    QStringList m_campos;
    QList<QVariantList> m_filas;
    pivote::Disposicion m_disposicion;
    pivote::Cubo m_cubo;
    QHash<QString, QComboBox *> m_selectores;
};
