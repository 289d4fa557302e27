#include "articulos/reglas/dmart.h"

#include "base/bd/firebird.h"
#include "base/nucleo/dm.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLargoCodigo = 15;   // ARTICULO.ARTI_COD, and the procedures' article inputs
constexpr int kLargoTecleado = 50; // what the validation resolves: code, barcode, reference
constexpr int kLargoNit = 20;      // TERCEROS.TERC_NIT

// Every text is bound wider than its column, so that a typed text somewhat longer than a
// code is simply not found.
const QString kCodigo = u"CAST(? AS VARCHAR(50))"_s;

/// Whether `texto` fits a column or parameter of `largo` characters. A longer text names
/// nothing there, and bound to a parameter of that width the server would refuse it as
/// truncated: each look-up answers it as it answers an unknown code, without asking.
bool cabe(const QString &texto, int largo)
{
    return texto.size() <= largo;
}

const QString kBodega = u"CAST(? AS VARCHAR(20))"_s;

/// A number as plain decimal text: no thousands separators, no trailing zeros ("2.5", "10").
QString textoSimple(const Dinero &d)
{
    QString t = d.texto();
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

/// Reads the columns of a validation procedure's row.
struct Validacion
{
    int tipo = 0;
    QString descripcion, unidad, id, lote;
};

} // namespace

TfdmArt::TfdmArt(Tfdm &fdm, QObject *padre)
    : TfdmArt(fdm.Tramvel, padre)
{
    m_fdm = &fdm;
}

TfdmArt::TfdmArt(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , m_compania2(std::make_unique<bd::Conexion>())
    , Compania2(*m_compania2)
    , m_articulo(&tramvel, this)
    , m_valarticulo(&tramvel, this)
    , m_decart(&tramvel, this)
    , m_alerta(&tramvel, this)
    , m_ref(&tramvel, this)
    , m_stand(&tramvel, this)
    , m_bodlote(&tramvel, this)
    , m_movarti(&tramvel, this)
    , m_valbodgrp(&tramvel, this)
    , m_ultcosto(&tramvel, this)
    , m_costoprom(&tramvel, this)
    , m_prov(&tramvel, this)
    , m_precioart(&tramvel, this)
    , m_listapre(&tramvel, this)
    , m_listahoy(&tramvel, this)
    , m_ultimoc(&tramvel, this)
    , m_valexistencia(&tramvel, this)
    , m_minimo(&tramvel, this)
    , m_maximo(&tramvel, this)
    , m_pesoart(&tramvel, this)
    , m_articuloUnidad(&tramvel, this)
    , m_factor(&tramvel, this)
    , m_lotes(&tramvel, this)
    , m_seleclote(&tramvel, this)
    , m_maxlote(&tramvel, this)
    , m_saldolote(&tramvel, this)
    , m_vencelote(&tramvel, this)
{
    setObjectName(u"fdmArt"_s);
    for (const auto &[consulta, nombre] : {std::pair{&m_articulo, "CArticulo"},
                                           {&m_valarticulo, "CValarticulo"},
                                           {&m_decart, "CDecArt"},
                                           {&m_alerta, "CAlerta"},
                                           {&m_ref, "CRef"},
                                           {&m_stand, "CStand"},
                                           {&m_bodlote, "QBodlote"},
                                           {&m_movarti, "CMovarti"},
                                           {&m_valbodgrp, "CValbodgrp"},
                                           {&m_ultcosto, "CUltcosto"},
                                           {&m_costoprom, "CCostoprom"},
                                           {&m_prov, "CProv"},
                                           {&m_precioart, "CPrecioart"},
                                           {&m_listapre, "CListapre"},
                                           {&m_listahoy, "CListahoy"},
                                           {&m_ultimoc, "CUltimoc"},
                                           {&m_valexistencia, "CValexistencia"},
                                           {&m_minimo, "CMinimo"},
                                           {&m_maximo, "CMaximo"},
                                           {&m_pesoart, "CPesoart"},
                                           {&m_articuloUnidad, "CArticuloUnidad"},
                                           {&m_factor, "CFactor"},
                                           {&m_lotes, "CLotes"},
                                           {&m_seleclote, "CSeleclote"},
                                           {&m_maxlote, "CMaxlote"},
                                           {&m_saldolote, "CSaldolote"},
                                           {&m_vencelote, "CVencelote"}})
        consulta->CBorrar.setObjectName(QString::fromLatin1(nombre));
}

TfdmArt::~TfdmArt() = default;

Tfdm &TfdmArt::fdm() const
{
    if (!m_fdm)
        throw std::logic_error("TfdmArt sin el módulo principal: solo desc_articulo");
    return *m_fdm;
}

void TfdmArt::desc_articulo(const QString &codigo, QString &descripcion)
{
    descripcion.clear();
    // A code longer than the column cannot be an article (and the server would refuse the
    // bound value as truncated).
    if (codigo.isEmpty() || !cabe(codigo, kLargoCodigo))
        return;
    // Compared as stored: no trimming, no change of case, no barcode look-up.
    descripcion =
        m_articulo
            .valor(QStringLiteral("select arti_des from articulo where arti_cod = ?"), {codigo})
            .toString();
}

// --- validation ---------------------------------------------------------------------------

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
        sql = u"SELECT TIPO, DESCRIPCION, UNIDAD, ID, LOTE FROM VALIDE_ARTICULO_CMP(%1, "
              "CAST(? AS VARCHAR(20)))"_s.arg(kCodigo);
        valores << segundo;
    } else {
        const bool ventas =
            v == Variante::Normal && dm.sesion.modulo == u"FACTURACION"_s &&
            dm.configuracion(u"FACTURACION"_s,
                             u"DOCUMENTOS"_s,
                             u"MOSTRAR SOLO UNIDADES MARCADAS PARA VENTA EN DOCUMENTOS"_s) ==
                u"SI"_s;
        sql = u"SELECT TIPO, DESCRIPCION, UNIDAD, ID, LOTE FROM %1(%2)"_s.arg(
            ventas ? u"VALIDE_ARTICULO_VENTAS"_s : u"VALIDE_ARTICULO"_s, kCodigo);
    }
    const QVariantList fila =
        cabe(codigo, kLargoTecleado) ? m_valarticulo.primeraFila(sql, valores) : QVariantList();
    const Validacion r{fila.value(0).toInt(),
                       fila.value(1).toString(),
                       fila.value(2).toString(),
                       fila.value(3).toString(),
                       fila.value(4).toString()};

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
    const bool aceptado = r.tipo == 1 || r.tipo == 2 ||
                          (r.tipo == 3 && (v == Variante::Cmp || v == Variante::Cotcmp));
    if (!aceptado)
        return false;

    cod.asignar(r.id);
    // The alert of the article found, whatever was typed for it (a barcode names the same
    // article as its code).
    mostrar_alerta_articulo(r.id, QDate::currentDate());
    if (des.vacio())
        des.asignar(r.descripcion);
    if (v == Variante::Pos) {
        if (uni.vacio())
            uni.asignar(r.unidad);
        return r.lote == u"L"_s;
    }
    permite_decimales =
        m_decart
            .valor(u"SELECT ARTI_DECIMALES FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                   {cod.texto()})
            .toString() != u"N"_s;
    if (!r.unidad.isEmpty() || cod.texto() == u".t"_s) {
        if (uni.vacio())
            uni.asignar(r.unidad);
        return r.lote == u"L"_s;
    }
    if (v == Variante::Cotcmp)
        dm.mostrar_advertencia(u"No se encontró una unidad válida para el artículo "_s + codigo);
    else
        dm.interlocutor().informacion(u"No se encontró una unidad válida para el arrículo "_s +
                                      cod.texto());
    return false;
}

bool TfdmArt::existe_articulo(const QString &codigo)
{
    if (codigo.isEmpty() || !cabe(codigo, kLargoTecleado))
        return false;
    const int tipo =
        m_valarticulo.valor(u"SELECT TIPO FROM VALIDE_ARTICULO(%1)"_s.arg(kCodigo), {codigo})
            .toInt();
    return tipo == 1 || tipo == 2;
}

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
    if (dm.sesion.modulo == u"COMPRAS"_s)
        estado = leido;
    else
        estado = leido == u"K"_s ? u"A"_s : leido;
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

// --- units and lots -----------------------------------------------------------------------

void TfdmArt::lista_unidades(const QString &articulo, QStringList &lista)
{
    lista.clear();
    if (!cabe(articulo, kLargoCodigo))
        return;
    for (const QVariantList &f :
         m_articuloUnidad.filas(u"SELECT UNIDAD FROM UNIDADES(?)"_s, {articulo}))
        lista << f.value(0).toString();
}

void TfdmArt::lista_unidadesv(const QString &articulo, QStringList &lista)
{
    Tfdm &dm = fdm();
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

void TfdmArt::valide_unidad(const QString &articulo, Campo &unidad)
{
    if (articulo.isEmpty() || unidad.vacio())
        return;
    QStringList unidades;
    lista_unidades(articulo, unidades);
    if (!unidades.contains(unidad.texto()))
        unidad.asignar(unidades.value(0));
}

Dinero TfdmArt::factor_unidad(const QString &articulo, const QString &unidad)
{
    if (articulo.isEmpty() || unidad.isEmpty() || !cabe(articulo, kLargoCodigo) || !cabe(unidad, 8))
        return Dinero::unidades(1);
    const QVariantList fila =
        m_factor.primeraFila(u"SELECT FACTOR FROM FACTOR_UNIDAD_CANT(?, ?)"_s, {articulo, unidad});
    return fila.isEmpty() ? Dinero::unidades(1) : Dinero::deValor(fila.value(0));
}

void TfdmArt::lista_lotes(const QString &articulo,
                          const QString &bodega,
                          const Dinero &cantidad,
                          QStringList &lista)
{
    QStringList descripciones;
    lista_lotesv(articulo, bodega, cantidad, lista, descripciones);
}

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
        descripciones << lote + u" V:"_s +
                             (vence.isValid() ? vence.toString(u"yyyy/MM/dd"_s) : QString()) +
                             u" Cnt:"_s + textoSimple(Dinero::deValor(f.value(1)));
    }
}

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
    const Dinero base = convierte ? pedida * f : pedida;
    // An article or warehouse that cannot exist has no lots.
    const bool existe = cabe(articulo, kLargoCodigo) && cabe(bodega, 2);
    lote = existe ? m_seleclote
                        .valor(u"SELECT LOTE FROM SELECCIONE_LOTE(CAST(? AS VARCHAR(50)), "
                               "%1, ?)"_s.arg(kBodega),
                               {articulo, bodega, QVariant::fromValue(base)})
                        .toString()
                  : QString();
    if (!lote.isEmpty())
        return lote;
    const QVariantList mayor =
        existe ? m_maxlote.primeraFila(
                     u"SELECT LOTE, SALDO FROM MAYOR_SALDO_LOTE(CAST(? AS VARCHAR(50)), %1)"_s.arg(
                         kBodega),
                     {articulo, bodega})
               : QVariantList();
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
    cantidad.asignar(QVariant::fromValue(convierte ? saldo / f : saldo));
    return lote;
}

Dinero TfdmArt::saldo_lote(const QString &articulo, const QString &bodega, const QString &lote)
{
    if (articulo.isEmpty() || lote.isEmpty() || !cabe(articulo, kLargoCodigo))
        return {};
    return Dinero::deValor(m_saldolote.valor(
        u"SELECT SALDO FROM SALDO_LOTE(CAST(? AS VARCHAR(50)), %1, CAST(? AS VARCHAR(60)))"_s.arg(
            kBodega),
        {articulo, bodega, lote}));
}

bool TfdmArt::alerta_vencimiento_lote(const QString &articulo,
                                      const QString &bodega,
                                      const QDate &fecha,
                                      const QString &lote)
{
    QString control;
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
    const QDate primero = otro.value(0).toDate();
    if (!primero.isValid() || !elegido.isValid() || elegido <= primero)
        return true;
    fdm().interlocutor().informacion(
        u"El lote %1 del artículo %2 en la bodega %3 se vence antes (%4) que el lote "
        "seleccionado:%5"_s.arg(
            otro.value(1).toString(), articulo, bodega, primero.toString(u"yyyy/MM/dd"_s), lote));
    return false;
}

// --- stock --------------------------------------------------------------------------------

namespace {

const QString kNuncaExistencia = u"El artículo nunca ha tenido existencia en la bodega."_s;

QString cantidadTexto(const Dinero &d)
{
    return d.formato(2, true);
}

} // namespace

bool TfdmArt::existencia_insuficiente(const QString &articulo,
                                      const QString &bodega,
                                      const QDate &fecha,
                                      const Dinero &cantidad,
                                      const QString &unidad,
                                      bool reservas)
{
    if (articulo.isEmpty() || bodega.isEmpty() || !cabe(articulo, kLargoCodigo))
        return true;
    Tfdm &dm = fdm();
    const QVariantList art = m_movarti.primeraFila(
        u"SELECT ARTI_EXIST, ARTI_ENSAMBLE, GRUP_COD, SUBG_COD, MARC_COD FROM ARTICULO WHERE "
        "ARTI_COD = %1"_s.arg(kCodigo),
        {articulo});
    if (art.isEmpty())
        return true;
    const QString existe = art.value(0).toString();
    if (existe == u"N"_s || existe == u"T"_s || art.value(1).toString() != u"N"_s)
        return true;
    const auto ajuste = [&dm](const QString &propiedad) {
        return dm.configuracion(u"INVENTARIO"_s, u"EXISTENCIAS"_s, propiedad);
    };
    const QString kPorClase = u"PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL "
                              "SUBGRUPO/MARCA DE INVENTARIO"_s;
    bool validar = true;
    if (ajuste(kPorClase) == u"SUBGRUPO"_s)
        validar =
            m_articulo
                .valor(u"SELECT SUBG_VALEX FROM SUBGRUPO WHERE GRUP_COD = ? AND SUBG_COD = ?"_s,
                       {art.value(2), art.value(3)})
                .toString() == u"S"_s;
    else if (ajuste(kPorClase) == u"MARCA"_s)
        validar =
            m_articulo.valor(u"SELECT MARC_VALEX FROM MARCAS WHERE MARC_COD = ?"_s, {art.value(4)})
                .toString() == u"S"_s;
    if (!validar)
        return true;

    const QVariantList fila = m_valexistencia.primeraFila(
        u"SELECT EXISTENCIA, RESERVADO FROM EXISTENCIAS_UNIDAD_BOD(%1, ?, CAST(? AS "
        "VARCHAR(20)), %2)"_s.arg(kCodigo, kBodega),
        {articulo, fecha, unidad, bodega});
    if (fila.isEmpty()) {
        dm.interlocutor().informacion(kNuncaExistencia);
        return false;
    }
    const Dinero existencia = Dinero::deValor(fila.value(0)),
                 reservado = Dinero::deValor(fila.value(1));
    const QString modulo = dm.sesion.modulo == u"CARTERA"_s ? u"INVENTARIO"_s : dm.sesion.modulo;
    const auto detalle = [&dm, &modulo] { return dm.valide_acceso(modulo, 4); };
    bool resultado = true, seguir = true;
    if (cantidad > existencia) {
        const QString accion = ajuste(u"ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE"_s);
        const QString corto =
            u"la existencia del artículo %1 es insuficiente en la bodega %2"_s.arg(articulo,
                                                                                   bodega);
        const QString cifras =
            u"Disponible: %1 Mov:%2"_s.arg(cantidadTexto(existencia), cantidadTexto(cantidad));
        if (accion == u"AVISAR"_s) {
            dm.mostrar_advertencia(detalle() ? corto + u". "_s + cifras : corto);
            seguir = false;
        } else if (accion == u"AVISARG"_s || accion == u"PROHIBIR"_s) {
            dm.interlocutor().informacion(detalle() ? corto + u"\r"_s + cifras : corto);
            resultado = accion == u"AVISARG"_s;
            seguir = false;
        }
    }
    const Dinero disponible = existencia - reservado;
    if (seguir && reservas && cantidad > disponible) {
        const QString accion = ajuste(u"ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA"_s);
        const QString corto = u"La existencia del artículo %1 está reservada."_s.arg(articulo);
        const QString cifras = u"Disponible: "_s + cantidadTexto(disponible);
        if (accion == u"PROHIBIR"_s) {
            dm.interlocutor().informacion(detalle() ? corto + u"\r"_s + cifras : corto);
            resultado = false;
            seguir = false;
        } else if (accion == u"AVISAR"_s) {
            dm.mostrar_advertencia(detalle() ? corto + u" "_s + cifras : corto);
            seguir = false;
        }
    }
    if (seguir) {
        resultado = true;
        if (ajuste(u"AVISAR SI EXISTENCIA BAJO MINIMO"_s) == u"SI"_s) {
            const Dinero minimo = Dinero::deValor(m_minimo.valor(
                u"SELECT MINIMO FROM MINIMO_ARTICULO(%1, ?, %2)"_s.arg(kCodigo, kBodega),
                {articulo, fecha, bodega}));
            // The stock and the line are in the line's unit, the minimum in base units.
            const Dinero f = factor_unidad(articulo, unidad);
            const Dinero queda = existencia - cantidad;
            const Dinero quedaBase = f > Dinero() ? queda * f : queda;
            if (!minimo.esCero() && quedaBase < minimo)
                dm.mostrar_advertencia(u"La existencia quedará bajo el mínimo."_s);
        }
    }
    return resultado;
}

Dinero TfdmArt::existencia_disponible(const QString &articulo,
                                      const QString &bodega,
                                      const QDate &fecha,
                                      const QString &unidad)
{
    if (articulo.isEmpty() || bodega.isEmpty())
        return {};
    const QVariantList fila =
        !cabe(articulo, kLargoCodigo)
            ? QVariantList()
            : m_valexistencia.primeraFila(u"SELECT EXISTENCIA FROM EXISTENCIAS_UNIDAD_BOD(%1, ?, "
                                          "CAST(? AS VARCHAR(20)), %2)"_s.arg(kCodigo, kBodega),
                                          {articulo, fecha, unidad, bodega});
    if (fila.isEmpty()) {
        fdm().interlocutor().informacion(kNuncaExistencia);
        return {};
    }
    const Dinero e = Dinero::deValor(fila.value(0));
    return e > Dinero() ? e : Dinero();
}

Dinero TfdmArt::maximo_articulo(const QString &articulo,
                                const QString &bodega,
                                const QDate &fecha,
                                const Dinero &cantidad)
{
    if (articulo.isEmpty() || cantidad.esCero() || !cabe(articulo, kLargoCodigo))
        return {};
    const Dinero exceso = Dinero::deValor(
        m_maximo.valor(u"SELECT EXCESO FROM MAXIMO_ARTICULO(%1, ?, %2, ?)"_s.arg(kCodigo, kBodega),
                       {articulo, fecha, bodega, QVariant::fromValue(cantidad)}));
    if (exceso > Dinero())
        fdm().interlocutor().informacion(
            u"El artículo %1 quedará por encima del máximo recomendado en %2 unidades."_s.arg(
                articulo, textoSimple(exceso)));
    return exceso;
}

bool TfdmArt::entrada_ensamble_automatico(const QString &articulo)
{
    if (fdm().configuracion(u"INVENTARIO"_s,
                            u"ENSAMBLES"_s,
                            u"PERMITIR HACER INGRESOS AL INVENTARIO DE PRODUCTOS CON ENSAMBLE "
                            "AUTOMATICO"_s) != u"NO"_s ||
        !cabe(articulo, kLargoCodigo))
        return false;
    return m_movarti
               .valor(u"SELECT ARTI_ENSAMBLE FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                      {articulo})
               .toString() == u"S"_s;
}

void TfdmArt::peso_y_volumen(const QString &articulo,
                             const QString &unidad,
                             const Dinero &cantidad,
                             Campo &peso,
                             Campo &volumen)
{
    const QVariantList a = !cabe(articulo, kLargoCodigo)
                               ? QVariantList()
                               : m_pesoart.primeraFila(u"SELECT ARTI_PESO, ARTI_ANCHO, ARTI_LARGO, "
                                                       u"ARTI_ALTO FROM ARTICULO WHERE ARTI_COD = "
                                                       "%1"_s.arg(kCodigo),
                                                       {articulo});
    if (a.isEmpty()) {
        peso.asignar(0.0);
        volumen.asignar(0.0);
        return;
    }
    const double q = cantidad.aDouble() * factor_unidad(articulo, unidad).aDouble();
    const auto numero = [&a](int i) { return Dinero::deValor(a.value(i)).aDouble(); };
    const auto vacio = [&a](int i) { return a.value(i).isNull(); };
    peso.asignar(vacio(0) ? 0.0 : numero(0) * q / 1000.0);
    volumen.asignar(
        vacio(1) || vacio(2) || vacio(3) ? 0.0 : numero(1) * numero(2) * numero(3) / 1000.0 * q);
}

// --- costs --------------------------------------------------------------------------------

Dinero TfdmArt::costo(const char *procedimiento,
                      const char *columna,
                      const QString &articulo,
                      const QString &unidad,
                      const QDate &fecha)
{
    if (articulo.isEmpty() || unidad.isEmpty() || !cabe(articulo, kLargoCodigo))
        return {};
    datos::ConsultaLibre &c = QByteArray(columna) == "UCOSTO" ? m_ultcosto : m_costoprom;
    // A cost in the line's unit is a money amount of two places (half to even), as the
    // documents and the gross profit take it; the procedures answer four.
    return Dinero::deValor(
               c.valor(u"SELECT %1 FROM %2(%3, ?, CAST(? AS VARCHAR(20)))"_s.arg(
                           QLatin1String(columna), QLatin1String(procedimiento), kCodigo),
                       {articulo, fecha, unidad}))
        .redondeado(2);
}

Dinero TfdmArt::costoBase(const char *columna,
                          const QString &articulo,
                          const QString &unidad,
                          const QDate &fecha)
{
    if (articulo.isEmpty() || unidad.isEmpty() || !cabe(articulo, kLargoCodigo))
        return {};
    // The base-unit cost is read with all its four decimals: rounded to two first, the
    // error would grow with the unit's factor.
    datos::ConsultaLibre &c = QByteArray(columna) == "UCOSTO" ? m_ultcosto : m_costoprom;
    const Dinero base = Dinero::deValor(c.valor(
        u"SELECT %1 FROM COSTO_NEG_PROMEDIO_Y_ULTIMO(%2, ?)"_s.arg(QLatin1String(columna), kCodigo),
        {articulo, fecha}));
    return base * factor_unidad(articulo, unidad);
}

Dinero TfdmArt::ultimo_costo(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("ULTIMO_COSTO", "UCOSTO", articulo, unidad, fecha);
}

Dinero
TfdmArt::ultimo_costo_niif(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("ULTIMO_COSTO_NIIF", "UCOSTO", articulo, unidad, fecha);
}

Dinero TfdmArt::costo_promedio(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("COSTO_PROMEDIO_UNIDAD", "COSTO", articulo, unidad, fecha);
}

Dinero
TfdmArt::costo_promedio_niif(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("COSTO_PROMEDIO_UNIDAD_NIIF", "COSTO", articulo, unidad, fecha);
}

Dinero TfdmArt::ultimo_costo_neg(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costoBase("UCOSTO", articulo, unidad, fecha);
}

Dinero
TfdmArt::costo_promedio_neg(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costoBase("COSTOP", articulo, unidad, fecha);
}

// --- taxes --------------------------------------------------------------------------------

namespace {

/// The article's tax columns: VAT %, consumption, sugary drinks, ultra-processed %, special
/// taxes on sale, import tariff %.
struct Impuestos
{
    Dinero iva, consumo, azucaradas, ultraprocesados, arancel;
    bool enVenta = false;
};

void poner(datos::CampoSalida &c, const Dinero &d)
{
    c.asignar(QVariant::fromValue(d));
}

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
    if (f.isEmpty())
        return i;
    i.iva = Dinero::deValor(f.value(0));
    i.consumo = Dinero::deValor(f.value(1));
    i.azucaradas = Dinero::deValor(f.value(2));
    i.ultraprocesados = Dinero::deValor(f.value(3));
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
    const QVariantList p =
        !cabe(nit, kLargoNit)
            ? QVariantList()
            : m_prov.primeraFila(u"SELECT PROV_IMPBA, PROV_IMPUP FROM PROVEEDORES WHERE "
                                 "TERC_NIT = CAST(? AS VARCHAR(50))"_s,
                                 {nit});
    poner(azucaradas, p.value(0).toString() == u"S"_s ? i.azucaradas : Dinero());
    poner(ultraprocesados, p.value(1).toString() == u"S"_s ? i.ultraprocesados : Dinero());
}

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
    if (grupo != u"S"_s)
        return false;
    if (m_articulo
            .valor(u"SELECT PREF_DEC1818 FROM PREFIJOS WHERE TIDO_COD = ? AND PREF_PRE = CAST(? "
                   "AS VARCHAR(20))"_s,
                   {tipoDocumento, prefijo})
            .toString() == u"S"_s)
        return true;
    if (!cabe(nit, kLargoNit) || !cabe(sucursal, 50))
        return false;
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
    if (articulo.isEmpty())
        return;
    if (exento1818(articulo, tipoDocumento, prefijo, nit, sucursal)) {
        for (Campo *c : {&iva, &consumo, &ultraprocesados, &azucaradas})
            poner(*c, Dinero());
        return;
    }
    Tfdm &dm = fdm();
    const Impuestos i = leerImpuestos(m_articulo, articulo);
    const auto responsable = [&dm](const QString &propiedad) {
        return dm.configuracion(u"FACTURACION"_s, u"DOCUMENTOS"_s, propiedad) == u"SI"_s;
    };
    poner(iva, i.iva);
    poner(consumo, i.consumo);
    poner(azucaradas,
          i.enVenta && responsable(u"RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS"_s) ? i.azucaradas
                                                                                      : Dinero());
    poner(ultraprocesados,
          i.enVenta && responsable(u"RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS"_s)
              ? i.ultraprocesados
              : Dinero());
}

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

// --- prices -------------------------------------------------------------------------------

namespace {

bool tasaAplica(const Dinero &tasa)
{
    return !tasa.esCero() && tasa != Dinero::unidades(1);
}

/// The bit of a day in a list's weekday mask: Monday 2 ... Sunday 128.
int bitDia(const QDate &d)
{
    return 1 << d.dayOfWeek();
}

/// A list is valid at `fecha` and `hora`: its dates (NULL open), its hours, its weekdays
/// (0 every day unless `mascaraCero` is false).
QString condicionVigente(const QString &l, bool mascaraCero)
{
    return u"(%1.LIPR_FECINI IS NULL OR %1.LIPR_FECINI <= ?) AND (%1.LIPR_FECFIN IS NULL OR "
           "%1.LIPR_FECFIN >= ?) AND COALESCE(%1.LIPR_HORAINI, '00:00:00') <= ? AND "
           "COALESCE(%1.LIPR_HORAFIN, '23:59:59') >= ? AND (%2BIN_AND(COALESCE(%1.LIPR_DIASEM, "
           "0), ?) <> 0)"_s.arg(
               l, mascaraCero ? u"COALESCE(%1.LIPR_DIASEM, 0) = 0 OR "_s.arg(l) : QString());
}

QVariantList valoresVigente(const QDate &fecha, const QTime &hora, const QDate &diaSemana)
{
    return {fecha, fecha, hora, hora, bitDia(diaSemana)};
}

} // namespace

Dinero TfdmArt::redondear(const Dinero &valor, int k)
{
    if (k < 0)
        return valor.redondeado(std::min(-k, Dinero::kDecimales));
    int64_t multiplo = Dinero::kEscala;
    for (int i = 0; i < std::min(k, 14); ++i)
        multiplo *= 10;
    const int64_t v = valor.valorCrudo();
    int64_t q = v / multiplo;
    const int64_t r = v % multiplo;
    const int64_t doble = 2 * (r < 0 ? -r : r);
    if (doble > multiplo || (doble == multiplo && q % 2 != 0))
        q += v < 0 ? -1 : 1;
    return Dinero::crudo(q * multiplo);
}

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
    int k = fdm().configuracion_entera(
        u"FACTURACION"_s, u"ARTICULOS"_s, u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s);
    const QDate hoy = QDate::currentDate();
    const QTime ahora = QTime::currentTime();
    const bool conTasa = v != VariantePrecio::Pos && tasaAplica(tasa);

    // The list of the moment: valid now, today's dates included (a list outside its dates
    // is not "valid now"), its weekday mask naming today.
    if ((v == VariantePrecio::Normal && vigentes) || v == VariantePrecio::Pos) {
        QString sql = u"SELECT FIRST 1 L.LIPR_COD FROM LISTA_PRECIOS L WHERE "_s +
                      condicionVigente(u"L"_s, false);
        QVariantList valores = valoresVigente(hoy, ahora, hoy);
        if (v == VariantePrecio::Pos) {
            sql += u" AND COALESCE(L.SUCU_ID, 0) IN (0, ?)"_s;
            valores << dm.sesion.agencia;
        }
        const QVariant ahoraLista = m_listahoy.valor(sql + u" ORDER BY L.LIPR_COD"_s, valores);
        if (ahoraLista.isValid() && ahoraLista.toInt() != lista)
            lista = ahoraLista.toInt();
    }
    if (!cabe(articulo, kLargoCodigo))
        return {}; // no article has such a code, so no price either

    Dinero p;
    const auto alaUnidad = [&](const Dinero &base) {
        const QVariantList f = m_factor.primeraFila(
            u"SELECT FACTOR FROM FACTOR_UNIDAD_PRE(CAST(? AS VARCHAR(15)), CAST(? AS "
            "VARCHAR(8)))"_s,
            {articulo.left(15), unidad.left(8)});
        if (k == 5)
            return redondeo_a_cincuenta(base, f.isEmpty() ? Dinero() : Dinero::deValor(f.value(0)));
        return redondear(f.isEmpty() ? base : base * Dinero::deValor(f.value(0)), k);
    };
    const bool simple =
        m_precioart
            .valor(u"SELECT FIRST 1 1 FROM PRECIOS_ARTICULO WHERE ARTI_COD = %1 AND LIPR_COD = ? "
                   "AND PRAR_ESCALAS = 'N'"_s.arg(kCodigo),
                   {articulo, lista})
            .isValid();
    if (!simple) {
        const int fijos =
            fdm().configuracion_entera(u"FACTURACION"_s,
                                       u"DOCUMENTOS"_s,
                                       u"LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD"_s);
        if (fijos == 0 || fijos != lista) {
            const Dinero factor = factor_unidad(articulo, unidad);
            const Dinero base = cantidad * factor;
            QString sql = u"SELECT FIRST 1 P.LIPR_COD, P.PRAR_REDON, P.PRAR_CONSUMO, P.PRAR_FIJO "
                          "FROM PRECIOS_ARTICULO P JOIN LISTA_PRECIOS L ON L.LIPR_COD = "
                          "P.LIPR_COD WHERE P.ARTI_COD = %1 AND P.PRAR_ESCALAS = 'S' AND "
                          "P.PRAR_FIJO <> 0 AND P.PRAR_CANTMIN BETWEEN 0.01 AND ? AND P.LIPR_COD "
                          "<> ?"_s.arg(kCodigo);
            QVariantList valores{articulo, QVariant::fromValue(base), fijos};
            if (dm.sesion.agencia != 0) {
                sql += u" AND COALESCE(L.SUCU_ID, 0) IN (0, ?)"_s;
                valores << dm.sesion.agencia;
            } else {
                sql += u" AND (L.SUCU_ID IS NULL OR L.SUCU_ID = 0 OR L.SUCU_ID = (SELECT SUCU_ID "
                       "FROM PUNTO_VENTA WHERE PTVT_ID = ?))"_s;
                valores << puntoVenta;
            }
            if (vigentes) {
                sql += u" AND "_s + condicionVigente(u"L"_s, true);
                valores << valoresVigente(v == VariantePrecio::Normal ? hoy : fecha, ahora, hoy);
            }
            const QVariantList escala = m_precioart.primeraFila(
                sql + u" ORDER BY P.PRAR_CANTMIN DESC, P.PRAR_ID"_s, valores);
            if (!escala.isEmpty()) {
                lista = escala.value(0).toInt();
                if (!escala.value(1).isNull())
                    k = escala.value(1).toInt();
                const Dinero c = Dinero::deValor(escala.value(2));
                if (!escala.value(2).isNull() && !c.esCero()) {
                    if (v == VariantePrecio::Pos)
                        consumo.asignar(QVariant::fromValue(c * cantidad * factor));
                    else
                        consumo.asignar(QVariant::fromValue(conTasa ? c / tasa : c));
                }
                p = Dinero::deValor(escala.value(3));
                return alaUnidad(conTasa ? p / tasa : p);
            }
        }
    }

    const QVariantList fila = m_precioart.primeraFila(
        u"SELECT FIRST 1 PRAR_REDON, PRAR_CANTMIN, PRAR_FIJO, PRAR_CONSUMO FROM PRECIOS_ARTICULO "
        "WHERE ARTI_COD = %1 AND LIPR_COD = ? ORDER BY PRAR_ID"_s.arg(kCodigo),
        {articulo, lista});
    if (fila.isEmpty())
        return {};
    if (!fila.value(0).isNull())
        k = fila.value(0).toInt();
    if (v == VariantePrecio::Normal &&
        dm.configuracion(u"FACTURACION"_s,
                         u"DOCUMENTOS"_s,
                         u"VERIFICAR CANTIDAD MINIMA EN PRECIOS SIN TRAER PRECIO MINIMO"_s) ==
            u"SI"_s &&
        cantidad > Dinero()) {
        // The quantity as typed, in the line's unit: a box counts as one.
        const Dinero minima = Dinero::deValor(fila.value(1));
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

Dinero TfdmArt::precio_minimo(const QString &articulo,
                              const QString &unidad,
                              const QString &conIva,
                              const Dinero &tasa)
{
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
    const int k = fdm().configuracion_entera(
        u"FACTURACION"_s, u"ARTICULOS"_s, u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s);
    if (!cabe(articulo, kLargoCodigo))
        return {};
    const Dinero f = factor_unidad(articulo, unidad);
    const QVariantList a = m_ultimoc.primeraFila(
        u"SELECT T.TAIV_PORC, A.ARTI_CONSUMO, A.ARTI_PRECIO, A.ARTI_PRMAX, A.ARTI_IMPBA, "
        "A.ARTI_IMPUP, A.ARTI_ISVTA FROM ARTICULO A LEFT JOIN TARIFA_IVA T ON T.TAIV_COD = "
        "A.TAIV_COD WHERE A.ARTI_COD = %1"_s.arg(kCodigo),
        {articulo});
    Dinero iva = Dinero::deValor(a.value(0));
    const Dinero c = Dinero::deValor(a.value(1));
    Dinero p = Dinero::deValor(a.value(l == Limite::Maximov ? 3 : 2)) * f;
    if (l == Limite::Maximov && p.esCero())
        return {};
    const auto ajuste = [&dm](const char *modulo, const char *propiedad) {
        return dm.configuracion(QString::fromLatin1(modulo),
                                u"ARTICULOS"_s,
                                QString::fromLatin1(propiedad)) == u"SI"_s;
    };
    const bool consumoCosto = ajuste("INVENTARIO", "IMPOCONSUMO COMO MAYOR VALOR DEL COSTO");
    if (consumoCosto)
        p -= c * f;
    if (l != Limite::Minimo && exento1818(articulo, tipoDocumento, prefijo, nit, sucursal))
        iva = Dinero();
    // One currency through the whole computation: the document's, as the list price and
    // its consumption tax are given in it.
    const bool conTasa = tasaAplica(tasa);
    if (conTasa)
        p = p / tasa;
    if (conIva == u"S"_s) {
        p = p * (Dinero::unidades(1) + iva / Dinero::unidades(100));
        const bool sumaConsumo =
            l == Limite::Minimov
                ? ajuste("FACTURACION",
                         "IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA")
                : consumoCosto;
        if (sumaConsumo)
            p += conTasa ? c * f / tasa : c * f;
        if (l == Limite::Minimov && a.value(6).toString() == u"S"_s)
            p = (p + Dinero::deValor(a.value(4))) *
                (Dinero::unidades(1) + Dinero::deValor(a.value(5)) / Dinero::unidades(100));
    }
    return k == 5 ? redondeo_a_cincuenta(p, Dinero()) : redondear(p, k);
}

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
    return fdm().configuracion_entera(
        u"FACTURACION"_s, u"ARTICULOS"_s, u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s);
}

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
    if (!d.isValid() || d.isNull())
        return Dinero::unidades(100);
    const Dinero maximo = Dinero::deValor(d);
    if (maximo.esCero())
        return ceroEsLimite ? Dinero() : Dinero::unidades(100);
    return maximo;
}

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
        c = c * (Dinero::unidades(1) + iva / Dinero::unidades(100));
    }
    costo.asignar(QVariant::fromValue(c));
    utilidad.asignar(QVariant::fromValue((precio - c) * cantidad));
}
