/*
 * Reads the lists of points and operators, and holds the buffer in which one new movement is
 * written. nuevo starts the record, the caller fills in CActivo, and grabar gives it a server id
 * and applies it, while descartar drops the pending changes.
 */
#include "seguimiento/reglas/registromovimiento.h"

#include "base/bd/firebird.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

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
    return opciones(tramvel,
                    u"SELECT BODC_COD, BODC_NOMBRE FROM BODEGA_CONTROL ORDER BY BODC_NOMBRE"_s);
}

Opciones operarios(bd::Conexion &tramvel)
{
    return opciones(tramvel,
                    u"SELECT BDOP_ID, BDOP_NOMBRE FROM BODEGA_OPERARIO ORDER BY BDOP_NOMBRE"_s);
}

RegistroMovimiento::RegistroMovimiento(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , PActivo(u"PActivo"_s, this)
    , CActivo(u"CActivo"_s, this)
    , borrar(&tramvel, this)
{
    setObjectName(u"registroMovimiento"_s);
    PActivo.setConexion(&tramvel);
    PActivo.setConsulta(u"SELECT * FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID = ?"_s);
    PActivo.setNombreConsulta(u"TMovimiento"_s);
    CActivo.setProveedor(&PActivo);
    CActivo.setParametros({0});
    // Runs on each insertion, so the date is the moment the record was started, not the moment it
    // is stored.
    CActivo.despuesDeInsertar = [this](datos::ConjuntoDatos &c) {
        c.asignar(u"MVIN_ID"_s, 0);
        c.asignar(u"MVIN_FECHA"_s, QDateTime::currentDateTime());
    };
}

void RegistroMovimiento::nuevo()
{
    // Closing and reopening leaves the previous record behind before a new one is inserted.
    CActivo.cerrar();
    CActivo.abrir();
    CActivo.insertar();
}

bool RegistroMovimiento::grabar()
{
    // The drawn id must replace the provisional 0 before the record is posted and applied.
    const QVariant id = borrar.valor(u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s);
    CActivo.asignar(u"MVIN_ID"_s, id);
    CActivo.publicar();
    // No error is tolerated, and a count of 0 errors means the record was stored.
    return CActivo.aplicarCambios(0) == 0;
}

void RegistroMovimiento::descartar()
{
    CActivo.cancelarCambios();
}

} // namespace seguimiento
