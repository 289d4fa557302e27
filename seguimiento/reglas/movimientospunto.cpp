/*
 * Feeds three data sets with the movements of a control point and deletes single movements. The
 * movement list gets new SQL from preparar for each filter and is left for the caller to open. The
 * summary and the dashboard keep the SQL fixed in the constructor, so resumir and tablero only
 * change parameters and reopen. The deletion goes straight to the connection, past the data sets.
 */
#include "seguimiento/reglas/movimientospunto.h"

#include "base/bd/firebird.h"
#include "base/comun/formatos.h"

using namespace Qt::StringLiterals;

namespace seguimiento {

namespace {

QString sn(bool si)
{
    return si ? u"S"_s : u"N"_s;
}

} // namespace

MovimientosPunto::MovimientosPunto(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , PMovimiento(u"PMovimiento"_s, this)
    , PResumen(u"PResumen"_s, this)
    , PDashboard(u"PDashboard"_s, this)
    , CMovimiento(u"CMovimiento"_s, this)
    , CResumen(u"CResumen"_s, this)
    , CDashboard(u"CDashboard"_s, this)
    , m_db(tramvel)
{
    setObjectName(u"movimientosPunto"_s);
    for (datos::Proveedor *p : {&PMovimiento, &PResumen, &PDashboard}) {
        p->setConexion(&tramvel);
        p->setPermitirComandoCliente(true);
    }
    CMovimiento.setProveedor(&PMovimiento);
    CResumen.setProveedor(&PResumen);
    CDashboard.setProveedor(&PDashboard);
    CResumen.setTextoComando(u"SELECT * FROM MOVIMIENTO_RESUMEN_CONTROL(?, ?, ?, ?)"_s);
    CDashboard.setTextoComando(u"SELECT * FROM MOVIMIENTO_DASHBOARD(?, ?, ?)"_s);
}

QString MovimientosPunto::compone_query(const FiltroMovimientos &filtro, QVariantList &valores)
{
    QString sql = u"SELECT * FROM MOVIMIENTO_CONTROL(?, ?, ?)"_s;
    valores = {filtro.punto, formatos::fecha(filtro.desde), formatos::fecha(filtro.hasta)};
    QStringList condiciones;
    if (!filtro.texto.isEmpty()) {
        // The column name is one of two literals, so no typed text enters the SQL through it.
        const QString campo = filtro.porDescripcion ? u"DESCRIPCION"_s : u"CODIGO"_s;
        condiciones << u"POSITION(UPPER(CAST(? AS VARCHAR(%1))) IN UPPER(%2)) > 0"_s
                           .arg(kLargoBusqueda)
                           .arg(campo);
        valores << filtro.texto;
    }
    if (filtro.soloEntradas)
        condiciones << u"ENTRADA = 'S'"_s;
    // With a text searched by code and soloEntradas set, the two conditions are joined by AND and
    // four values are bound, the text last; the entries condition adds no value. With no
    // conditions there is no WHERE at all.
    if (!condiciones.isEmpty())
        sql += u" WHERE "_s + condiciones.join(u" AND "_s);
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
    // The values follow the question marks of the constructor's statement. The filter's text takes
    // no part, so the summary is not narrowed by a search.
    CResumen.setParametros({filtro.punto,
                            formatos::fecha(filtro.desde),
                            formatos::fecha(filtro.hasta),
                            sn(filtro.soloEntradas)});
    CResumen.abrir();
}

void MovimientosPunto::tablero(const FiltroMovimientos &filtro, const QDate &hasta)
{
    CDashboard.cerrar();
    // The end date is the argument, not filtro.hasta, and filtro.desde is not used.
    CDashboard.setParametros({filtro.punto, formatos::fecha(hasta), sn(filtro.soloEntradas)});
    CDashboard.abrir();
}

bool MovimientosPunto::eliminar(const MovimientoGuardado &m)
{
    // The row is found by these four values, not by MVIN_ID. A null among them equals nothing in
    // SQL, so no row goes and the answer is false.
    return m_db.ejecutar(u"DELETE FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ? "
                         "AND MVIN_FECHA = ? AND BODC_COD = ? AND MVIN_ENTRADA = ?"_s,
                         {m.codigo, m.fecha, m.punto, m.entrada}) > 0;
}

} // namespace seguimiento
