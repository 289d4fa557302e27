#pragma once

#include "seguimiento/reglas/viajes.h"
#include "seguimiento/ventanas/ventanaescaneo.h"

class QDateEdit;
class Rejilla;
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
    void campoCambiado(const QString &campo) override;

private:
    /// Reads the point's flags and shows the trip controls when it dispatches by vehicle;
    /// false when it takes no exits.
    bool aplicarPunto(int punto);
    void abrirViaje();
    void grabarViaje();
    void cancelarViaje();
    void verAbiertos();
    void tomarViaje(int fila);
    void cerrarViaje();
    void confirmarCierre();
    void cancelarCierre();
    void buscarRemisiones();
    void validarViaje();
    void verRemisiones();
    /// "Remisiones seleccionadas" closed: its deletions stored, the trip's text rebuilt.
    void remisionesCerradas();
    void quitarRemision();
    void refrescarRemisiones();
    void mostrarRemisiones();
    /// Back to the unit code box once a panel is done.
    void volverAlCodigo();
    /// The current trip, or none (0): every new exit record carries it. The trip panels
    /// left open for another trip close: each acts only on the trip it was opened for.
    void ponerViaje(int id, const QString &vehiculo);
    /// Closes the trip panels, their pending changes dropped (deleted remission lines
    /// are stored, as when the list closes).
    void cerrarPaneles();
    void mostrarNumeroViaje();
    void llenarListas();

    bool eventFilter(QObject *objeto, QEvent *evento) override;

    Tdmctrinv &m_ctrinv;
    seguimiento::ViajesDespacho &m_viajes;
    QComboBox *LBod;
    QLabel *LVeh, *LViaje;
    QLineEdit *EVeh, *EViaje;
    QPushButton *SBAbrirViaje, *SBCerrarViaje, *SBViajes;
    QList<QWidget *> m_controlesViaje; ///< shown only at points that dispatch by vehicle
    // "Nuevo viaje"
    QWidget *PanelNuevo;
    QComboBox *LVehiculo, *LConductor, *ViajeHoy;
    QDateEdit *FechaViaje;
    QPushButton *SBGrabarViaje, *SBCancelarViaje;
    // "Viajes abiertos"
    QWidget *PanelAbiertos;
    Rejilla *GrillaViajes;
    // "Cerrar viaje"
    QWidget *PanelCerrar;
    QLineEdit *ECVehiculo, *ECConductor, *ERemisiones;
    QPushButton *SBCerrar, *SBCancelarCierre, *SBBuscarRemisiones, *SBRemisiones, *SBValidar;
    // "Remisiones seleccionadas"
    QWidget *PanelRemisiones;
    Rejilla *GrillaRemisiones;
    QPushButton *NavPrimero, *NavAnterior, *NavSiguiente, *NavUltimo, *NavEliminar, *NavRefrescar;

    int m_orden = 0;
    int m_punto = 0; ///< the current point: the assigned one, then the point of the last save
    int m_viaje = 0;
    int m_numeroViaje = 0; ///< VIDE_VIAJE of the current trip
    int m_viajeCierre = 0; ///< the trip "Cerrar viaje" was opened for
    QString m_vehiculoViaje;
    bool m_cerrando = false;
};
