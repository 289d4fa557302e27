#include "seguimiento/reglas/historiacodigo.h"

#include "base/bd/firebird.h"
#include "base/comun/formatos.h"
#include "seguimiento/reglas/codigounidad.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace seguimiento {

namespace {

// The unit's movements come out of IX_MVIN_CODIGO; the point, the operator and the trip are
// read by their keys, row by row. A unit has a handful of movements, so sorting them costs
// nothing however large the table is.
//
// The remissions of an exit are those of its trip that carry the unit's article; the trip's
// own list when none of them does (a remission changed after the dispatch).
const auto kSql =
    u"SELECT M.MVIN_ID, M.MVIN_FECHA, M.BODC_COD, B.BODC_NOMBRE, M.MVIN_ENTRADA, "
    "M.MVIN_DEVOLUCION, O.BDOP_NOMBRE, M.MVIN_NRODOC, M.MVIN_VIAJE, M.MVIN_VEHICULO, "
    "IIF(M.MVIN_VIAJE > 0 AND M.MVIN_ENTRADA IS DISTINCT FROM 'S', "
    "COALESCE((SELECT CAST(LIST(COALESCE(R.PREF_PRE, '') || R.REVT_NUMERO, ',') "
    "AS VARCHAR(300)) FROM VIAJES_DESPACHO_REMISIONES VR "
    "JOIN REMISIONES_VENTA R ON R.REVT_ID = VR.VIDR_IDREM "
    "WHERE VR.VIDE_ID = M.MVIN_VIAJE AND EXISTS (SELECT 1 FROM REMISIONES_VENTA_DETALLE D "
    "WHERE D.REVT_ID = R.REVT_ID AND D.ARTI_COD = M.MVIN_ARTICULO)), V.VIDE_REMISIONES), "
    "NULL) AS REMISION, M.MVIN_MOTIVODEV, M.MVIN_ARTICULO "
    "FROM MOVIMIENTO_INVENTARIO M "
    "LEFT JOIN BODEGA_CONTROL B ON B.BODC_COD = M.BODC_COD "
    "LEFT JOIN BODEGA_OPERARIO O ON O.BDOP_ID = M.BDOP_ID "
    "LEFT JOIN VIAJES_DESPACHO V ON V.VIDE_ID = M.MVIN_VIAJE "
    "WHERE M.MVIN_CODIGO = CAST(? AS VARCHAR(50)) "
    "ORDER BY M.MVIN_FECHA, M.MVIN_ID"_s;

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

struct HistoriaCodigo::Lectura
{
    explicit Lectura(bd::Conexion &db)
        : sentencia(db, kSql)
    {
    }
    bd::Sentencia sentencia;
};

QString Ubicacion::texto(const QString &codigo) const
{
    const QString cuando = formatos::fechaHora(desde);
    const QString donde = u"%1 (punto %2)"_s.arg(nombrePunto).arg(punto);
    switch (estado) {
    case Estado::SinMovimientos:
        if (codigo.isEmpty())
            return u"Escriba o lea el código de una unidad."_s;
        return u"El código %1 no tiene movimientos."_s.arg(codigo);
    case Estado::EnPunto:
        return (devuelta ? u"Está en %1: devuelto el %2."_s : u"Está en %1 desde el %2."_s)
            .arg(donde, cuando);
    case Estado::Fuera:
        if (viaje > 0)
            return u"Despachado desde %1 en el viaje %2 (vehículo %3) el %4."_s.arg(
                donde, QString::number(viaje), vehiculo, cuando);
        return u"Salió de %1 el %2."_s.arg(donde, cuando);
    }
    return {};
}

HistoriaCodigo::HistoriaCodigo(bd::Conexion &tramvel)
    : m_db(tramvel)
{
}

HistoriaCodigo::~HistoriaCodigo() = default;

bool HistoriaCodigo::codigoAdmisible(const QString &codigo)
{
    if (codigo.isEmpty() || codigounidad::largo(codigo) > kLargoCodigo)
        return false;
    // The column is ISO8859_1: a character beyond Latin-1 is in no stored code (and the
    // connection would refuse to send it).
    return std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

Ubicacion HistoriaCodigo::ubicacionTras(const QList<PasoHistoria> &pasos)
{
    Ubicacion u;
    if (pasos.isEmpty())
        return u;
    const PasoHistoria &ultimo = pasos.constLast();
    u.estado = ultimo.movimiento == Movimiento::Salida ? Ubicacion::Estado::Fuera
                                                       : Ubicacion::Estado::EnPunto;
    u.punto = ultimo.punto;
    u.nombrePunto = ultimo.nombrePunto;
    u.desde = ultimo.fecha;
    u.devuelta = ultimo.movimiento == Movimiento::Devolucion;
    if (u.estado == Ubicacion::Estado::Fuera) {
        u.viaje = ultimo.viaje;
        u.vehiculo = ultimo.vehiculo;
    }
    return u;
}

Historia HistoriaCodigo::consultar(const QString &codigo)
{
    Historia h;
    h.codigo = codigo.trimmed();
    if (!codigoAdmisible(h.codigo))
        return h;
    if (!m_lectura)
        m_lectura = std::make_unique<Lectura>(m_db);
    bd::Sentencia &s = m_lectura->sentencia;
    bd::Transaccion tr(m_db, bd::Transaccion::Modo::Lectura);
    s.ejecutar(tr, {h.codigo});
    while (s.siguiente()) {
        PasoHistoria p;
        p.id = s.valor(0).toInt();
        p.fecha = s.valor(1).toDateTime();
        p.punto = s.valor(2).toInt();
        p.nombrePunto = texto(s.valor(3));
        if (texto(s.valor(4)) != u"S"_s)
            p.movimiento = Movimiento::Salida;
        else if (texto(s.valor(5)) == u"S"_s)
            p.movimiento = Movimiento::Devolucion;
        p.operario = texto(s.valor(6));
        p.documento = texto(s.valor(7));
        p.viaje = s.valor(8).toInt();
        p.vehiculo = texto(s.valor(9));
        p.remision = texto(s.valor(10));
        p.motivo = texto(s.valor(11));
        p.articulo = texto(s.valor(12));
        h.pasos << p;
    }
    tr.confirmar();
    h.ubicacion = ubicacionTras(h.pasos);
    return h;
}

} // namespace seguimiento
