#pragma once

#include "seguimiento/ventanas/panelviaje.h"

class QLineEdit;
class Tdmctrinv;

/// "Cerrar viaje": the trip's vehicle, driver and remissions, the search of remissions to
/// add, the list of the chosen ones, the check of what left against them, and the close,
/// which the rules refuse while an article differs. The panel acts only on the trip it was
/// opened for.
class PanelCierreViaje : public PanelViaje
{
    Q_OBJECT
public:
    /// `ctrinv`: where the panel hands its trip to the remission search and the trip check.
    PanelCierreViaje(QWidget *ventana,
                     Tfdm &dm,
                     seguimiento::ViajesDespacho &viajes,
                     Tdmctrinv &ctrinv);

    /// Opens trip `viaje` for editing and shows it.
    void abrir(int viaje);
    /// Hides, bound to no trip any more.
    void soltar();
    /// The trip's remissions changed elsewhere: rebuilt from its lines and shown.
    void remisionesCambiadas();

signals:
    /// The rules closed trip `viaje` (or found it closed already).
    void viajeCerrado(int viaje);
    void cancelado();
    /// The user asks for the list of the trip's remissions.
    void remisionesPedidas(int viaje);

private:
    void confirmar();
    void buscarRemisiones();
    void validar();
    void mostrarRemisiones();

    Tdmctrinv &m_ctrinv;
    QLineEdit *m_vehiculo;
    QLineEdit *m_conductor;
    QLineEdit *m_remisiones;
    int m_viaje = 0; ///< the trip the panel was opened for
};
