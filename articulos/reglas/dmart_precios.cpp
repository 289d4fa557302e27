// TfdmArt: the suggested price of a line, its list and its rounding.

#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"
#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;
using namespace articulos::interno;

namespace {

/// The bit of a day in a list's weekday mask: Monday 2 ... Sunday 128.
int bitDia(const QDate &d)
{
    // Qt numbers the days from Monday 1 to Sunday 7, and gives 0 for an invalid date. That yields
    // bit 1, which belongs to no weekday.
    return 1 << d.dayOfWeek();
}

/// A list is valid at `fecha` and `hora`: its dates (NULL open), its hours, its weekdays
/// (0 every day unless `mascaraCero` is false).
QString condicionVigente(const QString &l, bool mascaraCero)
{
    // The placeholders must stay in the order in which valoresVigente() lists its values: date,
    // date, hour, hour, day bit. %2 is either the whole "mask is 0 OR" test or nothing; without it
    // a list with mask 0 or NULL fails, since BIN_AND then gives 0.
    return u"(%1.LIPR_FECINI IS NULL OR %1.LIPR_FECINI <= ?) AND (%1.LIPR_FECFIN IS NULL OR "
           "%1.LIPR_FECFIN >= ?) AND COALESCE(%1.LIPR_HORAINI, '00:00:00') <= ? AND "
           "COALESCE(%1.LIPR_HORAFIN, '23:59:59') >= ? AND (%2BIN_AND(COALESCE(%1.LIPR_DIASEM, "
           "0), ?) <> 0)"_s.arg(
               l, mascaraCero ? u"COALESCE(%1.LIPR_DIASEM, 0) = 0 OR "_s.arg(l) : QString());
}

// The weekday has its own date because precio() may test the list's dates against the document's
// date while the weekday is still today's.
QVariantList valoresVigente(const QDate &fecha, const QTime &hora, const QDate &diaSemana)
{
    return {fecha, fecha, hora, hora, bitDia(diaSemana)};
}

} // namespace

// Rounds to a multiple of 10^k, with exact halves going to the even multiple: with k = 2, 250
// gives 200, 350 gives 400 and 251 gives 300. k = 0 rounds to whole units, and a negative k keeps
// -k decimals.
Dinero TfdmArt::redondear(const Dinero &valor, int k)
{
    if (k < 0)
        return valor.redondeado(std::min(-k, Dinero::kDecimales));
    // The work is done on raw integers, so the multiple is scaled like the amount itself. The cap
    // of 14 keeps a large k from multiplying on until the integer overflows.
    int64_t multiplo = Dinero::kEscala;
    for (int i = 0; i < std::min(k, 14); ++i)
        multiplo *= 10;
    const int64_t v = valor.valorCrudo();
    // Integer division drops towards zero and the remainder takes the sign of v, so the half is
    // judged on its absolute value and the step goes away from zero. With k = 2, -260 gives q = -2
    // and r = -60, then -3, which is -300.
    int64_t q = v / multiplo;
    const int64_t r = v % multiplo;
    const int64_t doble = 2 * (r < 0 ? -r : r);
    if (doble > multiplo || (doble == multiplo && q % 2 != 0))
        q += v < 0 ? -1 : 1;
    return Dinero::crudo(q * multiplo);
}

// Doubles, rounds to the hundred and halves, which lands on multiples of fifty: 1,234 becomes
// 2,468, then 2,500, then 1,250. Halves follow redondear(): 1,225 becomes 2,450, then 2,400, then
// 1,200. A factor of zero counts as one.
Dinero TfdmArt::redondeo_a_cincuenta(const Dinero &valor, const Dinero &factor)
{
    const Dinero f = factor.esCero() ? Dinero::unidades(1) : factor;
    const Dinero x = Dinero::unidades(2) * valor * f;
    return redondear(x, 2) / Dinero::unidades(2);
}

Dinero TfdmArt::precio_articulo(const QString &articulo,
                                const QString &unidad,
                                Campo &lista,
                                Campo &consumo,
                                const Dinero &cantidad,
                                int puntoVenta,
                                const Dinero &tasa)
{
    // precio() may replace the list, so it works on a copy, and the field is assigned just when
    // the list really changed.
    int l = lista.valor().toInt();
    const int antes = l;
    const Dinero p = precio(VariantePrecio::Normal,
                            articulo,
                            unidad,
                            l,
                            consumo,
                            cantidad,
                            puntoVenta,
                            tasa,
                            QDate::currentDate());
    if (l != antes)
        lista.asignar(l);
    return p;
}

Dinero TfdmArt::precio_articulo_fecha(const QString &articulo,
                                      const QString &unidad,
                                      int lista,
                                      Campo &consumo,
                                      const Dinero &cantidad,
                                      int puntoVenta,
                                      const Dinero &tasa,
                                      const QDate &fecha)
{
    // Here lista is this method's own copy: a list that precio() picks decides the price but does
    // not reach the caller.
    return precio(
        VariantePrecio::Fecha, articulo, unidad, lista, consumo, cantidad, puntoVenta, tasa, fecha);
}

Dinero TfdmArt::precio_articulo_pos(const QString &articulo,
                                    const QString &unidad,
                                    int lista,
                                    Campo &consumo,
                                    const Dinero &cantidad,
                                    int puntoVenta,
                                    const QDate &fecha)
{
    // The empty rate is a filler, since precio() doesn't convert currency for Pos.
    return precio(VariantePrecio::Pos,
                  articulo,
                  unidad,
                  lista,
                  consumo,
                  cantidad,
                  puntoVenta,
                  Dinero(),
                  fecha);
}

// Settles the list first, then looks for a quantity-scale price, and falls back to the list's
// plain row. A result of zero means no price was found or the quantity was refused; on those paths
// consumo is not written. lista can come back changed, either to the list of the moment or to that
// of the scale.
Dinero TfdmArt::precio(VariantePrecio v,
                       const QString &articulo,
                       const QString &unidad,
                       int &lista,
                       Campo &consumo,
                       const Dinero &cantidad,
                       int puntoVenta,
                       const Dinero &tasa,
                       const QDate &fecha)
{
    if (articulo.isEmpty() || unidad.isEmpty())
        return {};
    Tfdm &dm = fdm();
    const bool vigentes =
        dm.configuracion(u"FACTURACION"_s,
                         u"DOCUMENTOS"_s,
                         u"SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES"_s) == u"SI"_s;
    int k = fdm().configuracionEntera(
        u"FACTURACION"_s, u"ARTICULOS"_s, u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s);
    const QDate hoy = QDate::currentDate();
    const QTime ahora = QTime::currentTime();
    const bool conTasa = v != VariantePrecio::Pos && tasaAplica(tasa);

    // The list of the moment: valid now, today's dates included (a list outside its dates
    // is not "valid now"), its weekday mask naming today.
    if ((v == VariantePrecio::Normal && vigentes) || v == VariantePrecio::Pos) {
        // The false leaves out lists with no weekday marked, so a general list is not suggested as
        // the list of the moment. Among several matches the lowest code wins.
        QString sql = u"SELECT FIRST 1 L.LIPR_COD FROM LISTA_PRECIOS L WHERE "_s +
                      condicionVigente(u"L"_s, false);
        QVariantList valores = valoresVigente(hoy, ahora, hoy);
        // Pos also restricts the search to lists of no branch or of the session's own.
        if (v == VariantePrecio::Pos) {
            sql += u" AND COALESCE(L.SUCU_ID, 0) IN (0, ?)"_s;
            valores << dm.sesion.agencia;
        }
        const QVariant ahoraLista = m_listahoy.valor(sql + u" ORDER BY L.LIPR_COD"_s, valores);
        // With no match the caller's list stands. This runs before the article's width is checked,
        // so the list can change even when no price follows.
        if (ahoraLista.isValid() && ahoraLista.toInt() != lista)
            lista = ahoraLista.toInt();
    }
    if (!cabe(articulo, kLargoCodigo))
        return {}; // no article has such a code, so no price either

    Dinero p;
    // Takes k by reference on purpose: a price row may replace the rounding further down, and the
    // call must see the new value.
    const auto alaUnidad = [&](const Dinero &base) {
        // Both texts are cut to the width of their CAST, as the server would refuse a longer one
        // as truncated.
        const QVariantList f = m_factor.primeraFila(
            u"SELECT FACTOR FROM FACTOR_UNIDAD_PRE(CAST(? AS VARCHAR(15)), CAST(? AS "
            "VARCHAR(8)))"_s,
            {articulo.left(15), unidad.left(8)});
        if (k == 5)
            return redondeo_a_cincuenta(base, f.isEmpty() ? Dinero() : Dinero::deValor(f.value(0)));
        // The factor goes in before the rounding. With k = 2, 1,234 x 12 = 14,808 gives 14,800;
        // rounding the piece first would give 1,200 x 12 = 14,400.
        return redondear(f.isEmpty() ? base : base * Dinero::deValor(f.value(0)), k);
    };
    // A row without scales for this article in the current list rules out the scale search,
    // whatever the quantity.
    const bool simple =
        m_precioart
            .valor(u"SELECT FIRST 1 1 FROM PRECIOS_ARTICULO WHERE ARTI_COD = %1 AND LIPR_COD = ? "
                   "AND PRAR_ESCALAS = 'N'"_s.arg(kCodigo),
                   {articulo, lista})
            .isValid();
    if (!simple) {
        const int fijos =
            fdm().configuracionEntera(u"FACTURACION"_s,
                                      u"DOCUMENTOS"_s,
                                      u"LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD"_s);
        // The list named by the setting ignores quantity. If it is the current one no scale is
        // searched, and the query also excludes it as a source of scales for other lists.
        if (fijos == 0 || fijos != lista) {
            const Dinero factor = factor_unidad(articulo, unidad);
            // Scale minimums are compared in base units: 2 boxes of 12 count as 24. With scales
            // from 6, 12 and 50, the descending order below picks the one from 12.
            const Dinero base = cantidad * factor;
            QString sql = u"SELECT FIRST 1 P.LIPR_COD, P.PRAR_REDON, P.PRAR_CONSUMO, P.PRAR_FIJO "
                          "FROM PRECIOS_ARTICULO P JOIN LISTA_PRECIOS L ON L.LIPR_COD = "
                          "P.LIPR_COD WHERE P.ARTI_COD = %1 AND P.PRAR_ESCALAS = 'S' AND "
                          "P.PRAR_FIJO <> 0 AND P.PRAR_CANTMIN BETWEEN 0.01 AND ? AND P.LIPR_COD "
                          "<> ?"_s.arg(kCodigo);
            QVariantList valores{articulo, QVariant::fromValue(base), fijos};
            // A session without a branch takes the branch of the point of sale instead. Each arm
            // adds exactly one placeholder and one value, which keeps the values after it in step.
            if (dm.sesion.agencia != 0) {
                sql += u" AND COALESCE(L.SUCU_ID, 0) IN (0, ?)"_s;
                valores << dm.sesion.agencia;
            } else {
                sql += u" AND (L.SUCU_ID IS NULL OR L.SUCU_ID = 0 OR L.SUCU_ID = (SELECT SUCU_ID "
                       "FROM PUNTO_VENTA WHERE PTVT_ID = ?))"_s;
                valores << puntoVenta;
            }
            if (vigentes) {
                // Unlike the search for the list of the moment, this one accepts lists with no
                // weekday marked. It must be appended after the branch condition, as the values
                // follow the same order.
                sql += u" AND "_s + condicionVigente(u"L"_s, true);
                // Normal tests the list's dates against today and the other variants against
                // fecha; the hour and the weekday are the current ones for all.
                valores << valoresVigente(v == VariantePrecio::Normal ? hoy : fecha, ahora, hoy);
            }
            const QVariantList escala = m_precioart.primeraFila(
                sql + u" ORDER BY P.PRAR_CANTMIN DESC, P.PRAR_ID"_s, valores);
            if (!escala.isEmpty()) {
                // The scale may belong to another list than the one asked for, so the reference is
                // updated to name the list the price came from.
                lista = escala.value(0).toInt();
                // A NULL rounding keeps the general setting; a 0 is a real value and replaces it.
                if (!escala.value(1).isNull())
                    k = escala.value(1).toInt();
                const Dinero c = Dinero::deValor(escala.value(2));
                // A scale without consumption leaves the field as it was. Pos writes the amount
                // for the whole line, so 50 with 2 boxes of 12 gives 1,200, while the other
                // variants write the 50 itself, converted if a rate applies.
                if (!escala.value(2).isNull() && !c.esCero()) {
                    if (v == VariantePrecio::Pos)
                        consumo.asignar(QVariant::fromValue(c * cantidad * factor));
                    else
                        consumo.asignar(QVariant::fromValue(conTasa ? c / tasa : c));
                }
                p = Dinero::deValor(escala.value(3));
                // The rate is applied before the rounding, so the rounded figure is the one in the
                // document's currency.
                return alaUnidad(conTasa ? p / tasa : p);
            }
        }
    }

    // With several rows for the same list, the lowest PRAR_ID decides; redondeo_articulo() orders
    // the same way so that both read the same row.
    const QVariantList fila = m_precioart.primeraFila(
        u"SELECT FIRST 1 PRAR_REDON, PRAR_CANTMIN, PRAR_FIJO, PRAR_CONSUMO FROM PRECIOS_ARTICULO "
        "WHERE ARTI_COD = %1 AND LIPR_COD = ? ORDER BY PRAR_ID"_s.arg(kCodigo),
        {articulo, lista});
    if (fila.isEmpty())
        return {};
    if (!fila.value(0).isNull())
        k = fila.value(0).toInt();
    // Just the Normal variant checks the minimum, and a quantity of zero or less skips it, so a
    // line whose quantity isn't typed yet still gets its price.
    if (v == VariantePrecio::Normal &&
        dm.configuracion(u"FACTURACION"_s,
                         u"DOCUMENTOS"_s,
                         u"VERIFICAR CANTIDAD MINIMA EN PRECIOS SIN TRAER PRECIO MINIMO"_s) ==
            u"SI"_s &&
        cantidad > Dinero()) {
        // The quantity as typed, in the line's unit: a box counts as one.
        const Dinero minima = Dinero::deValor(fila.value(1));
        // A quantity equal to the minimum passes: with a minimum of 6, 5 is refused and 6 is
        // priced. The refusal comes before consumo is written.
        if (cantidad < minima) {
            dm.interlocutor().informacion(
                u"La cantidad indicada (%1) es menor a la mínima para la lista (%2)"_s.arg(
                    textoSimple(cantidad), textoSimple(minima)));
            return {};
        }
    }
    p = Dinero::deValor(fila.value(2));
    const Dinero resultado = alaUnidad(conTasa ? p / tasa : p);
    const Dinero c = Dinero::deValor(fila.value(3));
    // A NULL or zero consumption in the price row falls back to the article's own.
    Dinero consumoLinea =
        !fila.value(3).isNull() && !c.esCero()
            ? c
            : Dinero::deValor(m_articulo.valor(
                  u"SELECT ARTI_CONSUMO FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                  {articulo}));
    // In the document's currency, as the scale price's consumption is.
    if (conTasa)
        consumoLinea = consumoLinea / tasa;
    consumo.asignar(QVariant::fromValue(consumoLinea));
    return resultado;
}

// Gives the rounding that precio() would use for the list's plain row: the row's own if it has
// one, else the general setting.
int TfdmArt::redondeo_articulo(const QString &articulo, int lista)
{
    const QVariant r = !cabe(articulo, kLargoCodigo)
                           ? QVariant()
                           : m_precioart.valor(u"SELECT FIRST 1 PRAR_REDON FROM PRECIOS_ARTICULO "
                                               u"WHERE ARTI_COD = %1 AND LIPR_COD = ? "
                                               "ORDER BY PRAR_ID"_s.arg(kCodigo),
                                               {articulo, lista});
    if (r.isValid() && !r.isNull())
        return r.toInt();
    return fdm().configuracionEntera(
        u"FACTURACION"_s, u"ARTICULOS"_s, u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s);
}

// Fills lista with the names and returns the code of the first list, or 0 if there is none. Both
// follow the order by CODLISTA, so the returned code belongs to the first name.
int TfdmArt::lista_listas(const QString &articulo,
                          const QString &vigentes,
                          const QDate &fecha,
                          QStringList &lista)
{
    lista.clear();
    if (!cabe(articulo, kLargoCodigo))
        return 0;
    const QList<QVariantList> filas = m_listapre.filas(
        u"SELECT CODLISTA, NOMLISTA FROM LISTAS_ARTICULO(%1, ?, 0, CAST(? AS VARCHAR(10)), ?, ?) "
        "ORDER BY CODLISTA"_s.arg(kCodigo),
        {articulo, fecha, vigentes, QTime::currentTime(), fdm().sesion.agencia});
    for (const QVariantList &f : filas)
        lista << f.value(1).toString();
    return filas.isEmpty() ? 0 : filas.first().value(0).toInt();
}
