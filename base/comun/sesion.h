#pragma once

#include <QByteArray>
#include <QString>

/// The one record of the signed-in user and company, filled by the sign-in and read by
/// every window.
struct Sesion
{
    QString servidor; ///< database location
    QString usuario;  ///< user code, also the connection's user name
    QString clave;    ///< the user's database password; only to open connections
    QString compania; ///< company code (COMP_COD)
    bool es_administrador = false;
    QString nombre_usuario;
    int agencia = 0;     ///< branch (SUCU_ID), 0 = none
    int punto_venta = 0; ///< assigned control point (PTVT_ID), 0 = none
    int vendedor = 0;    ///< operator id (VEND_COD), 0 = none
    QString modulo = QStringLiteral("INVENTARIO");
    int duracion_busquedas = 0; ///< ms
    QString color_ventana;      ///< decimal 0x00BBGGRR colour number
    QString color_final_ventana;

    struct DatosCompania
    {
        QString nit, nombre, direccion, telefonos, encabezado;
        QByteArray logo;
    } datos_compania;
};
