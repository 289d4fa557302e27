#include "contabilidad/reglas/contabilizacion.h"

#include "base/bd/firebird.h"
#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;

namespace contabilidad {

namespace {

ElegirInterfaz &elegirInterfaz()
{
    static ElegirInterfaz elegir;
    return elegir;
}

/// The one row a posting procedure answers, read in the posting's transaction; empty when
/// it answers none.
QVariantList respuestaDe(bd::Transaccion &t, const QString &sql, const QVariantList &valores)
{
    bd::Sentencia s(t.conexion(), sql);
    s.ejecutar(t, valores);
    QVariantList fila = s.siguiente() ? s.fila() : QVariantList();
    s.cerrar();
    return fila;
}

bool aceptada(const QVariantList &respuesta)
{
    return respuesta.value(1).toString().trimmed() == u"S"_s;
}

} // namespace

void Contabilizador::setElegirInterfaz(ElegirInterfaz elegir)
{
    elegirInterfaz() = std::move(elegir);
}

Contabilizador::Contabilizador(Tfdm &fdm, Area area)
    : m_fdm(fdm)
    , m_area(std::move(area))
{
}

int Contabilizador::abre_interfaz(int tipo, const QString &prefijo, bool elegir)
{
    const QList<QVariantList> filas = m_fdm.Tramvel.filas(
        u"SELECT %1 AS ID, %2 AS NOMBRE FROM %3 WHERE TIDO_COD = ? AND PREF_PRE = "
        "CAST(? AS VARCHAR(50)) ORDER BY %1"_s.arg(m_area.id, m_area.nombre, m_area.tabla),
        {tipo, prefijo});
    if (filas.isEmpty()) {
        m_fdm.interlocutor().informacion(u"No se han definido interfaces para el tipo "_s +
                                         m_fdm.nombre_tipo(tipo) + u" con prefijo "_s + prefijo +
                                         u". No podrá grabar hasta no definirla."_s);
        return 0;
    }
    if (!elegir)
        return 0;
    if (filas.size() == 1)
        return filas.first().value(0).toInt();
    QList<std::pair<int, QString>> opciones;
    for (const QVariantList &f : filas)
        opciones.append({f.value(0).toInt(), f.value(1).toString()});
    return elegirInterfaz() ? elegirInterfaz()(opciones) : 0;
}

int Contabilizador::primeraInterfaz(int tipo, const QString &prefijo)
{
    return m_fdm.Tramvel
        .valor(u"SELECT MIN(%1) FROM %2 WHERE TIDO_COD = ? AND PREF_PRE = CAST(? AS VARCHAR(50))"_s
                   .arg(m_area.id, m_area.tabla),
               {tipo, prefijo})
        .toInt();
}

int Contabilizador::contabilizar(const Posteo &p, int id, int interfaz, const QDate &fecha)
{
    // Nothing of an earlier posting may read as this one's outcome, whatever ends it.
    m_fdm.contabilizado = false;
    // Read before anything is posted: a bad setting must not cost a voucher already made.
    const int anioNiif = p.niif ? m_fdm.configuracionEntera(u"CONTABILIDAD"_s,
                                                            u"GENERAL"_s,
                                                            u"ANO BALANCE DE APERTURA NIIF"_s)
                                : 0;
    // Both phases share one transaction: a local voucher is never committed before its NIIF
    // phase has run, and a failure in either (a database error, a lost connection) leaves
    // the vouchers both books had before. What the NIIF phase records as errors is committed
    // with the local voucher: the error list names that state and the next posting mends it.
    bd::Transaccion t(m_fdm.Tramvel);
    QVariantList respuesta =
        respuestaDe(t, u"SELECT * FROM %1(?, ?)"_s.arg(QLatin1String(p.local)), {id, interfaz});
    if (respuesta.isEmpty()) {
        t.confirmar();
        return 0;
    }
    const int comprobante = respuesta.value(2).toInt();
    const bool erroresLocales = respuesta.value(0).toInt() > 0;
    bool erroresNiif = false;
    if (!erroresLocales && p.niif && fecha.year() >= anioNiif) {
        respuesta = respuestaDe(t,
                                u"SELECT * FROM %1(?, ?, ?)"_s.arg(QLatin1String(p.niif)),
                                {id, interfaz, comprobante});
        erroresNiif = !respuesta.isEmpty() && respuesta.value(0).toInt() > 0;
    }
    t.confirmar();
    // The boxes wait for the user: only once nothing is held open on the server.
    if (erroresLocales)
        mostrarErrores(p.errores, id, false);
    else if (erroresNiif)
        mostrarErrores(p.erroresNiif, id, p.encabezadoNiif);
    m_fdm.contabilizado = aceptada(respuesta);
    return comprobante;
}

void Contabilizador::mostrarErrores(int tipo, int id, bool niif)
{
    QString texto = niif ? u"Se presentaron los siguientes errores en la contabilización niif: "_s
                         : u"Se presentaron los siguientes errores en la contabilización: "_s;
    const QList<QVariantList> filas = m_fdm.Tramvel.filas(
        u"SELECT ERRO_CODIGO, ERRO_CADENA FROM ERRORES WHERE ERRO_TIPODOC = ? AND ERRO_IDDOC = ? "
        "ORDER BY ERRO_ID"_s,
        {tipo, id});
    for (const QVariantList &f : filas)
        texto += f.value(0).toString() + u':' + f.value(1).toString() + u' ';
    m_fdm.interlocutor().informacion(texto);
}

QString Contabilizador::nombre_copia(int primero, int segundo)
{
    return m_fdm.Tramvel.valor(u"SELECT * FROM NRO_COPIA(?, ?)"_s, {primero, segundo}).toString();
}

} // namespace contabilidad
