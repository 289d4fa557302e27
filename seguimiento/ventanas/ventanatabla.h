#pragma once

#include "widgets/ventanahija.h"

#include <functional>

class PanelDegradado;
class QPushButton;
class Rejilla;
class Tfdm;

namespace datos {
class ModeloConjunto;
}
namespace seguimiento {
class TablaMaestra;
}

/// What the two maintenance windows of the tracking share: one editable grid over a whole
/// table, a navigator (first, previous, next, last, insert, delete), "F2: Grabar" and
/// "Esc:Salir", the selected cell painted while the grid has the focus.
class VentanaTabla : public VentanaHija
{
    Q_OBJECT
public:
    Rejilla *grilla;
    QPushButton *SBGrabar, *SBSalir;
    QPushButton *navPrimero, *navAnterior, *navSiguiente, *navUltimo, *navInsertar, *navBorrar;

protected:
    VentanaTabla(Tfdm &dm,
                 const QString &titulo,
                 QSize tamano,
                 const QString &tabla,
                 const QString &clave,
                 QWidget *padre);

    /// Stores the pending changes; whether the window may close.
    virtual bool grabar() = 0;
    /// The fields shown, in this order, with their titles.
    void columnas(std::initializer_list<std::pair<const char *, const char *>> titulos);
    void closeEvent(QCloseEvent *evento) override;

    Tfdm &m_dm;
    seguimiento::TablaMaestra *m_tabla;
    datos::ModeloConjunto *m_modelo;

private:
    /// Runs a step of the navigator or of the grid on the data set, reporting a failure,
    /// and keeps the table on the data set's current row.
    void editar(const std::function<void()> &paso, bool desdeLaTabla = false);
    void irA(int fila, bool desdeLaTabla = false);
    void salir();
};
