#pragma once

#include "seguimiento/ventanas/panelviaje.h"

class Rejilla;

/// "Viajes abiertos": the dispatch trips not closed yet; a double click on one makes it the
/// window's current trip.
class PanelViajesAbiertos : public PanelViaje
{
    Q_OBJECT
public:
    PanelViajesAbiertos(QWidget *ventana, Tfdm &dm, seguimiento::ViajesDespacho &viajes);

    /// Reads the open trips again and shows them.
    void abrir();

signals:
    /// The user picked a trip; the panel hides after telling it.
    void viajeElegido(int id, const QString &vehiculo);

private:
    void elegir(int fila);

    Rejilla *m_grilla;
};
