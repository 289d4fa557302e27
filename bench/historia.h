#pragma once

// The history the scan benchmarks start from: points 1 "Recepción" and 2 "Calidad", the
// article LAV, and `movimientos` entries in time order over the last months: units 0, 1,
// 2... entered point 1 and one in four (remainder 3 by 4) went on to point 2. Movement ids
// continue after them.

#include "base/bd/firebird.h"

#include <QString>

inline void historiaDeEscaneo(bd::Conexion &db, int movimientos)
{
    db.ejecutar(QStringLiteral("INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"));
    db.ejecutar(QStringLiteral("INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', 'N', "
                               "'S', 'N', 'S', 'N', 'N')"));
    db.ejecutar(QStringLiteral(
        "INSERT INTO BODEGA_CONTROL VALUES (2, '01', 2, 'Calidad', 'N', 'S', 'S', 'S', 'N', 'N')"));
    db.ejecutar(
        QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"));
    db.ejecutar(
        QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE F INTEGER = 0; BEGIN "
            "WHILE (F < N) DO BEGIN "
            "F = F + 1; INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
            "MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:F, 1, DATEADD(-(:N - :F) * 30 SECOND TO "
            "CURRENT_TIMESTAMP), "
            "'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); "
            "IF (MOD(I, 4) = 3 AND F < N) THEN BEGIN F = F + 1; "
            "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:F, 2, DATEADD(-(:N - :F) * 30 SECOND TO "
            "CURRENT_TIMESTAMP), "
            "'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); END "
            "I = I + 1; END END"),
        {movimientos});
    // Moved on by a step, not restarted: restarting a sequence is the owner's, and the
    // benchmarks sign in as the program's users.
    db.valor(QStringLiteral(
                 "SELECT GEN_ID(GEN_MVIN_ID, CAST(? AS BIGINT) - GEN_ID(GEN_MVIN_ID, 0)) FROM "
                 "RDB$DATABASE"),
             {movimientos + 10});
}
