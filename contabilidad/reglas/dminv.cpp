/*
 * Sets up inventory posting with its interface table, key and name column.
 */
#include "contabilidad/reglas/dminv.h"

using namespace Qt::StringLiterals;

TfdmInv::TfdmInv(Tfdm &fdm, QObject *padre)
    : ModuloContable(fdm, {u"INTERFAZ_INVENTARIO"_s, u"ININ_ID"_s, u"ININ_NOMBRE"_s}, padre)
{
    setObjectName(u"fdmInv"_s);
}
