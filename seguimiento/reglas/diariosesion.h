#pragma once

#include "seguimiento/reglas/diario.h"

#include <QString>

#include <memory>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// The journal of the session signed in on `tramvel`, in `carpeta`.
std::shared_ptr<DiarioEstacion> diarioDeSesion(const QString &carpeta, bd::Conexion &tramvel);

/// What became, at sign-in, of the scans an earlier session of this station left pending.
struct PendientesAnteriores
{
    QString apartado; ///< where an unreadable journal was moved; empty when it was fine
    int antes = 0;    ///< pending when the session opened; nothing was replayed when 0
    ResultadoReproduccion reproduccion;
    int quedan = 0; ///< still pending after the replay
};

/// Stores the scans this station took while its server was away and an earlier session
/// could not store (the program was closed, stopped or killed).
PendientesAnteriores grabarPendientesAnteriores(const QString &carpeta, bd::Conexion &tramvel);

} // namespace seguimiento
