/*
 * Fits the shared document logic of DocumentosCuenta to payables. The constructor supplies the
 * server's procedure, table and column names, and the public methods hand their arguments to the
 * base, which runs the queries and interprets the rows. The two id searches differ in the
 * procedure they name.
 */
#include "contabilidad/reglas/dmcxp.h"

#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kTipoAnticipoProveedor = 55;

} // namespace

// The first braces fill Lado by position, so their order must match its declaration: swapping two
// names still compiles but queries the wrong object. The final true makes searches read NUMPROV as
// well.
Tfdmcxp::Tfdmcxp(Tfdm &fdm, QObject *padre)
    : DocumentosCuenta(fdm,
                       {u"BUSCA_ID_DOC_CXPAGAR"_s,
                        u"SALDO_DOC_CXPAGAR"_s,
                        u"ANTICIPOS_PROVEEDOR"_s,
                        u"ANPR_ID"_s,
                        u"EGRE_ID"_s,
                        kTipoAnticipoProveedor,
                        true},
                       {u"INTERFAZ_CXPAGAR"_s, u"INCP_ID"_s, u"INCP_NOMBRE"_s},
                       padre)
{
    setObjectName(u"fdmcxp"_s);
    m_consulta.CBorrar.setObjectName(u"CCxpagar"_s);
}

int Tfdmcxp::id_doc(
    int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    return idDoc(m_lado.busqueda, tipo, prefijo, numero, nit, fecha);
}

int Tfdmcxp::id_doc_p(
    int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    // This procedure must take the same five arguments and answer the same columns, NUMPROV
    // included, because buscar reads both alike.
    return idDoc(u"BUSCA_ID_DOC_CXPAGAR_P"_s, tipo, prefijo, numero, nit, fecha);
}

bool Tfdmcxp::valide_doc_cxpagar(const QString &nit,
                                 int tipo,
                                 const QString &prefijo,
                                 const QString &numero,
                                 const QDate &fecha,
                                 Campo &id,
                                 Campo &rtfte,
                                 Campo &rtiva,
                                 Campo &rtica,
                                 Campo &rcree,
                                 Campo &dtof,
                                 Campo &saldo,
                                 Campo &numprov)
{
    // The braces bind Campos by position; `numprov` takes the place of `extra`.
    return validar(
        nit, tipo, prefijo, numero, fecha, {id, rtfte, rtiva, rtica, rcree, dtof, saldo, numprov});
}

Dinero Tfdmcxp::saldo_doc_cxpagar(int tipo, int id, const QDate &fecha)
{
    return saldoDoc(tipo, id, fecha);
}
