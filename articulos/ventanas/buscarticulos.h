#pragma once

#include "articulos/reglas/busqueda.h"
#include "widgets/ventanahija.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class Navegador;
class Rejilla;
class Tfdm;

namespace datos {
class ModeloConjunto;
}

/// "Busqueda de artículos": finds articles by code or by words of the description, shows
/// unit, taxes, stock and price, and leaves the chosen code in `articulo_seleccionado`.
/// The search runs as the user types from the third character, with "Buscar" or Enter in
/// the search box, and on a click on a column title (ordered by that column). Typing faster
/// than the database answers runs one search for the text as it is when the last one ends,
/// never one per keystroke.
class TFBuscarticulos : public VentanaHija
{
    Q_OBJECT
public:
    /// `hermanas`: how many windows the main window already holds (they size and place it).
    TFBuscarticulos(Tfdm &dm, int hermanas, QWidget *padre = nullptr);
    ~TFBuscarticulos() override;

    /// Builds the statement of a search ordered by `orden` (empty: the default) and
    /// records the column in `orden_busqueda`; does not run it.
    void compone_query(const QString &orden);
    /// How many searches have reached the database (for tests and the benchmark).
    int busquedas() const { return m_busquedas; }

    QRadioButton *radioCodigo, *radioDescripcion;
    QLineEdit *TxBuscar;
    QCheckBox *casillaPosicion;
    QPushButton *botonBuscar;
    Rejilla *grilla;
    Navegador *nav;
    QPushButton *SBActualizar, *SBBarras, *SBExistencia, *SBSelecciona, *SBSalir;
    QTimer *Timer1;

signals:
    /// A search has put its rows in the grid.
    void buscado();

protected:
    void activada() override;
    bool teclaEnControl(QObject *control, QKeyEvent *evento) override;

private:
    /// Composes and runs a search; `orden` as compone_query.
    void buscar(const QString &orden = {});
    /// Runs the statement composed last; on a failure the grid keeps the rows it had.
    void ejecutar();
    void posicionar(const QString &codigo);
    QString codigoActual() const;
    void seleccionar();
    void actualizar();
    void existencia();
    void barras();

    Tfdm &m_dm;
    articulos::BusquedaArticulos *m_datos;
    datos::ModeloConjunto *m_modelo;
    QTimer *m_alEscribir;
    bool m_soloConsulta = false;
    bool m_focoEnBusqueda = false;
    QString m_recordado;
    QString m_modulo;
    QString m_orden; ///< the column whose title the user clicked; empty: the default
    QString m_sql;
    QVariantList m_valores;
    int m_busquedas = 0;
};
