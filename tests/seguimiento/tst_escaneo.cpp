// The scan operation without a window: entries, exits and returns registered by an ordinary
// operator against a real company database, from the scanned code to the stored movement.

#include "articulos/reglas/dmart.h"
#include "base/bd/firebird.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/escaneo.h"

#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;
using seguimiento::Movimiento;
using Estado = seguimiento::ResultadoEscaneo::Estado;

namespace {

// code, order, entries, exits, document, vehicle
const char *const kPuntos[] = {
    "1, 1, 'Recepción', 'S', 'S', 'N', 'N'",
    "2, 2, 'Calidad', 'S', 'S', 'N', 'N'",
    "3, 3, 'Documentos', 'S', 'S', 'S', 'N'",
    "4, 4, 'Despacho', 'N', 'S', 'N', 'S'",
    "5, 5, 'Sin salidas', 'S', 'N', 'N', 'N'",
};

// Minute i after 08:00 on a fixed day, so momento(75) is 09:15. registrar() compares the notice
// with the literal date 2026/03/02, so the steps counted in m_paso must stay below 960, where the
// clock would pass midnight.
QDateTime momento(int i)
{
    return QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(60 * i);
}

} // namespace

// Qt Test calls initTestCase() once, then the tests in the order declared, registrar() once per
// row of registrar_data(), and cleanupTestCase() last. The tests share one database and nothing is
// deleted between them. They stay apart because each takes new unit codes from m_unidad and later
// times from m_paso.
class TstEscaneo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void registrar_data();
    void registrar();
    void retenidoHastaGrabar();
    void pendientesVanPrimero();

private:
    /// Stores a unit's history as the owner, a minute per step: "E2" an entry at 2, "S2"
    /// an exit from 2.
    void historia(const QString &codigo, const QString &pasos);
    // Pads the counter to nine digits after the article code: the first call gives LAV000000001,
    // 12 characters. The 666th would give the code that the trigger T_PRUEBA refuses.
    QString nuevaUnidad() { return u"LAV%1"_s.arg(++m_unidad, 9, 10, QLatin1Char('0')); }
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    bd::Conexion m_duenio; ///< fixtures only
    /// Each movement is scanned by the person whose work it is: OPERARIO enters units,
    /// DESPACHO takes them out, SUPERVISOR returns them.
    struct Puesto
    {
        bd::Conexion db;
        // Built on db and declared after it, so it is destroyed first.
        std::unique_ptr<TfdmArt> articulos;
    };
    std::map<Movimiento, Puesto> m_puestos;
    // The initializer itself creates the Entrada node, so m_puestos has to be declared above. A
    // std::map keeps its nodes in place when others are added, which keeps the reference valid
    // until cleanupTestCase() clears the map.
    bd::Conexion &m_db = m_puestos[Movimiento::Entrada].db;
    int m_unidad = 0;
    // Minutes handed out so far. Every stored or scanned movement takes the next one, so later
    // steps have later dates.
    int m_paso = 0;
};

void TstEscaneo::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    m_duenio.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_duenio.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    // Each literal is pasted into the SQL as the first seven values, with the name third, so its
    // order must follow the column list. '01' is the store inserted just above.
    for (const char *p : kPuntos)
        m_duenio.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODC_ORDEN, BODC_NOMBRE, "
                          "BODC_ENTRADA, BODE_SALIDA, BODC_DOCUMENTO, BODC_VEHICULO, BODE_COD) "
                          "VALUES (%1, '01')"_s.arg(QString::fromUtf8(p)));
    m_duenio.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"_s);
    m_duenio.ejecutar(
        u"INSERT INTO VEHICULOS (VEHI_COD, VEHI_DESCRIPCION) VALUES ('CAM1', 'Camión 1')"_s);
    // A store the server refuses with a rule's text.
    prueba::cambiarEsquema(
        m_ruta,
        {u"CREATE EXCEPTION E_PRUEBA 'Unidad bloqueada para la prueba'"_s,
         u"CREATE TRIGGER T_PRUEBA FOR MOVIMIENTO_INVENTARIO BEFORE INSERT AS BEGIN "
         "IF (NEW.MVIN_CODIGO = 'LAV000000666') THEN EXCEPTION E_PRUEBA; END"_s});
    const std::pair<Movimiento, QString> quien[] = {
        {Movimiento::Entrada, prueba::personas::operario},
        {Movimiento::Salida, prueba::personas::despacho},
        {Movimiento::Devolucion, prueba::personas::supervisor}};
    for (const auto &[movimiento, persona] : quien) {
        // For Entrada this finds the node m_db already refers to, so m_db becomes usable once this
        // loop has connected it.
        Puesto &p = m_puestos[movimiento];
        p.db.conectar(prueba::Bases::como(m_ruta, persona));
        p.articulos = std::make_unique<TfdmArt>(p.db);
    }
}

void TstEscaneo::cleanupTestCase()
{
    // From here m_db refers to a destroyed connection. The stations and the owner let go of the
    // database before m_bases is released.
    m_puestos.clear();
    m_duenio.desconectar();
    m_bases.reset();
}

void TstEscaneo::historia(const QString &codigo, const QString &pasos)
{
    // "E1 E2 E3 S3" becomes four rows: the first letter gives the direction, where anything but E
    // is an exit, and the rest is the point. An empty history inserts nothing. The rows go
    // straight into the table, without passing through Escaneo.
    for (const QString &p : pasos.split(u' ', Qt::SkipEmptyParts))
        m_duenio.ejecutar(
            u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, ?, ?, ?, 'LAV', ?)"_s,
            {p.mid(1).toInt(), momento(m_paso++), codigo, p.at(0) == u'E' ? u"S"_s : u"N"_s});
}

void TstEscaneo::registrar_data()
{
    QTest::addColumn<Movimiento>("movimiento");
    QTest::addColumn<int>("punto");      // the point of the scan (a return: the user's)
    QTest::addColumn<QString>("antes");  // the unit's history
    QTest::addColumn<QString>("codigo"); // empty: a fresh unit
    QTest::addColumn<QString>("vehiculo");
    QTest::addColumn<Estado>("estado");
    QTest::addColumn<QString>("mensaje"); // %1 is the code
    // Rejected rows carry 0 here, which is not read: registrar() returns before comparing it.
    QTest::addColumn<int>("guardadoEn");  // the point of the stored movement

    const auto e = Movimiento::Entrada, s = Movimiento::Salida, d = Movimiento::Devolucion;
    const auto g = Estado::Grabado, r = Estado::Rechazado;
    const auto caso = [](const char *nombre,
                         Movimiento movimiento,
                         int punto,
                         const char *antes,
                         const char *codigo,
                         const char *vehiculo,
                         Estado estado,
                         const char *mensaje,
                         int guardadoEn) {
        // The values must be streamed in the order of the addColumn calls above, with the same
        // types.
        QTest::newRow(nombre) << movimiento << punto << QString::fromUtf8(antes)
                              << QString::fromUtf8(codigo) << QString::fromUtf8(vehiculo) << estado
                              << QString::fromUtf8(mensaje) << guardadoEn;
    };
    const char *corto = "Código incorrecto.";
    // The message names L and not LAV, so the article is not simply the first three characters.
    // Taking off the last nine leaves 10 - 9 = 1 letter here, and 12 - 9 = 3 for XYZ000000001.
    const char *sinL = "El artículo L no existe o está inactivo."; // of a 10-character code
    const char *sinXyz = "El artículo XYZ no existe o está inactivo.";
    const char *sinPrevia = "El código %1 no tiene una entrada en la bodega previa.";
    const char *sinEntradas = "La bodega asignada 4 no permite registrar entradas.";
    const char *sinSalidas = "La bodega asignada 5 no permite registrar salidas.";
    const char *sinViaje = "Debe iniciar antes el viaje";
    const char *primerPunto = "No se puede grabar una devolución sobre esa bodega.";
    const char *noEsta = "El código %1 no existe en la bodega.";
    const char *servidor = "Unidad bloqueada para la prueba";
    // Points: 1 and 2 take both, 3 asks for a document, 4 dispatches by vehicle and takes
    // no entries, 5 takes no exits.
    caso("entrada", e, 1, "", "", "", g, "", 1);
    caso("entrada siguiente", e, 2, "E1", "", "", g, "", 2);
    // Eleven characters are too few for an entry, while the two exits below set their limit
    // between nine (refused as short) and ten (read on as far as the article).
    caso("código corto", e, 1, "", "LAV00000001", "", r, corto, 0);
    caso("una salida toma códigos de 10", s, 2, "", "LAV0000001", "", r, sinL, 0);
    caso("salida con código corto", s, 2, "", "LAV000001", "", r, corto, 0);
    caso("artículo inexistente", e, 1, "", "XYZ000000001", "", r, sinXyz, 0);
    caso("fuera de ruta", e, 2, "", "", "", r, sinPrevia, 0);
    // The unit has been through 1, 2 and 3, so the route is in order and only the point's own 'N'
    // for entries can refuse it.
    caso("punto sin entradas", e, 4, "E1 E2 E3", "", "", r, sinEntradas, 0);
    // The unit never entered point 5, yet the expected answer is about the point's permission and
    // not about the unit.
    caso("punto sin salidas", s, 5, "E1", "", "", r, sinSalidas, 0);
    caso("salida", s, 2, "E1 E2", "", "", g, "", 2);
    // Point 4 takes no entries, so the unit leaves it with no entry there: its last movement is
    // the exit from 3. The next row repeats the history without a vehicle and is refused.
    caso("salida de un punto con vehículo", s, 4, "E1 E2 E3 S3", "", "CAM1", g, "", 4);
    caso("salida sin viaje", s, 4, "E1 E2 E3 S3", "", "", r, sinViaje, 0);
    // The user's point is 2, but the movement is stored at 1, the one before it. Point 1 has none
    // before it, hence the refusal in the next row.
    caso("devolución al punto previo", d, 2, "E1 E2", "", "", g, "", 1);
    caso("devolución en el primer punto", d, 1, "E1", "", "", r, primerPunto, 0);
    caso("devolución sin punto propio", d, 0, "E1 E2", "", "", r, noEsta, 0);
    // The code is fixed so that the trigger from initTestCase() fires. The exception's text has to
    // reach the result unchanged.
    caso("el servidor rechaza el movimiento", e, 1, "", "LAV000000666", "", r, servidor, 0);
}

void TstEscaneo::registrar()
{
    QFETCH(Movimiento, movimiento);
    QFETCH(int, punto);
    QFETCH(QString, antes);
    QFETCH(QString, codigo);
    QFETCH(QString, vehiculo);
    QFETCH(Estado, estado);
    QFETCH(QString, mensaje);
    QFETCH(int, guardadoEn);
    if (codigo.isEmpty())
        codigo = nuevaUnidad();
    historia(codigo, antes);
    const QString contar = u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ?"_s;
    // Counted after historia(), so it includes the fixture's rows and a refused scan must leave
    // exactly this number.
    const int habia = m_db.valor(contar, {codigo}).toInt();

    // The scan uses the connection of the person who does this movement, while the checks read
    // through m_db. For exits and returns these are different connections, so the row is found
    // only if it was committed.
    Puesto &puesto = m_puestos[movimiento];
    seguimiento::Escaneo escaneo(puesto.db, *puesto.articulos, movimiento, nullptr);
    seguimiento::Lectura l;
    l.codigo = codigo;
    l.punto = punto;
    l.operario = 0;
    l.vehiculo = vehiculo;
    l.motivo = movimiento == Movimiento::Devolucion ? u"Empaque dañado"_s : QString();
    // No other movement has this minute, so code and date together pick out the stored row below.
    l.momento = momento(m_paso++);
    const seguimiento::ResultadoEscaneo r = escaneo.registrar(l);
    // On failure this prints the operation's own message, which says more than two differing
    // states.
    QVERIFY2(r.estado == estado, qPrintable(r.mensaje));
    QCOMPARE(r.mensaje, mensaje.replace(u"%1"_s, codigo));
    if (estado != Estado::Grabado) {
        QCOMPARE(m_db.valor(contar, {codigo}).toInt(), habia);
        return;
    }
    // A unit LAV000000001 scanned at minute 75 would give "Ultimo código:LAV000000001-2026/03/02
    // 09:15:00".
    QCOMPARE(r.aviso(),
             u"Ultimo código:"_s + codigo + u"-2026/03/02 "_s + l.momento.toString(u"HH:mm:ss"_s));
    const QList<QVariantList> filas =
        m_db.filas(u"SELECT BODC_COD, MVIN_ENTRADA, MVIN_DEVOLUCION, MVIN_MOTIVODEV, "
                   "MVIN_VEHICULO, MVIN_ARTICULO FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ? "
                   "AND MVIN_FECHA = ?"_s,
                   {codigo, l.momento});
    QCOMPARE(filas.size(), 1);
    const QVariantList &f = filas.first();
    QCOMPARE(f.at(0).toInt(), guardadoEn);
    // A return is stored as an entry, 'S', and only MVIN_DEVOLUCION tells it apart.
    QCOMPARE(f.at(1).toString(), movimiento == Movimiento::Salida ? u"N"_s : u"S"_s);
    // Compared as booleans, so for entries and exits any value other than 'S' passes, null
    // included.
    QCOMPARE(f.at(2).toString() == u"S"_s, movimiento == Movimiento::Devolucion);
    QCOMPARE(f.at(3).toString(), l.motivo);
    QCOMPARE(f.at(4).toString(), vehiculo);
    QCOMPARE(f.at(5).toString(), u"LAV"_s);
}

void TstEscaneo::retenidoHastaGrabar()
{
    // A point that asks for an entry document holds the accepted scan until it is stored
    // with the document; the route is not asked again.
    const QString codigo = nuevaUnidad();
    // Entries at 1 and 2 make point 3 the next on the route, so the scan is held for the document
    // alone.
    historia(codigo, u"E1 E2"_s);
    seguimiento::Escaneo escaneo(
        m_db, *m_puestos[Movimiento::Entrada].articulos, Movimiento::Entrada, nullptr);
    seguimiento::Lectura l;
    l.codigo = codigo;
    l.punto = 3;
    seguimiento::ResultadoEscaneo r = escaneo.registrar(l);
    QCOMPARE(r.estado, Estado::Retenido);
    QCOMPARE(r.descripcion, u"Lavadora"_s);
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 3 AND "
                        "MVIN_CODIGO = ?"_s,
                        {codigo})
                 .toInt(),
             0);
    // The same reading goes to grabar() with only the document added.
    l.documento = u"REM-778"_s;
    r = escaneo.grabar(l);
    QCOMPARE(r.estado, Estado::Grabado);
    QCOMPARE(m_db.filas(u"SELECT MVIN_NRODOC FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 3 AND "
                        "MVIN_CODIGO = ?"_s,
                        {codigo}),
             (QList<QVariantList>{{u"REM-778"_s}}));
    // The next scan of the same operation starts from a fresh record.
    const QString otro = nuevaUnidad();
    // Clearing the reading drops REM-778 from the caller's side. If the document still turned up
    // in the new row, it would have come from the operation itself, which the null check at the
    // end rules out.
    l = {};
    l.codigo = otro;
    l.punto = 1;
    QCOMPARE(escaneo.registrar(l).estado, Estado::Grabado);
    const QList<QVariantList> filas = m_db.filas(
        u"SELECT BODC_COD, MVIN_NRODOC FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ?"_s, {otro});
    QCOMPARE(filas.size(), 1);
    QCOMPARE(filas.first().at(0).toInt(), 1);
    QVERIFY(filas.first().at(1).isNull());
}

void TstEscaneo::pendientesVanPrimero()
{
    // Scans the station took while the server was away are stored before the next one, in
    // scan order, and what the replay did comes with the scan's answer.
    QTemporaryDir dir;
    // The journal's file lives in dir, which is declared first and therefore removed last.
    auto diario = std::make_shared<seguimiento::DiarioEstacion>(dir.filePath(u"p.jsonl"_s));
    const QString a = nuevaUnidad(), b = nuevaUnidad(), c = nuevaUnidad();
    const QHash<QString, QVariant> entrada{
        {u"BODC_COD"_s, 1}, {u"MVIN_ARTICULO"_s, u"LAV"_s}, {u"MVIN_ENTRADA"_s, u"S"_s}};
    diario->anotar(momento(m_paso++), a, entrada);
    diario->anotar(momento(m_paso++), a, entrada); // the route refuses the repeat
    diario->anotar(momento(m_paso++), b, entrada);
    seguimiento::Escaneo escaneo(
        m_db, *m_puestos[Movimiento::Entrada].articulos, Movimiento::Entrada, diario);
    QCOMPARE(escaneo.pendientes(), 3);
    seguimiento::Lectura l;
    l.codigo = c;
    l.punto = 1;
    // Later than the three pending scans, so sorting by date at the end puts c last.
    l.momento = momento(m_paso++);
    const seguimiento::ResultadoEscaneo r = escaneo.registrar(l);
    QCOMPARE(r.estado, Estado::Grabado);
    // Checked before it is dereferenced below. Of the three pending scans, the first a and b are
    // stored and the second a is refused: 2 + 1 = 3.
    QVERIFY(r.reproduccion);
    QCOMPARE(r.reproduccion->grabadas, 2);
    QCOMPARE(r.reproduccion->rechazadas, 1);
    QCOMPARE(r.reproduccion->aviso(0), u"Pendientes grabados:2"_s);
    QVERIFY(r.reproduccion->avisoDeRechazadas().contains(a + u": El código "_s + a +
                                                         u" ya tiene una entrada en la bodega."_s));
    // The refused scan has left the journal too, so it is not tried again with the next one.
    QCOMPARE(escaneo.pendientes(), 0);
    QStringList guardados;
    for (const QVariantList &f :
         m_db.filas(u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO IN (?, ?, "
                    "?) ORDER BY MVIN_FECHA"_s,
                    {a, b, c}))
        guardados << f.at(0).toString();
    // Three codes and not four: the repeat of a left no row.
    QCOMPARE(guardados, (QStringList{a, b, c}));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstEscaneo)
#include "tst_escaneo.moc"
