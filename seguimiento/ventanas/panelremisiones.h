#pragma once

#include "seguimiento/ventanas/panelviaje.h"

class Rejilla;

/// "Remisiones seleccionadas": a trip's remissions with their printed numbers, to walk
/// through and take out of the trip. What was taken out is stored when the list is
/// refreshed or closed.
class PanelRemisiones : public PanelViaje
{
    Q_OBJECT
public:
    PanelRemisiones(QWidget *ventana, Tfdm &dm, seguimiento::ViajesDespacho &viajes);

    /// Reads the remissions of trip `viaje` and shows them.
    void abrir(int viaje);

signals:
    /// The list closed with what was taken out stored.
    void guardadas();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    /// To the row `destino` answers for the current row and the row count.
    void mover(int (*destino)(int actual, int filas));
    void quitar();
    void refrescar();

    Rejilla *m_grilla;
    int m_viaje = 0;
};
