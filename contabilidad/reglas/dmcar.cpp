/*
 * Binds the shared account-document logic of DocumentosCuenta to customers. The constructor hands
 * the base the names of the receivables procedures, the advances table and the interface table;
 * lookup, validation and balance then go straight to base methods. The one query written here
 * reads the branch from the customer movements.
 */
#include "contabilidad/reglas/dmcar.h"

#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kTipoAnticipoCliente = 45;

} // namespace

Tfdmcar::Tfdmcar(Tfdm &fdm, QObject *padre)
    : DocumentosCuenta(fdm,
                       {u"BUSCA_ID_DOC_CARTERA"_s,
                        u"SALDO_DOC_CARTERA"_s,
                        u"ANTICIPOS_CLIENTE"_s,
                        u"ANCL_ID"_s,
                        u"RECA_ID"_s,
                        kTipoAnticipoCliente,
                        false},
                       {u"INTERFAZ_CARTERA"_s, u"INCA_ID"_s, u"INCA_NOMBRE"_s},
                       padre)
{
    setObjectName(u"fdmcar"_s);
    m_consulta.CBorrar.setObjectName(u"CCartera"_s);
    fdm.ConfigurarProviders(this);
}

int Tfdmcar::id_doc(
    int tipo, const QString &prefijo, const QString &numero, const QString &nit, const QDate &fecha)
{
    return idDoc(m_lado.busqueda, tipo, prefijo, numero, nit, fecha);
}

bool Tfdmcar::valide_doc_cartera(const QString &nit,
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
                                 Campo &sucursal)
{
    // The eight fields travel as one positional list. They share the type Campo, so two swapped
    // ones would still compile and receive each other's values.
    return validar(
        nit, tipo, prefijo, numero, fecha, {id, rtfte, rtiva, rtica, rcree, dtof, saldo, sucursal});
}

// When a document has several movements, the one with the lowest MVCL_ID decides.
void Tfdmcar::aceptado(int tipo, int id, Campo &sucursal)
{
    // The branch the customer movement of the document was made for.
    const QVariantList f = m_consulta.primeraFila(
        u"SELECT FIRST 1 MVCL_SUCURSAL FROM MOVIMIENTO_CLIENTES WHERE MVCL_TIPOREF = ? AND "
        "MVCL_IDREF = ? ORDER BY MVCL_ID"_s,
        {tipo, id});
    // Without a movement the field keeps the value it came with.
    if (!f.isEmpty())
        sucursal.asignar(f.value(0).toString());
}

Dinero Tfdmcar::saldo_doc_cartera(int tipo, int id, const QDate &fecha)
{
    return saldoDoc(tipo, id, fecha);
}
