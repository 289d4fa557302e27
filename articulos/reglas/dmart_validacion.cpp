// TfdmArt: identifying a typed article code and the article's own data.

#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"
#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;
using namespace articulos::interno;

namespace {

/// Reads the columns of a validation procedure's row.
struct Validacion
{
    // Zero is also what a missing row yields, so an empty answer and a TIPO of 0 are treated
    // alike.
    int tipo = 0;
    QString descripcion, unidad, id, lote;
};

} // namespace

// The result is not "found": it is true only when the article is accepted and its LOTE is "L". An
// accepted article without that mark also returns false, so callers tell the cases apart by what
// is left in `cod`.
bool TfdmArt::valide_articulo(const QString &codigo, Campo &cod, Campo &des, Campo &uni)
{
    return validar(Variante::Normal, {}, codigo, cod, des, uni);
}

bool TfdmArt::valide_articulo_cmp(
    const QString &segundo, const QString &codigo, Campo &cod, Campo &des, Campo &uni)
{
    return validar(Variante::Cmp, segundo, codigo, cod, des, uni);
}

bool TfdmArt::valide_articulo_cotcmp(
    const QString &segundo, const QString &codigo, Campo &cod, Campo &des, Campo &uni)
{
    return validar(Variante::Cotcmp, segundo, codigo, cod, des, uni);
}

bool TfdmArt::valide_articulo_pos(const QString &codigo, Campo &cod, Campo &des, Campo &uni)
{
    return validar(Variante::Pos, {}, codigo, cod, des, uni);
}

// Common path of the four public variants. It picks a procedure, reads one row, and then either
// reports the failure or fills the fields. `cod` is emptied when the code is not found, but stays
// as it was when `codigo` is empty or the row's TIPO is not accepted.
bool TfdmArt::validar(
    Variante v, const QString &segundo, const QString &codigo, Campo &cod, Campo &des, Campo &uni)
{
    Tfdm &dm = fdm();
    if (codigo.isEmpty())
        return false;
    QString sql;
    QVariantList valores{codigo};
    // A supplier whose NIT cannot exist gave no references: the plain validation answers
    // the same.
    if ((v == Variante::Cmp || v == Variante::Cotcmp) && cabe(segundo, kLargoNit)) {
        // The bound values follow the order of the placeholders: the typed code first, then
        // `segundo`.
        sql = u"SELECT TIPO, DESCRIPCION, UNIDAD, ID, LOTE FROM VALIDE_ARTICULO_CMP(%1, "
              "CAST(? AS VARCHAR(20)))"_s.arg(kCodigo);
        valores << segundo;
    } else {
        // The sales procedure is reserved for the Normal variant. A Cmp or Cotcmp call that lands
        // here because `segundo` is too long gets VALIDE_ARTICULO, even in the FACTURACION module.
        const bool ventas =
            v == Variante::Normal && dm.sesion.modulo == u"FACTURACION"_s &&
            dm.configuracion(u"FACTURACION"_s,
                             u"DOCUMENTOS"_s,
                             u"MOSTRAR SOLO UNIDADES MARCADAS PARA VENTA EN DOCUMENTOS"_s) ==
                u"SI"_s;
        sql = u"SELECT TIPO, DESCRIPCION, UNIDAD, ID, LOTE FROM %1(%2)"_s.arg(
            ventas ? u"VALIDE_ARTICULO_VENTAS"_s : u"VALIDE_ARTICULO"_s, kCodigo);
    }
    // A code longer than the limit is not sent to the database. The empty list that replaces the
    // row gives 0 and empty strings below, so the user gets the same "not found" message as for an
    // unknown code.
    const QVariantList fila =
        cabe(codigo, kLargoTecleado) ? m_valarticulo.primeraFila(sql, valores) : QVariantList();
    const Validacion r{fila.value(0).toInt(),
                       fila.value(1).toString(),
                       fila.value(2).toString(),
                       fila.value(3).toString(),
                       fila.value(4).toString()};

    // Not found is the one failure that clears both the field and the shared selection, so no
    // later step picks up an earlier article. Each variant has its own way of telling the user.
    if (r.tipo == 0) {
        cod.asignar(QString());
        dm.articulo_seleccionado.clear();
        switch (v) {
        case Variante::Normal:
        case Variante::Cmp:
            dm.interlocutor().informacion(u"Código no encontrado"_s);
            break;
        case Variante::Cotcmp:
            dm.mostrar_advertencia(u"El artículo %1 no existe."_s.arg(codigo));
            break;
        case Variante::Pos:
            dm.mensaje_error(
                u"Código %1 no encontrado. Presione ESC para continuar."_s.arg(codigo));
            break;
        }
        return false;
    }
    // TIPO 3 counts only for the two comparison variants. With Normal or Pos, a row of TIPO 3
    // returns false without a message and leaves `cod`, `des` and `uni` untouched.
    const bool aceptado = r.tipo == 1 || r.tipo == 2 ||
                          (r.tipo == 3 && (v == Variante::Cmp || v == Variante::Cotcmp));
    if (!aceptado)
        return false;

    // The field receives the ID from the row, not the typed text. This must come before the
    // decimals query and the messages below, which read the code back from `cod`.
    cod.asignar(r.id);
    // The alert of the article found, whatever was typed for it (a barcode names the same
    // article as its code).
    mostrar_alerta_articulo(r.id, QDate::currentDate());
    // A description already present is kept; the one from the row only fills a blank field. The
    // unit follows the same rule.
    if (des.vacio())
        des.asignar(r.descripcion);
    // The Pos variant ends here: it does not refresh `permite_decimales`, which keeps its previous
    // value, and it accepts an article without a unit silently.
    if (v == Variante::Pos) {
        if (uni.vacio())
            uni.asignar(r.unidad);
        return r.lote == u"L"_s;
    }
    // Only an explicit "N" forbids decimals. A null column or a missing row reads as an empty
    // string, which is different from "N" and so allows them.
    permite_decimales =
        m_decart
            .valor(u"SELECT ARTI_DECIMALES FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                   {cod.texto()})
            .toString() != u"N"_s;
    // An article needs a unit to pass, except the code ".t", which goes on with a blank one.
    if (!r.unidad.isEmpty() || cod.texto() == u".t"_s) {
        if (uni.vacio())
            uni.asignar(r.unidad);
        return r.lote == u"L"_s;
    }
    // By now `cod` and `des` are already filled, so a missing unit returns false with the article
    // still on screen. Cotcmp names the code as typed, the others the code stored in `cod`.
    if (v == Variante::Cotcmp)
        dm.mostrar_advertencia(u"No se encontró una unidad válida para el artículo "_s + codigo);
    else
        dm.interlocutor().informacion(u"No se encontró una unidad válida para el arrículo "_s +
                                      cod.texto());
    return false;
}

// Silent counterpart of validar: no messages, no alert and no change to shared state. TIPO 3 does
// not count as existing here, although the comparison variants accept it.
bool TfdmArt::existe_articulo(const QString &codigo)
{
    if (codigo.isEmpty() || !cabe(codigo, kLargoTecleado))
        return false;
    const int tipo =
        m_valarticulo.valor(u"SELECT TIPO FROM VALIDE_ARTICULO(%1)"_s.arg(kCodigo), {codigo})
            .toInt();
    return tipo == 1 || tipo == 2;
}

// The state is both returned and written to `estado`. An empty code counts as active ("A"), while
// one too long to exist gives an empty state.
QString TfdmArt::estado_articulo(const QString &codigo, QString &estado)
{
    Tfdm &dm = fdm();
    if (codigo.isEmpty())
        return estado = u"A"_s;
    if (!cabe(codigo, kLargoCodigo))
        return estado = QString();
    const QString leido =
        m_articulo
            .valor(u"SELECT ESAR_COD FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo), {codigo})
            .toString();
    // Outside COMPRAS a "K" is presented as "A". For example, a stored "K" read from FACTURACION
    // becomes "A" and goes on to the branch check below, while in COMPRAS it stays "K" and skips
    // it.
    if (dm.sesion.modulo == u"COMPRAS"_s)
        estado = leido;
    else
        estado = leido == u"K"_s ? u"A"_s : leido;
    // With activation per branch, "A" holds only if the article has a row for the session's
    // branch; otherwise it turns into "I". Other states are not looked up, and branch 0 is exempt.
    if (estado == u"A"_s &&
        dm.configuracion(u"INVENTARIO"_s, u"ARTICULOS"_s, u"ACTIVAR ARTICULOS POR SUCURSAL"_s) ==
            u"SI"_s &&
        dm.sesion.agencia != 0) {
        const QVariant sucursal = m_articulo.valor(
            u"SELECT SUCU_ID FROM ARTICULOS_SUCURSAL WHERE ARTI_COD = %1 AND SUCU_ID = ?"_s.arg(
                kCodigo),
            {codigo, dm.sesion.agencia});
        estado = sucursal.isValid() && !sucursal.isNull() ? u"A"_s : u"I"_s;
    }
    return estado;
}

// `texto` is cleared first, so an empty, overlong or unknown code cannot leave the previous
// article's text behind.
QString TfdmArt::descorta_articulo(const QString &codigo, QString &texto)
{
    texto.clear();
    if (!codigo.isEmpty() && cabe(codigo, kLargoCodigo))
        texto = m_articulo
                    .valor(u"SELECT ARTI_DESCORTA FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                           {codigo})
                    .toString();
    return texto;
}

// The two unusable inputs differ on purpose of the caller's flow: an empty code answers true, an
// overlong one false. Otherwise only a stored "S" is true.
bool TfdmArt::descvar_articulo(const QString &codigo)
{
    if (codigo.isEmpty())
        return true;
    if (!cabe(codigo, kLargoCodigo))
        return false;
    return m_articulo
               .valor(u"SELECT ARTI_DESVAR FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                      {codigo})
               .toString() == u"S"_s;
}

// "N" is the answer whenever there is nothing better: empty or overlong code, missing row, or a
// null or blank column.
QString TfdmArt::ingtercero_articulo(const QString &codigo, QString &texto)
{
    texto = u"N"_s;
    if (codigo.isEmpty() || !cabe(codigo, kLargoCodigo))
        return texto;
    const QVariant v = m_articulo.valor(
        u"SELECT ARTI_TERCERO FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo), {codigo});
    if (v.isValid() && !v.toString().isEmpty())
        texto = v.toString();
    return texto;
}

// Takes a single barcode; the statement sets no order among several, so it does not promise a
// particular one.
QString TfdmArt::barras_articulo(const QString &codigo, QString &texto)
{
    texto.clear();
    if (!cabe(codigo, kLargoCodigo))
        return texto;
    texto = m_ref
                .valor(u"SELECT FIRST 1 COBA_COD FROM BARRAS_ARTICULO WHERE ARTI_COD = %1"_s.arg(
                           kCodigo),
                       {codigo})
                .toString();
    return texto;
}

// The location depends on both article and warehouse: the same article can have a different stand
// in another `bodega`.
QString TfdmArt::stand_articulo(const QString &codigo, const QString &bodega, QString &texto)
{
    texto.clear();
    if (!cabe(codigo, kLargoCodigo))
        return texto;
    texto = m_stand
                .valor(u"SELECT STAND_COD FROM STANDS WHERE ARTI_COD = %1 AND STAND_BODEGA = "
                       "CAST(? AS VARCHAR(20))"_s.arg(kCodigo),
                       {codigo, bodega})
                .toString();
    return texto;
}

// Same fallback as ingtercero_articulo: "N" unless the column holds a non-blank value, which is
// passed on as stored.
QString TfdmArt::control_existe_articulo(const QString &codigo, QString &texto)
{
    texto = u"N"_s;
    if (codigo.isEmpty() || !cabe(codigo, kLargoCodigo))
        return texto;
    const QVariant v = m_movarti.valor(
        u"SELECT ARTI_EXIST FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo), {codigo});
    if (v.isValid() && !v.toString().isEmpty())
        texto = v.toString();
    return texto;
}

// Both ends of the period are inclusive: an alert from 1 to 31 March shows on each of those two
// days. When several apply, only the one with the lowest ARAL_ID is shown.
void TfdmArt::mostrar_alerta_articulo(const QString &codigo, const QDate &fecha)
{
    if (!cabe(codigo, kLargoCodigo))
        return;
    // A missing start or end date leaves that side of the period open.
    const QVariant mensaje =
        m_alerta.valor(u"SELECT FIRST 1 ARAL_MENSAJE FROM ARTICULO_ALERTAS WHERE ARTI_COD = %1 "
                       "AND (ARAL_FECHAINI IS NULL OR ARAL_FECHAINI <= ?) AND (ARAL_FECHAFIN "
                       "IS NULL OR ARAL_FECHAFIN >= ?) ORDER BY ARAL_ID"_s.arg(kCodigo),
                       {codigo, fecha, fecha});
    if (mensaje.isValid())
        fdm().mostrar_alerta(mensaje.toString() + u". ARTICULO:"_s + codigo);
}

// Tells whether the warehouse is assigned the article's group. A row with a null or blank subgroup
// covers the whole group; one with subgroup "02" matches only articles of that subgroup.
bool TfdmArt::grupo_bodega(const QString &codigo, const QString &bodega)
{
    if (!cabe(codigo, kLargoCodigo))
        return false;
    const QVariant item = m_valbodgrp.valor(
        u"SELECT FIRST 1 G.BODG_ITEM FROM BODEGA_GRUPOS G JOIN ARTICULO A ON A.ARTI_COD = %1 "
        "WHERE G.BODE_COD = CAST(? AS VARCHAR(20)) AND G.BODG_GRUPO = A.GRUP_COD AND "
        "(G.BODG_SUBG = A.SUBG_COD OR G.BODG_SUBG IS NULL OR G.BODG_SUBG = '')"_s.arg(kCodigo),
        {codigo, bodega});
    return item.isValid() && item.toInt() != 0;
}

bool TfdmArt::bodega_lote(const QString &bodega)
{
    return m_bodlote
               .valor(u"SELECT BODE_LOTES FROM BODEGA WHERE BODE_COD = CAST(? AS VARCHAR(20))"_s,
                      {bodega})
               .toString() == u"S"_s;
}

// Rows whose MVAR_CONS is zero or negative do not count as movement. One matching row is enough,
// hence FIRST 1.
bool TfdmArt::tiene_movimiento(const QString &codigo)
{
    if (!cabe(codigo, kLargoCodigo))
        return false;
    return m_movarti
               .valor(u"SELECT FIRST 1 MVAR_CONS FROM MOVIMIENTO_ARTICULO WHERE ARTI_COD = %1 "
                      "AND MVAR_CONS > 0"_s.arg(kCodigo),
                      {codigo})
               .toInt() > 0;
}
