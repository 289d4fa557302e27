#pragma once

#include "base/comun/dinero.h"
#include "base/exportar/tabla.h"
#include "widgets/rejilla/proxyrejilla.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

class QMenu;
class QPrinter;
class QTableView;

namespace rejilla {
class VistaRejilla;
class EncabezadoRejilla;
class FilaFiltros;
class PieRejilla;
} // namespace rejilla

/// The one data grid of the program: every browser, search and maintenance window shows
/// its rows through it. Over any table model (normally a datos::ModeloConjunto) it offers a
/// filter row, local sort on several columns, incremental search, footers with sums,
/// visual grouping, row numbers, check-box columns, colours per cell, and the popup menu
/// "&Copiar", "Se&lecccionar todo", "&Imprimir", "&Guardar selección".
///
/// Everything it does works on the rows already loaded: the database is asked again only
/// for the next packet, when the table scrolls to its end. Columns are the model's columns
/// and are named by the model's field names (or by their titles for other models).
///
/// Sorting: a click on a title sorts by that column alone, a second click reverses it;
/// Ctrl+click adds the column as the next sort key, or reverses it if it already is one.
///
/// Grouping is visual: the group column's value shows only on the first row of each
/// group, a line separates groups, and the rows of a group stay together in the order the
/// groups first appear. Subtotals are the model's own rows (the dashboards' server rows
/// carry them); the grid adds none.
///
/// Printing reads every remaining packet first, since a report shows the whole result;
/// filtering, search, footers, copy and export work on the loaded rows. Writing a file
/// that fails throws, as every failure does, on its way to the error path. A window sets
/// its grid up once:
///
///     m_rejilla->setModelo(m_modeloMovimientos);          // titles and check boxes there
///     m_rejilla->setColumnas({"ARTICULO", "DESCRIPCION", "UNIDADES"});
///     m_rejilla->setPie("UNIDADES", "#,###");
///     m_rejilla->setNumerosFila(true);
///     m_rejilla->setDuracionBusquedas(sesion.duracion_busquedas);
///     m_rejilla->setTituloImpresion("Movimiento Consolidado Mensual");
///     m_rejilla->setNombreExportar("Inventario");
///     connect(ckfiltro, &QCheckBox::toggled, m_rejilla, &Rejilla::setFiltrosVisibles);
///     connect(m_rejilla, &Rejilla::dobleClic, this, [this](int fila) { ... });
class Rejilla : public QWidget
{
    Q_OBJECT
public:
    struct Colores
    {
        QColor fondo;
        QColor texto;
    };
    /// Colours a cell of the model (a source index) before it is painted or printed, as a
    /// window's "paint yellow when the brand is empty" rules do.
    using Pintor = std::function<void(const QModelIndex &fuente, Colores &colores)>;
    using Clave = rejilla::ProxyRejilla::Clave;

    explicit Rejilla(QWidget *padre = nullptr);
    ~Rejilla() override;

    // --- data -------------------------------------------------------------------------
    void setModelo(QAbstractItemModel *modelo);
    QAbstractItemModel *modelo() const;
    rejilla::ProxyRejilla *proxy() const { return m_proxy; }
    QTableView *vista() const;
    /// The model is there and holds data (a closed data set holds none).
    bool datosAbiertos() const;
    /// Model row of the current row; -1 when there is none.
    int filaActual() const;
    /// Makes a model row current (when the filter shows it).
    void irAFila(int filaModelo);
    /// Moves the current row among the rows shown, as a navigator does.
    enum class Paso { Primera, Anterior, Siguiente, Ultima };
    void moverFila(Paso paso);
    /// Makes a field's column the current one, on the current row.
    void irAColumna(const QString &campo);
    /// Model rows of the selection, in the order shown.
    QList<int> filasSeleccionadas() const;

    // --- columns ----------------------------------------------------------------------
    /// Model column of a field (or title); -1 when there is none.
    int columna(const QString &campo) const;
    /// Shows these fields in this order and hides the others.
    void setColumnas(const QStringList &campos);
    void setColumnaVisible(const QString &campo, bool visible);
    void setAnchoColumna(const QString &campo, int ancho);
    /// Columns share the grid's width instead of keeping their own.
    void setAjustarAlAncho(bool ajustar);

    // --- behaviour --------------------------------------------------------------------
    /// Read-only (the default) selects whole rows and searches as the user types; an
    /// editable grid selects cells and edits them, check boxes included.
    void setSoloLectura(bool soloLectura);
    bool soloLectura() const { return m_soloLectura; }
    void setSeleccionMultiple(bool multiple);
    void setFiltrosVisibles(bool visibles);
    bool filtrosVisibles() const;
    /// Types a condition into a column's filter box (see rejilla::CondicionFiltro).
    void setFiltro(const QString &campo, const QString &condicion);
    void limpiarFiltros();
    void setNumerosFila(bool numerar);
    void setFilasAlternas(bool alternas, const QColor &color = QColor(0xC0, 0xC0, 0xC0));
    void setDuracionBusquedas(int ms);
    int duracionBusquedas() const;
    /// Paints the current cell blue with yellow text while the grid has the focus, grey
    /// with white text when it has not.
    void setResaltarCeldaActual(bool resaltar);
    bool resaltarCeldaActual() const { return m_resaltarCelda; }
    void setAgrupacion(const QString &campo);
    /// Writes a field's title from bottom to top, for narrow columns such as check boxes;
    /// the title row grows to hold the longest of them.
    void setTituloVertical(const QString &campo, bool vertical = true);
    void setPintor(Pintor pintor)
    {
        m_pintor = std::move(pintor);
        update();
    }

    // --- sort -------------------------------------------------------------------------
    void setOrden(const QList<Clave> &claves);
    QList<Clave> orden() const { return m_proxy->orden(); }

    // --- footers ----------------------------------------------------------------------
    /// How a numeric field's cells are shown: a pattern of rejilla::formatoNumero()
    /// ("#,###.00"); an empty pattern shows the plain value again.
    void setFormato(const QString &campo, const QString &patron);
    /// A click on a title asks `ordenar` for the rows ordered by that field (the window
    /// reads them again, the database sorts) instead of sorting the loaded rows; the grid
    /// then marks the column. Without it (the default) titles sort locally.
    void setOrdenEnServidor(std::function<void(const QString &campo)> ordenar)
    {
        m_ordenServidor = std::move(ordenar);
    }
    /// The sum of a field's column over the rows shown, in the footer, formatted as
    /// rejilla::formatoNumero() does ("#,###", "#,###.00"...).
    void setPie(const QString &campo, const QString &formato);
    /// Which model rows the footers add up (all by default): a grid whose model carries its
    /// own subtotal rows leaves those out, or they would count twice.
    void setFilasDelPie(std::function<bool(int filaModelo)> cuenta)
    {
        m_filasDelPie = std::move(cuenta);
        recalcularPies();
    }
    QString textoPie(const QString &campo) const;
    Dinero suma(int columna) const;

    // --- popup commands and their settings ----------------------------------------------
    void setTituloImpresion(const QString &titulo) { m_tituloImpresion = titulo; }
    QString tituloImpresion() const { return m_tituloImpresion; }
    void setNombreExportar(const QString &nombre) { m_nombreExportar = nombre; }
    QString nombreExportar() const { return m_nombreExportar; }
    /// The printer the user set up for the whole program ("Configurar impresora..."), which
    /// the print preview then prints on with its paper, orientation and margins; owned by
    /// whoever passes it and alive as long as the grid. Without one the grid prints on the
    /// system's default printer with margins of 10 mm.
    void setImpresora(QPrinter *impresora) { m_impresora = impresora; }
    QPrinter *impresora() const { return m_impresora; }
    QMenu *menu() const { return m_menu; }

    /// Copies the selection (or the current cell) as tab-separated text; false when there
    /// is nothing to copy.
    bool copiar();
    /// Selects every row shown; false when the data is closed or empty.
    bool seleccionarTodo();
    /// Opens the print preview of the grid.
    void imprimir();
    /// Prints the grid as the preview shows it into a PDF file; false if it cannot.
    bool imprimirPdf(const QString &ruta);
    /// Renders the grid onto a printer; the preview and the PDF use it.
    void pintarImpresion(QPrinter *impresora);
    /// Asks for a file name and format and writes the selection there.
    void guardarSeleccion();
    /// Writes the selection under `nombre` in the format of filter entry 1 to 5, adding the
    /// format's extension by the rule of exportar::conExtension(). Returns the file written.
    QString guardarSeleccionComo(const QString &nombre, int entradaFiltro);
    /// The selection as it is exported: its rows in the order shown, the columns shown in
    /// their order (or, in an editable grid, the selected ones).
    exportar::Tabla tablaSeleccion() const;

    // --- for painting and printing ------------------------------------------------------
    /// Colours of a cell of the table (a proxy index), selection aside.
    Colores colores(const QModelIndex &indice) const;
    /// The group column's value is repeated from the row above and is left blank.
    bool grupoRepetido(const QModelIndex &indice) const;
    bool iniciaGrupo(int fila) const;
    /// Field name (or title) of a model column, upper-cased.
    QString nombreColumna(int columna) const;
    /// Model columns shown, in the order shown.
    QList<int> columnasVisibles() const;

signals:
    void filaActualCambiada(int filaModelo);
    void dobleClic(int filaModelo);

private:
    void pulsarTitulo(int columna, Qt::KeyboardModifiers modificadores);
    void marcarOrden();
    void recalcularPies();
    std::function<bool(int)> m_filasDelPie;
    void armarMenu();
    void modeloCambiado();
    void aplicarColumnas();
    void marcarVerticales();
    /// Columns fitted to the rows loaded, up to kAnchoMaximo; widths the window or the
    /// user set are kept.
    void ajustarAnchos();
    static constexpr int kAnchoMaximo = 320;

    rejilla::ProxyRejilla *m_proxy;
    rejilla::VistaRejilla *m_vista;
    rejilla::EncabezadoRejilla *m_encabezado;
    rejilla::FilaFiltros *m_filtros;
    rejilla::PieRejilla *m_pie;
    QMenu *m_menu;
    QAbstractItemModel *m_modelo = nullptr;
    QHash<QString, QString> m_pies;     // field -> format
    QHash<QString, QString> m_formatos; // field -> display pattern
    std::function<void(const QString &)> m_ordenServidor;
    QString m_campoOrdenServidor;
    void aplicarFormatos();
    // Column layout by field name: a model reset (a data set opened again) clears the
    // table's own, so it is applied again after each.
    QStringList m_orden; // fields shown, in order; empty = all
    QSet<QString> m_ocultas;
    QSet<QString> m_verticales;
    QHash<QString, int> m_anchos;
    bool m_aplicando = false;
    bool m_ajustar = false;
    bool m_filtrosVisibles = false;
    int m_columnasConocidas = -1;
    Pintor m_pintor;
    QString m_tituloImpresion;
    QString m_nombreExportar;
    QPrinter *m_impresora = nullptr;
    QColor m_colorAlterno;
    bool m_alternas = true;
    bool m_soloLectura = true;
    bool m_resaltarCelda = false;
    QString m_grupo;
};
