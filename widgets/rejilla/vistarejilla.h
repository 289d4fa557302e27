#pragma once

#include <QHeaderView>
#include <QTableView>
#include <QTimer>

namespace rejilla {

/// The title row of a grid: tells which keyboard modifiers went with a click, so that Ctrl
/// can add a sort column, and marks every sort column with its direction and, when there
/// are several, its place among them.
class EncabezadoRejilla : public QHeaderView
{
    Q_OBJECT
public:
    explicit EncabezadoRejilla(QWidget *padre = nullptr);

    /// Sort marks: column -> (direction, position 1, 2...).
    struct Marca
    {
        Qt::SortOrder orden;
        int posicion;
    };
    void setMarcas(const QHash<int, Marca> &marcas);
    /// Sections whose title is written from bottom to top.
    void setVerticales(const QSet<int> &secciones);

signals:
    void tituloPulsado(int columna, Qt::KeyboardModifiers modificadores);

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void paintSection(QPainter *pintor, const QRect &rect, int seccion) const override;
    QSize sectionSizeFromContents(int seccion) const override;

private:
    Qt::KeyboardModifiers m_modificadores;
    QHash<int, Marca> m_marcas;
    QSet<int> m_verticales;
};

/// The table of a grid. Typing in a read-only grid searches the current column: the view
/// moves to the first row whose text starts with what has been typed so far, and after a
/// pause of `duracionBusquedas` milliseconds the next key starts a new search. A key that
/// would leave no row matching is dropped with a beep. Ctrl+C asks the grid to copy.
class VistaRejilla : public QTableView
{
    Q_OBJECT
public:
    explicit VistaRejilla(QWidget *padre = nullptr);

    /// Width the cells of a column need, whatever width the column has now.
    int anchoContenido(int columna) const { return sizeHintForColumn(columna); }

    /// Pause that ends an incremental search; 0 or less uses the application's
    /// keyboard input interval.
    void setDuracionBusquedas(int ms);
    int duracionBusquedas() const { return m_duracion; }
    /// What has been typed in the current search.
    const QString &busqueda() const { return m_busqueda; }

    void keyboardSearch(const QString &texto) override;

signals:
    void copiarPedido();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void currentChanged(const QModelIndex &actual, const QModelIndex &anterior) override;

private:
    QTimer m_pausa;
    QString m_busqueda;
    int m_duracion = 0;
};

} // namespace rejilla
