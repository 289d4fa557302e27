// TfdmArt: an article's units and its lots in a warehouse.

#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"
#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;
using namespace articulos::interno;

// The list is emptied before the width check, so a code that is too long leaves no units of an
// earlier article behind.
void TfdmArt::lista_unidades(const QString &articulo, QStringList &lista)
{
    lista.clear();
    if (!cabe(articulo, kLargoCodigo))
        return;
    // The code is bound here without a CAST, so the width check above is what keeps an overlong
    // text from reaching the procedure.
    for (const QVariantList &f :
         m_articuloUnidad.filas(u"SELECT UNIDAD FROM UNIDADES(?)"_s, {articulo}))
        lista << f.value(0).toString();
}

void TfdmArt::lista_unidadesv(const QString &articulo, QStringList &lista)
{
    Tfdm &dm = fdm();
    // The restriction needs both the FACTURACION module and the setting; in any other module the
    // full list is shown even with the setting at "SI".
    const bool ventas =
        dm.sesion.modulo == u"FACTURACION"_s &&
        dm.configuracion(u"FACTURACION"_s,
                         u"DOCUMENTOS"_s,
                         u"MOSTRAR SOLO UNIDADES MARCADAS PARA VENTA EN DOCUMENTOS"_s) == u"SI"_s;
    if (!ventas) {
        lista_unidades(articulo, lista);
        return;
    }
    lista.clear();
    if (!cabe(articulo, kLargoCodigo))
        return;
    for (const QVariantList &f :
         m_articuloUnidad.filas(u"SELECT UNIDAD FROM UNIDADES_VENTAS(?)"_s, {articulo}))
        lista << f.value(0).toString();
}

// Replaces a unit the article doesn't have with the first of its list. The comparison is
// case-sensitive, and an article with no units gets an empty one, since value(0) of an empty list
// is an empty text. A unit that is still empty is not filled in.
void TfdmArt::valide_unidad(const QString &articulo, Campo &unidad)
{
    if (articulo.isEmpty() || unidad.vacio())
        return;
    QStringList unidades;
    lista_unidades(articulo, unidades);
    if (!unidades.contains(unidad.texto()))
        unidad.asignar(unidades.value(0));
}

// How many base units one of `unidad` holds. Whatever can't be looked up counts as 1, so callers
// can multiply without checking.
Dinero TfdmArt::factor_unidad(const QString &articulo, const QString &unidad)
{
    if (articulo.isEmpty() || unidad.isEmpty() || !cabe(articulo, kLargoCodigo) || !cabe(unidad, 8))
        return Dinero::unidades(1);
    const QVariantList fila =
        m_factor.primeraFila(u"SELECT FACTOR FROM FACTOR_UNIDAD_CANT(?, ?)"_s, {articulo, unidad});
    // A stored factor is returned as it is, even if it is zero or negative, so a caller that
    // divides by it must test it first, as seleccione_lote() does.
    return fila.isEmpty() ? Dinero::unidades(1) : Dinero::deValor(fila.value(0));
}

void TfdmArt::lista_lotes(const QString &articulo,
                          const QString &bodega,
                          const Dinero &cantidad,
                          QStringList &lista)
{
    // The descriptions are built and dropped, so that both lists of lots come from the same query.
    QStringList descripciones;
    lista_lotesv(articulo, bodega, cantidad, lista, descripciones);
}

// Both lists are filled together and stay aligned: position n of descripciones describes position
// n of lotes, so a choice made on the text leads back to the lot.
void TfdmArt::lista_lotesv(const QString &articulo,
                           const QString &bodega,
                           const Dinero &cantidad,
                           QStringList &lotes,
                           QStringList &descripciones)
{
    lotes.clear();
    descripciones.clear();
    if (!cabe(articulo, kLargoCodigo) || !cabe(bodega, 2))
        return;
    for (const QVariantList &f :
         m_lotes.filas(u"SELECT LOTE, SALDO, VENCE FROM LISTA_LOTES(?, ?, ?)"_s,
                       {articulo, bodega, QVariant::fromValue(cantidad)})) {
        const QString lote = f.value(0).toString();
        const QDate vence = f.value(2).toDate();
        lotes << lote;
        // A lot without an expiry date keeps the label with nothing after it: lot A1 with a
        // balance of 2.50 reads "A1 V: Cnt:2.5".
        descripciones << lote + u" V:"_s +
                             (vence.isValid() ? vence.toString(u"yyyy/MM/dd"_s) : QString()) +
                             u" Cnt:"_s + textoSimple(Dinero::deValor(f.value(1)));
    }
}

// First asks for a lot for the whole quantity. Failing that, it offers the lot with the largest
// balance and lowers the quantity to it, or sets the quantity to zero if there are no lots. The
// chosen lot goes out both in `lote` and as the result.
QString TfdmArt::seleccione_lote(const QString &articulo,
                                 const QString &bodega,
                                 Campo &cantidad,
                                 const QString &unidad,
                                 QString &lote)
{
    if (articulo.isEmpty())
        return lote;
    Tfdm &dm = fdm();
    // A factor that is not positive (a unit stored before the schema refused it) leaves
    // the quantity as it is, instead of cancelling or dividing by nothing.
    const Dinero f = factor_unidad(articulo, unidad);
    const bool convierte = f > Dinero();
    const Dinero pedida = Dinero::deValor(cantidad.valor());
    // Lot balances are handled in base units, so 3 boxes of 12 are asked for as 36.
    const Dinero base = convierte ? pedida * f : pedida;
    // An article or warehouse that cannot exist has no lots.
    const bool existe = cabe(articulo, kLargoCodigo) && cabe(bodega, 2);
    lote = existe ? m_seleclote
                        .valor(u"SELECT LOTE FROM SELECCIONE_LOTE(CAST(? AS VARCHAR(50)), "
                               "%1, ?)"_s.arg(kBodega),
                               {articulo, bodega, QVariant::fromValue(base)})
                        .toString()
                  : QString();
    // The quantity is left untouched on this path; from here on it is overwritten.
    if (!lote.isEmpty())
        return lote;
    const QVariantList mayor =
        existe ? m_maxlote.primeraFila(
                     u"SELECT LOTE, SALDO FROM MAYOR_SALDO_LOTE(CAST(? AS VARCHAR(50)), %1)"_s.arg(
                         kBodega),
                     {articulo, bodega})
               : QVariantList();
    // The quantity is set to zero along with the empty lot, so the line doesn't keep an amount
    // that no lot backs.
    if (mayor.isEmpty()) {
        dm.mostrar_advertencia(u"No hay ningún lote para ese artículo."_s);
        lote.clear();
        cantidad.asignar(QVariant::fromValue(Dinero()));
        return lote;
    }
    dm.mostrar_advertencia(u"La existencia de cualquier lote de %1 es insuficiente. Se suguiere "
                           "la cantidad máxima disponible."_s.arg(articulo));
    lote = mayor.value(0).toString();
    const Dinero saldo = Dinero::deValor(mayor.value(1));
    // The balance goes back to the line's unit with the same factor: 30 pieces in boxes of 12 give
    // 2.5. If the factor was not applied on the way in, it must not be divided out here.
    cantidad.asignar(QVariant::fromValue(convierte ? saldo / f : saldo));
    return lote;
}

Dinero TfdmArt::saldo_lote(const QString &articulo, const QString &bodega, const QString &lote)
{
    // Without an article or a lot, or with a code that is too long, the balance is zero and the
    // server is not asked.
    if (articulo.isEmpty() || lote.isEmpty() || !cabe(articulo, kLargoCodigo))
        return {};
    return Dinero::deValor(m_saldolote.valor(
        u"SELECT SALDO FROM SALDO_LOTE(CAST(? AS VARCHAR(50)), %1, CAST(? AS VARCHAR(60)))"_s.arg(
            kBodega),
        {articulo, bodega, lote}));
}

// Returns true when there is nothing to warn about, and false after telling the user that another
// lot expires sooner.
bool TfdmArt::alerta_vencimiento_lote(const QString &articulo,
                                      const QString &bodega,
                                      const QDate &fecha,
                                      const QString &lote)
{
    QString control;
    // Articles whose control is not "L" are accepted at once, before any lot is queried. `control`
    // is there because the call needs it, and it is not used afterwards.
    if (control_existe_articulo(articulo, control) != u"L"_s)
        return true;
    const QDate elegido =
        m_vencelote
            .valor(u"SELECT LOTE_VENCE FROM LOTES WHERE ARTI_COD = %1 AND BODE_COD = %2 AND "
                   "LOTE_NRO = CAST(? AS VARCHAR(60))"_s.arg(kCodigo, kBodega),
                   {articulo, bodega, lote})
            .toDate();
    // Lots without an expiry date go last: they never hide a dated lot that expires first.
    const QVariantList otro = m_vencelote.primeraFila(
        u"SELECT FIRST 1 LOTE_VENCE, LOTE_NRO FROM LOTES WHERE ARTI_COD = %1 AND BODE_COD = %2 "
        "AND LOTE_SALDO > 0 AND LOTE_FECHA <= ? AND LOTE_NRO <> CAST(? AS VARCHAR(60)) ORDER BY "
        "LOTE_VENCE NULLS LAST, LOTE_ID"_s.arg(kCodigo, kBodega),
        {articulo, bodega, fecha, lote});
    // Having no other lot with balance gives an empty row and so an invalid date, which the next
    // test takes as nothing to compare.
    const QDate primero = otro.value(0).toDate();
    // Either date missing means no warning. Equal dates pass too, so the user is told just when
    // the other lot expires strictly earlier.
    if (!primero.isValid() || !elegido.isValid() || elegido <= primero)
        return true;
    fdm().interlocutor().informacion(
        u"El lote %1 del artículo %2 en la bodega %3 se vence antes (%4) que el lote "
        "seleccionado:%5"_s.arg(
            otro.value(1).toString(), articulo, bodega, primero.toString(u"yyyy/MM/dd"_s), lote));
    return false;
}
