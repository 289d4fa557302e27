/*
 * Answers questions about a cash register from the database and posts cash receipts. The queries
 * run through m_consulta, which is built on fdm.Tramvel. The three document methods share
 * documentoEnCaja, whose row carries date, amount, entry type and entry id in that order; the VAT
 * method follows the last two to the receipt behind the document. Settings and user messages go
 * through m_fdm, whose contabilizado flag is cleared when no interface is found for a receipt.
 */
#include "contabilidad/reglas/dmcja.h"

#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kFormaEfectivo = 1;
// Compared with DPCA_TIPOENT: with this entry type, DPCA_IDENT is used as a RECA_ID.
constexpr int kReciboCaja = 61;
const QString kFormatoFecha = u"yyyy/MM/dd"_s;

} // namespace

Tfdmcja::Tfdmcja(Tfdm &fdm, QObject *padre)
    : ModuloContable(fdm, {u"INTERFAZ_CAJA"_s, u"INCJ_ID"_s, u"INCJ_NOMBRE"_s}, padre)
    , m_fdm(fdm)
    , m_consulta(&fdm.Tramvel, this)
{
    setObjectName(u"fdmcja"_s);
    m_consulta.CBorrar.setObjectName(u"CCaja"_s);
}

Dinero Tfdmcja::efectivo_caja(int caja, const Dinero &monto, const QDate &fecha)
{
    // The next day, so that everything of the day `fecha` counts.
    const QVariant v =
        m_consulta.valor(u"SELECT SALDO FROM SALDO_EN_EFECTIVO(?, ?)"_s, {caja, fecha.addDays(1)});
    const Dinero leido = Dinero::deValor(v);
    // The amounts are compared only when the setting reads exactly SI. The message does not stop
    // the caller, who still has to act on the returned balance.
    if (m_fdm.configuracion(u"CAJA"_s, u"EGRESOS"_s, u"VALIDAR EFECTIVO EN CAJA"_s) == u"SI"_s &&
        leido < monto)
        m_fdm.interlocutor().informacion(u"El saldo de efectivo es insuficiente."_s);
    // Without a valid value the answer is `monto` itself: asked about 500, the caller gets 500
    // back and sees no shortfall.
    return v.isValid() ? leido : monto;
}

QVariantList Tfdmcja::documentoEnCaja(
    int caja, int forma, const QString &banco, const QString &cuenta, const QString &numero)
{
    // A row counts as still in the register while both DPCA_TIPOSAL and DPCA_IDSAL are 0. If
    // several match, the lowest DPCA_ID wins. Callers read the columns by position, so their order
    // must stay; the bound values follow the question marks, which puts `caja` last.
    return m_consulta.primeraFila(
        u"SELECT FIRST 1 DPCA_FECHA, DPCA_MONTO, DPCA_TIPOENT, DPCA_IDENT FROM "
        "DOCUMENTOS_PAGO_CAJA WHERE FOPA_ID = ? AND DPCA_BANCO = CAST(? AS VARCHAR(50)) AND "
        "DPCA_CUENTA = CAST(? AS VARCHAR(50)) AND DPCA_NUMERO = CAST(? AS VARCHAR(50)) AND "
        "CAJA_ID = ? AND DPCA_TIPOSAL = 0 AND DPCA_IDSAL = 0 ORDER BY DPCA_ID"_s,
        {forma, banco, cuenta, numero, caja});
}

bool Tfdmcja::valide_doc_en_caja(
    int caja, int forma, const QString &banco, const QString &cuenta, const QString &numero)
{
    // Answers without a query, since cash or an incomplete identification cannot name one
    // document.
    if (forma == kFormaEfectivo || banco.isEmpty() || cuenta.isEmpty() || numero.isEmpty())
        return false;
    return !documentoEnCaja(caja, forma, banco, cuenta, numero).isEmpty();
}

Dinero Tfdmcja::monto_doc_en_caja(int caja,
                                  int forma,
                                  Campo *fechaDoc,
                                  const QString &banco,
                                  const QString &cuenta,
                                  const QString &numero)
{
    const QVariantList f = documentoEnCaja(caja, forma, banco, cuenta, numero);
    // Returns before touching `fechaDoc`, so on a miss that field keeps what it held.
    if (f.isEmpty())
        return {};
    if (fechaDoc)
        fechaDoc->asignar(f.value(0));
    return Dinero::deValor(f.value(1));
}

Dinero Tfdmcja::iva_doc_en_caja(int caja,
                                int forma,
                                Campo * /*fechaDoc*/,
                                const QString &banco,
                                const QString &cuenta,
                                const QString &numero)
{
    const QVariantList f = documentoEnCaja(caja, forma, banco, cuenta, numero);
    // Positions 2 and 3 are the entry type and id. Type 61 with id 120 goes on to read receipt
    // 120; another type, or id 0, has no receipt to ask and gives the default amount.
    if (f.isEmpty() || f.value(2).toInt() != kReciboCaja || f.value(3).toInt() == 0)
        return {};
    return Dinero::deValor(m_consulta.valor(
        u"SELECT FIRST 1 RCPA_IVAMONTO FROM RECIBOS_CAJA_PAGO WHERE RECA_ID = ? AND FOPA_ID = ? "
        "AND RCPA_BANCO = CAST(? AS VARCHAR(50)) AND RCPA_CUENTA = CAST(? AS VARCHAR(50)) AND "
        "RCPA_NUMERO = CAST(? AS VARCHAR(50)) ORDER BY RCPA_ID"_s,
        {f.value(3).toInt(), forma, banco, cuenta, numero}));
}

bool Tfdmcja::valide_bono(const QDate &fecha,
                          const Dinero &valor,
                          Campo &banco,
                          Campo &cuenta,
                          Campo &numero,
                          Campo &fechaBono)
{
    const QVariantList f =
        m_consulta.primeraFila(u"SELECT BANCO, CUENTA, NUMERO, FECHA FROM VALIDE_BONO(?, ?)"_s,
                               {fecha, QVariant::fromValue(valor)});
    // With no bond the four fields stay as they were, so the caller must look at the result before
    // using them.
    if (f.isEmpty())
        return false;
    banco.asignar(f.value(0).toString());
    cuenta.asignar(f.value(1).toString());
    numero.asignar(f.value(2).toString());
    fechaBono.asignar(f.value(3));
    return true;
}

void Tfdmcja::valide_fecha_caja(int caja, Campo &fecha)
{
    // Runs before the field is read, so if the general check changes the date, the changed one is
    // compared with the lock.
    m_fdm.valide_fecha(fecha);
    const QDate bloqueo =
        m_consulta.valor(u"SELECT CAJA_FECBLO FROM CAJAS WHERE CAJA_ID = ?"_s, {caja}).toDate();
    const QDate dia = fecha.valor().toDate();
    // A register without a lock date, an unknown register or an invalid date leaves the field
    // alone. With a lock on 10 May, 10 May passes and 9 May becomes 10 May.
    if (!bloqueo.isValid() || !dia.isValid() || dia >= bloqueo)
        return;
    m_fdm.interlocutor().informacion(u"La fecha indicada "_s + dia.toString(kFormatoFecha) +
                                     u" es anterior a la fecha de bloqueo de la caja "_s +
                                     QString::number(caja) + u": "_s +
                                     bloqueo.toString(kFormatoFecha));
    fecha.asignar(bloqueo);
}

int Tfdmcja::contabilice_recicaja(int id, const QString &prefijo, int interfaz, const QDate &fecha)
{
    // Zero means the caller chose no interface. The search may answer 0 too, hence the second test
    // below.
    if (interfaz == 0)
        interfaz = m_contable.primeraInterfaz(contabilidad::posteo::kRecibo.tipo, prefijo);
    if (interfaz == 0) {
        m_fdm.interlocutor().informacion(
            u"Interfaz de recibo no encontrada. No se contabilizará el recibo."_s);
        m_fdm.contabilizado = false;
        return 0;
    }
    return contabilizar(contabilidad::posteo::kRecibo, id, interfaz, fecha);
}
