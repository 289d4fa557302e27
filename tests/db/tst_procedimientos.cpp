// The server procedures the windows read, each on a small fixture whose answer is known.

#include "base/bd/errorbd.h"
#include "base/comun/dinero.h"
#include "prueba/entornoprueba.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

/// Rows of a query as "A|B|C" texts (trimmed, NULL as empty), for compact comparisons.
QString texto(const QVariant &v)
{
    // QVariant's own text for a date-time is ISO with a T and seconds, so this format fixes how
    // expected values are written: to the minute, as the fixture gives them. A null date-time is
    // invalid and gives an empty text.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(u"yyyy-MM-dd HH:mm"_s);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(u"yyyy-MM-dd"_s);
    if (v.metaType() == QMetaType::fromType<Dinero>()) {
        // Trailing zeros off: 9.7500 reads 9.75, 10.0000 reads 10.
        QString t = v.value<Dinero>().texto();
        // Works on a text that carries decimals: the point is what stops the loop. 0.0000 shrinks
        // to "0." and then to 0, while a text such as 10 with no point would lose a digit that
        // counts.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
        return t;
    }
    return v.toString();
}

// Runs the query and turns each row into one text, its fields passed through texto() and joined by
// bars. An empty field keeps its place, so a subtotal with no brand reads "Andina||4". Rows stay
// in the order the server gives them and QCOMPARE on the lists checks that order too, so a query
// without ORDER BY also tests the order of its procedure. No rows gives an empty list.
QStringList filas(bd::Conexion &db, const QString &sql, const QVariantList &valores = {})
{
    QStringList r;
    for (const QVariantList &f : db.filas(sql, valores)) {
        QStringList c;
        for (const QVariant &v : f)
            c << texto(v);
        r << c.join(u'|');
    }
    return r;
}

// Takes the names from the statement's column description and fetches no row, so the check does
// not depend on the data. Upper case makes the comparison ignore how the procedure spells its
// names.
QStringList columnas(bd::Conexion &db, const QString &sql)
{
    bd::Sentencia s(db, sql);
    QStringList c;
    for (const bd::Columna &col : s.columnas())
        c << col.nombre.toUpper();
    return c;
}

// Last movement number given out, shared by all calls of mover(). Numbers start at 1 and follow
// the order of the calls, not the dates, and the last test relies on that: its history query uses
// the number to break ties between equal dates.
int idMov = 0;

// Stores one movement of a unit and derives the columns that go together, so a caller cannot set
// them at odds: a trip also brings the vehicle TRK01, and a return reason also marks the movement
// as a return. Pass {} to skip an optional argument and reach a later one.
void mover(bd::Conexion &db,
           const QString &codigo,
           int punto,
           bool entrada,
           const QString &fecha,
           QVariant operario = {},
           QVariant viaje = {},
           QVariant motivo = {})
{
    // The article is the unit code without its last nine characters: LAV000000001 has twelve, so
    // LAV remains. Absent optional values are bound as NULLs with a type, int or text, instead of
    // as an invalid variant. The date must match the format exactly, or fromString gives an
    // invalid date-time.
    db.ejecutar(
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, BDOP_ID, MVIN_FECHA, "
        "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA, MVIN_VIAJE, MVIN_MOTIVODEV, MVIN_VEHICULO, "
        "MVIN_DEVOLUCION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {++idMov,
         punto,
         operario.isValid() ? operario : QVariant(QMetaType::fromType<int>()),
         QDateTime::fromString(fecha, u"yyyy-MM-dd HH:mm"_s),
         codigo,
         codigo.left(codigo.size() - 9),
         entrada ? u"S"_s : u"N"_s,
         viaje.isValid() ? viaje : QVariant(QMetaType::fromType<int>()),
         motivo.isValid() ? motivo : QVariant(QMetaType::fromType<QString>()),
         viaje.isValid() ? QVariant(u"TRK01"_s) : QVariant(QMetaType::fromType<QString>()),
         motivo.isValid() ? u"S"_s : u"N"_s});
}

// Run one by one in this order, with each row placed after those it names: warehouse before its
// control points, makers, brands and groups before articles, trip and remissions before the row
// that joins them. Keep that order when adding rows. Many expected texts in the tests repeat these
// names and quantities.
const char *const kFijos[] = {
    "INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
    "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
    "BODE_SALIDA, BODC_VEHICULO) VALUES (1, '01', 1, 'Recepción', 'S', 'N', 'N')",
    "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
    "BODE_SALIDA, BODC_VEHICULO) VALUES (2, '01', 2, 'Calidad', 'S', 'S', 'N')",
    "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
    "BODE_SALIDA, BODC_VEHICULO) VALUES (3, '01', 3, 'Despacho', 'S', 'S', 'S')",
    "INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (7, 'Ana Pérez', 1)",
    "INSERT INTO FABRICANTES (FABR_COD, FABR_NOMBRE) VALUES ('F1', 'Andina')",
    "INSERT INTO FABRICANTES (FABR_COD, FABR_NOMBRE) VALUES ('F2', 'Boreal')",
    "INSERT INTO MARCAS (MARC_COD, MARC_NOMBRE) VALUES ('M1', 'Cóndor')",
    "INSERT INTO MARCAS (MARC_COD, MARC_NOMBRE) VALUES ('M2', 'Delta')",
    "INSERT INTO GRUPO (GRUP_COD, GRUP_NOMBRE) VALUES ('G1', 'Hogar')",
    "INSERT INTO SUBGRUPO (GRUP_COD, SUBG_COD, SUBG_NOMBRE) VALUES ('G1', 'S1', 'Lavado')",
    // LAV: Andina/Cóndor, 50x50x100 cm = 0.25 m3; NEV: Andina/Delta; EST: Boreal/Cóndor.
    "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, GRUP_COD, SUBG_COD, MARC_COD, FABR_COD, ARTI_ANCHO, "
    "ARTI_LARGO, ARTI_ALTO) VALUES ('LAV', 'Lavadora', 'G1', 'S1', 'M1', 'F1', 50, 50, 100)",
    "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, GRUP_COD, SUBG_COD, MARC_COD, FABR_COD, ARTI_ANCHO, "
    "ARTI_LARGO, ARTI_ALTO) VALUES ('NEV', 'Nevera', 'G1', 'S1', 'M2', 'F1', 100, 100, 100)",
    "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, GRUP_COD, SUBG_COD, MARC_COD, FABR_COD) VALUES "
    "('EST', 'Estufa', 'G1', 'S1', 'M1', 'F2')",
    "INSERT INTO VEHICULOS (VEHI_COD, VEHI_CAPACIDAD) VALUES ('TRK01', 10)",
    "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_CLIE) VALUES ('900', 'ALMACENES ÉXITO', 'S')",
    "INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, VIDE_ABIERTO) "
    "VALUES (5, 'TRK01', 1, '2026-03-10', 'S')",
    "INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, TERC_NIT) VALUES "
    "(1, '0000', '000001', '2026-03-09', '900')",
    "INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, TERC_NIT) VALUES "
    "(2, '0000', '000002', '2026-03-09', '900')",
    "INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, TERC_NIT) VALUES "
    "(3, '0000', '000003', '2026-02-01', '900')",
    "INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, ARTI_COD, RVDE_DESC, RVDE_CANT) "
    "VALUES (1, 1, 'LAV', 'Lavadora', 1)",
    "INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, ARTI_COD, RVDE_DESC, RVDE_CANT) "
    "VALUES (1, 2, 'EST', 'Estufa', 2)",
    "INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, ARTI_COD, RVDE_DESC, RVDE_CANT) "
    "VALUES (2, 1, 'NEV', 'Nevera', 1)",
    "INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, VIDR_IDREM) VALUES (5, 1, 1)",
};

} // namespace

// Qt Test runs the slots in the order they are declared, between one initTestCase() and one
// cleanupTestCase(), so all tests share the same database and its rows. Up to the last test nobody
// touches the movements; a test that alters other rows used by its neighbours, such as viaje(),
// has to put them back.
class TstProcedimientos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void columnasDeCadaProcedimiento_data();
    void columnasDeCadaProcedimiento();
    void movimientoControl();
    void existencias();
    void resumenYDashboard();
    void viaje();
    void remisionesSinDespacho();
    void conteoYMensajes();
    void existenciasTrasCambios(); // last: it changes the history

private:
    // Declared before the connection so that it is destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<prueba::Bases> m_bases;
    bd::Conexion m_db;
};

void TstProcedimientos::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    // The tests query through this one administrator connection. The few changes kept for the
    // owner go through prueba::comoDuenio instead.
    m_db.conectar(prueba::Bases::como(m_bases->compania(), prueba::personas::administrador));
    for (const char *sql : kFijos)
        m_db.ejecutar(QString::fromUtf8(sql));
    // Unit LAV000000001: in at 1, in at 2, out of 2, in at 3, out of 3 on trip 5.
    mover(m_db, u"LAV000000001"_s, 1, true, u"2026-03-01 08:00"_s, 7);
    mover(m_db, u"LAV000000001"_s, 2, true, u"2026-03-02 09:00"_s);
    mover(m_db, u"LAV000000001"_s, 2, false, u"2026-03-03 10:00"_s);
    mover(m_db, u"LAV000000001"_s, 3, true, u"2026-03-04 11:00"_s);
    // The empty braces stand for the operator, so that 5 lands on the trip. This exit at noon is
    // the unit's last movement: from the end of that day it is in stock nowhere.
    mover(m_db, u"LAV000000001"_s, 3, false, u"2026-03-10 12:00"_s, {}, 5);
    // LAV000000002: in at 1 and 2, then returned to 1.
    mover(m_db, u"LAV000000002"_s, 1, true, u"2026-03-01 08:05"_s, 7);
    mover(m_db, u"LAV000000002"_s, 2, true, u"2026-03-05 09:00"_s);
    // The reason makes this a return, but it is still an entry at 1. It therefore ends the unit's
    // stay at 2 without any exit from 2, and it counts as a third LAV entry at 1.
    mover(m_db, u"LAV000000002"_s, 1, true, u"2026-03-06 09:00"_s, 7, {}, u"Golpe"_s);
    // NEV000000001 and EST000000001: at 1 only; EST twice dispatched on the trip from 3.
    mover(m_db, u"NEV000000001"_s, 1, true, u"2026-03-02 23:59"_s, 7);
    // One minute after the NEV entry above. A query for 2026-03-02 alone must return NEV and leave
    // this one out, which checks both sides of the day's end.
    mover(m_db, u"EST000000001"_s, 1, true, u"2026-03-03 00:00"_s, 7);
    mover(m_db, u"EST000000001"_s, 2, true, u"2026-03-04 00:00"_s);
    mover(m_db, u"EST000000001"_s, 2, false, u"2026-03-05 00:00"_s);
    // An exit from 3 with no entry there before it. The unit shows among the movements of point 3
    // and on trip 5, yet never in the stock of 3.
    mover(m_db, u"EST000000001"_s, 3, false, u"2026-03-10 13:00"_s, {}, 5);
}

void TstProcedimientos::cleanupTestCase()
{
    // The connection closes first, while the object that set up its database still exists.
    m_db.desconectar();
    m_bases.reset();
}

// Qt Test calls this before the test of the same name and runs that test once per row, with the
// row name shown on a failure. The arguments only have to make each call valid, as no result rows
// are looked at.
void TstProcedimientos::columnasDeCadaProcedimiento_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("MOVIMIENTO_CONTROL")
        << u"SELECT * FROM MOVIMIENTO_CONTROL(1, '2026/03/01', '2026/03/01')"_s
        << QStringList{u"ARTICULO"_s,
                       u"DESCRIPCION"_s,
                       u"CODIGO"_s,
                       u"CODBOD"_s,
                       u"ENTRADA"_s,
                       u"FECHA"_s,
                       u"OPER"_s};
    QTest::newRow("MOVIMIENTO_RESUMEN_CONTROL")
        << u"SELECT * FROM MOVIMIENTO_RESUMEN_CONTROL(1, '2026/03/01', '2026/03/01', 'N')"_s
        << QStringList{u"ARTICULO"_s,
                       u"DESCRIPCION"_s,
                       u"CODIGO"_s,
                       u"UNIDADES"_s,
                       u"CODGRP"_s,
                       u"CODSUBG"_s,
                       u"CODMARC"_s,
                       u"CODFABR"_s,
                       u"NOMGRP"_s,
                       u"NOMSUBG"_s,
                       u"NOMMARC"_s,
                       u"NOMFABR"_s};
    QTest::newRow("MOVIMIENTO_DASHBOARD")
        << u"SELECT * FROM MOVIMIENTO_DASHBOARD(1, '2026/03/01', 'N')"_s
        << QStringList{u"FABRICANTE"_s, u"MARCA"_s, u"UNIDADES"_s};
    QTest::newRow("INVENTARIO_CONTROL")
        << u"SELECT * FROM INVENTARIO_CONTROL(1, '2026/03/01')"_s
        << QStringList{u"ARTICULO"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s};
    QTest::newRow("INVENTARIO_CONTROL_DET")
        << u"SELECT * FROM INVENTARIO_CONTROL_DET(1, '2026/03/01')"_s
        << QStringList{u"ARTICULO"_s, u"DESCRIPCION"_s, u"CODIGO"_s, u"FECDOC"_s};
    QTest::newRow("RESUMEN_CONTEO")
        << u"SELECT * FROM RESUMEN_CONTEO(1)"_s << QStringList{u"ARTICULO"_s, u"UNIDADES"_s};
    QTest::newRow("VALIDE_VIAJE") << u"SELECT * FROM VALIDE_VIAJE(5)"_s
                                  << QStringList{u"VEHI"_s,
                                                 u"ARTICULO"_s,
                                                 u"DESCRIPCION"_s,
                                                 u"UNIDADES"_s,
                                                 u"REMISION"_s,
                                                 u"DIFEREN"_s,
                                                 u"VOLUMEN"_s,
                                                 u"CAPDISP"_s,
                                                 u"CAPTOTAL"_s};
    QTest::newRow("REMISIONES_SIN_DESPACHO")
        << u"SELECT * FROM REMISIONES_SIN_DESPACHO('2026/03/01', '2026/03/31')"_s
        << QStringList{u"IDREM"_s, u"PREF"_s, u"NUMERO"_s, u"FECHA"_s, u"CLIENTE"_s, u"ITEMS"_s};
    QTest::newRow("historia_mensajes")
        << u"SELECT * FROM historia_mensajes('ADMIN')"_s
        << QStringList{
               u"ID"_s, u"EOS"_s, u"FECHA"_s, u"HORA"_s, u"REMITE"_s, u"MENSAJE"_s, u"LEIDO"_s};
}

// The lists must match name by name and in the same positions, so a column added, dropped, renamed
// or moved in a procedure fails here, under that procedure's row name.
void TstProcedimientos::columnasDeCadaProcedimiento()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, esperadas);
    QCOMPARE(columnas(m_db, sql), esperadas);
}

void TstProcedimientos::movimientoControl()
{
    // Dates arrive as "yyyy/mm/dd" texts, bound; the last day counts to its end.
    QCOMPARE(filas(m_db,
                   u"SELECT CODIGO, CODBOD, ENTRADA, FECHA, OPER FROM MOVIMIENTO_CONTROL(?, ?, ?) "
                   "ORDER BY FECHA"_s,
                   {1, u"2026/03/02"_s, u"2026/03/02"_s}),
             QStringList{u"NEV000000001|1|S|2026-03-02 23:59|Ana Pérez"_s});
    // Entries and exits both count. At point 2 March has LAV000000001 in and out, LAV000000002 in,
    // and EST000000001 in and out: five movements.
    QCOMPARE(
        filas(m_db, u"SELECT COUNT(*) FROM MOVIMIENTO_CONTROL(2, '2026/03/01', '2026/03/31')"_s),
        QStringList{u"5"_s});
    // On the day of the trip point 3 has two exits, LAV at 12:00 and EST at 13:00, hence this
    // order by date. The description comes from the article, since the movement stores only its
    // code.
    QCOMPARE(
        filas(
            m_db,
            u"SELECT ARTICULO, DESCRIPCION FROM MOVIMIENTO_CONTROL(3, '2026/03/10', '2026/03/10') "
            "ORDER BY FECHA"_s),
        (QStringList{u"LAV|Lavadora"_s, u"EST|Estufa"_s}));
}

void TstProcedimientos::existencias()
{
    // End of 03/04: LAV..1 in at 3, LAV..2 still at 1, NEV at 1, EST at 2.
    QCOMPARE(
        filas(m_db,
              u"SELECT ARTICULO, CANTIDAD FROM INVENTARIO_CONTROL(2, '2026/03/04') ORDER BY 1"_s),
        QStringList{u"EST|1"_s});
    // Later: the exit took EST out of 2; the return put LAV..2 back at 1.
    QCOMPARE(
        filas(m_db,
              u"SELECT ARTICULO, CANTIDAD FROM INVENTARIO_CONTROL(2, '2026/03/31') ORDER BY 1"_s),
        QStringList{});
    // Of the four units that entered at 1, LAV000000001 and EST000000001 went on to other points.
    // LAV000000002 came back and NEV000000001 never moved, so one of each is left.
    QCOMPARE(
        filas(m_db,
              u"SELECT ARTICULO, CANTIDAD FROM INVENTARIO_CONTROL(1, '2026/03/31') ORDER BY 1"_s),
        (QStringList{u"LAV|1"_s, u"NEV|1"_s}));
    // FECDOC is the date of the entry that placed the unit where it is now. For LAV000000002 that
    // is the return of 03-06, not its first entry of 03-01.
    QCOMPARE(
        filas(m_db,
              u"SELECT CODIGO, FECDOC FROM INVENTARIO_CONTROL_DET(1, '2026/03/31') ORDER BY 1"_s),
        (QStringList{u"LAV000000002|2026-03-06 09:00"_s, u"NEV000000001|2026-03-02 23:59"_s}));
    // At 3 until the trip took it, the day before it left.
    QCOMPARE(filas(m_db, u"SELECT CODIGO FROM INVENTARIO_CONTROL_DET(3, '2026/03/09')"_s),
             QStringList{u"LAV000000001"_s});
    // The cut-off takes in the whole day, so the noon exit already counts and the point is empty,
    // although the unit was there that morning.
    QCOMPARE(filas(m_db, u"SELECT CODIGO FROM INVENTARIO_CONTROL_DET(3, '2026/03/10')"_s),
             QStringList{});
}

void TstProcedimientos::resumenYDashboard()
{
    // One row per article, with its entries added up. LAV has 3 from only two units, because the
    // return of LAV000000002 counts as another entry. CODIGO shows a single unit of the article,
    // here the one that is both the highest code and the latest to move.
    QCOMPARE(
        filas(m_db,
              u"SELECT ARTICULO, CODIGO, UNIDADES, CODFABR, NOMFABR, NOMMARC, NOMGRP, NOMSUBG "
              "FROM MOVIMIENTO_RESUMEN_CONTROL(1, '2026/03/01', '2026/03/31', 'S') ORDER BY 1"_s),
        (QStringList{u"EST|EST000000001|1|F2|Boreal|Cóndor|Hogar|Lavado"_s,
                     u"LAV|LAV000000002|3|F1|Andina|Cóndor|Hogar|Lavado"_s,
                     u"NEV|NEV000000001|1|F1|Andina|Delta|Hogar|Lavado"_s}));
    // The last argument chooses what is counted. With 'S' only entries count: LAV has two at point
    // 2, one for each unit, and EST has one.
    QCOMPARE(filas(m_db,
                   u"SELECT ARTICULO, UNIDADES FROM MOVIMIENTO_RESUMEN_CONTROL(2, '2026/03/01', "
                   "'2026/03/31', 'S') ORDER BY 1"_s),
             (QStringList{u"EST|1"_s, u"LAV|2"_s}));
    // With 'N' exits are added to the entries rather than replacing them: LAV goes from 2 to 3 and
    // EST from 1 to 2, each having one exit from point 2.
    QCOMPARE(filas(m_db,
                   u"SELECT ARTICULO, UNIDADES FROM MOVIMIENTO_RESUMEN_CONTROL(2, '2026/03/01', "
                   "'2026/03/31', 'N') ORDER BY 1"_s),
             (QStringList{u"EST|2"_s, u"LAV|3"_s}));
    // Month to date, by manufacturer and brand, a subtotal after each manufacturer (brand
    // empty) and the total last (manufacturer empty).
    QCOMPARE(
        filas(
            m_db,
            u"SELECT FABRICANTE, MARCA, UNIDADES FROM MOVIMIENTO_DASHBOARD(1, '2026/03/31', 'S')"_s),
        (QStringList{u"Andina|Cóndor|3"_s,
                     u"Andina|Delta|1"_s,
                     u"Andina||4"_s,
                     u"Boreal|Cóndor|1"_s,
                     u"Boreal||1"_s,
                     u"||5"_s}));
    // Up to 03-02 only the two LAV and the NEV had entered. EST came in on 03-03, so Boreal gets
    // no row at all instead of a zero, and the total equals Andina's subtotal.
    QCOMPARE(
        filas(
            m_db,
            u"SELECT FABRICANTE, MARCA, UNIDADES FROM MOVIMIENTO_DASHBOARD(1, '2026/03/02', 'S')"_s),
        (QStringList{u"Andina|Cóndor|2"_s, u"Andina|Delta|1"_s, u"Andina||3"_s, u"||3"_s}));
    // The count starts afresh each month, so March does not carry over into 1 April. With nothing
    // to count not even the total row comes back.
    QCOMPARE(filas(m_db, u"SELECT COUNT(*) FROM MOVIMIENTO_DASHBOARD(1, '2026/04/01', 'S')"_s),
             QStringList{u"0"_s});
}

void TstProcedimientos::viaje()
{
    // Trip 5 dispatched LAV and EST once each; its remission asks 1 LAV and 2 EST.
    // Volume: LAV 0.25 m3, EST without dimensions; the truck holds 10 m3.
    QCOMPARE(filas(m_db,
                   u"SELECT VEHI, ARTICULO, DESCRIPCION, UNIDADES, REMISION, DIFEREN, VOLUMEN, "
                   "CAPDISP, CAPTOTAL FROM VALIDE_VIAJE(5) ORDER BY ARTICULO"_s),
             (QStringList{u"TRK01|EST|Estufa|1|2|-1|0|9.75|10"_s,
                          u"TRK01|LAV|Lavadora|1|1|0|0.25|9.75|10"_s}));
    // DIFEREN is units dispatched less units on the remission: EST 1 - 2 = -1 and LAV 1 - 1 = 0,
    // so the filter leaves only the article that does not agree.
    QCOMPARE(filas(m_db, u"SELECT ARTICULO, DIFEREN FROM VALIDE_VIAJE(5) WHERE DIFEREN <> 0"_s),
             QStringList{u"EST|-1"_s});
    // A trip that does not exist gives no rows, not an error.
    QCOMPARE(filas(m_db, u"SELECT COUNT(*) FROM VALIDE_VIAJE(99)"_s), QStringList{u"0"_s});

    // A line in another unit of the article counts in base units: half a pair of stoves is
    // the one stove dispatched; a unit the article does not have counts as given.
    m_db.ejecutar(u"INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, UNAR_ORDEN, "
                  "UNAR_FACTOR_CANT) VALUES ('EST', 'PAR', 2, 2)"_s);
    // Rewrites the EST line of remission 1 with another quantity and unit. Only the remission side
    // of the comparison changes; the trip still has one EST dispatched.
    const QString linea =
        u"UPDATE REMISIONES_VENTA_DETALLE SET RVDE_CANT = ?, RVDE_UNIDAD = ? WHERE REVT_ID = 1 "
        "AND ARTI_COD = 'EST'"_s;
    // 0.5 PAR times the factor 2 is 1 base unit, so REMISION becomes 1 and the difference 0.
    m_db.ejecutar(linea, {0.5, u"PAR"_s});
    QCOMPARE(filas(m_db, u"SELECT ARTICULO, UNIDADES, REMISION, DIFEREN FROM VALIDE_VIAJE(5)"_s),
             (QStringList{u"EST|1|1|0"_s, u"LAV|1|1|0"_s}));
    // EST has no CAJA among its units, so there is no factor to apply and the 2 stays 2: the
    // difference is -1 again.
    m_db.ejecutar(linea, {2, u"CAJA"_s});
    QCOMPARE(filas(m_db, u"SELECT ARTICULO, DIFEREN FROM VALIDE_VIAJE(5) WHERE DIFEREN <> 0"_s),
             QStringList{u"EST|-1"_s});
    // Puts the line back to 2 with no unit and removes the added unit, so the tests that follow
    // find the fixture as it was.
    m_db.ejecutar(linea, {2, QVariant()});
    m_db.ejecutar(u"DELETE FROM UNIDADES_ARTICULO WHERE ARTI_COD = 'EST'"_s);
}

// Remission 2 is the one left: its date lies in the range and no trip lists it. It has a single
// line with quantity 1, hence ITEMS 1.
void TstProcedimientos::remisionesSinDespacho()
{
    // Remission 1 travels on trip 5; remission 3 lies outside the dates.
    QCOMPARE(filas(m_db,
                   u"SELECT IDREM, PREF, NUMERO, FECHA, CLIENTE, ITEMS FROM "
                   "REMISIONES_SIN_DESPACHO('2026/03/01', '2026/03/31')"_s),
             QStringList{u"2|0000|000002|2026-03-09|ALMACENES ÉXITO|1"_s});
}

void TstProcedimientos::conteoYMensajes()
{
    m_db.ejecutar(
        u"INSERT INTO BODEGA_CONTROL_CONTEO (BCCN_ID, BODC_COD, BCCN_FECHA, BCCN_CONFIRMADO) "
        "VALUES (1, 1, '2026-03-31', 'N')"_s);
    // Unit code and article of each counted line. LAV000000009 has no movements anywhere in the
    // fixture and still counts, so the summary adds up what was counted, not what is in stock: LAV
    // 2, NEV 1.
    const char *lineas[][2] = {
        {"LAV000000002", "LAV"}, {"NEV000000001", "NEV"}, {"LAV000000009", "LAV"}};
    int item = 0;
    for (const auto &l : lineas)
        m_db.ejecutar(u"INSERT INTO BODEGA_CONTROL_CONTEO_DET (BCCN_ID, BCCD_ITEM, BCCD_CODIGO, "
                      "BCCD_ARTICULO) VALUES (1, ?, ?, ?)"_s,
                      {++item, QString::fromLatin1(l[0]), QString::fromLatin1(l[1])});
    QCOMPARE(filas(m_db, u"SELECT * FROM RESUMEN_CONTEO(1)"_s),
             (QStringList{u"LAV|2"_s, u"NEV|1"_s}));

    // Messages: the server numbers them; the history shows received (E) and sent (S) ones,
    // newest first.
    const char *mensajes[][5] = {
        {"ADMIN", "OPERARIO", "Revise la báscula", "2026-03-01", "08:00:00"},
        {"OPERARIO", "ADMIN", "Listo", "2026-03-01", "09:30:00"},
        {"SUPERVISOR", "Todos", "Inventario el viernes", "2026-03-02", "07:00:00"},
        {"SUPERVISOR", "DESPACHO", "No es para ADMIN", "2026-03-03", "07:00:00"}};
    // Each message holds author, addressee, text, date and time, in that order. The texts go
    // through fromUtf8 because one has an accent; the other fields are plain ASCII.
    for (const auto &m : mensajes) {
        // The 0 leaves the number to the server, so the test does not know it afterwards. The
        // update below finds the message by its text instead, which is why the four texts must
        // differ.
        m_db.ejecutar(
            u"INSERT INTO MENSAJERIA (MENS_ID, MENS_MENSAJE, MENS_DESTINO, MENS_FECHA, "
            "MENS_HORA, MENS_NIVEL, MENS_LEIDO, MENS_RESPUESTA) VALUES (0, ?, ?, ?, ?, 3, 'N', 0)"_s,
            {QString::fromUtf8(m[2]),
             QString::fromLatin1(m[1]),
             QString::fromLatin1(m[3]),
             QString::fromLatin1(m[4])});
        // The author is whoever connects; the fixture writes it afterwards, as the owner
        // (a sent message keeps its author for everybody else).
        prueba::comoDuenio(m_db.credenciales().baseDatos,
                           u"UPDATE MENSAJERIA SET MENS_AUTOR = ? WHERE MENS_MENSAJE = ?"_s,
                           {QString::fromLatin1(m[0]), QString::fromUtf8(m[2])});
    }
    // ADMIN sees the three that are his or everybody's, not the one between two others.
    QCOMPARE(filas(m_db, u"SELECT COUNT(DISTINCT MENS_ID) FROM MIS_MENSAJES WHERE MENS_ID > 0"_s),
             QStringList{u"3"_s});
    QCOMPARE(filas(m_db,
                   u"SELECT EOS, REMITE, MENSAJE, LEIDO FROM historia_mensajes(?)"_s,
                   {u"ADMIN"_s}),
             (QStringList{u"E|SUPERVISOR|Inventario el viernes|N"_s,
                          u"E|OPERARIO|Listo|N"_s,
                          u"S|OPERARIO|Revise la báscula|N"_s}));
}

void TstProcedimientos::existenciasTrasCambios()
{
    // The stock is read from where each unit is now; it must agree with the stock worked
    // out from the whole history, at every point and cut-off, also after movements are
    // deleted, re-dated or given to another unit (as the browser and an administrator do).
    const QString historia =
        u"SELECT M.MVIN_CODIGO || ' ' || M.MVIN_FECHA FROM MOVIMIENTO_INVENTARIO M "
        "WHERE M.BODC_COD = ? AND M.MVIN_FECHA < DATEADD(1 DAY TO CAST(CAST(? AS DATE) AS "
        "TIMESTAMP)) AND M.MVIN_ENTRADA = 'S' AND NOT EXISTS (SELECT 1 FROM "
        "MOVIMIENTO_INVENTARIO P WHERE P.MVIN_CODIGO = M.MVIN_CODIGO AND P.MVIN_FECHA < "
        "DATEADD(1 DAY TO CAST(CAST(? AS DATE) AS TIMESTAMP)) AND (P.MVIN_FECHA > M.MVIN_FECHA "
        "OR (P.MVIN_FECHA = M.MVIN_FECHA AND P.MVIN_ID > M.MVIN_ID))) ORDER BY 1"_s;
    const QString existencias = u"SELECT CODIGO || ' ' || FECDOC FROM INVENTARIO_CONTROL_DET(?, "
                                "?) ORDER BY 1"_s;
    // Compares both answers at the three points for each day from 28 February, before the first
    // movement, to 22 March, after the latest date used below: 69 pairs per step. Any new movement
    // date should fall inside that range. QFAIL returns from the lambda only, so a step that
    // differs reports its first difference and the later steps still run.
    const auto comparar = [&](const char *paso) {
        for (int punto = 1; punto <= 3; ++punto)
            for (QDate d(2026, 2, 28); d <= QDate(2026, 3, 22); d = d.addDays(1)) {
                // The date is bound twice because the history query applies the cut-off both to
                // the entry and to the search for a later movement. An entry counts as stock only
                // if the unit has no later movement, at any point, up to that day. LAV000000002 is
                // thus at 2 on 03-05 and at 1 on 03-06.
                const QStringList esperadas = filas(m_db, historia, {punto, d, d});
                const QStringList leidas = filas(m_db, existencias, {punto, d});
                if (esperadas != leidas)
                    QFAIL(qPrintable(
                        u"%1, punto %2 al %3: %4 en vez de %5"_s.arg(QString::fromLatin1(paso),
                                                                     QString::number(punto),
                                                                     d.toString(Qt::ISODate),
                                                                     leidas.join(u", "_s),
                                                                     esperadas.join(u", "_s))));
            }
    };
    comparar("historia inicial");
    m_db.ejecutar(u"DELETE FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = 'LAV000000002' AND "
                  "MVIN_FECHA = '2026-03-06 09:00'"_s);
    // Without the return the latest movement of LAV000000002 is its entry at 2 of 03-05, so from
    // 03-06 on it must show at 2 and no longer at 1.
    comparar("devolución borrada");
    // The owner alone re-dates a stored movement or moves it to another unit.
    prueba::comoDuenio(m_db.credenciales().baseDatos,
                       u"UPDATE MOVIMIENTO_INVENTARIO SET MVIN_FECHA = '2026-03-20 08:00' WHERE "
                       "MVIN_CODIGO = 'EST000000001' AND BODC_COD = 2 AND MVIN_ENTRADA = 'N'"_s);
    // The exit from 2 moves from 03-05 to 03-20, which leaves EST000000001 in stock at 2 from
    // 03-04 to 03-09. On 03-10 its exit from 3 still ends that stay.
    comparar("salida con otra fecha");
    prueba::comoDuenio(m_db.credenciales().baseDatos,
                       u"UPDATE MOVIMIENTO_INVENTARIO SET MVIN_FECHA = '2026-03-15 08:00' WHERE "
                       "MVIN_CODIGO = 'NEV000000001'"_s);
    // The only movement of NEV000000001 goes from 03-02 to 03-15, so the days between must lose
    // the unit at point 1.
    comparar("entrada con otra fecha");
    prueba::comoDuenio(m_db.credenciales().baseDatos,
                       u"UPDATE MOVIMIENTO_INVENTARIO SET MVIN_CODIGO = 'NEV000000001' WHERE "
                       "MVIN_CODIGO = 'LAV000000001' AND BODC_COD = 3 AND MVIN_ENTRADA = 'N'"_s);
    // Two units change at once. LAV000000001 loses its last exit and stays at 3 from 03-04 on,
    // while NEV000000001 gains an exit on 03-10, older than its entry of 03-15, and so remains at
    // 1 from that day.
    comparar("movimiento de otra unidad");
    // A movement stored later with an earlier date than the unit's latest one.
    mover(m_db, u"EST000000009"_s, 1, true, u"2026-03-10 07:00"_s);
    // Has a higher number than the entry above but an earlier date. The date decides: the unit is
    // at 2 on 03-08 and 03-09, and at 1 from 03-10.
    mover(m_db, u"EST000000009"_s, 2, true, u"2026-03-08 07:00"_s);
    comparar("movimiento con fecha anterior");
}

// Runs with a core application only, so no display is needed. The .moc include that follows is
// required because the Q_OBJECT class is declared in a source file rather than in a header.
QTEST_GUILESS_MAIN(TstProcedimientos)
#include "tst_procedimientos.moc"
