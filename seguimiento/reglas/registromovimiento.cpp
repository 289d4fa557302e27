#include "seguimiento/reglas/registromovimiento.h"

#include "base/bd/firebird.h"

#include <QDateTime>

namespace seguimiento {

namespace {

Opciones opciones(bd::Conexion &db, const QString &sql)
{
    Opciones r;
    for (const QVariantList &f : db.filas(sql))
        r.append({f.at(0).toInt(), f.at(1).toString()});
    return r;
}

} // namespace

Opciones puntosDeControl(bd::Conexion &tramvel)
{
    return opciones(
        tramvel,
        QStringLiteral("SELECT BODC_COD, BODC_NOMBRE FROM BODEGA_CONTROL ORDER BY BODC_NOMBRE"));
}

Opciones operarios(bd::Conexion &tramvel)
{
    return opciones(
        tramvel,
        QStringLiteral("SELECT BDOP_ID, BDOP_NOMBRE FROM BODEGA_OPERARIO ORDER BY BDOP_NOMBRE"));
}

RegistroMovimiento::RegistroMovimiento(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , PActivo(QStringLiteral("PActivo"), this)
    , CActivo(QStringLiteral("CActivo"), this)
    , Borrar(&tramvel, this)
{
    setObjectName(QStringLiteral("registroMovimiento"));
    PActivo.setConexion(&tramvel);
    PActivo.setConsulta(QStringLiteral("SELECT * FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID = ?"));
    PActivo.setNombreConsulta(QStringLiteral("TMovimiento"));
    CActivo.setProveedor(&PActivo);
    CActivo.setParametros({0});
    CActivo.despuesDeInsertar = [this](datos::ConjuntoDatos &c) {
        c.asignar(QStringLiteral("MVIN_ID"), 0);
        c.asignar(QStringLiteral("MVIN_FECHA"), QDateTime::currentDateTime());
    };
}

void RegistroMovimiento::nuevo()
{
    CActivo.cerrar();
    CActivo.abrir();
    CActivo.insertar();
}

bool RegistroMovimiento::grabar()
{
    const QVariant id = Borrar.valor(QStringLiteral("EXECUTE PROCEDURE CAMBIE_ID_MOVINV"));
    CActivo.asignar(QStringLiteral("MVIN_ID"), id);
    CActivo.publicar();
    return CActivo.aplicarCambios(0) == 0;
}

void RegistroMovimiento::descartar()
{
    CActivo.cancelarCambios();
}

} // namespace seguimiento
