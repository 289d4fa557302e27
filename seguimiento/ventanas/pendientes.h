#pragma once

#include "seguimiento/reglas/diario.h"
#include "widgets/ventanahija.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class Tfdm;

/// "Pendientes": the scans of this station that are not stored yet (the server did not
/// answer) and the ones the server refused when they were stored later, with its reason.
/// F2 tries to store the pending ones now; Supr drops the selected scan after asking, and
/// the drop is written to the error log with the user and the time (the journal keeps it
/// too).
class VentanaPendientes : public VentanaHija
{
    Q_OBJECT
public:
    explicit VentanaPendientes(Tfdm &dm, QWidget *padre = nullptr);
    ~VentanaPendientes() override;

    QTableWidget *tabla;
    QLabel *LResumen;
    QPushButton *SBReintentar; ///< "F2:Reintentar"
    QPushButton *SBDescartar;  ///< "Supr:Descartar"
    QPushButton *SBSalir;      ///< "Esc:Salir"

protected:
    void activada() override;

private:
    void llenar();
    void reintentar();
    void descartar();
    Tfdm &m_dm;
    std::shared_ptr<seguimiento::DiarioEstacion> m_diario;
    QList<seguimiento::LecturaPendiente> m_filas;
};
