/*
 * Checks a scanned unit code and reads what a control point allows. revisar tests length, article
 * and route in that order and stops at the first failure, so the server's route procedure is asked
 * only about codes whose article was found. The three queries go through leer, which prepares each
 * statement at its first use and drops all three when the connection's generation changes. punto
 * also remembers each point it reads, to answer while the connection is lost.
 */
#include "seguimiento/reglas/reglasruta.h"

#include "articulos/reglas/dmart.h"
#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"
#include "seguimiento/reglas/codigounidad.h"

using namespace Qt::StringLiterals;

namespace seguimiento {

ReglasRuta::ReglasRuta(bd::Conexion &tramvel, TfdmArt &articulos)
    : m_db(tramvel)
    , m_articulos(articulos)
{
}

ReglasRuta::~ReglasRuta() = default;

QList<QVariantList> ReglasRuta::leer(std::unique_ptr<bd::Sentencia> &sentencia,
                                     const QString &sql,
                                     const QVariantList &valores)
{
    // This has to come before sentencia is tested: it refers to one of the three members, so a
    // reset here makes the code below prepare it again.
    if (m_generacion != m_db.generacion()) {
        // Another connection (or the same one opened again): handles of the old one are gone.
        m_punto.reset();
        m_rechazo.reset();
        m_anterior.reset();
        m_generacion = m_db.generacion();
    }
    if (!sentencia)
        sentencia = std::make_unique<bd::Sentencia>(m_db, sql);
    bd::Transaccion t(m_db, bd::Transaccion::Modo::Lectura);
    sentencia->ejecutar(t, valores);
    QList<QVariantList> filas;
    while (sentencia->siguiente())
        filas.append(sentencia->fila());
    sentencia->cerrar();
    t.confirmar();
    return filas;
}

PuntoControl ReglasRuta::punto(int codigo)
{
    QList<QVariantList> filas;
    try {
        filas = leer(m_punto,
                     u"SELECT BODC_ORDEN, BODC_ENTRADA, BODE_SALIDA, BODC_DOCUMENTO, "
                     "BODC_VEHICULO, BODC_OPERARIO FROM BODEGA_CONTROL "
                     "WHERE BODC_COD = ?"_s,
                     {codigo});
    } catch (const bd::ErrorBD &e) {
        // While the server is away a window goes on with what it last knew of its point.
        const auto it = m_conocidos.constFind(codigo);
        // Only a lost connection is covered, and only for a code read before; every other error
        // goes on to the caller.
        if (e.tipo() != ClaseFallo::ConexionPerdida || it == m_conocidos.cend())
            throw;
        return *it;
    }
    // p refers to the remembered entry, so filling it updates the cache. Clearing it first means a
    // point that is no longer in the table is remembered as not existing, without its old
    // permissions.
    PuntoControl &p = m_conocidos[codigo];
    p = PuntoControl();
    if (filas.isEmpty())
        return p;
    const QVariantList &f = filas.first();
    // Only an exact S counts as yes; a null column reads as no.
    auto si = [&f](int i) { return f.value(i).toString() == u"S"_s; };
    p.existe = true;
    p.orden = f.value(0).toInt();
    p.entradas = si(1);
    p.salidas = si(2);
    p.documento = si(3);
    p.vehiculo = si(4);
    p.operario = si(5);
    return p;
}

int ReglasRuta::anterior(int orden)
{
    // MIN answers one row even when nothing matches, with a null that becomes 0. For orden 3, if
    // points 4 and 7 both have order 2, the answer is 4.
    return leer(m_anterior,
                u"SELECT MIN(BODC_COD) FROM BODEGA_CONTROL WHERE BODC_ORDEN = ?"_s,
                {orden - 1})
        .value(0)
        .value(0)
        .toInt();
}

QString ReglasRuta::rechazo(const QString &codigo, int punto, Movimiento movimiento)
{
    // An entry is sent as S and 0, a return as S and 1, an exit as N and 0, so the last value is
    // what tells a return from an entry. A null answer becomes an empty text, which means no
    // objection.
    return leer(m_rechazo,
                u"EXECUTE PROCEDURE RUTA_RECHAZO(?, ?, ?, ?)"_s,
                {codigo,
                 punto,
                 movimiento == Movimiento::Salida ? u"N"_s : u"S"_s,
                 movimiento == Movimiento::Devolucion ? 1 : 0})
        .value(0)
        .value(0)
        .toString();
}

Revision
ReglasRuta::revisar(const QString &codigo, FormaCodigo forma, int punto, Movimiento movimiento)
{
    Revision r;
    // With the default minimum of 12, a code of 11 characters stops here, with articulo still
    // empty.
    if (codigounidad::largo(codigo) < forma.largoMinimo) {
        r.resultado = Revision::Resultado::Corto;
        r.mensaje = u"Código incorrecto."_s;
        return r;
    }
    r.articulo = codigounidad::articulo(codigo, forma.sufijo);
    m_articulos.desc_articulo(r.articulo, r.descripcion);
    // An empty description is the only sign that the article was not found.
    if (r.descripcion.isEmpty()) {
        r.resultado = Revision::Resultado::ArticuloInexistente;
        r.mensaje = u"El artículo "_s + r.articulo + u" no existe o está inactivo."_s;
        return r;
    }
    r.mensaje = rechazo(codigo, punto, movimiento);
    // An empty message leaves resultado at its initial Aceptado.
    if (!r.mensaje.isEmpty())
        r.resultado = Revision::Resultado::FueraDeRuta;
    return r;
}

} // namespace seguimiento
