/*
 * Looks up third parties by NIT in their roles of supplier, customer, employee and driver, and
 * sellers by code, and computes a NIT's check digit. The lookups share one query object,
 * m_tercero. Most go through texto() or monto(), which put kNit in the statement's %1 and bind the
 * NIT; those that need several columns read one row and copy it into the caller's fields. Not
 * finding a row is an ordinary result, given as an empty text, a default amount, zero or false.
 * The filters on state and role differ from method to method, so similar names are not
 * interchangeable.
 */
#include "terceros/reglas/dmter.h"

#include "base/nucleo/dm.h"
#include "base/nucleo/nit.h"

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace nucleo;

namespace {

constexpr int kLargoCodigo = 15; // ARTICULO.ARTI_COD

} // namespace

// The lookups run on the connection taken from fdm; m_fdm is kept for configuration values and
// messages to the user.
Tfdmter::Tfdmter(Tfdm &fdm, QObject *padre)
    : QObject(padre)
    , m_fdm(fdm)
    , m_tercero(&fdm.Tramvel, this)
{
    setObjectName(u"fdmter"_s);
    m_tercero.CBorrar.setObjectName(u"CTercero"_s);
}

// The statement must contain %1 where the NIT is compared. An empty result does not tell a NIT
// that is too long from a missing row or an empty column.
QString Tfdmter::texto(const QString &sql, const QString &nit)
{
    if (!cabe(nit, kLargoNit))
        return {};
    return m_tercero.valor(sql.arg(kNit), {nit}).toString();
}

// The counterpart of texto() for amounts, with the same %1 rule. A NIT that is too long gives a
// default Dinero without a query.
Dinero Tfdmter::monto(const QString &sql, const QString &nit)
{
    if (!cabe(nit, kLargoNit))
        return {};
    return Dinero::deValor(m_tercero.valor(sql.arg(kNit), {nit}));
}

bool Tfdmter::existe_nit(const QString &nit)
{
    if (!cabe(nit, kLargoNit))
        return false;
    return m_tercero.valor(u"SELECT 1 FROM TERCEROS WHERE TERC_NIT = %1"_s.arg(kNit), {nit})
        .isValid();
}

// Weights the digits from right to left and reduces the sum modulo 11. For "1234" the sum is 4*3 +
// 3*7 + 2*13 + 1*17 = 76, the remainder is 10 and the result 11 - 10 = 1. An empty text gives 0.
// The length check also keeps the index into kPesos within the table.
int Tfdmter::dv(const QString &nit)
{
    static constexpr int kPesos[] = {3, 7, 13, 17, 19, 23, 29, 37, 41, 43, 47, 53, 59, 67, 71};
    // Beyond the fifteenth digit there is no weight: such a NIT is outside the rule.
    if (nit.size() > int(std::size(kPesos)))
        throw std::invalid_argument(
            u"El NIT %1 tiene más de 15 dígitos: no se puede calcular su dígito de verificación."_s
                .arg(nit)
                .toStdString());
    int suma = 0;
    for (qsizetype k = 0; k < nit.size(); ++k) {
        const QChar c = nit.at(nit.size() - 1 - k);
        // isDigit() accepts the decimal digits of other scripts too. The comparison with '9'
        // leaves only ASCII ones, for which subtracting '0' gives the value.
        if (!c.isDigit() || c.unicode() > '9')
            throw std::invalid_argument(
                u"El NIT %1 tiene caracteres que no son dígitos: no se puede calcular su dígito "
                "de verificación."_s.arg(nit)
                    .toStdString());
        suma += (c.unicode() - '0') * kPesos[k];
    }
    const int r = suma % 11;
    // Remainders 0 and 1 are returned as they are, since 11 - r would give 11 or 10, which are not
    // single digits.
    return r <= 1 ? r : 11 - r;
}

QString Tfdmter::nom_tercero(const QString &nit)
{
    return texto(u"SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = %1 AND TERC_ESTADO = 'S'"_s, nit);
}

// --- suppliers ----------------------------------------------------------------------------

namespace {

// The WHERE is already open, so callers add their conditions with AND. The join leaves out a third
// party without a row in PROVEEDORES, and %1 stays unfilled until the complete statement is run.
const QString kProveedor = u"FROM TERCEROS T JOIN PROVEEDORES P ON P.TERC_NIT = T.TERC_NIT "
                           "WHERE T.TERC_NIT = %1"_s;

} // namespace

QString Tfdmter::nombre_proveedor(const QString &nit)
{
    return texto(u"SELECT T.TERC_NOM "_s + kProveedor +
                     u" AND T.TERC_ESTADO = 'S' AND T.TERC_PROV = 'S'"_s,
                 nit);
}

// Returns the TERC_PROV flag itself instead of filtering by it, so an active third party with a
// supplier row but another flag can be told from one not found.
QString Tfdmter::valide_proveedor(const QString &nit)
{
    return texto(u"SELECT T.TERC_PROV "_s + kProveedor + u" AND T.TERC_ESTADO = 'S'"_s, nit);
}

// Returns the supplier's name and fills the five fields by column position, so the SELECT list and
// the indexes below must change together. When no active supplier is found the fields keep their
// contents.
QString Tfdmter::valide_proveedor_ret(const QString &nit,
                                      Campo &retefte,
                                      Campo &rteiva,
                                      Campo &rteica,
                                      Campo &rtcree,
                                      Campo &simplificado)
{
    if (!cabe(nit, kLargoNit))
        return {};
    const QVariantList f = m_tercero.primeraFila(
        (u"SELECT T.TERC_NOM, P.PROV_RETEFTE, P.PROV_RTEIVA, P.PROV_RTEICA, P.PROV_RTCREE, "
         "P.PROV_SIMPLIFICADO "_s +
         kProveedor + u" AND T.TERC_ESTADO = 'S' AND T.TERC_PROV = 'S'"_s)
            .arg(kNit),
        {nit});
    if (f.isEmpty())
        return {};
    retefte.asignarMonto(f.value(1));
    rteiva.asignarMonto(f.value(2));
    rteica.asignarMonto(f.value(3));
    rtcree.asignarMonto(f.value(4));
    simplificado.asignar(f.value(5).toString());
    // This has to follow the assignments above: for a simplified supplier the configured
    // percentage replaces the rteiva just read from the table. If the setting is not a number the
    // exception leaves with the fields already filled.
    if (simplificado.texto() == u"S"_s) {
        // A decimal point, whatever the machine's regional settings.
        const QString ajuste =
            m_fdm.configuracion(u"COMPRAS"_s,
                                u"FACTURAS"_s,
                                u"PORCENTAJE DE RETENCION DE IVA PARA REGIMEN SIMPLIFICADO"_s);
        const std::optional<Dinero> p = Dinero::leer(ajuste);
        if (!p)
            throw std::invalid_argument(
                u"'%1' no es un número válido (PORCENTAJE DE RETENCION DE IVA PARA REGIMEN "
                "SIMPLIFICADO)"_s.arg(ajuste)
                    .toStdString());
        rteiva.asignar(QVariant::fromValue(*p));
    }
    return f.value(0).toString();
}

// Takes rtcree before rteiva, unlike valide_proveedor_ret(). The parameters are all Campo
// references, so the compiler would not notice a swapped call. It also does not require TERC_PROV,
// only an active third party with a supplier row.
QString Tfdmter::valide_retenciones(
    const QString &nit, Campo &retefte, Campo &rtcree, Campo &rteiva, Campo &rteica)
{
    if (!cabe(nit, kLargoNit))
        return {};
    const QVariantList f = m_tercero.primeraFila(
        (u"SELECT T.TERC_NOM, P.PROV_RETEFTE, P.PROV_RTCREE, P.PROV_RTEIVA, P.PROV_RTEICA "_s +
         kProveedor + u" AND T.TERC_ESTADO = 'S'"_s)
            .arg(kNit),
        {nit});
    if (f.isEmpty())
        return {};
    retefte.asignarMonto(f.value(1));
    rtcree.asignarMonto(f.value(2));
    rteiva.asignarMonto(f.value(3));
    rteica.asignarMonto(f.value(4));
    return f.value(0).toString();
}

// There is no condition on TERC_ESTADO here, nor in base_rtica(), so an inactive supplier still
// gives its base.
Dinero Tfdmter::base_rtfte(const QString &nit)
{
    return monto(u"SELECT P.PROV_RTFTEBASE "_s + kProveedor + u" AND T.TERC_PROV = 'S'"_s, nit);
}

Dinero Tfdmter::base_rtica(const QString &nit)
{
    return monto(u"SELECT P.PROV_RTICABASE "_s + kProveedor + u" AND T.TERC_PROV = 'S'"_s, nit);
}

Dinero Tfdmter::costo(const QString &procedimiento,
                      const QString &articulo,
                      const QString &proveedor,
                      const QString &unidad,
                      const QDate &fecha,
                      const Dinero &cantidad,
                      int sucursal)
{
    if (articulo.isEmpty() || proveedor.isEmpty() || !cabe(articulo, kLargoCodigo) ||
        !cabe(proveedor, kLargoNit))
        return {};
    // The procedure's name cannot be a bound parameter, so it is put into the text; both callers
    // pass literals. The quantity is bound third, ahead of unit and date, which is not the order
    // of this method's own parameters.
    return Dinero::deValor(m_tercero.valor(
        u"SELECT COSTO FROM %1(?, ?, ?, ?, ?, ?)"_s.arg(procedimiento),
        {articulo, proveedor, QVariant::fromValue(cantidad), unidad, fecha, sucursal}));
}

Dinero Tfdmter::precio_proveedor(const QString &articulo,
                                 const QString &proveedor,
                                 const QString &unidad,
                                 const QDate &fecha,
                                 const Dinero &cantidad,
                                 int sucursal)
{
    return costo(u"COSTO_PROVEEDOR"_s, articulo, proveedor, unidad, fecha, cantidad, sucursal);
}

Dinero Tfdmter::precio_proveedor_escala(const QString &articulo,
                                        const QString &proveedor,
                                        const QString &unidad,
                                        const QDate &fecha,
                                        const Dinero &cantidad,
                                        int sucursal)
{
    return costo(
        u"COSTO_PROVEEDOR_ESCALA"_s, articulo, proveedor, unidad, fecha, cantidad, sucursal);
}

// --- customers ----------------------------------------------------------------------------

namespace {

// Unlike kProveedor this already requires the role flag, but it says nothing of TERC_ESTADO or
// CLIE_ESTADO; a method that cares about the state must check it itself.
const QString kCliente = u"FROM TERCEROS T JOIN CLIENTES C ON C.TERC_NIT = T.TERC_NIT WHERE "
                         "T.TERC_NIT = %1 AND T.TERC_CLIE = 'S'"_s;

} // namespace

// There are three outcomes: empty when no customer is found, kInactivo after telling the user that
// the state does not allow it, or the customer's name. The fields are filled only in the last
// case.
QString Tfdmter::validarCliente(bool factura,
                                const QString &nit,
                                Campo &rtefte,
                                Campo &rteiva,
                                Campo &rteica,
                                Campo &rtcree,
                                Campo &vendedor)
{
    if (!cabe(nit, kLargoNit))
        return {};
    const QVariantList f = m_tercero.primeraFila(
        (u"SELECT T.TERC_NOM, C.CLIE_ESTADO, C.CLIE_RTEFTE, C.CLIE_RTEIVA, C.CLIE_RTEICA, "
         "C.CLIE_RTCREE, C.VEND_COD "_s +
         kCliente)
            .arg(kNit),
        {nit});
    if (f.isEmpty())
        return {};
    const QString estado = f.value(1).toString();
    if (factura ? estado != u"A"_s : estado == u"I"_s) {
        m_fdm.interlocutor().informacion(
            u"Cliente %1 inactivo o bloqueado. consulte el estado del cliente."_s.arg(nit));
        return kInactivo;
    }
    rtefte.asignarMonto(f.value(2));
    rteiva.asignarMonto(f.value(3));
    rteica.asignarMonto(f.value(4));
    rtcree.asignarMonto(f.value(5));
    vendedor.asignar(f.value(6).toInt());
    return f.value(0).toString();
}

QString Tfdmter::valide_cliente(
    const QString &nit, Campo &rtefte, Campo &rteiva, Campo &rteica, Campo &rtcree, Campo &vendedor)
{
    return validarCliente(false, nit, rtefte, rteiva, rteica, rtcree, vendedor);
}

QString Tfdmter::valide_cliente_fac(
    const QString &nit, Campo &rtefte, Campo &rteiva, Campo &rteica, Campo &rtcree, Campo &vendedor)
{
    return validarCliente(true, nit, rtefte, rteiva, rteica, rtcree, vendedor);
}

QString Tfdmter::nombre_cliente(const QString &nit)
{
    return texto(u"SELECT T.TERC_NOM "_s + kCliente, nit);
}

// Reads TERCEROS alone and returns the flag, so it needs no row in CLIENTES and can answer
// something other than "S".
QString Tfdmter::valide_solocliente(const QString &nit)
{
    return texto(u"SELECT TERC_CLIE FROM TERCEROS WHERE TERC_NIT = %1"_s, nit);
}

Dinero Tfdmter::base_rtfte_cli(const QString &nit)
{
    return monto(u"SELECT C.CLIE_RTFTEBASE "_s + kCliente, nit);
}

Dinero Tfdmter::descuento_max(const QString &nit)
{
    return monto(u"SELECT C.CLIE_DTOMAX "_s + kCliente, nit);
}

Dinero Tfdmter::cupo_credito(const QString &nit)
{
    return monto(u"SELECT C.CLIE_CUPO "_s + kCliente, nit);
}

int Tfdmter::cobrador_cliente(const QString &nit)
{
    if (!cabe(nit, kLargoNit))
        return 0;
    // Zero stands for a customer not found as well as for one without a collector.
    return m_tercero.valor((u"SELECT C.COBR_COD "_s + kCliente).arg(kNit), {nit}).toInt();
}

Dinero Tfdmter::cartera_vencida_cliente(const QString &nit, const QDate &fecha)
{
    // An empty NIT is stopped here, before the procedure runs. In the statement, the NIT goes with
    // kNit and the date with the question mark after it.
    if (nit.isEmpty() || !cabe(nit, kLargoNit))
        return {};
    return Dinero::deValor(m_tercero.valor(
        u"SELECT CAST(SUM(SALDO) AS NUMERIC(18,2)) FROM VENCIDO_CLIENTE(%1, ?, 0, 'S')"_s.arg(kNit),
        {nit, fecha}));
}

// The LEFT JOIN keeps a customer that has no collector. The field gets the collector's code only
// when COBR_ESTADO is "S"; otherwise it is set to an empty text, so an earlier code does not
// remain.
QString Tfdmter::valide_clientCartera(const QString &nit, Campo &cobrador)
{
    if (!cabe(nit, kLargoNit))
        return {};
    const QVariantList f = m_tercero.primeraFila(
        (u"SELECT T.TERC_NOM, C.COBR_COD, B.COBR_ESTADO FROM TERCEROS T JOIN CLIENTES C ON "
         "C.TERC_NIT = T.TERC_NIT LEFT JOIN COBRADORES B ON B.COBR_COD = C.COBR_COD WHERE "
         "T.TERC_NIT = %1 AND T.TERC_CLIE = 'S'"_s)
            .arg(kNit),
        {nit});
    if (f.isEmpty())
        return {};
    cobrador.asignar(f.value(2).toString() == u"S"_s ? f.value(1).toString() : QString());
    return f.value(0).toString();
}

// Applies the same collector rule as valide_clientCartera(), but starts from CLIENTES and does not
// ask for TERC_CLIE = 'S', so it can find a customer that the other method does not.
QString Tfdmter::valide_retenCartera(
    const QString &nit, Campo &rtefte, Campo &rtcree, Campo &rteiva, Campo &rteica, Campo &cobrador)
{
    if (!cabe(nit, kLargoNit))
        return {};
    const QVariantList f = m_tercero.primeraFila(
        (u"SELECT T.TERC_NOM, C.CLIE_RTEFTE, C.CLIE_RTCREE, C.CLIE_RTEIVA, C.CLIE_RTEICA, "
         "C.COBR_COD, B.COBR_ESTADO FROM CLIENTES C JOIN TERCEROS T ON T.TERC_NIT = C.TERC_NIT "
         "LEFT JOIN COBRADORES B ON B.COBR_COD = C.COBR_COD WHERE C.TERC_NIT = %1"_s)
            .arg(kNit),
        {nit});
    if (f.isEmpty())
        return {};
    rtefte.asignarMonto(f.value(1));
    rtcree.asignarMonto(f.value(2));
    rteiva.asignarMonto(f.value(3));
    rteica.asignarMonto(f.value(4));
    cobrador.asignar(f.value(6).toString() == u"S"_s ? f.value(5).toString() : QString());
    return f.value(0).toString();
}

// --- others -------------------------------------------------------------------------------

QString Tfdmter::nombre_empleado(const QString &nit)
{
    // Needs all three: a row in EMPLEADOS, an active third party and the employee flag.
    return texto(u"SELECT T.TERC_NOM FROM TERCEROS T JOIN EMPLEADOS E ON E.TERC_NIT = "
                 "T.TERC_NIT WHERE T.TERC_NIT = %1 AND T.TERC_ESTADO = 'S' AND T.TERC_EMPL = "
                 "'S'"_s,
                 nit);
}

QString Tfdmter::nombre_vendedor(const QString &codigo)
{
    // The seller's code is a number: any other text names no seller (bound to the integer
    // column it would be a database error).
    bool ok = false;
    // Surrounding spaces are allowed: " 12 " looks up seller 12, while "12a" and an empty text
    // return no name.
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        return {};
    return m_tercero.valor(u"SELECT VEND_NOMBRE FROM VENDEDORES WHERE VEND_COD = ?"_s, {n})
        .toString();
}

bool Tfdmter::valide_tercero(const QString &nit)
{
    // A NIT that is too long skips the query and ends in the same message as one not found.
    // Callers get false with the user already told.
    if (cabe(nit, kLargoNit) &&
        m_tercero.valor(u"SELECT OK FROM EXISTE_TERCERO(%1)"_s.arg(kNit), {nit}).toString() ==
            u"S"_s)
        return true;
    m_fdm.interlocutor().informacion(u"Tercero %1 Inactivo o no encontrado."_s.arg(nit));
    return false;
}

// Checks the driver flag only, without TERC_ESTADO, and nombre_conductor() uses the same
// condition, so the two agree on who is a driver.
bool Tfdmter::valide_conductor(const QString &nit)
{
    if (!cabe(nit, kLargoNit))
        return false;
    return m_tercero
        .valor(u"SELECT 1 FROM TERCEROS WHERE TERC_NIT = %1 AND TERC_CONDUCTOR = 'S'"_s.arg(kNit),
               {nit})
        .isValid();
}

QString Tfdmter::nombre_conductor(const QString &nit)
{
    return texto(u"SELECT TERC_NOM FROM TERCEROS WHERE TERC_NIT = %1 AND TERC_CONDUCTOR = 'S'"_s,
                 nit);
}

// --- customer relations -------------------------------------------------------------------
