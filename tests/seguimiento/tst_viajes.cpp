// Dispatch trips without any window: opening, remissions after the highest item, the list
// text, the check of what left against what was remissioned, closing, and a closed trip
// refusing more exits and remissions at the server.

#include "base/bd/errorbd.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/viajes.h"

#include <QScopeGuard>
#include <QTest>

#include <future>

using namespace Qt::StringLiterals;

class TstViajes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void viajeCompleto();
    void vehiculoLargo();
    void remisionTomadaPorOtroDespachador();
    void remisionesRepetidas();
    void cierreConSalidaDeOtroPuesto_data();
    void cierreConSalidaDeOtroPuesto();
    void salidaDuranteElCierre_data();
    void salidaDuranteElCierre();

private:
    /// Stores the entries of a unit at points 1 and 2.
    void entradas(const QString &codigo);
    /// Stores the exit of a unit from point 2 on a trip, after its entries at 1 and 2.
    void salida(const QString &codigo, int viaje);
    std::unique_ptr<prueba::Bases> m_bases;
    bd::Conexion m_db;
    int m_minuto = 0;
};

void TstViajes::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_db.conectar(prueba::Bases::como(m_bases->compania(), prueba::personas::administrador));
    for (const char *sql : {
             "INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
             "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, "
             "BODC_ENTRADA, BODE_SALIDA) VALUES (1, '01', 1, 'Recepción', 'S', 'N')",
             "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, "
             "BODC_ENTRADA, BODE_SALIDA, BODC_VEHICULO) VALUES (2, '01', 2, 'Despacho', 'S', "
             "'S', 'S')",
             "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')",
             "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('NEV', 'Nevera')",
             "INSERT INTO VEHICULOS (VEHI_COD, VEHI_DESCRIPCION, VEHI_CAPACIDAD) VALUES "
             "('CAM1', 'Camión 1', 40)",
             "INSERT INTO VEHICULOS (VEHI_COD, VEHI_DESCRIPCION) VALUES ('CAMION1234', 'Largo')",
             "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_CONDUCTOR) VALUES ('900', "
             "'Conductor Uno', 'S')",
             "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES ('800', 'Cliente')",
         })
        m_db.ejecutar(QString::fromUtf8(sql));
    // Five remissions of one unit of LAV each, and one of NEV.
    for (int i = 1; i <= 6; ++i) {
        m_db.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, "
                      "REVT_FECHA, TERC_NIT) VALUES (?, '0000', ?, CURRENT_DATE, '800')"_s,
                      {i, u"%1"_s.arg(i, 6, 10, QLatin1Char('0'))});
        m_db.ejecutar(u"INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, ARTI_COD, "
                      "RVDE_CANT) VALUES (?, 1, ?, 1)"_s,
                      {i, i == 6 ? u"NEV"_s : u"LAV"_s});
    }
}

namespace {
const QString kSqlMovimiento = u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, "
                               "MVIN_FECHA, MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA, MVIN_VIAJE) "
                               "VALUES (NEXT VALUE FOR GEN_MVIN_ID, ?, ?, ?, ?, ?, ?)"_s;
const QDateTime kManana = QDateTime(QDate(2026, 3, 2), QTime(8, 0));
} // namespace

void TstViajes::entradas(const QString &codigo)
{
    for (int punto : {1, 2})
        m_db.ejecutar(kSqlMovimiento,
                      {punto, kManana.addSecs(60 * ++m_minuto), codigo, codigo.left(3), u"S"_s, 0});
}

void TstViajes::salida(const QString &codigo, int viaje)
{
    entradas(codigo);
    m_db.ejecutar(kSqlMovimiento,
                  {2, kManana.addSecs(60 * ++m_minuto), codigo, codigo.left(3), u"N"_s, viaje});
}

void TstViajes::viajeCompleto()
{
    seguimiento::ViajesDespacho v(m_db);
    QCOMPARE(v.conductores(), (QList<std::pair<QString, QString>>{{u"900"_s, u"Conductor Uno"_s}}));
    v.nuevo();
    const int id = v.CViajes.valor(u"VIDE_ID"_s).toInt();
    QVERIFY(id > 0);
    QCOMPARE(v.CViajes.valor(u"VIDE_VIAJE"_s).toInt(), 1);
    QCOMPARE(v.CViajes.valor(u"VIDE_ABIERTO"_s).toString(), u"S"_s);
    QCOMPARE(v.CViajes.valor(u"VIDE_FECHA"_s).toDate(), QDate::currentDate());
    QCOMPARE(v.revisar(), u"Seleccione el vehículo del viaje."_s);
    v.CViajes.asignar(u"VIDE_VEHICULO"_s, u"CAM1"_s);
    v.CViajes.asignar(u"VIDE_CONDUCTOR"_s, u"900"_s);
    QCOMPARE(v.revisar(), QString());
    QVERIFY(v.grabar());
    v.CAbiertos.abrir();
    QCOMPARE(v.CAbiertos.valor(u"VIDE_ID"_s).toInt(), id);
    QCOMPARE(v.numeroViaje(id), 1);

    // Two exits of LAV on the trip; remissions 1 and 2, then 3, 4 and 5 after them.
    salida(u"LAV000000001"_s, id);
    salida(u"LAV000000002"_s, id);
    v.agregarRemisiones(id, {1, 2});
    v.agregarRemisiones(id, {3, 4, 5});
    QCOMPARE(m_db.filas(u"SELECT VIDR_ITEM, VIDR_IDREM FROM VIAJES_DESPACHO_REMISIONES WHERE "
                        "VIDE_ID = ? ORDER BY VIDR_ITEM"_s,
                        {id}),
             (QList<QVariantList>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    QCOMPARE(v.textoRemisiones(id), u"0000000001,0000000002,0000000003,0000000004,0000000005"_s);

    // Five remissioned, two dispatched: the close is refused naming the article.
    QCOMPARE(v.articuloConDiferencia(id), u"LAV"_s);
    m_db.ejecutar(u"DELETE FROM VIAJES_DESPACHO_REMISIONES WHERE VIDE_ID = ? AND VIDR_ITEM > 2"_s,
                  {id});
    QCOMPARE(v.articuloConDiferencia(id), QString());

    QCOMPARE(v.cerrar(id).resultado, seguimiento::ViajesDespacho::Cierre::Resultado::Cerrado);
    QCOMPARE(m_db.filas(u"SELECT VIDE_ABIERTO, VIDE_REMISIONES FROM VIAJES_DESPACHO WHERE "
                        "VIDE_ID = ?"_s,
                        {id}),
             (QList<QVariantList>{{u"N"_s, u"0000000001,0000000002"_s}}));
    v.CAbiertos.cerrar();
    v.CAbiertos.abrir();
    QCOMPARE(v.CAbiertos.filas(), 0);

    // Closed: the server takes no further exit or remission on it.
    try {
        salida(u"LAV000000003"_s, id);
        QFAIL("una salida en un viaje cerrado");
    } catch (const bd::ErrorBD &e) {
        QCOMPARE(e.tipo(), ClaseFallo::ReglaDelServidor);
        QCOMPARE(e.textoBD(), u"El viaje %1 está cerrado: no admite más salidas."_s.arg(id));
    }
    QVERIFY_THROWS_EXCEPTION(bd::ErrorBD, v.agregarRemisiones(id, {6}));
    QCOMPARE(v.cerrar(id).resultado, seguimiento::ViajesDespacho::Cierre::Resultado::NoAbierto);
    // Trip ids past the 16-bit range are stored on exits.
    m_db.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE) VALUES "
                  "(40000, 'CAM1', 2)"_s);
    salida(u"LAV000000004"_s, 40000);
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_VIAJE = 40000"_s)
                 .toInt(),
             1);
}

void TstViajes::vehiculoLargo()
{
    // A vehicle code that does not fit the trip is refused before the store, by name.
    seguimiento::ViajesDespacho v(m_db);
    v.nuevo();
    v.CViajes.asignar(u"VIDE_VEHICULO"_s, u"CAMION1234"_s);
    QCOMPARE(v.revisar(),
             u"El código del vehículo CAMION1234 tiene más de 8 caracteres y no cabe en el "
             "viaje."_s);
    v.descartar();
    QCOMPARE(
        m_db.valor(u"SELECT COUNT(*) FROM VIAJES_DESPACHO WHERE VIDE_VEHICULO LIKE 'CAMION%'"_s)
            .toInt(),
        0);
}

void TstViajes::remisionTomadaPorOtroDespachador()
{
    // Two dispatchers attach the same remission to their trips: the second hears which
    // remission and which trip holds it, and his trip keeps none of the list.
    m_db.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, "
                  "TERC_NIT) VALUES (7, '0000', '000007', CURRENT_DATE, '800')"_s);
    m_db.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, "
                  "TERC_NIT) VALUES (8, '0000', '000008', CURRENT_DATE, '800')"_s);
    for (int viaje : {70001, 70002})
        m_db.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, "
                      "VIDE_FECHA, VIDE_ABIERTO) VALUES (?, 'CAM1', 1, CURRENT_DATE, 'S')"_s,
                      {viaje});
    bd::Conexion uno, otro;
    uno.conectar(prueba::Bases::como(m_db.credenciales().baseDatos, prueba::personas::despacho));
    otro.conectar(prueba::Bases::como(m_db.credenciales().baseDatos, prueba::personas::despacho));
    seguimiento::ViajesDespacho(uno).agregarRemisiones(70001, {7});
    try {
        seguimiento::ViajesDespacho(otro).agregarRemisiones(70002, {8, 7});
        QFAIL("the remission is on another trip");
    } catch (const bd::ErrorBD &e) {
        QCOMPARE(e.textoBD(),
                 u"La remisión 0000000007 ya va en el viaje 70001 del vehículo CAM1."_s);
    }
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM VIAJES_DESPACHO_REMISIONES WHERE VIDE_ID = 70002"_s)
                 .toInt(),
             0);
}

void TstViajes::remisionesRepetidas()
{
    // The first store reached the server but its answer was lost: the retry of the same
    // list, and a list that repeats one, add only what the trip does not hold yet.
    for (int i = 21; i <= 23; ++i)
        m_db.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, "
                      "TERC_NIT) VALUES (?, '0000', ?, CURRENT_DATE, '800')"_s,
                      {i, u"0000%1"_s.arg(i)});
    m_db.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, "
                  "VIDE_ABIERTO) VALUES (70003, 'CAM1', 1, CURRENT_DATE, 'S')"_s);
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_db.credenciales().baseDatos, prueba::personas::despacho));
    seguimiento::ViajesDespacho v(db);
    v.agregarRemisiones(70003, {21, 22});
    v.agregarRemisiones(70003, {21, 22});
    v.agregarRemisiones(70003, {22, 23, 23});
    QCOMPARE(m_db.filas(u"SELECT VIDR_ITEM, VIDR_IDREM FROM VIAJES_DESPACHO_REMISIONES WHERE "
                        "VIDE_ID = 70003 ORDER BY VIDR_ITEM"_s),
             (QList<QVariantList>{{1, 21}, {2, 22}, {3, 23}}));
}

void TstViajes::cierreConSalidaDeOtroPuesto_data()
{
    // Trip with one washer remissioned and one dispatched; another station stores a
    // second washer on it while this one closes it.
    QTest::addColumn<bool>("confirmada"); // the other station's commit comes first
    QTest::addColumn<bool>("confirma");   // ... or later: it commits (or gives up)
    QTest::addColumn<bool>("cierra");
    QTest::newRow("confirmada antes") << true << true << false;
    QTest::newRow("confirmada durante el cierre") << false << true << false;
    QTest::newRow("deshecha durante el cierre") << false << false << true;
}

void TstViajes::cierreConSalidaDeOtroPuesto()
{
    QFETCH(bool, confirmada);
    QFETCH(bool, confirma);
    QFETCH(bool, cierra);
    using Resultado = seguimiento::ViajesDespacho::Cierre::Resultado;
    static int viaje = 70100;
    ++viaje;
    static int remision = 30;
    ++remision;
    m_db.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, "
                  "TERC_NIT) VALUES (?, 'RC', ?, CURRENT_DATE, '800')"_s,
                  {remision, QString::number(remision)});
    m_db.ejecutar(u"INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, ARTI_COD, "
                  "RVDE_CANT) VALUES (?, 1, 'LAV', 1)"_s,
                  {remision});
    m_db.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, "
                  "VIDE_ABIERTO) VALUES (?, 'CAM1', 1, CURRENT_DATE, 'S')"_s,
                  {viaje});
    seguimiento::ViajesDespacho(m_db).agregarRemisiones(viaje, {remision});
    const QString uno = u"LAV%1"_s.arg(viaje * 10 + 1, 9, 10, QLatin1Char('0'));
    const QString dos = u"LAV%1"_s.arg(viaje * 10 + 2, 9, 10, QLatin1Char('0'));
    salida(uno, viaje);
    entradas(dos); // its exit from point 2 is the other station's
    const QString base = m_db.credenciales().baseDatos;
    bd::Conexion otroPuesto, estePuesto;
    otroPuesto.conectar(prueba::Bases::como(base, prueba::personas::despacho));
    estePuesto.conectar(prueba::Bases::como(base, prueba::personas::despacho));
    auto t = std::make_unique<bd::Transaccion>(otroPuesto);
    bd::Sentencia(otroPuesto, kSqlMovimiento)
        .ejecutar(*t, {2, kManana.addSecs(60 * ++m_minuto), dos, u"LAV"_s, u"N"_s, viaje});
    if (confirmada)
        t->confirmar();

    seguimiento::ViajesDespacho v(estePuesto);
    auto cierre = std::async(std::launch::async, [&v] { return v.cerrar(viaje); });
    // A failed check below must not leave the close waiting for ever.
    const auto soltar = qScopeGuard([&t] {
        if (t->activa())
            t->deshacer();
    });
    if (!confirmada) {
        // The close waits for the exit in flight instead of passing it by.
        QCOMPARE(cierre.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        if (confirma)
            t->confirmar();
        else
            t->deshacer();
    }
    const auto r = cierre.get();
    QCOMPARE(r.resultado, cierra ? Resultado::Cerrado : Resultado::Diferencia);
    QCOMPARE(r.articulo, cierra ? QString() : u"LAV"_s);
    QCOMPARE(m_db.valor(u"SELECT VIDE_ABIERTO FROM VIAJES_DESPACHO WHERE VIDE_ID = ?"_s, {viaje})
                 .toString(),
             cierra ? u"N"_s : u"S"_s);
    // Whatever the order, a closed trip never holds more than its remissions.
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM VALIDE_VIAJE(?) V JOIN VIAJES_DESPACHO D ON "
                        "D.VIDE_ID = ? WHERE V.DIFEREN <> 0 AND D.VIDE_ABIERTO = 'N'"_s,
                        {viaje, viaje})
                 .toInt(),
             0);
}

void TstViajes::salidaDuranteElCierre_data()
{
    QTest::addColumn<bool>("cierra"); // the close in progress commits, or is undone
    QTest::newRow("el cierre se confirma") << true;
    QTest::newRow("el cierre se deshace") << false;
}

void TstViajes::salidaDuranteElCierre()
{
    // Between its check and its commit a close holds the trip; an exit that arrives then
    // waits, and is refused once the trip is closed (stored if the close is undone).
    QFETCH(bool, cierra);
    static int viaje = 70200;
    ++viaje;
    m_db.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, "
                  "VIDE_ABIERTO) VALUES (?, 'CAM1', 1, CURRENT_DATE, 'S')"_s,
                  {viaje});
    const QString codigo = u"LAV%1"_s.arg(viaje * 10 + 1, 9, 10, QLatin1Char('0'));
    entradas(codigo);
    const QString base = m_db.credenciales().baseDatos;
    bd::Conexion cierre, otroPuesto;
    cierre.conectar(prueba::Bases::como(base, prueba::personas::despacho));
    otroPuesto.conectar(prueba::Bases::como(base, prueba::personas::despacho));
    bd::Transaccion t(cierre);
    bd::Sentencia(cierre, u"UPDATE VIAJES_DESPACHO SET VIDE_ABIERTO = 'N' WHERE VIDE_ID = ?"_s)
        .ejecutar(t, {viaje});
    const QDateTime cuando = kManana.addSecs(60 * ++m_minuto);
    auto salidaOtro = std::async(std::launch::async, [&] {
        try {
            otroPuesto.ejecutar(kSqlMovimiento, {2, cuando, codigo, u"LAV"_s, u"N"_s, viaje});
            return QString();
        } catch (const bd::ErrorBD &e) {
            return e.textoBD();
        }
    });
    const auto soltar = qScopeGuard([&t] {
        if (t.activa())
            t.deshacer();
    });
    QCOMPARE(salidaOtro.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    if (cierra)
        t.confirmar();
    else
        t.deshacer();
    const QString error = salidaOtro.get();
    if (cierra)
        QVERIFY2(error.contains(u"está cerrado"_s), qPrintable(error));
    else
        QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(
        m_db.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_VIAJE = ?"_s, {viaje})
            .toInt(),
        cierra ? 0 : 1);
}

QTEST_GUILESS_MAIN(TstViajes)
#include "tst_viajes.moc"
