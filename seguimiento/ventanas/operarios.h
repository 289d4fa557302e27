#pragma once

#include "seguimiento/ventanas/ventanatabla.h"

/// "Operarios": the operators of the control points. A store that fails keeps the window
/// open with the rows that failed.
class Tfoperarios : public VentanaTabla
{
    Q_OBJECT
public:
    explicit Tfoperarios(Tfdm &dm, QWidget *padre = nullptr);
    ~Tfoperarios() override;

protected:
    bool grabar() override;
};
