#pragma once

#include "seguimiento/reglas/viajes.h"
#include "seguimiento/ventanas/ventanaescaneo.h"

class PanelCierreViaje;
class PanelNuevoViaje;
class PanelRemisiones;
class PanelViajesAbiertos;
class Tdmctrinv;

/// "Salida producto": an operator registers the units that leave a control point. A unit
/// leaves a point after an entry there, or straight after leaving the point before it, and
/// leaves each point once. At points that dispatch by vehicle every exit belongs to the
/// current dispatch trip, which the window opens, picks from the open trips and closes when
/// what left matches its remissions (seguimiento::ViajesDespacho). The trip buttons act on
/// mouse clicks only; the trip panels are windows of their own (the exit window's F2 and
/// Esc do not act in them), and they close when another trip becomes current.
class Tfsalida : public VentanaEscaneo
{
    Q_OBJECT
public:
    /// `ctrinv`: where the window hands its trip to the remission search and the trip check.
    Tfsalida(Tfdm &dm, TfdmArt &articulos, Tdmctrinv &ctrinv, QWidget *padre = nullptr);
    ~Tfsalida() override;

    int orden() const { return m_orden; }
    int viajeActual() const { return m_viaje; }

protected:
    void valoresIniciales() override;
    /// Shows the trip controls when the point dispatches by vehicle.
    void mostrarPunto(const seguimiento::PuntoControl &p) override;

private:
    /// The point, date, code and article boxes, and the trip's vehicle, number and buttons.
    void crearControles();
    /// The trip panels and what they tell the window.
    void crearPaneles(Tdmctrinv &ctrinv);
    void abrirViaje();
    void cerrarViaje();
    /// A trip opened or picked in a panel becomes the current one.
    void tomarViaje(int id, const QString &vehiculo);
    /// The trip `viaje` was closed: the panels close, and the window has no trip if it was
    /// the current one.
    void viajeCerrado(int viaje);
    /// Back to the unit code box once a panel is done.
    void volverAlCodigo();
    /// The current trip, or none (0): every new exit record carries it. The trip panels
    /// left open for another trip close: each acts only on the trip it was opened for.
    void ponerViaje(int id, const QString &vehiculo);
    /// Closes the trip panels, their pending changes dropped (deleted remission lines
    /// are stored, as when the list closes).
    void cerrarPaneles();
    void mostrarNumeroViaje();

    seguimiento::ViajesDespacho &m_viajes;
    QComboBox *LBod;
    QLineEdit *EVeh;
    QLineEdit *m_cajaViaje;            ///< the current trip's number of the day
    QList<QWidget *> m_controlesViaje; ///< shown only at points that dispatch by vehicle
    PanelNuevoViaje *m_panelNuevo;
    PanelViajesAbiertos *m_panelAbiertos;
    PanelCierreViaje *m_panelCierre;
    PanelRemisiones *m_panelRemisiones;

    int m_orden = 0;
    int m_viaje = 0;
    int m_numeroViaje = 0; ///< VIDE_VIAJE of the current trip
    QString m_vehiculoViaje;
};
