#pragma once

#include "contabilidad/reglas/caja.h"
#include "contabilidad/reglas/cartera.h"
#include "contabilidad/reglas/facturacion.h"

#include <QObject>

// The suite's accounting and commercial business modules. This client creates them at
// start, in their order; their operations serve the suite's commercial windows.

/// Inventory postings.
class TfdmInv : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
