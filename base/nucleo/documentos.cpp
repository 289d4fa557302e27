/*
 * Holds the table of document types and turns a row of it into the SQL text that finds a document
 * by identifier or by number. A caller first gets the row from tipoDocumento and asks sirve
 * whether its operation takes the type, because a type can have a row and still be refused by some
 * operations. Only then does it pass the row to sqlDocumento or sqlExiste, which write table and
 * column names into the text and leave the searched values as placeholders. Nothing here runs a
 * query or keeps changing state; the padding functions give numbers and texts their fixed widths.
 */
#include "base/nucleo/documentos.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace nucleo {

namespace {

// Code, where its headers are, identifier, prefix (a quoted constant where the documents
// have none), number, the TIDO_COD a shared table is filtered by, and whether the existence
// test ignores the prefix.
const TipoDocumento kTipos[] = {
    {10, u"CAMBIO_COSTO"_s, u"CACO_ID"_s, u"PREF_PRE"_s, u"CACO_NUMERO"_s, 0, false},
    {11, u"ENTRADAS"_s, u"ENTR_ID"_s, u"PREF_PRE"_s, u"ENTR_NUMERO"_s, 0, false},
    {12, u"SALIDAS"_s, u"SALI_ID"_s, u"PREF_PRE"_s, u"SALI_NUMERO"_s, 0, false},
    {13, u"TRASFERENCIAS"_s, u"TRAN_ID"_s, u"PREF_PRE"_s, u"TRAN_NUMERO"_s, 0, false},
    {14, u"AJUSTES"_s, u"AJUS_ID"_s, u"PREF_PRE"_s, u"AJUS_NUMERO"_s, 0, false},
    {15, u"ENSAMBLES"_s, u"ENSA_ID"_s, u"PREF_PRE"_s, u"ENSA_NUMERO"_s, 0, false},
    {16, u"DESENSAMBLES"_s, u"DESE_ID"_s, u"PREF_PRE"_s, u"DESE_NUMERO"_s, 0, false},
    {17, u"RESERVAS"_s, u"RESE_ID"_s, u"PREF_PRE"_s, u"RESE_NUMERO"_s, 0, false},
    {18, u"ORDENES_INVENTARIO"_s, u"ORIN_ID"_s, u"PREF_PRE"_s, u"ORIN_NUMERO"_s, 0, false},
    {19, u"PRODUCCION_ORDEN"_s, u"PROR_ID"_s, u"PREF_PRE"_s, u"PROR_NUMERO"_s, 0, false},
    {20, u"PRODUCCION_ENTRADA_ENC"_s, u"PRDE_ID"_s, u"PRDE_PREF"_s, u"PRDE_NUMERO"_s, 0, false},
    {21, u"FACTURAS_COMPRA"_s, u"FACO_ID"_s, u"PREF_PRE"_s, u"FACO_NUMERO"_s, 0, false},
    {22, u"REMISION_PROVEEDOR"_s, u"REPR_ID"_s, u"PREF_PRE"_s, u"REPR_NUMERO"_s, 0, false},
    {23, u"ORDENES_COMPRA"_s, u"ORDC_ID"_s, u"PREF_PRE"_s, u"ORDC_NUMERO"_s, 0, false},
    {24, u"DEVOLUCIONES_COMPRAS"_s, u"DVCO_ID"_s, u"PREF_PRE"_s, u"DVCO_NUMERO"_s, 0, false},
    {25, u"COTIZACION_PROVEEDOR"_s, u"COPR_ID"_s, u"PREF_PRE"_s, u"COPR_NUMERO"_s, 0, false},
    {27, u"PLAN_PRODUCCION"_s, u"PLPR_ID"_s, u"PLPR_PREF"_s, u"PLPR_NUMERO"_s, 0, false},
    {28, u"PRODUCCION_SALIDA_ENC"_s, u"PRSA_ID"_s, u"PRSA_PREF"_s, u"PRSA_NUMERO"_s, 0, false},
    {29, u"PRODUCCION_DEVOLUCION"_s, u"PRDD_ID"_s, u"PRDD_PREF"_s, u"PRDD_NUMERO"_s, 0, false},
    {30,
     u"FACTURAS F JOIN ENTREGA_DOCUMENTOS E ON E.ENDO_IDDOC = F.FACT_ID AND E.TIDO_COD = 31"_s,
     u"E.ENDO_IDDOC"_s,
     u"F.PREF_PRE"_s,
     u"F.FACT_NUMERO"_s,
     0,
     false},
    {31, u"FACTURAS"_s, u"FACT_ID"_s, u"PREF_PRE"_s, u"FACT_NUMERO"_s, 0, false},
    {32, u"REMISIONES_VENTA"_s, u"REVT_ID"_s, u"PREF_PRE"_s, u"REVT_NUMERO"_s, 0, false},
    {33, u"DEVOLUCIONES_VENTAS"_s, u"DEVT_ID"_s, u"PREF_PRE"_s, u"DEVT_NUMERO"_s, 0, false},
    {34, u"PEDIDOS"_s, u"PEDI_ID"_s, u"PREF_PRE"_s, u"PEDI_NUMERO"_s, 0, false},
    {35, u"COTIZACIONES"_s, u"COTI_ID"_s, u"PREF_PRE"_s, u"COTI_NUMERO"_s, 0, false},
    {37, u"RUTERO"_s, u"RUTE_ID"_s, u"PREF_PRE"_s, u"RUTE_NUMERO"_s, 0, false},
    {38, u"RUTERO"_s, u"RUTE_ID"_s, u"PREF_PRE"_s, u"RUTE_NUMERO"_s, 0, false},
    {39, u"REVISION_PRECIOS"_s, u"RVPR_ID"_s, u"RVPR_PREF"_s, u"RVPR_NUMERO"_s, 0, false},
    {40, u"PENDIENTE_VENTAS"_s, u"PEND_ID"_s, u"PREF_PRE"_s, u"PEND_NUMERO"_s, 0, false},
    {41, u"NOTAS_DEBITO_CLIENTES"_s, u"NDCL_ID"_s, u"PREF_PRE"_s, u"NDCL_NUMERO"_s, 0, false},
    {42, u"NOTAS_CREDITO_CLIENTES"_s, u"NCCL_ID"_s, u"PREF_PRE"_s, u"NCCL_NUMERO"_s, 0, false},
    {43, u"APLICACION_CLIENTE"_s, u"APCL_ID"_s, u"PREF_PRE"_s, u"APCL_NUMERO"_s, 0, false},
    {44, u"PAGOS_CLIENTES"_s, u"PACL_ID"_s, u"PREF_PRE"_s, u"PACL_NUMERO"_s, 0, false},
    {45, u"ANTICIPOS_CLIENTE"_s, u"ANCL_ID"_s, u"PREF_PRE"_s, u"ANCL_NUMERO"_s, 0, false},
    {46, u"CAUSA_INTERES"_s, u"CAIN_ID"_s, u"PREF_PRE"_s, u"CAIN_NUMERO"_s, 0, false},
    {47, u"DETERIORO_CARTERA_ENC"_s, u"DECA_ID"_s, u"PREF_PRE"_s, u"DECA_NUMERO"_s, 0, false},
    {48, u"CREDITO_CARTERA"_s, u"CRCA_ID"_s, u"CRCA_PREF"_s, u"CRCA_NUMERO"_s, 0, false},
    {49,
     u"CREDITO_CARTERA_CUOTAS"_s,
     u"CRCC_IDCUOTA"_s,
     u"CRCC_PREF"_s,
     u"CRCC_NUMERO"_s,
     0,
     false},
    {50, u"FACTURA_PROFV"_s, u"FACP_ID"_s, u"PREF_PRE"_s, u"FACP_NUMERO"_s, 0, false},
    {51, u"NOTAS_DEBITO_PROVEEDOR"_s, u"NDPR_ID"_s, u"PREF_PRE"_s, u"NDPR_NUMERO"_s, 0, false},
    {52, u"NOTAS_CREDITO_PROVEEDOR"_s, u"NCPR_ID"_s, u"PREF_PRE"_s, u"NCPR_NUMERO"_s, 0, false},
    {53, u"APLICACION_PROVEDOR"_s, u"APPR_ID"_s, u"PREF_PRE"_s, u"APPR_NUMERO"_s, 0, false},
    {54, u"PAGOS_PROVEEDOR"_s, u"PAPR_ID"_s, u"PREF_PRE"_s, u"PAPR_NUMERO"_s, 0, false},
    {55, u"ANTICIPOS_PROVEEDOR"_s, u"ANPR_ID"_s, u"PREF_PRE"_s, u"ANPR_NUMERO"_s, 0, false},
    {56, u"ORDEN_SERVICIO"_s, u"ORSE_ID"_s, u"PREF_PRE"_s, u"ORSE_NUMERO"_s, 0, false},
    {61, u"RECIBOS_CAJA"_s, u"RECA_ID"_s, u"PREF_PRE"_s, u"RECA_NUMERO"_s, 0, false},
    {62, u"EGRESOS"_s, u"EGRE_ID"_s, u"PREF_PRE"_s, u"EGRE_NUMERO"_s, 0, false},
    {63, u"CAMBIO_DOCUMENTOS"_s, u"CADO_ID"_s, u"PREF_PRE"_s, u"CADO_NUMERO"_s, 0, false},
    {64, u"CONSIGNA_TARJETAS"_s, u"COTJ_ID"_s, u"PREF_PRE"_s, u"COTJ_NUMERO"_s, 0, false},
    {65, u"RECIBO_PROVISIONAL"_s, u"RCPR_ID"_s, u"PREF_PRE"_s, u"RCPR_NUMERO"_s, 0, false},
    {66, u"TRASLADOS_CAJA"_s, u"TRCJ_ID"_s, u"PREF_PRE"_s, u"TRCJ_NUMERO"_s, 0, false},
    {67, u"ARQUEO_CAJA"_s, u"ARQC_ID"_s, u"PREF_PRE"_s, u"ARQC_NUMERO"_s, 0, false},
    {71, u"CONSIGNA"_s, u"CONS_ID"_s, u"PRBA_PREF"_s, u"CONS_NUMERO"_s, 0, false},
    {74, u"NOTAS_DEBITO"_s, u"NDBC_ID"_s, u"PRBA_PREF"_s, u"NDBC_NUMERO"_s, 0, false},
    {75, u"NOTAS_CREDITO"_s, u"NCBC_ID"_s, u"PRBA_PREF"_s, u"NCBC_NUMERO"_s, 0, false},
    {76, u"TRASLADOS"_s, u"TRAS_ID"_s, u"PRBA_PREF"_s, u"TRAS_NUMERO"_s, 0, false},
    {77, u"DEVOLUCION_CHEQUES"_s, u"DVCH_ID"_s, u"PRBA_PREF"_s, u"DVCH_NUMDOC"_s, 0, false},
    {81, u"PUNTOS_REDENCION"_s, u"PTRE_ID"_s, u"'0000'"_s, u"PTRE_NUMERO"_s, 0, false},
    {85, u"CARGA_REMESA"_s, u"CGRM_ID"_s, u"CGRM_PREF"_s, u"CGRM_NUMERO"_s, 85, false},
    {86, u"TIQUETE_PASAJERO"_s, u"TIQP_ID"_s, u"TIQP_PREF"_s, u"TIQP_NUMERO"_s, 0, false},
    {87, u"CARGA_REMESA"_s, u"CGRM_ID"_s, u"CGRM_PREF"_s, u"CGRM_NUMERO"_s, 87, false},
    {88, u"PLANILLA_PASAJEROS"_s, u"PLPA_ID"_s, u"PLPA_PREF"_s, u"PLPA_NUMERO"_s, 0, false},
    {89, u"MANIFIESTO_CARGA"_s, u"MANC_ID"_s, u"MANC_PREF"_s, u"MANC_NUMERO"_s, 0, false},
    {92, u"NOMINA"_s, u"NOMI_ID"_s, u"NOMI_ANO"_s, u"NOMI_PERIODO"_s, 0, false},
    {99, u"LIQUIDACION"_s, u"LIQD_ID"_s, u"' '"_s, u"TERC_NIT"_s, 0, false},
    {132, u"FACTURA_PROFORMA"_s, u"FAPO_ID"_s, u"PREF_PRE"_s, u"FAPO_NUMERO"_s, 0, false},
    {133, u"IMPORTACION"_s, u"IMPO_ID"_s, u"IMPO_PREF"_s, u"IMPO_NUMERO"_s, 0, false},
    {137, u"FACTURA_PROFORMA"_s, u"FAPO_ID"_s, u"PREF_PRE"_s, u"FAPO_NUMERO"_s, 0, false},
    {138, u"GASTOS_IMPORTACION"_s, u"GAIN_ID"_s, u"GAIN_PREF"_s, u"GAIN_NUMERO"_s, 0, false},
    {139, u"SOLICITUD_IMPORTACION"_s, u"SLIM_ID"_s, u"PREF_PRE"_s, u"SLIM_NUMERO"_s, 0, false},
    {147, u"REEMPLAZO_FACTURA"_s, u"REEF_ID"_s, u"REEF_PREFN"_s, u"REEF_NUMN"_s, 0, false},
    {158, u"CREDITO_CXPAGAR"_s, u"CRCP_ID"_s, u"CRCP_PREF"_s, u"CRCP_NUMERO"_s, 0, false},
    {159,
     u"CREDITO_CXPAGAR_CUOTAS"_s,
     u"CRPC_IDCUOTA"_s,
     u"CRPC_PREF"_s,
     u"CRPC_NUMERO"_s,
     0,
     false},
    {181, u"CONTRATOS_COLEGIOS"_s, u"CNCL_ID"_s, u"'0000'"_s, u"CNCL_NUMERO"_s, 0, true},
    {182, u"LIQUIDACION_RUTA_COLEGIO"_s, u"LIQR_ID"_s, u"'0000'"_s, u"LIQR_NUMERO"_s, 0, true},
    {301, u"CRM_EVENTOS"_s, u"EVEN_ID"_s, u"EVEN_PREF"_s, u"EVEN_NUMERO"_s, 0, false},
};

// Both ends belong to the range, so a single type is written with the same code twice, as in {45,
// 45}.
struct Rango
{
    int desde, hasta;
};

// True as soon as one range holds the type; the order of the ranges has no effect, and an empty
// list gives false.
bool en(std::initializer_list<Rango> rangos, int tipo)
{
    return std::any_of(rangos.begin(), rangos.end(), [tipo](const Rango &r) {
        return tipo >= r.desde && tipo <= r.hasta;
    });
}

} // namespace

// Searches by code, not by position, since the codes have gaps (25 is followed by 27). The pointer
// leads into the static table: it stays valid for the whole run and must not be deleted.
const TipoDocumento *tipoDocumento(int codigo)
{
    const auto *fin = std::end(kTipos);
    const auto *t = std::find_if(
        std::begin(kTipos), fin, [codigo](const TipoDocumento &d) { return d.codigo == codigo; });
    // The end pointer is one past the last row and must not be read, so a failed search is turned
    // into nullptr here.
    return t == fin ? nullptr : t;
}

// Having a row in kTipos is not enough. Type 10 has one but is served only by ExisteNumero, and
// type 30 only by NumeroDocumento. Each code inside the ranges below has its row; a code added
// here without one would still be rejected by Tfdm::tipoQueSirve, which looks for the row first.
bool sirve(Operacion operacion, int tipo)
{
    switch (operacion) {
    // Types 10, 17, 18 and 138, among others, are served by this operation alone. Types 37 to 39
    // fall in the gap between {31, 35} and {40, 56}.
    case Operacion::ExisteNumero:
        return en({{10, 25},
                   {27, 29},
                   {31, 35},
                   {40, 56},
                   {61, 67},
                   {85, 89},
                   {132, 133},
                   {137, 139},
                   {158, 159},
                   {181, 182},
                   {301, 301}},
                  tipo);
    // Type 30, the bank types 71 and 74 to 76, and types 92 and 99 are served here and by neither
    // of the other operations. Type 10 needs no range, because Tfdm::numero_documento handles
    // everything below 11 before it asks.
    case Operacion::NumeroDocumento:
        return en({{11, 16},   {19, 25},   {28, 35},   {40, 43},   {45, 45},   {47, 53},
                   {55, 56},   {61, 62},   {64, 66},   {71, 71},   {74, 77},   {81, 81},
                   {85, 89},   {92, 92},   {99, 99},   {132, 133}, {137, 137}, {139, 139},
                   {147, 147}, {158, 159}, {181, 182}, {301, 301}},
                  tipo);
    // The narrowest fit for inventory types, 11 to 14 only, but the one operation that takes 37 to
    // 39.
    case Operacion::NumDocumento:
        return en({{11, 14},
                   {21, 25},
                   {31, 35},
                   {37, 42},
                   {45, 45},
                   {47, 52},
                   {55, 56},
                   {61, 62},
                   {77, 77},
                   {81, 81},
                   {85, 89},
                   {132, 133},
                   {137, 137},
                   {139, 139},
                   {147, 147},
                   {158, 159},
                   {181, 182},
                   {301, 301}},
                  tipo);
    }
    // Reached only by a value that is none of the enumerators, which is possible because
    // Tfdm::tipoQueSirve casts a plain int to Operacion. Answering false makes it end as a
    // rejected type.
    return false;
}

// Both types of a pair give the same key: 31 and 21 give 21. A search for one therefore replaces
// the identifier last found for the other.
int variableEncontrado(int tipo)
{
    // Pairs of types whose documents one module keeps under one variable.
    static const std::pair<int, int> kCompartidas[] = {
        {62, 54}, {31, 21}, {32, 22}, {34, 23}, {33, 24}, {35, 25}, {87, 85}, {138, 133}};
    // One step is enough, since no type on the right of a pair also stands on the left of another.
    for (const auto &[tipoCompartido, variable] : kCompartidas)
        if (tipo == tipoCompartido)
            return variable;
    // An unpaired type, or the one that lends its key to the pair, is its own key; 54 gives 54.
    return tipo;
}

// For type 85 the text is SELECT CGRM_PREF, CGRM_NUMERO FROM CARGA_REMESA WHERE CGRM_ID = ? AND
// TIDO_COD = 85. Callers read the result by position, prefix first and number second, so that
// order must stay.
QString sqlDocumento(const TipoDocumento &t)
{
    // A placeholder cannot stand for a table or column name, so these are joined into the text and
    // must come from kTipos, never from user input. A quoted constant such as '0000' is selected
    // as a literal, which keeps the number in second place.
    QString sql = u"SELECT "_s + t.prefijo + u", "_s + t.numero + u" FROM "_s + t.origen +
                  u" WHERE "_s + t.id + u" = ?"_s;
    // Types 85 and 87 share CARGA_REMESA; without this condition one could return a document of
    // the other. The code is written into the text, so the caller still binds the identifier
    // alone.
    if (t.tidoCod)
        sql += u" AND TIDO_COD = %1"_s.arg(t.tidoCod);
    return sql;
}

// For type 31 the text is SELECT FIRST 1 FACT_ID FROM FACTURAS WHERE FACT_NUMERO = ? AND PREF_PRE
// = ?. At most one row comes back; with several matches no order decides which.
QString sqlExiste(const TipoDocumento &t)
{
    QString sql =
        u"SELECT FIRST 1 "_s + t.id + u" FROM "_s + t.origen + u" WHERE "_s + t.numero + u" = ?"_s;
    // The number of placeholders must agree with the values Tfdm::existe_numero binds, and it
    // tests the same flag: types 181 and 182 take one value, the others two.
    if (!t.existeSinPrefijo)
        sql += u" AND "_s + t.prefijo + u" = ?"_s;
    if (t.tidoCod)
        sql += u" AND TIDO_COD = %1"_s.arg(t.tidoCod);
    return sql;
}

// Content is not checked: an empty text becomes "000000" and "A1" becomes "0000A1". Six characters
// or more come back unchanged.
QString complete_numero(const QString &texto)
{
    return texto.size() > 5 ? texto : texto.rightJustified(6, u'0');
}

// "123" with width 8 gives "00000123"; a width of zero or less returns the text as it is.
QString complete_numero_n(const QString &texto, int ancho)
{
    return texto.size() < ancho ? texto.rightJustified(ancho, u'0') : texto;
}

// Cutting before padding makes the result exactly `ancho` characters long: with width 3, "ABCDE"
// gives "ABC" and "A" gives "A" and two blanks.
QString complete_cadena(const QString &texto, int ancho)
{
    return texto.left(ancho).leftJustified(ancho, u' ');
}

// Only the padding changes side. The cut still keeps the beginning, so "12345" with width 3 gives
// "123", not "345".
QString complete_cadena_r(const QString &texto, int ancho)
{
    return texto.left(ancho).rightJustified(ancho, u' ');
}

} // namespace nucleo
