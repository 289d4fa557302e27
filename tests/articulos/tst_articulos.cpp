// The article rules: the description the scanning windows show, the validation of a
// typed code, the article's state and the simple look-ups, on a real company database.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Longer than an article code, than a typed code or barcode, and than any parameter.
const QString kLargo16 = QString(16, u'X');
const QString kLargo51 = QString(51, u'X');
const QString kLargo300 = QString(300, u'X');

} // namespace

// Qt Test runs initTestCase() once, then the other slots in the order declared, each X_data()
// filling the table that X() runs through row by row. One company database serves the whole run,
// so a test that changes a setting or adds rows has to put them back, or a later slot sees them. A
// test usually writes its settings with configurar(), opens a fresh session with sesion(), and
// then compares results and recorded messages.
class TstArticulos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void descripcion_data();
    void descripcion();
    void codigoVacioNoConsulta();
    void validar_data();
    void validar();
    void decimales();
    void estado_data();
    void estado();
    void alertas();
    void consultas();
    void unidades();
    void seleccionarLote_data();
    void seleccionarLote();
    void lotes();
    void suficiencia_data();
    void suficiencia();
    void existenciaYMaximo();
    void costos();
    void impuestos();
    void redondeos_data();
    void redondeos();
    void precios_data();
    void precios();
    void limitesYOtros();
    void codigoLargo_data();
    void codigoLargo();

private:
    /// The core and article modules of a session in `modulo`.
    void sesion(const QString &modulo = u"INVENTARIO"_s, int agencia = 0);
    // Writes one setting straight into the company database. The tests call it before sesion(),
    // because that is where the settings are loaded; a session already open is not expected to
    // notice the change.
    void configurar(const QString &propiedad, const QString &valor);

    // Declaration order matters here: members are destroyed in reverse, so m_art goes before the
    // m_dm it was built from, m_dm before the recorder m_g it was given, and the database holder
    // m_bases last of all.
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    // The tests' own administrator connection, used to insert data and change settings. The
    // modules under test work on the separate connection that sesion() opens in m_dm->Tramvel, so
    // they read what this one has written.
    bd::Conexion m_db;
    // Collects the messages the modules show: boxes come back from textos(), status-bar writes
    // from barra (the current one) and historiaBarra. It outlives each session and is emptied by
    // sesion().
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_dm;
    std::unique_ptr<TfdmArt> m_art;
};

// Builds the data that the whole run shares. The quantities, dates and prices below are the source
// of the numbers expected in the tests, so changing one row usually means recomputing several
// expectations. Rows that refer to others come after them, as with groups, suppliers and price
// lists.
void TstArticulos::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    m_db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // LAV, NEV, SIN and ESTUFA4P have only a code and a description, enough for desc_articulo().
    // SIN has a null description, which must come back as empty text, just like an unknown code.
    m_db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora 18 kg')"_s);
    m_db.ejecutar(
        u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('NEV', 'Nevera de dos puertas')"_s);
    m_db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('SIN', NULL)"_s);
    m_db.ejecutar(
        u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('ESTUFA4P', 'Estufa a gas, 4 puestos')"_s);

    // What the validation and look-ups read.
    const auto ins = [this](const char *sql) { m_db.ejecutar(QString::fromUtf8(sql)); };
    // TOR14 is the ordinary article: active, whole quantities only (ARTI_DECIMALES 'N') and stock
    // control 'S', which valide_articulo() answers with false. Its group stays null here and is
    // set by the UPDATE below, after group 01 has been inserted.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_DESCORTA, ARTI_DESVAR, ARTI_TERCERO, "
        "ESAR_COD, ARTI_DECIMALES, ARTI_EXIST, GRUP_COD, SUBG_COD) VALUES ('TOR14', 'Tornillo "
        "1/4', 'Torn.', 'S', 'S', 'A', 'N', 'S', NULL, NULL)");
    // TOR38 is the counterpart of TOR14: lot control 'L', decimals allowed, and state 'K', which
    // reads as active except in the purchasing module.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ESAR_COD, ARTI_EXIST, ARTI_DECIMALES) VALUES "
        "('TOR38', 'Tornillo 3/8', 'K', 'L', 'S')");
    // SINU is inactive and has no row in UNIDADES_ARTICULO, so validating it gives the warnings
    // about a missing unit.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ESAR_COD) VALUES ('SINU', 'Sin unidad', 'I')");
    // The reserved code has no unit either, but its validation must stay silent, unlike that of
    // SINU.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('.t', 'Texto libre')");
    // UND has order 1 and is the unit that validation proposes for TOR14, even though it is marked
    // as not offered in sales: the mark filters only lista_unidadesv(), not the default unit.
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_VENTAS) VALUES "
        "('TOR14', 'UND', 1, 'N')");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT) "
        "VALUES ('TOR14', 'CAJA', 2, 100)");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN) VALUES "
        "('TOR38', 'UND', 1)");
    ins("INSERT INTO BARRAS_ARTICULO (COBA_COD, ARTI_COD) VALUES ('7701234000014', 'TOR14')");
    // Two suppliers, but the reference REF-9 belongs to 900 alone. That lets the purchase
    // validation be tried with the right supplier, with the wrong one and with none.
    ins("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_PROV) VALUES ('900', 'Aceros', 'S')");
    ins("INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_PROV) VALUES ('800', 'Otros', 'S')");
    ins("INSERT INTO REFERENCIAS_PROVEEDOR (TERC_NIT, REPR_REFERENCIA, ARTI_COD) VALUES "
        "('900', 'REF-9', 'TOR38')");
    // Only TOR14 is assigned to branch 5. With articles activated by branch, TOR38 therefore reads
    // as inactive there although its own state is 'K'.
    ins("INSERT INTO SUCURSALES (SUCU_ID, SUCU_NOMBRE) VALUES (5, 'Norte')");
    ins("INSERT INTO ARTICULOS_SUCURSAL (ARTI_COD, SUCU_ID) VALUES ('TOR14', 5)");
    // Warehouse 01 handles lots; 02 leaves BODE_LOTES unset, which bodega_lote() must answer with
    // false.
    ins("INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE, BODE_LOTES) VALUES ('01', 'Principal', 'S')");
    ins("INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('02', 'Otra')");
    ins("INSERT INTO GRUPO (GRUP_COD, GRUP_NOMBRE) VALUES ('01', 'Ferretería')");
    ins("UPDATE ARTICULO SET GRUP_COD = '01' WHERE ARTI_COD = 'TOR14'");
    // The subgroup is null, so the row links warehouse 01 with group 01 without naming a subgroup.
    // TOR14, which has that group and no subgroup, matches it; TOR38, with no group at all, does
    // not.
    ins("INSERT INTO BODEGA_GRUPOS (BODE_COD, BODG_ITEM, BODG_GRUPO, BODG_SUBG) VALUES ('01', 1, "
        "'01', NULL)");
    ins("INSERT INTO STANDS (ARTI_COD, STAND_BODEGA, STAND_COD) VALUES ('TOR14', '01', 'A-3')");
    // Units UND, PAQ of 6 and CAJA of 12 (PAQ not offered in sales); lots in warehouse 01.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_EXIST) VALUES ('LOTA', 'Leche', 'L')");
    // LOTB has units and two lots; LOTC is lot-controlled but has no lots, for the warning that
    // there are none.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_EXIST) VALUES ('LOTB', 'Yogur', 'L')");
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_EXIST) VALUES ('LOTC', 'Queso', 'L')");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN) VALUES "
        "('LOTB', 'UND', 1)");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT, "
        "UNAR_VENTAS) VALUES ('LOTB', 'PAQ', 2, 6, 'N')");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT) "
        "VALUES ('LOTB', 'CAJA', 3, 12)");
    // Each row is id, article, warehouse, lot, entry date, expiry and balance. L3 is empty, L4
    // never expires, and L5 expires in March but enters only in August, so whether it counts
    // depends on the date asked. For LOTB the lot that expires first, B2, holds 10 units and the
    // later B1 holds 30, so first expiry and sufficient balance can point to different lots.
    for (const char *l : {"(1, 'LOTA', '01', 'L1', '2024-01-10', '2024-06-30', 30)",
                          "(2, 'LOTA', '01', 'L2', '2024-01-05', '2024-05-31', 20)",
                          "(3, 'LOTA', '01', 'L3', '2024-01-01', '2024-04-30', 0)",
                          "(4, 'LOTA', '01', 'L4', '2024-01-01', NULL, 50)",
                          "(5, 'LOTA', '01', 'L5', '2024-08-01', '2024-03-31', 10)",
                          "(6, 'LOTB', '01', 'B1', '2024-01-01', '2024-09-30', 30)",
                          "(7, 'LOTB', '01', 'B2', '2024-01-01', '2024-08-31', 10)"})
        m_db.ejecutar(u"INSERT INTO LOTES (LOTE_ID, ARTI_COD, BODE_COD, LOTE_NRO, LOTE_FECHA, "
                      "LOTE_VENCE, LOTE_SALDO) VALUES "_s +
                      QString::fromLatin1(l));
    // Stock of STK in 01: 10 units, 4 reserved; minimum 7, maximum 15; CAJA of 12.
    ins("INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOMBRE, SUBG_VALEX) VALUES ('01', "
        "'001', 'Sin control', 'N')");
    // STK has a weight, a width and a length but a null height, so its weight can be computed
    // while its volume must come out as 0.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_EXIST, ARTI_ENSAMBLE, ARTI_PESO, "
        "ARTI_ANCHO, ARTI_LARGO, ARTI_ALTO) VALUES ('STK', 'Con existencia', 'S', 'N', 2.5, 10, "
        "20, NULL)");
    // SUB hangs from subgroup 001, whose SUBG_VALEX is 'N'. With the matching setting, its stock
    // is not checked.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_EXIST, ARTI_ENSAMBLE, GRUP_COD, "
        "SUBG_COD) VALUES ('SUB', 'Subgrupo libre', 'S', 'N', '01', '001')");
    // TRA (stock control 'T') and ENS (assembled) get no movements at all, so a request for 100
    // units passes only if the stock check is skipped for them.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_EXIST, ARTI_ENSAMBLE) VALUES ('TRA', "
        "'Tránsito', 'T', 'N')");
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_EXIST, ARTI_ENSAMBLE) VALUES ('ENS', "
        "'Ensamblado', 'S', 'S')");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT) "
        "VALUES ('STK', 'CAJA', 2, 12)");
    // First movement: 12 units on 1 January. Together with the exit of 2 on 1 February the stock
    // is 12 on 15 January and 10 from February on; the 4 reserved units leave 6 available when
    // reservations count.
    ins("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, MVAR_CONS, BODE_COD, MVAR_FECHA, "
        "MVAR_CANTIDAD, MVAR_RESERVADO) VALUES ('STK', 1, '01', '2024-01-01', 12, 0)");
    ins("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, MVAR_CONS, BODE_COD, MVAR_FECHA, "
        "MVAR_CANTIDAD, MVAR_RESERVADO) VALUES ('STK', 2, '01', '2024-02-01', -2, 4)");
    // A single unit in stock, so the request for 100 in suficiencia() would be refused if the
    // subgroup did not lift the control.
    ins("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, MVAR_CONS, BODE_COD, MVAR_FECHA, "
        "MVAR_CANTIDAD) VALUES ('SUB', 1, '01', '2024-01-01', 1)");
    ins("INSERT INTO LIMITES_ARTICULO (ARTI_COD, BODE_COD, LIAR_MINIMO, LIAR_MAXIMO) VALUES "
        "('STK', '01', 7, 15)");
    // Purchases of CST: 10 at 1000 (IFRS 1100) and 10 at 1000 (IFRS 900), then an exit; of
    // TUE one at 0.125 a unit.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('CST', 'Con costo')");
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('TUE', 'Tuerca')");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT) "
        "VALUES ('CST', 'CAJA', 2, 12)");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT) "
        "VALUES ('TUE', 'MIL', 2, 1000)");
    // The third row is an exit, not a purchase (MVAR_COMPRA 'N'), priced at 999. If a cost query
    // took it in, the last cost would be 999 instead of 1000, so it checks the purchase filter.
    for (const char *m : {"('CST', 1, '01', '2024-01-10', 10, 'S', 1000, 1100)",
                          "('CST', 2, '01', '2024-02-10', 10, 'S', 1000, 900)",
                          "('CST', 3, '01', '2024-02-15', -5, 'N', 999, 999)",
                          "('TUE', 1, '01', '2024-01-10', 1000, 'S', 0.125, 0.125)"})
        m_db.ejecutar(u"INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, MVAR_CONS, BODE_COD, "
                      "MVAR_FECHA, MVAR_CANTIDAD, MVAR_COMPRA, MVAR_COSTO, MVAR_COSTO_NIIF) "
                      "VALUES "_s +
                      QString::fromLatin1(m));
    // Taxes: BEB in a decree-1818 group, with both special taxes; the supplier 900 charges
    // only the sugary-drinks tax; prefix FE of type 1 marked, branch 2 of customer 800.
    ins("INSERT INTO GRUPO (GRUP_COD, GRUP_NOMBRE, GRUP_DEC1818) VALUES ('18', 'Exento', 'S')");
    ins("INSERT INTO TARIFA_IVA (TAIV_COD, TAIV_NOMBRE, TAIV_PORC) VALUES ('19', 'General', 19)");
    // BEB: 19 % VAT, consumption tax 50, sugary-drinks tax 35, ultra-processed tax 10 and tariff
    // 5. The five amounts differ, so a value written into the wrong field shows at once.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, TAIV_COD, ARTI_CONSUMO, ARTI_IMPBA, "
        "ARTI_IMPUP, ARTI_ISVTA, ARTI_PORCARAN, GRUP_COD) VALUES ('BEB', 'Bebida', '19', 50, 35, "
        "10, 'S', 5, '18')");
    // JUG carries the same VAT and special taxes as BEB but has no group and ARTI_ISVTA 'N': no
    // decree exemption applies to it, and no special tax is charged when it is sold.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, TAIV_COD, ARTI_CONSUMO, ARTI_IMPBA, "
        "ARTI_IMPUP, ARTI_ISVTA) VALUES ('JUG', 'Jugo', '19', 20, 35, 10, 'N')");
    ins("INSERT INTO PROVEEDORES (TERC_NIT, PROV_IMPBA, PROV_IMPUP) VALUES ('900', 'S', 'N')");
    ins("INSERT INTO TIPO_DOCUMENTO (TIDO_COD, TIDO_NOMBRE) VALUES (901, 'Prueba')");
    // One marked and one unmarked prefix of the same document type, and below one marked and one
    // unmarked branch of customer 800, so prefix and branch can be tried separately as the source
    // of the exemption.
    ins("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_DEC1818) VALUES (901, 'FE', 'S')");
    ins("INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_DEC1818) VALUES (901, 'FV', 'N')");
    ins("INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD, CLSU_DEC1818) VALUES ('800', '2', "
        "'S')");
    ins("INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD, CLSU_DEC1818) VALUES ('800', '3', "
        "'N')");
    // Prices: PRC with a plain price in list 1, scales in lists 3 (from 12) and 4 (from 24)
    // and 8 (from 6), list 5 of fixed prices, list 7 valid now (and 6 expired yesterday) for
    // the list of the moment, outside every branch's point of sale; DOL priced in dollars.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_CONSUMO, ARTI_PRECIO, ARTI_PRMAX, "
        "TAIV_COD, ARTI_DTOMAX) VALUES ('PRC', 'Con precios', 30, 1000, 0, '19', 0)");
    // DOL is in the exempt group 18 and has a maximum price (1500) and a maximum discount (15),
    // where PRC has 0 in both. The pair shows how a zero limit is read.
    ins("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_CONSUMO, ARTI_PRECIO, ARTI_PRMAX, "
        "TAIV_COD, GRUP_COD, ARTI_DTOMAX) VALUES ('DOL', 'En dólares', 400, 1000, 1500, '19', "
        "'18', 15)");
    // Both factors are 12: one converts the quantity into base units, the other multiplies the
    // price. Two boxes are 24 units, which reaches the scale that starts at 24, and its 800 a unit
    // becomes 9600 a box.
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT, "
        "UNAR_FACTOR_PRE) VALUES ('PRC', 'CAJA', 2, 12, 12)");
    ins("INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, UNAR_FACTOR_CANT, "
        "UNAR_FACTOR_PRE) VALUES ('PRC', 'PAQ', 3, 2, 2)");
    // These lists have no dates, a day mask of 0 and branch 0. List 2 gets no price for PRC below,
    // and asking for it is what sends the price search to the scales.
    for (const char *l : {"(1, 'General', NULL, NULL, 0, 0)",
                          "(2, 'Escalas', NULL, NULL, 0, 0)",
                          "(3, 'Mayor 12', NULL, NULL, 0, 0)",
                          "(4, 'Mayor 24', NULL, NULL, 0, 0)",
                          "(5, 'Fijos', NULL, NULL, 0, 0)",
                          "(8, 'Mayor 6', NULL, NULL, 0, 0)"})
        m_db.ejecutar(u"INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOMBRE, LIPR_FECINI, "
                      "LIPR_FECFIN, LIPR_DIASEM, SUCU_ID) VALUES "_s +
                      QString::fromLatin1(l));
    // The end date is computed from today, so the list is expired on whatever day the tests run.
    // Mask 254 is 2 + 4 + 8 + 16 + 32 + 64 + 128 and so contains the Sunday value 128 used in
    // limitesYOtros().
    m_db.ejecutar(u"INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOMBRE, LIPR_FECFIN, LIPR_DIASEM, "
                  "SUCU_ID) VALUES (6, 'Vencida', ?, 254, 99)"_s,
                  {QDate::currentDate().addDays(-1)});
    ins("INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOMBRE, LIPR_DIASEM, SUCU_ID) VALUES (7, 'Hoy', "
        "254, 99)");
    // Each row is id, article, list, price, consumption tax, minimum quantity, rounding and scale
    // mark. A null tax falls back to the article's own, 30 for PRC, while the 0 of list 4 leaves
    // the caller's field unwritten. List 8 starts at 6 and is cheaper than the lists from 12 and
    // 24, so picking the lowest price instead of the highest minimum reached would show.
    for (const char *p : {"(1, 'PRC', 1, 1000, NULL, 5, NULL, 'N')",
                          "(2, 'PRC', 3, 900, 40, 12, NULL, 'S')",
                          "(3, 'PRC', 4, 800, 0, 24, NULL, 'S')",
                          "(4, 'PRC', 5, 850, NULL, 100, NULL, 'S')",
                          "(5, 'PRC', 7, 990, NULL, 0, NULL, 'N')",
                          "(6, 'PRC', 8, 700, 50, 6, NULL, 'S')",
                          "(7, 'DOL', 1, 8000, NULL, 0, NULL, 'N')"})
        m_db.ejecutar(u"INSERT INTO PRECIOS_ARTICULO (PRAR_ID, ARTI_COD, LIPR_COD, PRAR_FIJO, "
                      "PRAR_CONSUMO, PRAR_CANTMIN, PRAR_REDON, PRAR_ESCALAS) VALUES "_s +
                      QString::fromLatin1(p));
    // The only movement of TOR38, there for tiene_movimiento(). TOR14 must stay without movements,
    // because consultas() expects false for it.
    ins("INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, MVAR_CONS, BODE_COD) VALUES ('TOR38', 5, "
        "'01')");
}

// Starts a fresh session: the old article module goes first because it was built on the Tfdm about
// to be replaced, the recorder is emptied, and the new Tfdm is connected before its settings are
// loaded. Module and branch are set before TfdmArt is created. After it, the tests see only their
// own messages and the settings as they stand in the database.
void TstArticulos::sesion(const QString &modulo, int agencia)
{
    m_art.reset();
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // Needs the open connection of the line above. Settings changed with configurar() after this
    // point belong to the next session.
    m_dm->cargue_configuracion();
    m_dm->sesion.modulo = modulo;
    m_dm->sesion.agencia = agencia;
    m_art = std::make_unique<TfdmArt>(*m_dm);
}

// An UPDATE, not an insert: the property must already exist in CONFIGURACION under exactly this
// name, so a misspelt name would leave the setting as it was.
void TstArticulos::configurar(const QString &propiedad, const QString &valor)
{
    m_db.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_PROPIEDAD = ?"_s,
                  {valor, propiedad});
}

// Each row gives a code and the description expected. A null description, an unknown code and a
// code too long for the column must all give empty text.
void TstArticulos::descripcion_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descripcion");
    QTest::newRow("existe") << "LAV"
                            << "Lavadora 18 kg";
    QTest::newRow("codigo largo") << "ESTUFA4P"
                                  << "Estufa a gas, 4 puestos";
    QTest::newRow("descripcion nula") << "SIN"
                                      << "";
    // Codes are compared with their case: "lav" does not find LAV.
    QTest::newRow("otra letra") << "lav"
                                << "";
    QTest::newRow("no existe") << "XYZ"
                               << "";
    QTest::newRow("mas largo que la columna") << "LAVADORA-CARGA-FRONTAL-20KG"
                                              << "";
    QTest::newRow("mas largo que cualquier parametro") << kLargo300 << "";
    // The database compares with trailing blanks ignored (pad-space): its equality decides.
    QTest::newRow("con espacios") << "LAV "
                                  << "Lavadora 18 kg";
    QTest::newRow("vacio") << ""
                           << "";
}

// Here TfdmArt is built on a bare connection, without a Tfdm: the description look-up needs no
// session. The field starts with old text, so a code that is not found must clear it and not just
// leave it alone.
void TstArticulos::descripcion()
{
    TfdmArt art(m_db);
    QFETCH(QString, codigo);
    QString d = u"lo que había antes"_s;
    art.desc_articulo(codigo, d);
    QTEST(d, "descripcion");
    // Nothing carries over to the next call.
    art.desc_articulo(u"NEV"_s, d);
    QCOMPARE(d, u"Nevera de dos puertas"_s);
}

// Proves that an empty code is answered without touching the database. The connection is never
// opened: the empty code clears the text, while the same call with LAV throws, which shows that a
// query would have been noticed.
void TstArticulos::codigoVacioNoConsulta()
{
    bd::Conexion cerrada;
    TfdmArt art(cerrada); // a query would fail on a closed connection
    QString d = u"x"_s;
    art.desc_articulo(QString(), d);
    QVERIFY(d.isEmpty());
    QVERIFY_THROWS_EXCEPTION(std::exception, art.desc_articulo(u"LAV"_s, d));
}

using Tipo = prueba::Grabadora::Tipo;

// Each row gives the variant of the validation, the typed code, the caller's three fields before
// and after, the result expected and the messages. The result says whether the article is
// controlled by lot, not whether it was found: TOR14 is found and gives false.
void TstArticulos::validar_data()
{
    QTest::addColumn<QString>("variante");
    // The supplier's NIT, passed to the cmp and cotcmp variants only; the normal and pos variants
    // do not take it.
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("antes"); // code, description, unit in the caller's row
    QTest::addColumn<bool>("lote");
    QTest::addColumn<QStringList>("despues");
    QTest::addColumn<QStringList>("avisos"); // boxes, then status-bar texts

    const QStringList vacios{{}, {}, {}};
    QTest::newRow("codigo propio")
        << u"normal"_s << QString() << u"TOR14"_s << vacios << false
        << QStringList{u"TOR14"_s, u"Tornillo 1/4"_s, u"UND"_s} << QStringList();
    // A barcode is replaced by the article's own code, so the caller's row ends up exactly as if
    // TOR14 had been typed.
    QTest::newRow("barras") << u"normal"_s << QString() << u"7701234000014"_s << vacios << false
                            << QStringList{u"TOR14"_s, u"Tornillo 1/4"_s, u"UND"_s}
                            << QStringList();
    // A description and a unit that the caller already has are kept; the code is written in any
    // case.
    QTest::newRow("campos ya escritos")
        << u"normal"_s << QString() << u"TOR14"_s << QStringList{u"x"_s, u"Mío"_s, u"CAJA"_s}
        << false << QStringList{u"TOR14"_s, u"Mío"_s, u"CAJA"_s} << QStringList();
    QTest::newRow("lote") << u"normal"_s << QString() << u"TOR38"_s << vacios << true
                          << QStringList{u"TOR38"_s, u"Tornillo 3/8"_s, u"UND"_s} << QStringList();
    // A code not found empties the caller's code but leaves description and unit as they were.
    QTest::newRow("no existe") << u"normal"_s << QString() << u"XYZ"_s
                               << QStringList{u"XYZ"_s, u"d"_s, u"u"_s} << false
                               << QStringList{QString(), u"d"_s, u"u"_s}
                               << QStringList{u"informacion: Código no encontrado"_s};
    // A missing unit is only a warning: code and description are still written, and the unit that
    // was there stays.
    QTest::newRow("sin unidad")
        << u"normal"_s << QString() << u"SINU"_s << QStringList{{}, {}, u"KG"_s} << false
        << QStringList{u"SINU"_s, u"Sin unidad"_s, u"KG"_s}
        << QStringList{u"informacion: No se encontró una unidad válida para el arrículo SINU"_s};
    QTest::newRow("codigo reservado")
        << u"normal"_s << QString() << u".t"_s << vacios << false
        << QStringList{u".t"_s, u"Texto libre"_s, QString()} << QStringList();
    // The normal variant looks at codes and barcodes only, so a supplier's reference is an unknown
    // code to it.
    QTest::newRow("referencia no vale sin proveedor en la normal")
        << u"normal"_s << QString() << u"REF-9"_s << vacios << false << vacios
        << QStringList{u"informacion: Código no encontrado"_s};
    QTest::newRow("referencia del proveedor")
        << u"cmp"_s << u"900"_s << u"REF-9"_s << vacios << true
        << QStringList{u"TOR38"_s, u"Tornillo 3/8"_s, u"UND"_s} << QStringList();
    // With no supplier given, the purchase variant accepts the reference of any supplier; with one
    // given, only its own, as the next row shows.
    QTest::newRow("referencia de cualquier proveedor")
        << u"cmp"_s << QString() << u"REF-9"_s << vacios << true
        << QStringList{u"TOR38"_s, u"Tornillo 3/8"_s, u"UND"_s} << QStringList();
    QTest::newRow("referencia de otro proveedor")
        << u"cmp"_s << u"800"_s << u"REF-9"_s << vacios << false << vacios
        << QStringList{u"informacion: Código no encontrado"_s};
    // For the same unknown code, cotcmp writes a warning to the status bar where the normal
    // variant opens a box. The caller's fields end the same.
    QTest::newRow("cotcmp no existe")
        << u"cotcmp"_s << QString() << u"XYZ"_s << vacios << false << vacios
        << QStringList{u"barra: Advertencia: El artículo XYZ no existe."_s};
    QTest::newRow("cotcmp sin unidad")
        << u"cotcmp"_s << QString() << u"SINU"_s << vacios << false
        << QStringList{u"SINU"_s, u"Sin unidad"_s, QString()}
        << QStringList{u"barra: Advertencia: No se encontró una unidad válida para el artículo "
                       "SINU"_s};
    // The point-of-sale variant reports an unknown code as a temporary error, and in the next row
    // it says nothing about a missing unit.
    QTest::newRow("pos no existe")
        << u"pos"_s << QString() << u"XYZ"_s << vacios << false << vacios
        << QStringList{u"errorTemporal: Código XYZ no encontrado. Presione ESC para continuar."_s};
    QTest::newRow("pos sin unidad")
        << u"pos"_s << QString() << u"SINU"_s << vacios << false
        << QStringList{u"SINU"_s, u"Sin unidad"_s, QString()} << QStringList();
    // An empty code leaves the row as it is and shows no message, unlike an unknown one, which
    // clears the code.
    QTest::newRow("vacio") << u"normal"_s << QString() << QString()
                           << QStringList{u"a"_s, u"b"_s, u"c"_s} << false
                           << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList();
    QTest::newRow("mas largo que un codigo")
        << u"normal"_s << QString() << u"CODIGO-DE-VEINTE-LETRAS"_s << vacios << false << vacios
        << QStringList{u"informacion: Código no encontrado"_s};
    // Longer than any code, barcode or reference: not found, never the server's refusal.
    QTest::newRow("mas largo que una barra")
        << u"normal"_s << QString() << kLargo51 << vacios << false << vacios
        << QStringList{u"informacion: Código no encontrado"_s};
    QTest::newRow("cmp mas largo que una referencia")
        << u"cmp"_s << u"900"_s << kLargo300 << vacios << false << vacios
        << QStringList{u"informacion: Código no encontrado"_s};
    QTest::newRow("cotcmp mas largo que una referencia")
        << u"cotcmp"_s << QString() << kLargo51 << vacios << false << vacios
        << QStringList{u"barra: Advertencia: El artículo %1 no existe."_s.arg(kLargo51)};
    QTest::newRow("pos mas largo que una barra")
        << u"pos"_s << QString() << kLargo51 << vacios << false << vacios
        << QStringList{
               u"errorTemporal: Código %1 no encontrado. Presione ESC para continuar."_s.arg(
                   kLargo51)};
    // A supplier NIT longer than any NIT gave no references; the own code still counts.
    QTest::newRow("proveedor mas largo que un nit")
        << u"cmp"_s << kLargo51 << u"REF-9"_s << vacios << false << vacios
        << QStringList{u"informacion: Código no encontrado"_s};
    QTest::newRow("codigo propio con proveedor largo")
        << u"cmp"_s << kLargo300 << u"TOR14"_s << vacios << false
        << QStringList{u"TOR14"_s, u"Tornillo 1/4"_s, u"UND"_s} << QStringList();
}

// Runs one row of the table through the variant it names and checks four things: the lot result,
// the caller's three fields, the messages in order, and whether the article chosen in the search
// was cleared.
void TstArticulos::validar()
{
    QFETCH(QString, variante);
    QFETCH(QString, segundo);
    QFETCH(QString, codigo);
    QFETCH(QStringList, antes);
    QFETCH(bool, lote);
    QFETCH(QStringList, despues);
    QFETCH(QStringList, avisos);
    sesion();
    // Any text that is not empty will do: the last check only asks whether the validation has
    // cleared it.
    m_dm->articulo_seleccionado = u"ANTERIOR"_s;
    // The three strings stand for the caller's row; the fields below are built on them, so the
    // strings show afterwards what was written.
    QString cod = antes[0], des = antes[1], uni = antes[2];
    datos::CampoTexto c(cod), d(des), u(uni);
    bool r = false;
    if (variante == u"normal"_s)
        r = m_art->valide_articulo(codigo, c, d, u);
    else if (variante == u"cmp"_s)
        r = m_art->valide_articulo_cmp(segundo, codigo, c, d, u);
    else if (variante == u"cotcmp"_s)
        r = m_art->valide_articulo_cotcmp(segundo, codigo, c, d, u);
    else
        r = m_art->valide_articulo_pos(codigo, c, d, u);
    QCOMPARE(r, lote);
    QCOMPARE((QStringList{cod, des, uni}), despues);
    // Boxes first, then the status-bar texts that are not empty, marked "barra: ". Writes that
    // only empty the bar are skipped, or they would count as messages.
    QStringList vistos = m_g.textos();
    for (const auto &b : m_g.historiaBarra)
        if (!b.texto.isEmpty())
            vistos << u"barra: "_s + b.texto;
    QCOMPARE(vistos, avisos);
    // Only a code that is not found clears the article chosen in the search.
    QCOMPARE(m_dm->articulo_seleccionado.isEmpty(), despues[0].isEmpty() && !codigo.isEmpty());
}

// permite_decimales is a by-product of the validation: it holds what the last article found
// allows, so a caller has to read it before validating another one.
void TstArticulos::decimales()
{
    sesion();
    QString cod, des, uni;
    datos::CampoTexto c(cod), d(des), u(uni);
    m_art->valide_articulo(u"TOR14"_s, c, d, u);
    QVERIFY(!m_art->permite_decimales);
    // Only the code is emptied. Description and unit keep the values of TOR14, which the
    // validation respects, but only the flag is of interest here.
    cod.clear();
    m_art->valide_articulo(u"TOR38"_s, c, d, u);
    QVERIFY(m_art->permite_decimales);
    // A failed validation leaves the flag as the last successful one set it.
    m_art->valide_articulo(u"TOR14"_s, c, d, u);
    m_art->valide_articulo(u"XYZ"_s, c, d, u);
    QVERIFY(!m_art->permite_decimales);
}

// Covers the three things that decide the state: the article's own column, the module of the
// session, and the branch when articles are activated by branch.
void TstArticulos::estado_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<bool>("porSucursal");
    QTest::addColumn<bool>("conAgencia");
    QTest::addColumn<QString>("estado");
    // An empty code counts as active ("A"), while an unknown one gives empty text. Callers can
    // tell the two apart.
    QTest::newRow("vacio") << QString() << u"INVENTARIO"_s << false << false << u"A"_s;
    // 'K' is reported as "A" outside purchasing; the next row shows the raw "K" in COMPRAS.
    QTest::newRow("K es activo") << u"TOR38"_s << u"INVENTARIO"_s << false << false << u"A"_s;
    QTest::newRow("K en compras") << u"TOR38"_s << u"COMPRAS"_s << false << false << u"K"_s;
    QTest::newRow("inactivo") << u"SINU"_s << u"INVENTARIO"_s << false << false << u"I"_s;
    QTest::newRow("no existe") << u"XYZ"_s << u"INVENTARIO"_s << false << false << QString();
    // TOR38 has no row for branch 5, so with activation by branch it is inactive there. Two rows
    // further on, a session without a branch (0) skips that rule and gives "A" again.
    QTest::newRow("sucursal sin fila") << u"TOR38"_s << u"INVENTARIO"_s << true << true << u"I"_s;
    QTest::newRow("sucursal con fila") << u"TOR14"_s << u"INVENTARIO"_s << true << true << u"A"_s;
    QTest::newRow("sin sucursal") << u"TOR38"_s << u"INVENTARIO"_s << true << false << u"A"_s;
    QTest::newRow("mas largo que un codigo")
        << kLargo51 << u"INVENTARIO"_s << true << true << QString();
}

// Sets activation by branch for the row, opens a session in the module asked for, and checks that
// the returned state and the output argument agree.
void TstArticulos::estado()
{
    QFETCH(QString, codigo);
    QFETCH(QString, modulo);
    QFETCH(bool, porSucursal);
    QFETCH(bool, conAgencia);
    QFETCH(QString, estado);
    configurar(u"ACTIVAR ARTICULOS POR SUCURSAL"_s, porSucursal ? u"SI"_s : u"NO"_s);
    const int agencia = conAgencia ? 5 : 0;
    sesion(modulo, agencia);
    QString e = u"?"_s;
    QCOMPARE(m_art->estado_articulo(codigo, e), estado);
    QCOMPARE(e, estado);
    // Back to "NO", so that the tests after this one do not find articles inactive for lack of a
    // branch row.
    configurar(u"ACTIVAR ARTICULOS POR SUCURSAL"_s, u"NO"_s);
}

// An alert shows when the date lies within its range, and an empty end date leaves it open. With
// several valid ones, only the first is shown.
void TstArticulos::alertas()
{
    const QDate hoy = QDate::currentDate();
    // The dates hang on today: alert 1 ran from nine days ago to yesterday, alert 2 began three
    // days ago without an end, alert 3 is valid today only. Today 2 and 3 both qualify, and 2 is
    // expected.
    m_db.ejecutar(u"INSERT INTO ARTICULO_ALERTAS (ARAL_ID, ARTI_COD, ARAL_MENSAJE, ARAL_FECHAINI, "
                  "ARAL_FECHAFIN) VALUES (1, 'TOR14', 'Vencida', ?, ?)"_s,
                  {hoy.addDays(-9), hoy.addDays(-1)});
    m_db.ejecutar(u"INSERT INTO ARTICULO_ALERTAS (ARAL_ID, ARTI_COD, ARAL_MENSAJE, ARAL_FECHAINI, "
                  "ARAL_FECHAFIN) VALUES (2, 'TOR14', 'Sin fin', ?, NULL)"_s,
                  {hoy.addDays(-3)});
    m_db.ejecutar(u"INSERT INTO ARTICULO_ALERTAS (ARAL_ID, ARTI_COD, ARAL_MENSAJE, ARAL_FECHAINI, "
                  "ARAL_FECHAFIN) VALUES (3, 'TOR14', 'Segunda', ?, ?)"_s,
                  {hoy, hoy});
    // Typed as a barcode, the article's alert still shows: the first one valid today, with
    // an open end date.
    sesion();
    QString cod, des, uni;
    datos::CampoTexto c(cod), d(des), u(uni);
    m_art->valide_articulo(u"7701234000014"_s, c, d, u);
    QCOMPARE(m_g.barra.texto, u"RECORDAR: Sin fin. ARTICULO:TOR14"_s);
    sesion();
    // Five days ago alert 1 was valid and alert 2 had not begun, so the date passed in decides,
    // not the current day.
    m_art->mostrar_alerta_articulo(u"TOR14"_s, hoy.addDays(-5));
    QCOMPARE(m_g.barra.texto, u"RECORDAR: Vencida. ARTICULO:TOR14"_s);
    sesion();
    m_art->mostrar_alerta_articulo(u"TOR38"_s, hoy);
    QCOMPARE(m_g.barra.texto, QString());
    // Takes the alerts away again: validating TOR14 in a later test would otherwise write a
    // reminder to the status bar.
    m_db.ejecutar(u"DELETE FROM ARTICULO_ALERTAS"_s);
}

// The simple look-ups, each with a code that exists and most with an unknown or empty one too.
// None of them may show a message, which the last line checks for the whole run of calls.
void TstArticulos::consultas()
{
    sesion();
    QString t;
    QVERIFY(m_art->existe_articulo(u"7701234000014"_s));
    // A supplier's reference does not make an article exist; a barcode, on the line above, does.
    QVERIFY(!m_art->existe_articulo(u"REF-9"_s));
    QVERIFY(!m_art->existe_articulo(QString()));
    QCOMPARE(m_art->descorta_articulo(u"TOR14"_s, t), u"Torn."_s);
    QCOMPARE(m_art->descorta_articulo(u"XYZ"_s, t), QString());
    // The two negative answers differ: an empty code gives true, an unknown one false.
    QVERIFY(m_art->descvar_articulo(QString()));
    QVERIFY(m_art->descvar_articulo(u"TOR14"_s));
    QVERIFY(!m_art->descvar_articulo(u"XYZ"_s));
    QCOMPARE(m_art->ingtercero_articulo(u"TOR14"_s, t), u"S"_s);
    // An article that is not found gives "N" here, not empty text, so a caller can compare the
    // answer without a special case.
    QCOMPARE(m_art->ingtercero_articulo(u"XYZ"_s, t), u"N"_s);
    QCOMPARE(m_art->ingtercero_articulo(QString(), t), u"N"_s);
    QCOMPARE(m_art->barras_articulo(u"TOR14"_s, t), u"7701234000014"_s);
    QCOMPARE(m_art->barras_articulo(QString(), t), QString());
    QCOMPARE(m_art->stand_articulo(u"TOR14"_s, u"01"_s, t), u"A-3"_s);
    QCOMPARE(m_art->stand_articulo(u"TOR14"_s, u"02"_s, t), QString());
    QCOMPARE(m_art->control_existe_articulo(u"TOR38"_s, t), u"L"_s);
    QCOMPARE(m_art->control_existe_articulo(QString(), t), u"N"_s);
    QVERIFY(m_art->bodega_lote(u"01"_s));
    QVERIFY(!m_art->bodega_lote(u"02"_s));
    QVERIFY(!m_art->bodega_lote(QString()));
    QVERIFY(m_art->grupo_bodega(u"TOR14"_s, u"01"_s));
    QVERIFY(!m_art->grupo_bodega(u"TOR14"_s, u"02"_s));
    QVERIFY(!m_art->grupo_bodega(u"TOR38"_s, u"01"_s));
    QVERIFY(m_art->tiene_movimiento(u"TOR38"_s));
    QVERIFY(!m_art->tiene_movimiento(u"TOR14"_s));
    QVERIFY(m_g.textos().isEmpty());
}

// Covers the lists of units, the correction of a unit the article does not have, and the
// conversion factor. LOTB has UND, PAQ (6) and CAJA (12) in that order.
void TstArticulos::unidades()
{
    sesion();
    // Old content in the list: the call must replace it, not add to it.
    QStringList l{u"viejo"_s};
    m_art->lista_unidades(u"LOTB"_s, l);
    QCOMPARE(l, (QStringList{u"UND"_s, u"PAQ"_s, u"CAJA"_s}));
    // Outside invoicing, and with the setting off, the sales list is the full one, PAQ included.
    m_art->lista_unidadesv(u"LOTB"_s, l);
    QCOMPARE(l.size(), 3);
    m_art->lista_unidades(u"XYZ"_s, l);
    QVERIFY(l.isEmpty());
    // Invoicing set up to offer only the sale units.
    configurar(u"MOSTRAR SOLO UNIDADES MARCADAS PARA VENTA EN DOCUMENTOS"_s, u"SI"_s);
    sesion(u"FACTURACION"_s);
    m_art->lista_unidadesv(u"LOTB"_s, l);
    // Only PAQ, marked 'N', drops out. UND and CAJA were inserted without a mark and count as
    // offered.
    QCOMPARE(l, (QStringList{u"UND"_s, u"CAJA"_s}));
    configurar(u"MOSTRAR SOLO UNIDADES MARCADAS PARA VENTA EN DOCUMENTOS"_s, u"NO"_s);

    // A unit the article lacks becomes its first one (DOCENA turns into UND), a valid one stays,
    // and an empty field stays empty. LOTA has no units at all, so whatever was typed is cleared.
    for (const auto &[articulo, antes, despues] : {std::tuple{u"LOTB"_s, u"DOCENA"_s, u"UND"_s},
                                                   {u"LOTB"_s, u"CAJA"_s, u"CAJA"_s},
                                                   {u"LOTB"_s, QString(), QString()},
                                                   {u"LOTA"_s, u"CAJA"_s, QString()}}) {
        QString u = antes;
        datos::CampoTexto campo(u);
        m_art->valide_unidad(articulo, campo);
        QCOMPARE(u, despues);
    }
    QCOMPARE(m_art->factor_unidad(u"LOTB"_s, u"CAJA"_s), Dinero::unidades(12));
    // Without a unit, with an unknown unit or without an article the factor is 1, so a caller can
    // multiply by it in every one of these cases without changing the quantity.
    QCOMPARE(m_art->factor_unidad(u"LOTB"_s, QString()), Dinero::unidades(1));
    QCOMPARE(m_art->factor_unidad(u"LOTB"_s, u"DOCENA"_s), Dinero::unidades(1));
    QCOMPARE(m_art->factor_unidad(QString(), u"CAJA"_s), Dinero::unidades(1));
    // The schema refuses a unit that converts to nothing.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             m_db.ejecutar(u"INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, "
                                           "UNAR_FACTOR_CANT) VALUES ('LOTB', 'CERO', 0)"_s));
}

// Lots for a quantity in a given unit, with B1 holding 30 units and B2 holding 10. Quantity and
// lot are both outputs, since the quantity is cut when no lot is enough.
void TstArticulos::seleccionarLote_data()
{
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("lote");
    QTest::addColumn<QString>("despues");
    QTest::addColumn<QString>("aviso");
    // Two boxes are 24 units. B2 expires first but holds only 10, so B1 with 30 is chosen and the
    // quantity stays.
    QTest::newRow("un lote alcanza")
        << u"LOTB"_s << u"CAJA"_s << u"2"_s << u"B1"_s << u"2"_s << QString();
    // Ten boxes are 120 units, more than any lot holds. The largest, B1, is suggested with what it
    // can give: 30 / 12 = 2.5 boxes.
    QTest::newRow("ninguno alcanza")
        << u"LOTB"_s << u"CAJA"_s << u"10"_s << u"B1"_s << u"2.5"_s
        << u"Advertencia: La existencia de cualquier lote de LOTB es insuficiente. Se suguiere "
           "la cantidad máxima disponible."_s;
    // Both lots have 5 units, so the one that expires first, B2, wins.
    QTest::newRow("el primero en vencer")
        << u"LOTB"_s << u"UND"_s << u"5"_s << u"B2"_s << u"5"_s << QString();
    QTest::newRow("sin lotes") << u"LOTC"_s << u"UND"_s << u"3"_s << QString() << u"0"_s
                               << u"Advertencia: No hay ningún lote para ese artículo."_s;
    QTest::newRow("mas largo que un codigo")
        << kLargo16 << u"UND"_s << u"3"_s << QString() << u"0"_s
        << u"Advertencia: No hay ningún lote para ese artículo."_s;
}

// The lot comes back both as the result and in the last argument, which starts as "?" to show that
// it is written even when there is no lot.
void TstArticulos::seleccionarLote()
{
    QFETCH(QString, articulo);
    QFETCH(QString, unidad);
    QFETCH(QString, cantidad);
    QFETCH(QString, lote);
    QFETCH(QString, despues);
    QFETCH(QString, aviso);
    sesion();
    QString c = cantidad, l = u"?"_s;
    datos::CampoTexto campo(c);
    QCOMPARE(m_art->seleccione_lote(articulo, u"01"_s, campo, unidad, l), lote);
    QCOMPARE(l, lote);
    // Compared as amounts and not as text, so "5" and "5.00" count as the same quantity.
    QCOMPARE(Dinero::leer(c), Dinero::leer(despues));
    QCOMPARE(m_g.barra.texto, aviso);
}

// Follows the lots of LOTA through the lists, the balance and the first-expiry warning. Entry
// date, expiry and balance each decide something here; see the rows inserted in initTestCase().
void TstArticulos::lotes()
{
    sesion();
    QStringList l, d;
    m_art->lista_lotesv(u"LOTA"_s, u"01"_s, Dinero(), l, d);
    // First to expire first, the lot without expiry last, the empty lot left out.
    QCOMPARE(l, (QStringList{u"L5"_s, u"L2"_s, u"L1"_s, u"L4"_s}));
    QCOMPARE(d,
             (QStringList{u"L5 V:2024/03/31 Cnt:10"_s,
                          u"L2 V:2024/05/31 Cnt:20"_s,
                          u"L1 V:2024/06/30 Cnt:30"_s,
                          u"L4 V: Cnt:50"_s}));
    // The quantity is a minimum balance: of the four lots with stock, only L1 (30) and L4 (50)
    // hold 25 or more.
    m_art->lista_lotes(u"LOTA"_s, u"01"_s, Dinero::unidades(25), l);
    QCOMPARE(l, (QStringList{u"L1"_s, u"L4"_s}));
    QCOMPARE(m_art->saldo_lote(u"LOTA"_s, u"01"_s, u"L1"_s), Dinero::unidades(30));
    // An empty lot number and an unknown one both give 0, with no error.
    QCOMPARE(m_art->saldo_lote(u"LOTA"_s, u"01"_s, QString()), Dinero());
    QCOMPARE(m_art->saldo_lote(u"LOTA"_s, u"01"_s, u"NO"_s), Dinero());

    // The first-expiry warning: L5 entered after the date and L3 is empty, so L2 is first.
    const QDate dia(2024, 7, 15);
    QVERIFY(!m_art->alerta_vencimiento_lote(u"LOTA"_s, u"01"_s, dia, u"L1"_s));
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: El lote L2 del artículo LOTA en la bodega 01 se vence "
                         "antes (2024/05/31) que el lote seleccionado:L1"_s});
    // Emptied so that the check at the end finds the message of its own call in first place. It
    // would also show a box from any of the three accepted calls in between.
    m_g.limpiar();
    QVERIFY(m_art->alerta_vencimiento_lote(u"LOTA"_s, u"01"_s, dia, u"L2"_s));
    // A chosen lot without an expiry date gets no warning, although L2 expires on a known date.
    QVERIFY(m_art->alerta_vencimiento_lote(u"LOTA"_s, u"01"_s, dia, u"L4"_s));
    // An article without lots passes as well: nothing can expire before the lot given.
    QVERIFY(m_art->alerta_vencimiento_lote(u"TOR14"_s, u"01"_s, dia, u"L1"_s));
    // On a date when L5 had entered, it is the one that expires first.
    QVERIFY(!m_art->alerta_vencimiento_lote(u"LOTA"_s, u"01"_s, QDate(2024, 8, 2), u"L2"_s));
    QVERIFY(m_g.textos().value(0).contains(u"El lote L5"_s));
}

// Each row is a movement against STK or one of the special articles, with four settings. The
// result is true when the movement may go on. STK has 10 units in warehouse 01, of which 4 are
// reserved, and a minimum of 7.
void TstArticulos::suficiencia_data()
{
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("bodega");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<bool>("reservas");
    QTest::addColumn<QStringList>("ajustes"); // insufficient, reserved, minimum, by class
    QTest::addColumn<bool>("detalle");        // the user holds right 4
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QStringList>("avisos");

    const QStringList normal{u"AVISAR"_s, u"AVISAR"_s, u"NO"_s, u"NO"_s};
    // 8 units fit in the 10 in stock but not in the 10 - 4 = 6 that are free, so the reservation
    // rule refuses. The free quantity appears in the text because this user holds the right to see
    // it.
    QTest::newRow("reservada prohibida")
        << u"STK"_s << u"01"_s << u"8"_s << QString() << true
        << QStringList{u"PROHIBIR"_s, u"PROHIBIR"_s, u"SI"_s, u"NO"_s} << true << false
        << QStringList{u"informacion: La existencia del artículo STK está reservada.\r"
                       "Disponible: 6.00"_s};
    // 12 exceeds the 10 in stock, which only warns. The check ends there: the reservation rule,
    // set to forbid, is not reached, and neither is the minimum, so the result is true with a
    // single message.
    QTest::newRow("insuficiente avisa y no sigue")
        << u"STK"_s << u"01"_s << u"12"_s << QString() << true
        << QStringList{u"AVISAR"_s, u"PROHIBIR"_s, u"SI"_s, u"NO"_s} << true << true
        << QStringList{u"barra: Advertencia: la existencia del artículo STK es insuficiente en "
                       "la bodega 01. Disponible: 10.00 Mov:12.00"_s};
    // With no action set for insufficient stock that rule is passed over, and the check goes on to
    // the reservation, which warns.
    QTest::newRow("insuficiente sin accion sigue")
        << u"STK"_s << u"01"_s << u"12"_s << QString() << true
        << QStringList{QString(), u"AVISAR"_s, u"NO"_s, u"NO"_s} << false << true
        << QStringList{u"barra: Advertencia: La existencia del artículo STK está reservada."_s};
    // Without the right, the refusal leaves out the quantities: no "Disponible" in the text.
    QTest::newRow("prohibida sin detalle")
        << u"STK"_s << u"01"_s << u"12"_s << QString() << false
        << QStringList{u"PROHIBIR"_s, u"AVISAR"_s, u"NO"_s, u"NO"_s} << false << false
        << QStringList{
               u"informacion: la existencia del artículo STK es insuficiente en la bodega 01"_s};
    // 10 - 4 leaves 6, under the minimum of 7. In the next row 10 - 3 leaves exactly 7, which is
    // not under it.
    QTest::newRow("bajo el minimo")
        << u"STK"_s << u"01"_s << u"4"_s << QString() << false
        << QStringList{u"AVISAR"_s, u"AVISAR"_s, u"SI"_s, u"NO"_s} << false << true
        << QStringList{u"barra: Advertencia: La existencia quedará bajo el mínimo."_s};
    QTest::newRow("en el minimo") << u"STK"_s << u"01"_s << u"3"_s << QString() << false
                                  << QStringList{u"AVISAR"_s, u"AVISAR"_s, u"SI"_s, u"NO"_s}
                                  << false << true << QStringList();
    // 0.1 of a box of 12 leaves 8.8 units: above the minimum of 7 base units.
    QTest::newRow("minimo en unidades base")
        << u"STK"_s << u"01"_s << u"0.1"_s << u"CAJA"_s << false
        << QStringList{u"AVISAR"_s, u"AVISAR"_s, u"SI"_s, u"NO"_s} << false << true
        << QStringList();
    // No movement of STK in warehouse 02: this refuses the request even though insufficient stock
    // is set only to warn.
    QTest::newRow("nunca tuvo existencia")
        << u"STK"_s << u"02"_s << u"1"_s << QString() << false << normal << false << false
        << QStringList{u"informacion: El artículo nunca ha tenido existencia en la bodega."_s};
    QTest::newRow("transito") << u"TRA"_s << u"02"_s << u"100"_s << QString() << true << normal
                              << false << true << QStringList();
    QTest::newRow("ensamble") << u"ENS"_s << u"02"_s << u"100"_s << QString() << true << normal
                              << false << true << QStringList();
    // Both actions are set to forbid and only 1 unit is in stock, yet 100 pass without a message:
    // under "SUBGRUPO" the subgroup's own mark decides.
    QTest::newRow("subgrupo sin control")
        << u"SUB"_s << u"01"_s << u"100"_s << QString() << true
        << QStringList{u"PROHIBIR"_s, u"PROHIBIR"_s, u"NO"_s, u"SUBGRUPO"_s} << false << true
        << QStringList();
    // Without an article there is nothing to check, so the movement passes in silence; the row
    // below expects the same of a code too long to exist.
    QTest::newRow("vacio") << QString() << u"01"_s << u"1"_s << QString() << true << normal << false
                           << true << QStringList();
    QTest::newRow("mas largo que un codigo") << kLargo51 << u"01"_s << u"1"_s << QString() << true
                                             << normal << false << true << QStringList();
}

// Writes all four settings for each row, so no row depends on the one before. Nothing is restored
// at the end: the last row leaves the values of `normal` in the database.
void TstArticulos::suficiencia()
{
    QFETCH(QString, articulo);
    QFETCH(QString, bodega);
    QFETCH(QString, cantidad);
    QFETCH(QString, unidad);
    QFETCH(bool, reservas);
    QFETCH(QStringList, ajustes);
    QFETCH(bool, detalle);
    QFETCH(bool, resultado);
    QFETCH(QStringList, avisos);
    configurar(u"ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE"_s, ajustes[0]);
    configurar(u"ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA"_s, ajustes[1]);
    configurar(u"AVISAR SI EXISTENCIA BAJO MINIMO"_s, ajustes[2]);
    configurar(u"PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL SUBGRUPO/MARCA DE "
               "INVENTARIO"_s,
               ajustes[3]);
    sesion();
    // Set after sesion() has loaded the settings. An administrator session stands in these rows
    // for a user who holds right 4.
    m_dm->sesion.es_administrador = detalle;
    // The quantity is dereferenced straight from Dinero::leer(), so each text in the table has to
    // be a readable amount.
    QCOMPARE(m_art->existencia_insuficiente(
                 articulo, bodega, QDate(2024, 3, 1), *Dinero::leer(cantidad), unidad, reservas),
             resultado);
    QStringList vistos = m_g.textos();
    for (const auto &b : m_g.historiaBarra)
        if (!b.texto.isEmpty())
            vistos << u"barra: "_s + b.texto;
    QCOMPARE(vistos, avisos);
}

// Stock at a date, the excess over the maximum, the rule for entries of assembled articles, and
// weight and volume, mostly on STK.
void TstArticulos::existenciaYMaximo()
{
    sesion();
    const QDate dia(2024, 3, 1);
    // The 4 reserved units are not taken off here: the answer is the full 10, where suficiencia()
    // reckons with 6 when reservations count.
    QCOMPARE(m_art->existencia_disponible(u"STK"_s, u"01"_s, dia, QString()), Dinero::unidades(10));
    QCOMPARE(m_art->existencia_disponible(u"STK"_s, u"01"_s, QDate(2024, 1, 15), QString()),
             Dinero::unidades(12));
    // 10 units in boxes of 12 are 0.8333, kept to four decimals.
    QCOMPARE(m_art->existencia_disponible(u"STK"_s, u"01"_s, dia, u"CAJA"_s),
             *Dinero::leer(u"0.8333"));
    QVERIFY(m_g.textos().isEmpty());
    // A warehouse that never had the article gives 0 and one message; the count on the next line
    // makes sure it is not repeated.
    QCOMPARE(m_art->existencia_disponible(u"STK"_s, u"02"_s, dia, QString()), Dinero());
    QCOMPARE(m_g.textos().size(), 1);
    m_g.limpiar();

    QCOMPARE(m_art->maximo_articulo(u"STK"_s, u"01"_s, dia, Dinero()), Dinero());
    // The result is the stock plus the entry minus the maximum: 10 + 3 - 15 = -2, under the
    // maximum, so no message. With 8 it is 3, and the user is told. An entry of 0, on the line
    // above, gives 0 and not -5.
    QCOMPARE(m_art->maximo_articulo(u"STK"_s, u"01"_s, dia, Dinero::unidades(3)),
             Dinero::unidades(-2));
    QVERIFY(m_g.textos().isEmpty());
    QCOMPARE(m_art->maximo_articulo(u"STK"_s, u"01"_s, dia, Dinero::unidades(8)),
             Dinero::unidades(3));
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: El artículo STK quedará por encima del máximo "
                         "recomendado en 3 unidades."_s});

    // True means that an entry is not allowed. That takes both the setting at "NO" and an
    // assembled article: ENS passes while the setting allows it, and STK passes under either.
    QVERIFY(!m_art->entrada_ensamble_automatico(u"ENS"_s));
    configurar(u"PERMITIR HACER INGRESOS AL INVENTARIO DE PRODUCTOS CON ENSAMBLE AUTOMATICO"_s,
               u"NO"_s);
    sesion();
    QVERIFY(m_art->entrada_ensamble_automatico(u"ENS"_s));
    QVERIFY(!m_art->entrada_ensamble_automatico(u"STK"_s));
    configurar(u"PERMITIR HACER INGRESOS AL INVENTARIO DE PRODUCTOS CON ENSAMBLE AUTOMATICO"_s,
               u"SI"_s);

    // 2 boxes of 12 at 2.5: 2.5 × 24 ÷ 1000; without a height there is no volume.
    QString peso, volumen;
    datos::CampoTexto p(peso), v(volumen);
    m_art->peso_y_volumen(u"STK"_s, u"CAJA"_s, Dinero::unidades(2), p, v);
    QCOMPARE(peso.toDouble(), 0.06);
    QCOMPARE(volumen.toDouble(), 0.0);
    // An unknown article writes 0 over the earlier weight; it does not leave the previous line's
    // figure in place.
    m_art->peso_y_volumen(u"XYZ"_s, u"CAJA"_s, Dinero::unidades(2), p, v);
    QCOMPARE(peso.toDouble(), 0.0);
}

// The six cost look-ups: last and average, each also under IFRS and in the variant ending in _neg.
// Costs are kept per base unit and multiplied by the factor of the unit asked for, counting only
// purchases up to the date.
void TstArticulos::costos()
{
    sesion();
    const QDate dia(2024, 3, 1);
    const auto d = [](const char *t) { return *Dinero::leer(QString::fromLatin1(t)); };
    QCOMPARE(m_art->ultimo_costo(u"CST"_s, u"UND"_s, dia), d("1000"));
    // 1000 a unit in a box of 12.
    QCOMPARE(m_art->ultimo_costo(u"CST"_s, u"CAJA"_s, dia), d("12000"));
    // The IFRS cost of the second purchase, 900. The average two lines below is (10 × 1100 + 10 ×
    // 900) / 20 = 1000, so last and average cannot be mixed up unnoticed.
    QCOMPARE(m_art->ultimo_costo_niif(u"CST"_s, u"UND"_s, dia), d("900"));
    QCOMPARE(m_art->costo_promedio(u"CST"_s, u"UND"_s, dia), d("1000"));
    QCOMPARE(m_art->costo_promedio_niif(u"CST"_s, u"UND"_s, dia), d("1000"));
    // At the end of January only the first purchase exists, so the last cost is its 1100.
    QCOMPARE(m_art->ultimo_costo_niif(u"CST"_s, u"UND"_s, QDate(2024, 1, 31)), d("1100"));
    // Before the first purchase there is no average to compute and the answer is 0.
    QCOMPARE(m_art->costo_promedio(u"CST"_s, u"UND"_s, QDate(2024, 1, 1)), Dinero());
    QCOMPARE(m_art->costo_promedio_neg(u"CST"_s, u"CAJA"_s, dia), d("12000"));
    // A unit the article does not have: the base-unit cost.
    QCOMPARE(m_art->ultimo_costo_neg(u"CST"_s, u"DOCENA"_s, dia), d("1000"));
    // Four decimals of the base cost: 0.125 × 1000, not 0.13 × 1000.
    QCOMPARE(m_art->ultimo_costo_neg(u"TUE"_s, u"MIL"_s, dia), d("125"));
    // The other variant multiplies before it rounds as well: rounding 0.125 to 0.12 first would
    // give 120.
    QCOMPARE(m_art->ultimo_costo(u"TUE"_s, u"MIL"_s, dia), d("125"));
    // In the line's unit a cost has two places: 0.125 is 0.12 (half to even).
    QCOMPARE(m_art->ultimo_costo(u"TUE"_s, u"UND"_s, dia), d("0.12"));
    QCOMPARE(m_art->costo_promedio(u"TUE"_s, u"UND"_s, dia), d("0.12"));
    QCOMPARE(m_art->ultimo_costo(u"XYZ"_s, u"UND"_s, dia), Dinero());
    // An empty unit or article: 0 for all six.
    for (const QString &u : {QString(), u"UND"_s}) {
        // Exactly one of the two is empty in each turn: first the unit, with the article CST, then
        // the article, with the unit UND.
        const QString a = u.isEmpty() ? u"CST"_s : QString();
        QCOMPARE(m_art->ultimo_costo(a, u, dia), Dinero());
        QCOMPARE(m_art->ultimo_costo_niif(a, u, dia), Dinero());
        QCOMPARE(m_art->costo_promedio(a, u, dia), Dinero());
        QCOMPARE(m_art->costo_promedio_niif(a, u, dia), Dinero());
        QCOMPARE(m_art->ultimo_costo_neg(a, u, dia), Dinero());
        QCOMPARE(m_art->costo_promedio_neg(a, u, dia), Dinero());
    }
}

// Taxes of an article in general, on import, on purchase and on sale, with the decree and the
// special taxes. The outputs are compared as text, so the expected amounts go through the same
// texto() formatting.
void TstArticulos::impuestos()
{
    sesion();
    const auto d = [](int n) { return Dinero::unidades(n).texto(); };
    QString iva, consumo, ultra, azucar, arancel;
    datos::CampoTexto i(iva), c(consumo), u(ultra), a(azucar), r(arancel);
    // Reads the four strings at the time of the call, in the order VAT, consumption,
    // ultra-processed, sugary drinks, which is the order of the expected lists below.
    const auto todos = [&] { return QStringList{iva, consumo, ultra, azucar}; };

    m_art->imptos_articulo(u"BEB"_s, i, c);
    QCOMPARE((QStringList{iva, consumo}), (QStringList{d(19), d(50)}));
    // An unknown article writes zeros over the previous values; an empty one, tried at the end of
    // this test, writes nothing.
    m_art->imptos_articulo(u"XYZ"_s, i, c);
    QCOMPARE((QStringList{iva, consumo}), (QStringList{d(0), d(0)}));
    m_art->imptos_articuloimp(u"BEB"_s, i, c, r);
    QCOMPARE(arancel, d(5));

    // Purchase: only the tax the supplier charges; an unknown supplier charges none.
    m_art->imptos_articuloc(u"900"_s, u"BEB"_s, i, c, u, a);
    // Supplier 900 charges the sugary-drinks tax, so its 35 appears, but not the ultra-processed
    // one, so the 10 of the article becomes 0.
    QCOMPARE(todos(), (QStringList{d(19), d(50), d(0), d(35)}));
    m_art->imptos_articuloc(u"777"_s, u"BEB"_s, i, c, u, a);
    QCOMPARE(todos(), (QStringList{d(19), d(50), d(0), d(0)}));

    // Sale under decree 1818: the prefix, else the customer's branch.
    for (const auto &[prefijo, sucursal, exento] :
         {std::tuple{u"FE"_s, u"3"_s, true}, {u"FV"_s, u"2"_s, true}, {u"FV"_s, u"3"_s, false}}) {
        // BEB is in the exempt group, so one mark is enough: FE exempts although branch 3 is not
        // marked, and branch 2 exempts although FV is not. With FV and branch 3 the taxes are due.
        m_art->imptos_articulov(u"BEB"_s, 901, prefijo, u"800"_s, sucursal, i, c);
        QCOMPARE((QStringList{iva, consumo}),
                 (exento ? QStringList{d(0), d(0)} : QStringList{d(19), d(50)}));
    }
    // An article outside the exempt group pays under a marked prefix.
    m_art->imptos_articulov(u"JUG"_s, 901, u"FE"_s, u"800"_s, u"2"_s, i, c);
    QCOMPARE(iva, d(19));

    // The special taxes on sale: the company responsible for both.
    configurar(u"RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS"_s, u"SI"_s);
    configurar(u"RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS"_s, u"SI"_s);
    sesion();
    m_art->imptos_articulovi(u"BEB"_s, 901, u"FV"_s, u"800"_s, u"3"_s, i, c, u, a);
    QCOMPARE(todos(), (QStringList{d(19), d(50), d(10), d(35)}));
    // The company is responsible for both taxes, but ARTI_ISVTA 'N' keeps them off the sale of
    // JUG; VAT and the consumption tax of 20 remain.
    m_art->imptos_articulovi(u"JUG"_s, 901, u"FV"_s, u"800"_s, u"3"_s, i, c, u, a);
    QCOMPARE(todos(), (QStringList{d(19), d(20), d(0), d(0)}));
    // The exemption of the prefix takes the special taxes with it, not just VAT and consumption.
    m_art->imptos_articulovi(u"BEB"_s, 901, u"FE"_s, u"800"_s, u"3"_s, i, c, u, a);
    QCOMPARE(todos(), (QStringList{d(0), d(0), d(0), d(0)}));
    // A marker value: with an empty article the fields must stay as the caller left them.
    iva = u"7"_s;
    m_art->imptos_articulovi(QString(), 901, u"FV"_s, u"800"_s, u"3"_s, i, c, u, a);
    QCOMPARE(iva, u"7"_s);
    // Both responsibilities are turned off again, since the tests that follow read the same
    // settings.
    configurar(u"RESPONSABLE DE IMPUESTO A BEBIDAS AZUCARADAS"_s, u"NO"_s);
    configurar(u"RESPONSABLE DE IMPUESTO A ULTRAPROCESADOS"_s, u"NO"_s);
}

// k is the power of ten to round to: 2 for hundreds, 0 for units, -2 for two decimals. The value 5
// is a signal of this table only and picks rounding to fifties. Ties go to the even neighbour in
// both.
void TstArticulos::redondeos_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("resultado");
    // A tie between 1200 and 1300: 12 is even, so it goes down. 1350 lies between 13 and 14
    // hundreds and goes up to 1400.
    QTest::newRow("centena por debajo") << u"1250"_s << 2 << u"1200"_s;
    QTest::newRow("centena por encima") << u"1350"_s << 2 << u"1400"_s;
    QTest::newRow("unidades empate par") << u"1234.5"_s << 0 << u"1234"_s;
    QTest::newRow("unidades empate impar") << u"1235.5"_s << 0 << u"1236"_s;
    QTest::newRow("decimales") << u"1234.5678"_s << -2 << u"1234.57"_s;
    // Ties are resolved by the even digit and not by sign, so -1250 mirrors 1250.
    QTest::newRow("negativo") << u"-1250"_s << 2 << u"-1200"_s;
    QTest::newRow("cincuenta abajo") << u"1224"_s << 5 << u"1200"_s;
    QTest::newRow("cincuenta arriba") << u"1226"_s << 5 << u"1250"_s;
    // 1225 / 50 = 24.5, a tie that goes to 24 fifties, or 1200. In the next row 1275 / 50 = 25.5
    // goes to 26, or 1300.
    QTest::newRow("cincuenta empate par") << u"1225"_s << 5 << u"1200"_s;
    QTest::newRow("cincuenta empate impar") << u"1275"_s << 5 << u"1300"_s;
    // A price times a factor close to the largest amount the money type holds.
    QTest::newRow("cerca del limite") << u"922337203685477.4"_s << 0 << u"922337203685477"_s;
}

// Rounds each value of the table by the function its k selects, and checks that rounding to
// fifties gives the same through a factor.
void TstArticulos::redondeos()
{
    QFETCH(QString, valor);
    QFETCH(int, k);
    QFETCH(QString, resultado);
    const Dinero v = *Dinero::leer(valor);
    // The zero factor given to redondeo_a_cincuenta() means no factor: the value is rounded as it
    // stands, not multiplied by 0.
    const Dinero r = k == 5 ? TfdmArt::redondeo_a_cincuenta(v, Dinero()) : TfdmArt::redondear(v, k);
    QCOMPARE(r, *Dinero::leer(resultado));
    if (k == 5) // the same through a factor of 2 on half the value
        QCOMPARE(TfdmArt::redondeo_a_cincuenta(v / Dinero::unidades(2), Dinero::unidades(2)), r);
    // Does not depend on the row: the product of two amounts must be exact right up to the largest
    // amounts the money type holds, where an intermediate result could overflow.
    QCOMPARE(*Dinero::leer(u"92233720368.5477"_s) * Dinero::unidades(10000),
             *Dinero::leer(u"922337203685477"_s));
}

// How a price is found for PRC and DOL: from the list asked for, a quantity scale, the fixed list
// or the list of the moment. A row gives the settings, the price expected, the list the caller
// ends up with, the consumption tax and the messages.
void TstArticulos::precios_data()
{
    QTest::addColumn<QString>("variante");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<int>("lista");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("tasa");
    QTest::addColumn<QStringList>("ajustes"); // valid-only, fixed list, check minimum
    QTest::addColumn<QString>("precio");
    QTest::addColumn<int>("listaDespues");
    QTest::addColumn<QString>("consumo"); // "x": not written
    QTest::addColumn<QStringList>("avisos");

    const QStringList nada{u"NO"_s, u"0"_s, u"NO"_s};
    QTest::newRow("precio de la lista")
        << u"normal"_s << u"PRC"_s << u"UND"_s << 1 << u"1"_s << u"0"_s << nada << u"1000"_s << 1
        << u"30"_s << QStringList();
    // 30 units would reach the scale from 24, but a list that has a plain price for the article is
    // used as it is, so the price stays at 1000.
    QTest::newRow("la lista con precio simple no mira escalas")
        << u"normal"_s << u"PRC"_s << u"UND"_s << 1 << u"30"_s << u"0"_s << nada << u"1000"_s << 1
        << u"30"_s << QStringList();
    // List 2 has no price for PRC, so the scales decide: 2 boxes are 24 units, list 4 applies, and
    // 800 × 12 = 9600. The caller's list changes from 2 to 4. The tax of that scale is 0 and is
    // not written.
    QTest::newRow("escala de 24 en cajas")
        << u"normal"_s << u"PRC"_s << u"CAJA"_s << 2 << u"2"_s << u"0"_s << nada << u"9600"_s << 4
        << u"x"_s << QStringList();
    // 12 units reach both the scale from 6 (700) and the one from 12 (900). The highest minimum
    // reached wins, not the lowest price.
    QTest::newRow("escala de 12") << u"normal"_s << u"PRC"_s << u"UND"_s << 2 << u"12"_s << u"0"_s
                                  << nada << u"900"_s << 3 << u"40"_s << QStringList();
    // The price in list 5 is a scale from 100 units. Naming the list in the setting makes its 850
    // apply to a single unit.
    QTest::newRow("lista de precios fijos")
        << u"normal"_s << u"PRC"_s << u"UND"_s << 5 << u"1"_s << u"0"_s
        << QStringList{u"NO"_s, u"5"_s, u"NO"_s} << u"850"_s << 5 << u"30"_s << QStringList();
    // Price and consumption tax are both divided by the exchange rate: 8000 / 4000 = 2 and 400 /
    // 4000 = 0.1. A rate of 1, like 0, leaves the amounts as they are.
    QTest::newRow("tasa") << u"normal"_s << u"DOL"_s << u"UND"_s << 1 << u"1"_s << u"4000"_s << nada
                          << u"2"_s << 1 << u"0.1"_s << QStringList();
    QTest::newRow("tasa 1") << u"normal"_s << u"DOL"_s << u"UND"_s << 1 << u"1"_s << u"1"_s << nada
                            << u"8000"_s << 1 << u"400"_s << QStringList();
    // List 1 asks for at least 5. Below that the price is 0 with a message, and the consumption
    // field is not written.
    QTest::newRow("cantidad minima")
        << u"normal"_s << u"PRC"_s << u"UND"_s << 1 << u"2"_s << u"0"_s
        << QStringList{u"NO"_s, u"0"_s, u"SI"_s} << u"0"_s << 1 << u"x"_s
        << QStringList{u"informacion: La cantidad indicada (2) es menor a la mínima para la "
                       "lista (5)"_s};
    // The minimum is compared with the quantity as typed: 1 box counts as 1, not as 12 units, and
    // is refused.
    QTest::newRow("cantidad minima en la unidad de la linea")
        << u"normal"_s << u"PRC"_s << u"CAJA"_s << 1 << u"1"_s << u"0"_s
        << QStringList{u"NO"_s, u"0"_s, u"SI"_s} << u"0"_s << 1 << u"x"_s
        << QStringList{u"informacion: La cantidad indicada (1) es menor a la mínima para la "
                       "lista (5)"_s};
    // A quantity of 0 does not trigger the minimum check, so a price can be looked up before a
    // quantity is typed.
    QTest::newRow("cantidad cero sin minimo")
        << u"normal"_s << u"PRC"_s << u"UND"_s << 1 << u"0"_s << u"0"_s
        << QStringList{u"NO"_s, u"0"_s, u"SI"_s} << u"1000"_s << 1 << u"30"_s << QStringList();
    // Under "valid lists only" the list of the moment replaces the one asked for: 7 takes the
    // place of 1, and 6 is out because it ended yesterday.
    QTest::newRow("lista del momento, no la vencida")
        << u"normal"_s << u"PRC"_s << u"UND"_s << 1 << u"1"_s << u"0"_s
        << QStringList{u"SI"_s, u"0"_s, u"NO"_s} << u"990"_s << 7 << u"30"_s << QStringList();
    // The same scale price as in the normal variant, but the list is passed as a plain number, so
    // the caller's list cannot change and stays at 2.
    QTest::newRow("fecha no cambia la lista")
        << u"fecha"_s << u"PRC"_s << u"CAJA"_s << 2 << u"2"_s << u"0"_s << nada << u"9600"_s << 2
        << u"x"_s << QStringList();
    // Three packs of 2 are 6 units, which reaches list 8: 700 × 2 = 1400 a pack. The consumption
    // tax here is for the whole line, 50 × 6 = 300.
    QTest::newRow("pos consumo de la linea")
        << u"pos"_s << u"PRC"_s << u"PAQ"_s << 2 << u"3"_s << u"0"_s << nada << u"1400"_s << 2
        << u"300"_s << QStringList();
    QTest::newRow("sin unidad") << u"normal"_s << u"PRC"_s << QString() << 1 << u"1"_s << u"0"_s
                                << nada << u"0"_s << 1 << u"x"_s << QStringList();
    // Not found: no price, the consumption untouched, the list of the moment still taken.
    QTest::newRow("mas largo que un codigo")
        << u"normal"_s << kLargo16 << u"UND"_s << 1 << u"1"_s << u"0"_s
        << QStringList{u"SI"_s, u"0"_s, u"NO"_s} << u"0"_s << 7 << u"x"_s << QStringList();
    QTest::newRow("pos mas largo que un parametro")
        << u"pos"_s << kLargo300 << u"PAQ"_s << 2 << u"3"_s << u"0"_s << nada << u"0"_s << 2
        << u"x"_s << QStringList();
}

// Applies the row's three settings, asks for the price through the variant named, and compares
// price, list, consumption tax and messages.
void TstArticulos::precios()
{
    QFETCH(QString, variante);
    QFETCH(QString, articulo);
    QFETCH(QString, unidad);
    QFETCH(int, lista);
    QFETCH(QString, cantidad);
    QFETCH(QString, tasa);
    QFETCH(QStringList, ajustes);
    QFETCH(QString, precio);
    QFETCH(int, listaDespues);
    QFETCH(QString, consumo);
    QFETCH(QStringList, avisos);
    configurar(u"SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES"_s, ajustes[0]);
    configurar(u"LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD"_s, ajustes[1]);
    configurar(u"VERIFICAR CANTIDAD MINIMA EN PRECIOS SIN TRAER PRECIO MINIMO"_s, ajustes[2]);
    sesion();
    // "x" is not an amount, so if it is still there after the call, the consumption field was not
    // written.
    QString l = QString::number(lista), c = u"x"_s;
    datos::CampoTexto campoLista(l), campoConsumo(c);
    const Dinero q = *Dinero::leer(cantidad), t = *Dinero::leer(tasa);
    Dinero p;
    if (variante == u"normal"_s)
        p = m_art->precio_articulo(articulo, unidad, campoLista, campoConsumo, q, 1, t);
    else if (variante == u"fecha"_s)
        p = m_art->precio_articulo_fecha(
            articulo, unidad, lista, campoConsumo, q, 1, t, QDate::currentDate());
    else
        p = m_art->precio_articulo_pos(
            articulo, unidad, lista, campoConsumo, q, 1, QDate::currentDate());
    QCOMPARE(p, *Dinero::leer(precio));
    QCOMPARE(l.toInt(), listaDespues);
    // Amounts are read and formatted again on both sides, so that "30" and "30.00" match; the
    // marker "x" is compared as it is.
    QCOMPARE(c == u"x"_s ? c : Dinero::leer(c)->texto(),
             consumo == u"x"_s ? consumo : Dinero::leer(consumo)->texto());
    QCOMPARE(m_g.textos(), avisos);
    // The values the other tests count on. The first one goes back to "SI", not to "NO".
    configurar(u"SUGERIR SOLAMENTE LAS LISTAS DE PRECIOS VIGENTES"_s, u"SI"_s);
    configurar(u"LISTA DE PRECIOS FIJOS SIN TENER EN CUENTA LA CANTIDAD"_s, u"0"_s);
    configurar(u"VERIFICAR CANTIDAD MINIMA EN PRECIOS SIN TRAER PRECIO MINIMO"_s, u"NO"_s);
}

// Minimum and maximum prices, rounding, maximum discount, price-list names and profit. Several
// blocks change a setting, open a new session to load it and restore it afterwards; the order of
// those three steps matters.
void TstArticulos::limitesYOtros()
{
    sesion();
    const auto d = [](const char *t) { return *Dinero::leer(QString::fromLatin1(t)); };
    // 1000 a unit, 19 % VAT, a box of 12.
    QCOMPARE(m_art->precio_minimo(u"PRC"_s, u"UND"_s, u"S"_s, Dinero()), d("1190"));
    // With "N" the VAT stays out: 1000 × 12. With "S", on the line above, 1000 × 1.19 = 1190.
    QCOMPARE(m_art->precio_minimo(u"PRC"_s, u"CAJA"_s, u"N"_s, Dinero()), d("12000"));
    // PRC has a maximum price of 0, which comes back as 0 with no VAT or conversion applied.
    QCOMPARE(m_art->precio_maximov(u"PRC"_s, u"UND"_s, u"S"_s, Dinero(), 901, u"FV"_s, {}, {}),
             Dinero());
    // 1500 × 1.19 = 1785: FV and branch 3 give no exemption.
    QCOMPARE(
        m_art->precio_maximov(u"DOL"_s, u"UND"_s, u"S"_s, Dinero(), 901, u"FV"_s, u"800"_s, u"3"_s),
        d("1785"));
    // Decree 1818 exempts the VAT of DOL's group under prefix FE.
    QCOMPARE(
        m_art->precio_minimov(u"DOL"_s, u"UND"_s, u"S"_s, Dinero(), 901, u"FE"_s, u"800"_s, u"3"_s),
        d("1000"));
    // 1000 / 4 × 1.19 = 297.5, rounded to a whole number as 298.
    QCOMPARE(
        m_art->precio_minimov(u"DOL"_s, u"UND"_s, u"S"_s, d("4"), 901, u"FV"_s, u"800"_s, u"3"_s),
        d("298"));
    // In dollars the consumption tax is converted too: (1000 / 4) × 1.19 + 400 / 4 = 397.5.
    configurar(u"IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA"_s, u"SI"_s);
    sesion();
    QCOMPARE(
        m_art->precio_minimov(u"DOL"_s, u"UND"_s, u"S"_s, d("4"), 901, u"FV"_s, u"800"_s, u"3"_s),
        m_art->redondear(d("397.5"), 0));
    configurar(u"IMPOCONSUMO INCLUIDO EN EL PRECIO BASE DE VENTA ANTES DE IVA"_s, u"NO"_s);
    // The consumption tax as part of the cost: out before VAT, back after it:
    // (1000 - 30) × 1.19 + 30 = 1184.3.
    configurar(u"IMPOCONSUMO COMO MAYOR VALOR DEL COSTO"_s, u"SI"_s);
    sesion();
    QCOMPARE(m_art->precio_minimo(u"PRC"_s, u"UND"_s, u"S"_s, Dinero()), d("1184"));
    configurar(u"IMPOCONSUMO COMO MAYOR VALOR DEL COSTO"_s, u"NO"_s);

    QCOMPARE(m_art->redondeo_articulo(u"PRC"_s, 1), 0);
    // TOR14 has no maximum discount of its own and PRC has 0; both are read as no limit, that is
    // 100. Only with the setting below does the 0 of PRC mean that no discount is allowed.
    QCOMPARE(m_art->descuento_articulo(u"TOR14"_s), d("100"));
    QCOMPARE(m_art->descuento_articulo(u"DOL"_s), d("15"));
    QCOMPARE(m_art->descuento_articulo(u"PRC"_s), d("100"));
    configurar(u"INTERPRETAR DESCUENTO MAXIMO POR ARTICULO EN CERO COMO LIMITE"_s, u"SI"_s);
    sesion();
    QCOMPARE(m_art->descuento_articulo(u"PRC"_s), Dinero());
    configurar(u"INTERPRETAR DESCUENTO MAXIMO POR ARTICULO EN CERO COMO LIMITE"_s, u"NO"_s);

    QStringList nombres{u"viejo"_s};
    // The result is not a count: it is 1 while six names come back. An unknown article, further
    // down, gives 0 and an emptied list.
    QCOMPARE(m_art->lista_listas(u"PRC"_s, u"N"_s, QDate::currentDate(), nombres), 1);
    // In order of list code: 1, 3, 4, 5, 7 and 8. "Escalas" and "Vencida" are missing because PRC
    // has no price in them.
    QCOMPARE(nombres,
             (QStringList{
                 u"General"_s, u"Mayor 12"_s, u"Mayor 24"_s, u"Fijos"_s, u"Hoy"_s, u"Mayor 6"_s}));
    // Valid lists only: a list for Sundays (mask 128) on a Sunday and on the Monday after;
    // the list that expired yesterday is not among them.
    m_db.ejecutar(u"INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOMBRE, LIPR_DIASEM) VALUES (9, "
                  "'Domingo', 128)"_s);
    // Without a price for PRC the new list would not be named on any day, so the check for Monday
    // would prove nothing.
    m_db.ejecutar(u"INSERT INTO PRECIOS_ARTICULO (PRAR_ID, ARTI_COD, LIPR_COD, PRAR_FIJO) VALUES "
                  "(99, 'PRC', 9, 1)"_s);
    const QDate domingo(2024, 6, 30);
    // Guards the date itself: 128 is 2 to the power 7, and 7 is Sunday in Qt's numbering of the
    // days.
    QCOMPARE(domingo.dayOfWeek(), 7);
    m_art->lista_listas(u"PRC"_s, u"S"_s, domingo, nombres);
    QVERIFY2(nombres.contains(u"Domingo"_s) && nombres.contains(u"General"_s),
             qPrintable(nombres.join(u',')));
    // One day later the Sunday list is gone, while "General", whose mask is 0, is valid on both
    // days.
    m_art->lista_listas(u"PRC"_s, u"S"_s, domingo.addDays(1), nombres);
    QVERIFY(!nombres.contains(u"Domingo"_s) && nombres.contains(u"General"_s));
    // Removes the extra list, so that later price look-ups work on the lists of initTestCase()
    // again.
    m_db.ejecutar(u"DELETE FROM LISTA_PRECIOS WHERE LIPR_COD = 9"_s);
    QCOMPARE(m_art->lista_listas(u"XYZ"_s, u"N"_s, QDate::currentDate(), nombres), 0);
    QVERIFY(nombres.isEmpty());

    QString costo, utilidad;
    datos::CampoTexto c(costo), u(utilidad);
    // Two units sold at 1500 with a cost of 1000: the cost is given per unit, the profit for the
    // whole line, (1500 - 1000) × 2 = 1000.
    m_art->utilidad_doc(u"CST"_s, u"UND"_s, QDate(2024, 3, 1), d("2"), d("1500"), c, u, u"N"_s);
    QCOMPARE(Dinero::leer(costo), d("1000"));
    QCOMPARE(Dinero::leer(utilidad), d("1000"));

    // A rounding setting that is not a number stops the price with the conversion error.
    configurar(u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s, u"dos"_s);
    // Loading the settings gets through with the bad value in place; the error comes only when a
    // price is asked for.
    sesion();
    QString l = u"1"_s, cons;
    datos::CampoTexto cl(l), cc(cons);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             m_art->precio_articulo(u"PRC"_s, u"UND"_s, cl, cc, d("1"), 1, {}));
    configurar(u"REDONDEO AL MULTIPLO DE DIEZ EN PRECIOS"_s, u"0"_s);
}

namespace {

using Consulta = std::function<QString(TfdmArt &, const QString &)>;

// Short form for the table below, where amounts have to become text to be joined with the other
// answers.
QString dinero(const Dinero &d)
{
    return d.texto();
}

/// The public look-ups of an article code, each giving what it answered as text.
const std::map<QString, Consulta> &consultasDeCodigo()
{
    // Fixed, so the dated look-ups do not depend on the day of the run. Being static, it can be
    // used inside the lambdas without a capture.
    static const QDate dia(2024, 3, 1);
    static const std::map<QString, Consulta> mapa{
        {u"existe_articulo"_s,
         [](TfdmArt &a, const QString &k) { return QString::number(a.existe_articulo(k)); }},
        {u"descorta_articulo"_s,
         [](TfdmArt &a, const QString &k) {
             // The output starts as "?" here and in the entries below. It goes into the answer, so
             // an output left alone in one case and cleared in another shows as a difference.
             QString t = u"?"_s;
             return a.descorta_articulo(k, t) + u'|' + t;
         }},
        {u"descvar_articulo"_s,
         [](TfdmArt &a, const QString &k) { return QString::number(a.descvar_articulo(k)); }},
        {u"ingtercero_articulo"_s,
         [](TfdmArt &a, const QString &k) {
             QString t = u"?"_s;
             return a.ingtercero_articulo(k, t) + u'|' + t;
         }},
        {u"barras_articulo"_s,
         [](TfdmArt &a, const QString &k) {
             QString t = u"?"_s;
             return a.barras_articulo(k, t) + u'|' + t;
         }},
        {u"stand_articulo"_s,
         [](TfdmArt &a, const QString &k) {
             QString t = u"?"_s;
             return a.stand_articulo(k, u"01"_s, t) + u'|' + t;
         }},
        {u"control_existe_articulo"_s,
         [](TfdmArt &a, const QString &k) {
             QString t = u"?"_s;
             return a.control_existe_articulo(k, t) + u'|' + t;
         }},
        {u"mostrar_alerta_articulo"_s,
         [](TfdmArt &a, const QString &k) {
             // Has no result of its own: what it shows is picked up from the recorder in
             // codigoLargo().
             a.mostrar_alerta_articulo(k, dia);
             return QString();
         }},
        {u"grupo_bodega"_s,
         [](TfdmArt &a, const QString &k) { return QString::number(a.grupo_bodega(k, u"01"_s)); }},
        {u"tiene_movimiento"_s,
         [](TfdmArt &a, const QString &k) { return QString::number(a.tiene_movimiento(k)); }},
        {u"lista_unidades"_s,
         [](TfdmArt &a, const QString &k) {
             QStringList l{u"?"_s};
             a.lista_unidades(k, l);
             return l.join(u',');
         }},
        {u"lista_unidadesv"_s,
         [](TfdmArt &a, const QString &k) {
             QStringList l{u"?"_s};
             a.lista_unidadesv(k, l);
             return l.join(u',');
         }},
        {u"valide_unidad"_s,
         [](TfdmArt &a, const QString &k) {
             // Starts from a unit that exists for other articles, so the answer shows whether it
             // was kept or cleared.
             QString u = u"CAJA"_s;
             datos::CampoTexto c(u);
             a.valide_unidad(k, c);
             return u;
         }},
        {u"factor_unidad"_s,
         [](TfdmArt &a, const QString &k) { return dinero(a.factor_unidad(k, u"CAJA"_s)); }},
        {u"lista_lotesv"_s,
         [](TfdmArt &a, const QString &k) {
             QStringList l{u"?"_s}, d{u"?"_s};
             a.lista_lotesv(k, u"01"_s, Dinero(), l, d);
             return l.join(u',') + u'|' + d.join(u',');
         }},
        {u"saldo_lote"_s,
         [](TfdmArt &a, const QString &k) { return dinero(a.saldo_lote(k, u"01"_s, u"L1"_s)); }},
        {u"alerta_vencimiento_lote"_s,
         [](TfdmArt &a, const QString &k) {
             return QString::number(a.alerta_vencimiento_lote(k, u"01"_s, dia, u"L1"_s));
         }},
        {u"existencia_disponible"_s,
         [](TfdmArt &a, const QString &k) {
             return dinero(a.existencia_disponible(k, u"01"_s, dia, u"UND"_s));
         }},
        {u"maximo_articulo"_s,
         [](TfdmArt &a, const QString &k) {
             return dinero(a.maximo_articulo(k, u"01"_s, dia, Dinero::unidades(3)));
         }},
        {u"entrada_ensamble_automatico"_s,
         [](TfdmArt &a, const QString &k) {
             return QString::number(a.entrada_ensamble_automatico(k));
         }},
        {u"peso_y_volumen"_s,
         [](TfdmArt &a, const QString &k) {
             QString p = u"?"_s, v = u"?"_s;
             datos::CampoTexto cp(p), cv(v);
             a.peso_y_volumen(k, u"CAJA"_s, Dinero::unidades(2), cp, cv);
             return p + u'|' + v;
         }},
        {u"costos"_s,
         [](TfdmArt &a, const QString &k) {
             // All six costs in one answer: one that treats a long code differently is enough to
             // fail the comparison.
             return QStringList{dinero(a.ultimo_costo(k, u"UND"_s, dia)),
                                dinero(a.ultimo_costo_niif(k, u"UND"_s, dia)),
                                dinero(a.costo_promedio(k, u"UND"_s, dia)),
                                dinero(a.costo_promedio_niif(k, u"UND"_s, dia)),
                                dinero(a.ultimo_costo_neg(k, u"UND"_s, dia)),
                                dinero(a.costo_promedio_neg(k, u"UND"_s, dia))}
                 .join(u',');
         }},
        {u"impuestos"_s,
         [](TfdmArt &a, const QString &k) {
             // The fields are shared by the five calls and copied after each one, so a call that
             // writes nothing shows the values left by the one before.
             QString i, c, u, z, r;
             datos::CampoTexto ci(i), cc(c), cu(u), cz(z), cr(r);
             QStringList t;
             a.imptos_articulo(k, ci, cc);
             t << i << c;
             a.imptos_articuloc(u"900"_s, k, ci, cc, cu, cz);
             t << i << c << u << z;
             a.imptos_articulov(k, 901, u"FE"_s, u"800"_s, u"2"_s, ci, cc);
             t << i << c;
             a.imptos_articulovi(k, 901, u"FV"_s, u"800"_s, u"2"_s, ci, cc, cu, cz);
             t << i << c << u << z;
             a.imptos_articuloimp(k, ci, cc, cr);
             t << i << c << r;
             return t.join(u',');
         }},
        {u"precios"_s,
         [](TfdmArt &a, const QString &k) {
             QString l = u"1"_s, c = u"x"_s;
             datos::CampoTexto cl(l), cc(c);
             const Dinero uno = Dinero::unidades(1);
             // The elements of a braced list are evaluated from left to right, so l and c are read
             // after the first price has been asked for, and the last c after the other two.
             return QStringList{
                 dinero(a.precio_articulo(k, u"UND"_s, cl, cc, uno, 1, {})),
                 l,
                 c,
                 dinero(
                     a.precio_articulo_fecha(k, u"UND"_s, 1, cc, uno, 1, {}, QDate::currentDate())),
                 dinero(a.precio_articulo_pos(k, u"UND"_s, 1, cc, uno, 1, QDate::currentDate())),
                 c}
                 .join(u',');
         }},
        {u"limites"_s,
         [](TfdmArt &a, const QString &k) {
             return QStringList{
                 dinero(a.precio_minimo(k, u"UND"_s, u"S"_s, {})),
                 dinero(a.precio_minimov(k, u"UND"_s, u"S"_s, {}, 901, u"FV"_s, u"800"_s, u"3"_s)),
                 dinero(a.precio_maximov(k, u"UND"_s, u"S"_s, {}, 901, u"FV"_s, u"800"_s, u"3"_s))}
                 .join(u',');
         }},
        // The same with the NIT of the supplier or customer as the long text.
        {u"nit en imptos_articuloc"_s,
         [](TfdmArt &a, const QString &k) {
             QString i, c, u, z;
             datos::CampoTexto ci(i), cc(c), cu(u), cz(z);
             // Here the long text is the supplier's NIT, with a real article, so that the supplier
             // look-up is reached.
             a.imptos_articuloc(k, u"BEB"_s, ci, cc, cu, cz);
             return QStringList{i, c, u, z}.join(u',');
         }},
        {u"nit en precio_minimov"_s,
         [](TfdmArt &a, const QString &k) {
             // The long text takes the place of the customer's NIT. Prefix FV is not marked, so
             // the customer's branch has to be looked up to decide on the exemption.
             return dinero(
                 a.precio_minimov(u"DOL"_s, u"UND"_s, u"S"_s, {}, 901, u"FV"_s, k, u"2"_s));
         }},
        {u"redondeo_y_descuento"_s,
         [](TfdmArt &a, const QString &k) {
             return QString::number(a.redondeo_articulo(k, 1)) + u'|' +
                    dinero(a.descuento_articulo(k));
         }},
        {u"lista_listas"_s,
         [](TfdmArt &a, const QString &k) {
             QStringList l{u"?"_s};
             return QString::number(a.lista_listas(k, u"N"_s, dia, l)) + u'|' + l.join(u',');
         }},
        {u"utilidad_doc"_s,
         [](TfdmArt &a, const QString &k) {
             QString c = u"?"_s, u = u"?"_s;
             datos::CampoTexto cc(c), cu(u);
             a.utilidad_doc(
                 k, u"UND"_s, dia, Dinero::unidades(2), Dinero::unidades(1500), cc, cu, u"S"_s);
             return c + u'|' + u;
         }},
    };
    // Built at the first call and kept for the rest of the run, so references to its entries, like
    // the one codigoLargo() takes, stay valid.
    return mapa;
}

} // namespace

// One row for each entry of the map, named after it: a look-up added there is tested without
// touching this function.
void TstArticulos::codigoLargo_data()
{
    QTest::addColumn<QString>("consulta");
    for (const auto &[nombre, consulta] : consultasDeCodigo())
        QTest::newRow(qPrintable(nombre)) << nombre;
}

// Runs one look-up with an unknown code and then with codes of 16, 51 and 300 letters, and
// requires the same answer and the same messages. A query that passed the long text on to a
// narrower parameter would throw and fail the test.
void TstArticulos::codigoLargo()
{
    QFETCH(QString, consulta);
    const Consulta &c = consultasDeCodigo().at(consulta);
    // The answer and what was shown, for one code.
    const auto respuesta = [&](const QString &codigo) {
        // A new session for each code, so that messages and flags of the previous one do not enter
        // the answer.
        sesion();
        QStringList r{c(*m_art, codigo)};
        r << m_g.textos();
        for (const auto &b : m_g.historiaBarra)
            if (!b.texto.isEmpty())
                r << u"barra: "_s + b.texto;
        // Some messages quote the code. Putting a fixed mark in its place lets the text for "XYZ"
        // match the text for a code of 300 letters.
        return r.join(u'\n').replace(codigo, u"<codigo>"_s);
    };
    // The reference is taken from the code itself and not written down, so this test asks only
    // that long codes behave like unknown ones; what an unknown code answers is checked in the
    // tests above.
    const QString desconocido = respuesta(u"XYZ"_s);
    // A code longer than the column, than the widest parameter, and than any: each answered
    // as an unknown code is, never with the server's truncation error.
    for (const QString &largo : {kLargo16, kLargo51, kLargo300})
        QCOMPARE(respuesta(largo), desconocido);
}

// Runs the class under a QCoreApplication, with no display needed. The generated .moc is included
// below because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstArticulos)
#include "tst_articulos.moc"
