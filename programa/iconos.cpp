#include "programa/iconos.h"

QIcon iconoPrograma()
{
    QIcon icono;
    for (int lado : {16, 22, 24, 32, 48, 64, 128, 256})
        icono.addFile(QStringLiteral(":/iconos/inventario-%1.png").arg(lado), QSize(lado, lado));
    return icono;
}

QIcon marcaProveedor()
{
    return QIcon(QStringLiteral(":/iconos/proveedor-96.png"));
}
