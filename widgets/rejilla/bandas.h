#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace rejilla {

/// A strip above or below a grid's table whose parts line up with the table's columns and
/// follow them when they are resized, moved, hidden or scrolled sideways.
class BandaColumnas : public QWidget
{
    Q_OBJECT
protected:
    BandaColumnas(QTableView *vista, QWidget *padre);

    /// The part of this strip under the table's title row (left of it sit the row numbers).
    QRect zonaTitulos() const;
    /// A column's place in this strip, empty when it is hidden.
    QRect seccion(int columna) const;
    virtual void columnasMovidas() { update(); }

    QTableView *m_vista;
};

/// The filter row: one edit box per column, in which the user types that column's
/// condition (see CondicionFiltro). Shown when the window's "Habilitar filtros" is checked.
class FilaFiltros : public BandaColumnas
{
    Q_OBJECT
public:
    FilaFiltros(QTableView *vista, QWidget *padre);

    /// Makes one box per column of the model; boxes that stay keep their text.
    void ajustarColumnas(int columnas);
    QLineEdit *editor(int columna) const { return m_editores.value(columna); }
    void limpiar();
    QSize sizeHint() const override;

signals:
    void condicionCambiada(int columna, const QString &texto);

protected:
    void columnasMovidas() override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    QWidget *m_marco; // clips the boxes to the title row's width
    QList<QLineEdit *> m_editores;
};

/// The footer row: a text per column (sums), right-aligned under the column.
class PieRejilla : public BandaColumnas
{
    Q_OBJECT
public:
    PieRejilla(QTableView *vista, QWidget *padre);

    void setTextos(const QHash<int, QString> &textos);
    const QHash<int, QString> &textos() const { return m_textos; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QHash<int, QString> m_textos;
};

} // namespace rejilla
