/*
 * Builds icons from embedded PNG resources: one with eight sizes for Qt to choose from, one with a
 * single size.
 */
#include "programa/iconos.h"

using namespace Qt::StringLiterals;

QIcon iconoPrograma()
{
    QIcon icono;
    for (int lado : {16, 22, 24, 32, 48, 64, 128, 256})
        icono.addFile(u":/iconos/inventario-%1.png"_s.arg(lado), QSize(lado, lado));
    return icono;
}

QIcon marcaProveedor()
{
    return QIcon(u":/iconos/proveedor-96.png"_s);
}
