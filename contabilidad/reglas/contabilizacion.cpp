#include "contabilidad/reglas/contabilizacion.h"

#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;

namespace contabilidad {

namespace {

ElegirInterfaz &elegirInterfaz()
{
    static ElegirInterfaz elegir;
    return elegir;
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
    const int anioNiif = p.niif ? m_fdm.configuracion_entera(u"CONTABILIDAD"_s,
                                                             u"GENERAL"_s,
                                                             u"ANO BALANCE DE APERTURA NIIF"_s)
                                : 0;
    QVariantList respuesta = m_fdm.Tramvel.primeraFila(
        u"SELECT * FROM %1(?, ?)"_s.arg(QLatin1String(p.local)), {id, interfaz});
    if (respuesta.isEmpty())
        return 0;
    const int comprobante = respuesta.value(2).toInt();
    if (respuesta.value(0).toInt() > 0) {
        mostrarErrores(p.errores, id, false);
    } else if (p.niif && fecha.year() >= anioNiif) {
        respuesta = m_fdm.Tramvel.primeraFila(
            u"SELECT * FROM %1(?, ?, ?)"_s.arg(QLatin1String(p.niif)), {id, interfaz, comprobante});
        if (respuesta.isEmpty())
            return comprobante;
        if (respuesta.value(0).toInt() > 0)
            mostrarErrores(p.erroresNiif, id, p.encabezadoNiif);
    }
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
