/*
 * Holds the customer percentages and invoice posting of Tfdmfact together with the import lookups
 * of Tfdmimport. The lookups by NIT share the two constants below: one gives the parameter its
 * type in the query, the other stops overlong values before the server sees them. Invoice posting
 * depends on the cash-sale mark of the prefix and on a setting, and goes to the inherited
 * contabilizar once both allow it.
 */
#include "contabilidad/reglas/facturacion.h"

#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;

namespace {

// Put into the queries through arg, it leaves a question mark behind, so the NIT itself is still
// bound and never becomes part of the SQL text.
const QString kNit = u"CAST(? AS VARCHAR(50))"_s;

// A NIT longer than TERCEROS.TERC_NIT names nobody; bound, the server would refuse it as
// truncated, so the look-ups answer it as an unknown NIT without asking.
constexpr int kLargoNit = 20;

} // namespace

Tfdmfact::Tfdmfact(Tfdm &fdm, QObject *padre)
    : ModuloContable(fdm, {u"INTERFAZ_VENTAS"_s, u"INVE_ID"_s, u"INVE_NOMBRE"_s}, padre)
    , m_consulta(&fdm.Tramvel, this)
{
    setObjectName(u"fdmfact"_s);
    m_consulta.CBorrar.setObjectName(u"CFactura"_s);
}

Dinero Tfdmfact::recargo_cliente(const QString &nit, const QString &sucursal)
{
    // A NIT of 20 characters is looked up and one of 21 is not; the branch code is held to the 50
    // characters of its cast.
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
    // The mark belongs to the authorisation and is reached through the invoice's prefix. If no row
    // comes back the text is empty, and the invoice is posted like one that is not a cash sale.
    const QVariant contado = m_consulta.valor(
        u"SELECT A.AUTO_CONTADO FROM AUTORIZACIONES A JOIN FACTURAS F ON F.PREF_PRE = "
        "A.PREF_PRE WHERE F.FACT_ID = ?"_s,
        {id});
    // Anything other than SI in the setting, an empty value included, holds back a cash sale.
    if (contado.toString().trimmed() == u"S"_s &&
        m_contable.fdm().configuracion(u"FACTURACION"_s,
                                       u"FACTURAS"_s,
                                       u"CONTABILIZAR EN LINEA LAS FACTURAS DE VENTA Y "
                                       "DEVOLUCIONES DE CONTADO"_s) != u"SI"_s) {
        m_contable.fdm().contabilizado = false;
        return 0;
    }
    return contabilizar(contabilidad::posteo::kFactura, id, interfaz, fecha);
}

Tfdmimport::Tfdmimport(Tfdm &fdm, QObject *padre)
    : QObject(padre)
    , m_consulta(&fdm.Tramvel, this)
    , m_contable(fdm, {})
{
    setObjectName(u"fdmimport"_s);
    m_consulta.CBorrar.setObjectName(u"CImportacion"_s);
}

QString Tfdmimport::nombre_transportador(const QString &nit)
{
    // The empty name is also what an unknown carrier gives, so callers need a single test.
    if (nit.size() > kLargoNit)
        return {};
    return m_consulta
        .valor(u"SELECT T.TERC_NOM FROM TERCEROS T JOIN TRANSPORTADORES_INTERNAC I ON "
               "I.TERC_NIT = T.TERC_NIT WHERE T.TERC_NIT = %1 AND T.TERC_TRANS = 'S'"_s.arg(kNit),
               {nit})
        .toString();
}

QString Tfdmimport::nombre_deposito(int codigo)
{
    const QVariantList f = m_consulta.primeraFila(
        u"SELECT T.TERC_NOM, D.DETO_COD FROM TERCEROS T JOIN DEPOSITOS D ON D.TERC_NIT = "
        "T.TERC_NIT WHERE T.TERC_DEPOS = 'S' AND D.DETO_COD = ?"_s,
        {codigo});
    // The code is taken from the row, not from `codigo`, so it drops to 0 when the warehouse is
    // not found.
    deposito_cod = f.value(1).toInt();
    return f.value(0).toString();
}
