#pragma once

#include "seguimiento/reglas/consultasviaje.h"
#include "seguimiento/ventanas/dialogoviaje.h"

class QLabel;
class Tdmctrinv;

/// "Validación viaje": per article, what the trip handed over in `viaje_pendiente` has
/// dispatched against what its remissions ask for, with the vehicle's capacity; a row with
/// a difference is painted (red below zero, yellow above), and its detail lists the unit
/// codes that left on the trip.
class Tfvalviaje : public DialogoViaje
{
    Q_OBJECT
public:
    Tfvalviaje(Tfdm &dm, Tdmctrinv &ctrinv, QWidget *padre = nullptr);
    ~Tfvalviaje() override;

    QLabel *LVehiculo, *LCapTotal;
    Rejilla *grillaCodigos;

protected:
    void listar() override;
    bool llenarDetalle(int fila) override;

private:
    seguimiento::ConsultasViaje *m_datos;
};
