#pragma once

#include "seguimiento/ventanas/ventanatabla.h"

/// "Puntos de control (Bodegas)": the control points and their flags. A store that fails
/// keeps the window open with the rows that failed.
class Tfbodegas : public VentanaTabla
{
    Q_OBJECT
public:
    explicit Tfbodegas(Tfdm &dm, QWidget *padre = nullptr);
    ~Tfbodegas() override;

protected:
    bool grabar() override;
};
