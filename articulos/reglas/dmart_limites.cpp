// TfdmArt: the limits of a line's price (lowest, highest, discount) and its profit.

#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"
#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;
using namespace articulos::interno;

Dinero TfdmArt::precio_minimo(const QString &articulo,
                              const QString &unidad,
                              const QString &conIva,
                              const Dinero &tasa)
{
    // The document arguments are blank because limite() skips the exemption check for Minimo, the
    // one step that uses them.
    return limite(Limite::Minimo, articulo, unidad, conIva, tasa, 0, {}, {}, {});
}

Dinero TfdmArt::precio_minimov(const QString &articulo,
                               const QString &unidad,
                               const QString &conIva,
                               const Dinero &tasa,
                               int tipoDocumento,
                               const QString &prefijo,
                               const QString &nit,
                               const QString &sucursal)
{
    return limite(
        Limite::Minimov, articulo, unidad, conIva, tasa, tipoDocumento, prefijo, nit, sucursal);
}

Dinero TfdmArt::precio_maximov(const QString &articulo,
                               const QString &unidad,
                               const QString &conIva,
                               const Dinero &tasa,
                               int tipoDocumento,
                               const QString &prefijo,
                               const QString &nit,
                               const QString &sucursal)
{
    return limite(
        Limite::Maximov, articulo, unidad, conIva, tasa, tipoDocumento, prefijo, nit, sucursal);
}

// Computes the three limits along one path: list price by unit, consumption taken out if it counts
// as cost, document currency, VAT, consumption put back, rounding. The order matters: VAT must
// fall on the price without consumption, and rounding must see the final amount.
Dinero TfdmArt::limite(Limite l,
                       const QString &articulo,
                       const QString &unidad,
                       const QString &conIva,
                       const Dinero &tasa,
                       int tipoDocumento,
                       const QString &prefijo,
                       const QString &nit,
                       const QString &sucursal)
{
    Tfdm &dm = fdm();
    const int k = fdm().configuracionEntera(
        u"FACTURACION"_s, u"ARTICULOS"_s, u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s);
    if (!cabe(articulo, kLargoCodigo))
        return {};
    // Brings the price and the consumption tax to the line's unit: at 1,000 a piece, a box of 12
    // starts from 12,000.
    const Dinero f = factor_unidad(articulo, unidad);
    const QVariantList a = m_ultimoc.primeraFila(
        u"SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_PRECIO, A.ARTI_PRMAX, A.ARTI_IMPBA, "
        "A.ARTI_IMPUP, A.ARTI_ISVTA FROM ARTICULO A LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = "
        "A.TAIV_COD WHERE A.ARTI_COD = %1"_s.arg(kCodigo),
        {articulo});
    Dinero iva = Dinero::deValor(a.value(0));
    const Dinero c = Dinero::deValor(a.value(1));
    // Position 3 is ARTI_PRMAX and 2 is ARTI_PRECIO, so both minimums start from the article's own
    // price. Reordering the SELECT means changing these positions too.
    Dinero p = Dinero::deValor(a.value(l == Limite::Maximov ? 3 : 2)) * f;
    // Zero goes back before any tax is applied; taking out or adding consumption further down
    // would turn it into a figure that looks like a real maximum.
    if (l == Limite::Maximov && p.esCero())
        return {};
    const auto ajuste = [&dm](const char *modulo, const char *propiedad) {
        return dm.configuracion(QString::fromLatin1(modulo),
                                u"ARTICULOS"_s,
                                QString::fromLatin1(propiedad)) == u"SI"_s;
    };
    const bool consumoCosto = ajuste("INVENTARIO", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO");
    // Example with price 1,100, consumption 100, factor 1 and VAT 19: 1,100 - 100 = 1,000, then
    // 1,190 with VAT, then 1,290 once consumption is added back. Without this step VAT would also
    // be charged on the 100.
    if (consumoCosto)
        p -= c * f;
    // The exemption clears just the VAT held here; the consumption tax stays in the computation.
    // Minimo is left out because it has no document to check.
    if (l != Limite::Minimo && exento1818(articulo, tipoDocumento, prefijo, nit, sucursal))
        iva = Dinero();
    // One currency through the whole computation: the document's, as the list price and
    // its consumption tax are given in it.
    const bool conTasa = tasaAplica(tasa);
    if (conTasa)
        p = p / tasa;
    if (conIva == u"S"_s) {
        p = p * (Dinero::unidades(1) + iva / Dinero::unidades(100));
        // Minimov follows its own sales setting. The other two put consumption back exactly when
        // it was taken out above, so that it is counted once.
        const bool sumaConsumo =
            l == Limite::Minimov
                ? ajuste("FACTURACION",
                         "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA")
                : consumoCosto;
        // By now p is in the document's currency, so the tax has to be divided by the rate before
        // it is added. With a rate of 4,000, a tax of 8,000 adds 2.
        if (sumaConsumo)
            p += conTasa ? c * f / tasa : c * f;
        if (l == Limite::Minimov && a.value(6).toString() == u"S"_s)
            p = (p + Dinero::deValor(a.value(4))) *
                (Dinero::unidades(1) + Dinero::deValor(a.value(5)) / Dinero::unidades(100));
    }
    // Here 5 selects multiples of fifty. It must be caught before redondear(), which would take it
    // as a power of ten and round to 100,000.
    return k == 5 ? redondeo_a_cincuenta(p, Dinero()) : redondear(p, k);
}

// The answer is a percentage, where 100 means that the article sets no limit.
Dinero TfdmArt::descuento_articulo(const QString &articulo)
{
    const bool ceroEsLimite =
        fdm().configuracion(u"FACTURACION"_s,
                            u"DOCUMENTOS"_s,
                            u"INTERPRETAR DESCUENTO MAXIMO POR ARTICULO EN CERO COMO LIMITE"_s) ==
        u"SI"_s;
    const QVariant d =
        !cabe(articulo, kLargoCodigo)
            ? QVariant()
            : m_articulo.valor(
                  u"SELECT ARTI_DTOMAX FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                  {articulo});
    // An unknown code, one that is too long and a NULL column all mean that no maximum was given.
    if (!d.isValid() || d.isNull())
        return Dinero::unidades(100);
    const Dinero maximo = Dinero::deValor(d);
    // A stored zero is ambiguous: with the setting at "SI" it forbids discounts, and otherwise it
    // counts as no limit.
    if (maximo.esCero())
        return ceroEsLimite ? Dinero() : Dinero::unidades(100);
    return maximo;
}

// Writes the cost per unit but the profit for the whole line. With cost 1,000, VAT 19, price 1,500
// and quantity 3, conIva "S" gives cost 1,190 and profit (1,500 - 1,190) x 3 = 930.
void TfdmArt::utilidad_doc(const QString &articulo,
                           const QString &unidad,
                           const QDate &fecha,
                           const Dinero &cantidad,
                           const Dinero &precio,
                           Campo &costo,
                           Campo &utilidad,
                           const QString &conIva)
{
    Dinero c = costo_promedio(articulo, unidad, fecha);
    if (conIva == u"S"_s && cabe(articulo, kLargoCodigo)) {
        const Dinero iva = Dinero::deValor(m_ultimoc.valor(
            u"SELECT T.TAIV_PORC FROM ARTICULO A JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD "
            "WHERE A.ARTI_COD = %1"_s.arg(kCodigo),
            {articulo}));
        // The cost is raised by the VAT so that it compares with a price that already includes it;
        // otherwise the tax would show up as profit.
        c = c * (Dinero::unidades(1) + iva / Dinero::unidades(100));
    }
    costo.asignar(QVariant::fromValue(c));
    utilidad.asignar(QVariant::fromValue((precio - c) * cantidad));
}
