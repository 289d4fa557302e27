#pragma once

#include "seguimiento/ventanas/panelviaje.h"

class QComboBox;
class QDateEdit;

/// "Nuevo viaje": the vehicle, driver, date and trip of the day of a new dispatch trip.
/// Saving it stores the trip (what the rules refuse is told, and the panel stays).
class PanelNuevoViaje : public PanelViaje
{
    Q_OBJECT
public:
    PanelNuevoViaje(QWidget *ventana, Tfdm &dm, seguimiento::ViajesDespacho &viajes);

    /// A new trip in the form: the vehicles and drivers read again, the rules' date, the
    /// day's first trip.
    void abrir();

signals:
    /// The trip was stored; the panel hid.
    void viajeAbierto(int id, const QString &vehiculo);

private:
    void llenarListas();
    void grabar();
    void cancelar();

    QComboBox *m_vehiculo;
    QComboBox *m_conductor;
    QDateEdit *m_fecha;
    QComboBox *m_viajeHoy;
};
