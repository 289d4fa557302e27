#pragma once

#include "seguimiento/reglas/consultasviaje.h"
#include "seguimiento/ventanas/dialogoviaje.h"

class QDateEdit;
class QLineEdit;
class Tdmctrinv;

/// "Búsqueda de remisiones sin despachar": the sales remissions of a period that no trip
/// carries yet; the ones the user selects join the trip the exit window handed over
/// (`viaje_pendiente`, emptied on taking it), after its highest item.
class Tfbuscremi : public DialogoViaje
{
    Q_OBJECT
public:
    Tfbuscremi(Tfdm &dm, Tdmctrinv &ctrinv, QWidget *padre = nullptr);
    ~Tfbuscremi() override;

    QDateEdit *desde, *hasta;
    QLineEdit *cajaBuscar;
    QPushButton *SBBuscar, *SBSelVarios;
    Rejilla *grillaDetalle;

signals:
    /// The selected remissions are stored on the trip; the dialog closes.
    void aceptada();

protected:
    void listar() override;
    bool llenarDetalle(int fila) override;

private:
    void buscar();
    void seleccionarVarios();
    seguimiento::ConsultasViaje *m_datos;
};
