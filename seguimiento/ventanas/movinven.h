#pragma once

#include "base/datos/modeloconjunto.h"
#include "seguimiento/reglas/movimientospunto.h"
#include "seguimiento/ventanas/ventanaconsulta.h"

#include <QTimer>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class Rejilla;
class Tfdm;

/// "Movimiento de Inventario": the movements of one control point between two dates, a
/// summary per article and a dashboard by manufacturer and brand, refreshed every minute
/// while the window is open; an authorised user may delete a single movement.
///
/// Each grid's current row is its data set's current row: what a key or a button acts on
/// is the row the user clicked. The data sets and the statements are those of
/// `seguimiento::MovimientosPunto`, a child of the window that outlives its controls.
class Tfmovinven : public VentanaConsulta
{
    Q_OBJECT
public:
    /// `hermanas`: how many windows the main window already holds (they shift the place).
    explicit Tfmovinven(Tfdm &dm, int hermanas = 0, QWidget *padre = nullptr);
    ~Tfmovinven() override;

    /// The movement statement for the current filters, with its values (composed anew
    /// for every calculation; every typed value is bound).
    QString compone_query(QVariantList &valores) const;
    /// The filters as they stand.
    seguimiento::FiltroMovimientos filtro() const;

    void calcular();
    void verResumen();
    void verDashboard();
    void actualizar();
    void eliminar();
    /// The minute refresh: each open grid re-read, and back on the row it was on.
    void Timer1Timer();

    QDateEdit *desde, *hasta, *hastaDashboard;
    QComboBox *LBod, *buscarPor;
    QLineEdit *buscar;
    QCheckBox *soloEntradas, *ckfiltro;
    QPushButton *SBCalcula, *SBResumen, *SBDashboard, *SBEliminar, *SBActualizar, *SBSalir;
    Rejilla *grilla, *grillaResumen, *grillaDashboard;
    QWidget *panelResumen, *panelDashboard; ///< floating panels of the summary and dashboard
    QTimer Timer1;

private:
    bool m_sinServidor = false;            ///< the refresh already said the server is away
    std::array<bool, 3> m_enPantalla = {}; ///< movements, summary, dashboard were open

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    QVariant bodega() const; ///< BODI: the point chosen, null when none
    void dobleClic(int fila);
    seguimiento::MovimientosPunto *m_datos;
    datos::ConjuntoDatos &CMovimiento, &CResumen, &CDashboard;
    datos::ModeloConjunto *m_modelo, *m_modeloResumen, *m_modeloDashboard;
};
