#pragma once

#include "seguimiento/ventanas/ventanaescaneo.h"

#include <QHash>

class Tdmctrinv;

/// "Devolución producto": a unit goes back from the user's control point to the point
/// before it in the chain. The unit's furthest movement must be at the user's point; the
/// return is stored as an entry at the point before, with the reason typed in "Motivo:"
/// before the code (each new record starts without one). A return never beeps.
class Tfdevolucion : public VentanaEscaneo
{
    Q_OBJECT
public:
    Tfdevolucion(Tfdm &dm, TfdmArt &articulos, Tdmctrinv &ctrinv, QWidget *padre = nullptr);
    ~Tfdevolucion() override;

    QLineEdit *cajaPunto, *cajaMotivo, *cajaOperario;
    QLabel *nombrePunto, *nombreOperario;

protected:
    void valoresIniciales() override;
    void campoCambiado(const QString &campo) override;
    bool pitaAlGrabar() const override { return false; }

private:
    Tdmctrinv &m_ctrinv;
    QHash<int, QString> m_puntos, m_operarios; ///< names shown beside the boxes
};
