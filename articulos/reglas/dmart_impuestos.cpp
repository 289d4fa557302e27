// TfdmArt: the taxes of a document line.

#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"
#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;
using namespace articulos::interno;

namespace {

/// The article's tax columns: VAT %, consumption, sugary drinks, ultra-processed %, special
/// taxes on sale, import tariff %.
struct Impuestos
{
    // These start at zero, and an article that isn't found is answered with them as they stand, so
    // callers need no separate "not found" case.
    Dinero iva, consumo, azucaradas, ultraprocesados, arancel;
    bool enVenta = false;
};

void poner(datos::CampoSalida &c, const Dinero &d)
{
    c.asignar(QVariant::fromValue(d));
}

// Reads every tax column in one statement, and each caller writes just the ones its document uses.
// The LEFT JOIN keeps an article whose TAIV_COD matches no rate, so its other taxes still come
// through.
Impuestos leerImpuestos(datos::ConsultaLibre &c, const QString &articulo)
{
    if (!cabe(articulo, kLargoCodigo))
        return {};
    const QVariantList f = c.primeraFila(
        u"SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_IMPBA, A.ARTI_IMPUP, A.ARTI_ISVTA, "
        "A.ARTI_PORCARAN FROM ARTICULO A LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = A.TAIV_COD "
        "WHERE A.ARTI_COD = %1"_s.arg(kCodigo),
        {articulo});
    Impuestos i;
    // Callers write this untouched result into their fields, so an unknown code sets them to zero
    // instead of leaving the previous article's taxes there.
    if (f.isEmpty())
        return i;
    i.iva = Dinero::deValor(f.value(0));
    i.consumo = Dinero::deValor(f.value(1));
    i.azucaradas = Dinero::deValor(f.value(2));
    i.ultraprocesados = Dinero::deValor(f.value(3));
    // Just the exact text "S" counts as yes; a NULL reads as empty text and so as no.
    i.enVenta = f.value(4).toString() == u"S"_s;
    i.arancel = Dinero::deValor(f.value(5));
    return i;
}

} // namespace

void TfdmArt::imptos_articulo(const QString &articulo, Campo &iva, Campo &consumo)
{
    const Impuestos i = leerImpuestos(m_articulo, articulo);
    poner(iva, i.iva);
    poner(consumo, i.consumo);
}

// VAT and consumption come from the article whatever the NIT is. The other two taxes also need the
// PROVEEDORES row of that NIT to be marked for them, and are written as zero otherwise.
void TfdmArt::imptos_articuloc(const QString &nit,
                               const QString &articulo,
                               Campo &iva,
                               Campo &consumo,
                               Campo &ultraprocesados,
                               Campo &azucaradas)
{
    const Impuestos i = leerImpuestos(m_articulo, articulo);
    poner(iva, i.iva);
    poner(consumo, i.consumo);
    // A NIT that is too long gives an empty list, just as one without a row does. Reading a
    // position of an empty list yields an invalid value with empty text, so both cases end in zero
    // below.
    const QVariantList p =
        !cabe(nit, kLargoNit)
            ? QVariantList()
            : m_prov.primeraFila(u"SELECT PROV_IMPBA, PROV_IMPUP FROM PROVEEDORES WHERE "
                                 "TERC_NIT = CAST(? AS VARCHAR(50))"_s,
                                 {nit});
    poner(azucaradas, p.value(0).toString() == u"S"_s ? i.azucaradas : Dinero());
    poner(ultraprocesados, p.value(1).toString() == u"S"_s ? i.ultraprocesados : Dinero());
}

// The group's mark is required; after it, either the document prefix or the customer's branch is
// enough. With the group at "S", the prefix unmarked and the branch at "S" the line is exempt;
// with the group unmarked it is not, whatever the other two say.
bool TfdmArt::exento1818(const QString &articulo,
                         int tipoDocumento,
                         const QString &prefijo,
                         const QString &nit,
                         const QString &sucursal)
{
    if (!cabe(articulo, kLargoCodigo))
        return false;
    const QString grupo =
        m_articulo
            .valor(u"SELECT G.GRUP_DEC1818 FROM ARTICULO A JOIN GRUPO G ON G.GRUP_COD = "
                   "A.GRUP_COD WHERE A.ARTI_COD = %1"_s.arg(kCodigo),
                   {articulo})
            .toString();
    // An unknown article, or one without a matching group, gives empty text and stops here, so
    // ordinary articles cost one query instead of three.
    if (grupo != u"S"_s)
        return false;
    // A marked prefix settles the matter before the customer is looked at, so the exemption can
    // hold even when the NIT or the branch is empty.
    if (m_articulo
            .valor(u"SELECT PREF_DEC1818 FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = CAST(? "
                   "AS VARCHAR(20))"_s,
                   {tipoDocumento, prefijo})
            .toString() == u"S"_s)
        return true;
    if (!cabe(nit, kLargoNit) || !cabe(sucursal, 50))
        return false;
    // A branch code is looked up together with its NIT, as the row is picked by the pair.
    return m_articulo
               .valor(u"SELECT CLSU_DEC1818 FROM CLIENTE_SUCURSALES WHERE TERC_NIT = CAST(? AS "
                      "VARCHAR(50)) AND CLCU_COD = CAST(? AS VARCHAR(50))"_s,
                      {nit, sucursal})
               .toString() == u"S"_s;
}

void TfdmArt::imptos_articulov(const QString &articulo,
                               int tipoDocumento,
                               const QString &prefijo,
                               const QString &nit,
                               const QString &sucursal,
                               Campo &iva,
                               Campo &consumo)
{
    // Zeros are written rather than the fields skipped, so that amounts left by an earlier article
    // don't survive on an exempt line.
    if (exento1818(articulo, tipoDocumento, prefijo, nit, sucursal)) {
        poner(iva, Dinero());
        poner(consumo, Dinero());
        return;
    }
    imptos_articulo(articulo, iva, consumo);
}

void TfdmArt::imptos_articulovi(const QString &articulo,
                                int tipoDocumento,
                                const QString &prefijo,
                                const QString &nit,
                                const QString &sucursal,
                                Campo &iva,
                                Campo &consumo,
                                Campo &ultraprocesados,
                                Campo &azucaradas)
{
    // With no article the four fields keep what they hold. This differs from an unknown code,
    // which goes on and sets them to zero.
    if (articulo.isEmpty())
        return;
    if (exento1818(articulo, tipoDocumento, prefijo, nit, sucursal)) {
        // The loop goes over pointers because the caller's own fields must be written, not copies
        // of them.
        for (Campo *c : {&iva, &consumo, &ultraprocesados, &azucaradas})
            poner(*c, Dinero());
        return;
    }
    Tfdm &dm = fdm();
    const Impuestos i = leerImpuestos(m_articulo, articulo);
    // Called after the && on i.enVenta, so the setting is not read for an article that doesn't
    // carry these taxes on sale.
    const auto responsable = [&dm](const QString &propiedad) {
        return dm.configuracion(u"FACTURACION"_s, u"DOCUMENTOS"_s, propiedad) == u"SI"_s;
    };
    poner(iva, i.iva);
    poner(consumo, i.consumo);
    // Both marks are needed: an article with 35 in this column gives 35 when it is taxed on sale
    // and the setting is "SI", and zero if either one fails.
    poner(azucaradas,
          i.enVenta && responsable(u"RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS"_s) ? i.azucaradas
                                                                                      : Dinero());
    poner(ultraprocesados,
          i.enVenta && responsable(u"RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS"_s)
              ? i.ultraprocesados
              : Dinero());
}

// The 1818 exemption and the supplier's marks play no part here: the three values go out just as
// the article has them.
void TfdmArt::imptos_articuloimp(const QString &articulo,
                                 Campo &iva,
                                 Campo &consumo,
                                 Campo &arancel)
{
    const Impuestos i = leerImpuestos(m_articulo, articulo);
    poner(iva, i.iva);
    poner(consumo, i.consumo);
    poner(arancel, i.arancel);
}
