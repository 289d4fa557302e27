#pragma once

#include "seguimiento/ventanas/ventanaescaneo.h"

/// "Entrada producto": an operator registers the units that come into a control point.
/// A unit may enter a point only right after it reached the point before it (the first
/// point takes new units); at points that need neither an entry document nor a vehicle,
/// an accepted code is stored at once.
class Tfentrada : public VentanaEscaneo
{
    Q_OBJECT
public:
    Tfentrada(Tfdm &dm, TfdmArt &articulos, QWidget *padre = nullptr);

    QComboBox *LBod;  ///< control point (BODC_COD)
    QComboBox *LOper; ///< operator (BDOP_ID)
    QLineEdit *EDoc;  ///< entry document (MVIN_NRODOC)
    QLineEdit *EVeh;  ///< vehicle (MVIN_VEHICULO)

    int orden() const { return m_orden; }

protected:
    void valoresIniciales() override;
    void campoCambiado(const QString &campo) override;
    /// Shows the boxes the point asks for.
    void mostrarPunto(const seguimiento::PuntoControl &p) override;

private:
    QLabel *m_etiquetaDocumento, *m_etiquetaVehiculo, *m_etiquetaOperario;
    int m_orden = 0;
    int m_ultimoOperario = 0; ///< the operator of the last record, for the next ones
};
