/*
 * Finds the document a payment refers to and works out its balance, for whichever side m_lado
 * describes. Every search goes through buscar, which turns one server row into a Hallado; idDoc
 * copies it to the public amounts, while validar writes it to the caller's fields and reports
 * refusals. For advances, validar and saldoDoc ask pagadorAnticipo for the paying document and
 * take the sign from it. The server names are set once in the constructor and steer each query.
 */
#include "contabilidad/reglas/documentoscuenta.h"

#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;

namespace {

/// The refusal reasons of the search procedures; other codes refuse without a message.
QString mensajeRechazo(int nerror)
{
    // Called for non-zero codes. The empty text of the default branch is what makes validar refuse
    // silently.
    switch (nerror) {
    case 1:
        return u"No se encontró el documento indicado."_s;
    case 2:
        return u"El documento indicado pertenece a otro Cliente."_s;
    case 3:
        return u"La fecha del abono es anterior al documento."_s;
    case 4:
        return u"Documento totalmente cancelado."_s;
    default:
        return {};
    }
}

} // namespace

DocumentosCuenta::DocumentosCuenta(Tfdm &fdm,
                                   Lado lado,
                                   contabilidad::Contabilizador::Area area,
                                   QObject *padre)
    : ModuloContable(fdm, std::move(area), padre)
    , m_fdm(fdm)
    , m_lado(std::move(lado))
    , m_consulta(&fdm.Tramvel, this)
{
}

DocumentosCuenta::Hallado DocumentosCuenta::buscar(const QString &procedimiento,
                                                   int tipo,
                                                   const QString &prefijo,
                                                   const QString &numero,
                                                   const QString &nit,
                                                   const QDate &fecha)
{
    // Procedure and column names cannot be bound as parameters, so they are put into the text,
    // while the document's data is bound. NUMPROV goes last so that positions 0 to 7 are the same
    // for both sides.
    const QVariantList f = m_consulta.primeraFila(
        u"SELECT ID, SALDO, RTFTE, RTIVA, RTICA, RCREE, DTOF, NERROR%1 FROM %2(?, ?, ?, ?, ?)"_s
            .arg(m_lado.numeroProveedor ? u", NUMPROV"_s : QString(), procedimiento),
        {tipo, prefijo, numero, nit, fecha});
    Hallado h;
    // `fila` stays false, which separates no row at all from a row that carries a refusal code.
    if (f.isEmpty())
        return h;
    h.fila = true;
    h.id = f.value(0).toInt();
    h.saldo = Dinero::deValor(f.value(1));
    h.rtfte = Dinero::deValor(f.value(2));
    h.rtiva = Dinero::deValor(f.value(3));
    h.rtica = Dinero::deValor(f.value(4));
    h.rcree = Dinero::deValor(f.value(5));
    h.dtof = Dinero::deValor(f.value(6));
    h.nerror = f.value(7).toInt();
    // Where NUMPROV was not requested, position 8 lies outside the row and gives an empty text.
    h.numprov = f.value(8).toString();
    return h;
}

int DocumentosCuenta::idDoc(const QString &procedimiento,
                            int tipo,
                            const QString &prefijo,
                            const QString &numero,
                            const QString &nit,
                            const QDate &fecha)
{
    Hallado h = buscar(procedimiento, tipo, prefijo, numero, nit, fecha);
    // A refused row may still carry an id and amounts; replacing it with a blank one makes the id
    // 0 and clears the public members too.
    if (!h.fila || h.nerror != 0)
        h = Hallado();
    saldo_doc = h.saldo;
    rtfte_doc = h.rtfte;
    rtiva_doc = h.rtiva;
    rtica_doc = h.rtica;
    rcree_doc = h.rcree;
    return h.id;
}

std::optional<int> DocumentosCuenta::pagadorAnticipo(int id)
{
    // For payables this reads EGRE_ID from ANTICIPOS_PROVEEDOR by ANPR_ID. A result of 0 means the
    // row exists without a paying document, which callers treat differently from nullopt.
    const QVariant v = m_consulta.valor(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(
                                            m_lado.pagador, m_lado.anticipos, m_lado.idAnticipo),
                                        {id});
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

bool DocumentosCuenta::validar(const QString &nit,
                               int tipo,
                               const QString &prefijo,
                               const QString &numero,
                               const QDate &fecha,
                               const Campos &c)
{
    const Hallado h = buscar(m_lado.busqueda, tipo, prefijo, numero, nit, fecha);
    const auto montos = [&c](const Hallado &de, const Dinero &signo) {
        c.rtfte.asignarMonto(QVariant::fromValue(de.rtfte * signo));
        c.rtiva.asignarMonto(QVariant::fromValue(de.rtiva * signo));
        c.rtica.asignarMonto(QVariant::fromValue(de.rtica * signo));
        c.rcree.asignarMonto(QVariant::fromValue(de.rcree * signo));
        c.dtof.asignarMonto(QVariant::fromValue(de.dtof * signo));
        c.saldo.asignarMonto(QVariant::fromValue(de.saldo * signo));
    };
    // Resets the fields through the same lambda with a blank Hallado. `extra` is emptied only for
    // payables.
    const auto limpiar = [&] {
        c.id.asignar(0);
        montos(Hallado(), Dinero::unidades(1));
        if (m_lado.numeroProveedor)
            c.extra.asignar(QString());
    };
    if (!h.fila) {
        limpiar();
        return false;
    }
    if (h.nerror != 0) {
        if (const QString m = mensajeRechazo(h.nerror); !m.isEmpty())
            m_fdm.interlocutor().informacion(m);
        limpiar();
        return false;
    }
    // Receivables get their id before the amounts, payables after everything else. While
    // `aceptado` runs, a payables id field therefore still holds its old value, and the hook gets
    // the id as an argument.
    if (!m_lado.numeroProveedor)
        c.id.asignar(h.id);
    if (tipo == m_lado.tipoAnticipo) {
        // With a balance of 500, payer 87 writes 500 and payer 0 writes -500. The other five
        // amounts take the same sign.
        const std::optional<int> pagador = pagadorAnticipo(h.id);
        // The schema ties every advance document to its advance row; should one still be
        // missing, its sign is unknown and nothing of a previous line may stay behind.
        montos(pagador ? h : Hallado(), Dinero::unidades(pagador.value_or(1) != 0 ? 1 : -1));
    } else {
        montos(h, Dinero::unidades(1));
    }
    if (m_lado.numeroProveedor)
        c.extra.asignar(h.numprov);
    // Comes after `extra` is filled, so an override has the last word on that field.
    aceptado(tipo, h.id, c.extra);
    if (m_lado.numeroProveedor)
        c.id.asignar(h.id);
    return true;
}

// Does nothing by default, so a side with no extra work need not override it.
void DocumentosCuenta::aceptado(int, int, Campo &) {}

Dinero DocumentosCuenta::saldoDoc(int tipo, int id, const QDate &fecha)
{
    const QVariant v = m_consulta.valor(u"SELECT SALDO FROM %1(?, ?, ?, 1)"_s.arg(m_lado.saldo),
                                        {tipo, id, fecha});
    if (!v.isValid())
        return {};
    const Dinero saldo = Dinero::deValor(v);
    if (tipo != m_lado.tipoAnticipo)
        return saldo;
    // The sign has to be looked up here because the balance arrives without it: 300 stays 300 with
    // a payer and becomes -300 when the payer is 0. Without the advance row the sign is unknown
    // and the answer is zero.
    const std::optional<int> pagador = pagadorAnticipo(id);
    if (!pagador)
        return {};
    return *pagador != 0 ? saldo : -saldo;
}
