#include "seguimiento/reglas/movimientospunto.h"

#include "base/bd/firebird.h"
#include "base/comun/formatos.h"

namespace seguimiento {

namespace {

QString sn(bool si)
{
    return si ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

MovimientosPunto::MovimientosPunto(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , PMovimiento(QStringLiteral("PMovimiento"), this)
    , PResumen(QStringLiteral("PResumen"), this)
    , PDashboard(QStringLiteral("PDashboard"), this)
    , CMovimiento(QStringLiteral("CMovimiento"), this)
    , CResumen(QStringLiteral("CResumen"), this)
    , CDashboard(QStringLiteral("CDashboard"), this)
    , m_db(tramvel)
{
    setObjectName(QStringLiteral("movimientosPunto"));
    for (datos::Proveedor *p : {&PMovimiento, &PResumen, &PDashboard}) {
        p->setConexion(&tramvel);
        p->setPermitirComandoCliente(true);
    }
    CMovimiento.setProveedor(&PMovimiento);
    CResumen.setProveedor(&PResumen);
    CDashboard.setProveedor(&PDashboard);
    CResumen.setTextoComando(
        QStringLiteral("SELECT * FROM MOVIMIENTO_RESUMEN_CONTROL(?, ?, ?, ?)"));
    CDashboard.setTextoComando(QStringLiteral("SELECT * FROM MOVIMIENTO_DASHBOARD(?, ?, ?)"));
}

QString MovimientosPunto::compone_query(const FiltroMovimientos &filtro, QVariantList &valores)
{
    QString sql = QStringLiteral("SELECT * FROM MOVIMIENTO_CONTROL(?, ?, ?)");
    valores = {filtro.punto, formatos::fecha(filtro.desde), formatos::fecha(filtro.hasta)};
    QStringList condiciones;
    if (!filtro.texto.isEmpty()) {
        const QString campo =
            filtro.porDescripcion ? QStringLiteral("DESCRIPCION") : QStringLiteral("CODIGO");
        condiciones << QStringLiteral("POSITION(UPPER(CAST(? AS VARCHAR(%1))) IN UPPER(%2)) > 0")
                           .arg(kLargoBusqueda)
                           .arg(campo);
        valores << filtro.texto;
    }
    if (filtro.soloEntradas)
        condiciones << QStringLiteral("ENTRADA = 'S'");
    if (!condiciones.isEmpty())
        sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));
    return sql;
}

void MovimientosPunto::preparar(const FiltroMovimientos &filtro)
{
    QVariantList valores;
    CMovimiento.setTextoComando(compone_query(filtro, valores));
    CMovimiento.setParametros(valores);
}

void MovimientosPunto::resumir(const FiltroMovimientos &filtro)
{
    CResumen.cerrar();
    CResumen.setParametros({filtro.punto,
                            formatos::fecha(filtro.desde),
                            formatos::fecha(filtro.hasta),
                            sn(filtro.soloEntradas)});
    CResumen.abrir();
}

void MovimientosPunto::tablero(const FiltroMovimientos &filtro, const QDate &hasta)
{
    CDashboard.cerrar();
    CDashboard.setParametros({filtro.punto, formatos::fecha(hasta), sn(filtro.soloEntradas)});
    CDashboard.abrir();
}

bool MovimientosPunto::eliminar(const MovimientoGuardado &m)
{
    return m_db.ejecutar(QStringLiteral("DELETE FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ? "
                                        "AND MVIN_FECHA = ? AND BODC_COD = ? AND MVIN_ENTRADA = ?"),
                         {m.codigo, m.fecha, m.punto, m.entrada}) > 0;
}

} // namespace seguimiento
