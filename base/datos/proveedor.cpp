/*
 * Names the provider; its connection and statement come from setters later.
 */
#include "base/datos/proveedor.h"

namespace datos {

Proveedor::Proveedor(const QString &nombre, QObject *duenio)
    : QObject(duenio)
{
    setObjectName(nombre);
}

} // namespace datos
