#pragma once

#include "base/bd/firebird.h"
#include <QDateTime>

namespace instalador {

/// What the movement generator is asked for.
struct ParametrosHistoria
{
    qint64 movimientos = 1000; ///< movements to store, exactly
    QDateTime desde;           ///< first possible timestamp
    QDateTime hasta;           ///< last possible timestamp (now, for a living demo)
    quint32 semilla = 1;       ///< same seed, same history
    /// Leave the newest trip open (with a remission that does not match yet) and close the
    /// others with remissions that match what they dispatched.
    bool dejarViajeAbierto = true;
};

struct ResultadoHistoria
{
    qint64 movimientos = 0;
    qint64 unidades = 0;
    int viajes = 0;
    int remisiones = 0;
};

/// Fills a company database with a history of unit movements that obeys the route rules of
/// the control-point chain found in BODEGA_CONTROL: units enter point 1, move one point
/// at a time, leave each point at most once, exits at vehicle points belong to dispatch
/// trips, and a few units are returned to the previous point. Needs control points,
/// articles and, for vehicle points, vehicles and customers. Throws bd::ErrorBD, or
/// std::invalid_argument when the database lacks what a history needs.
ResultadoHistoria generarHistoria(bd::Conexion &db, const ParametrosHistoria &p);

} // namespace instalador
