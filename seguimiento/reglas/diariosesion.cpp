/*
 * Opens the journal that belongs to a signed-in connection and replays what earlier sessions left
 * pending in it.
 */
#include "seguimiento/reglas/diariosesion.h"

#include "base/bd/firebird.h"

namespace seguimiento {

std::shared_ptr<DiarioEstacion> diarioDeSesion(const QString &carpeta, bd::Conexion &tramvel)
{
    return DiarioEstacion::deSesion(carpeta, tramvel.credenciales());
}

PendientesAnteriores grabarPendientesAnteriores(const QString &carpeta, bd::Conexion &tramvel)
{
    const auto diario = diarioDeSesion(carpeta, tramvel);
    PendientesAnteriores p;
    p.apartado = diario->apartado();
    p.antes = diario->cuantasPendientes();
    if (p.antes == 0)
        return p;
    p.reproduccion = reproducir(*diario, tramvel);
    // Counted again because a replay can stop early: 5 pending, 2 stored and 1 refused leave 2.
    p.quedan = diario->cuantasPendientes();
    return p;
}

} // namespace seguimiento
