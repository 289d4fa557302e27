/*
 * Reads a customer's surcharge and discount and decides whether an invoice is posted now. The
 * percentages come straight from one query each. The invoice method first looks up the cash-sale
 * mark and the setting, and only then hands over to the inherited posting.
 */
#include "contabilidad/reglas/dmfact.h"

#include "base/nucleo/dm.h"
#include "base/nucleo/nit.h"

using namespace Qt::StringLiterals;
using namespace nucleo;

Tfdmfact::Tfdmfact(Tfdm &fdm, QObject *padre)
    : ModuloContable(fdm, {u"INTERFAZ_VENTAS"_s, u"INVE_ID"_s, u"INVE_NOMBRE"_s}, padre)
    , m_consulta(&fdm.Tramvel, this)
{
    setObjectName(u"fdmfact"_s);
    m_consulta.CBorrar.setObjectName(u"CFactura"_s);
}

Dinero Tfdmfact::recargo_cliente(const QString &nit, const QString &sucursal)
{
    // The branch limit matches the cast to VARCHAR(50) in the query: 50 characters are looked up,
    // 51 give the default amount without asking the server.
    if (nit.size() > kLargoNit || sucursal.size() > 50)
        return {};
    return Dinero::deValor(m_consulta.valor(
        u"SELECT CLSU_RECARGO FROM CLIENTE_SUCURSALES WHERE TERC_NIT = %1 AND CLCU_COD = "
        "CAST(? AS VARCHAR(50))"_s.arg(kNit),
        {nit, sucursal}));
}

Dinero Tfdmfact::descuento_cliente(const QString &nit)
{
    if (nit.size() > kLargoNit)
        return {};
    return Dinero::deValor(m_consulta.valor(
        u"SELECT CLIE_DTOPOR FROM CLIENTES WHERE TERC_NIT = %1"_s.arg(kNit), {nit}));
}

int Tfdmfact::contabilice_factura(int id, int interfaz, const QDate &fecha)
{
    const QVariant contado = m_consulta.valor(
        u"SELECT A.AUTO_CONTADO FROM AUTORIZACIONES A JOIN FACTURAS F ON F.PREF_PRE = "
        "A.PREF_PRE WHERE F.FACT_ID = ?"_s,
        {id});
    // Trimming lets a value padded with blanks still match S. The setting is read only for such
    // invoices; other invoices go straight to posting.
    if (contado.toString().trimmed() == u"S"_s &&
        m_contable.fdm().configuracion(u"FACTURACION"_s,
                                       u"FACTURAS"_s,
                                       u"CONTABILIZAR EN LINEA LAS FACTURAS DE VENTA Y "
                                       "DEVOLUCIONES DE CONTADO"_s) != u"SI"_s) {
        // Clearing the shared flag tells later code that nothing was posted, alongside the 0
        // returned.
        m_contable.fdm().contabilizado = false;
        return 0;
    }
    return contabilizar(contabilidad::posteo::kFactura, id, interfaz, fecha);
}
