// The route of a unit kept by the server: every stored movement is checked against the unit's
// state row, which deletes and updates recompute, which an upgrade fills from the movements
// already there, and which keeps two stations from storing the same step of a unit.

#include "articulos/reglas/dmart.h"
#include "base/bd/errorbd.h"
#include "base/bd/guionsql.h"
#include "db/guiones.h"
#include "instalador/esquema.h"
#include "instalador/historia.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/movimientospunto.h"
#include "seguimiento/reglas/reglasruta.h"

#include <QHash>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr long kIscExcepcion = 335544517; // isc_except: a user exception raised in PSQL

// A chain of four points whose codes ascend with their order; 9 and 10 must compare as
// numbers.
const char *const kCadena[] = {
    "INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
    "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
    "BODE_SALIDA) VALUES (1, '01', 1, 'Recepción', 'S', 'N')",
    "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
    "BODE_SALIDA) VALUES (2, '01', 2, 'Calidad', 'S', 'S')",
    "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
    "BODE_SALIDA) VALUES (9, '01', 3, 'Terminado', 'S', 'S')",
    "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
    "BODE_SALIDA) VALUES (10, '01', 4, 'Despacho', 'S', 'S')",
};

void crearCadena(bd::Conexion &db)
{
    for (const char *sql : kCadena)
        db.ejecutar(QString::fromUtf8(sql));
}

/// A movement written as the windows store it: "E2" an entry at point 2, "S2" an exit from
/// 2, "D1" a return to 1 (an entry carrying a reason), "N1" an entry at 1 without a reason.
struct Paso
{
    QChar tipo;
    int punto;
};

QList<Paso> pasos(const QString &texto)
{
    QList<Paso> l;
    for (const QString &p : texto.split(u' ', Qt::SkipEmptyParts))
        l.append({p.at(0), p.mid(1).toInt()});
    return l;
}

QDateTime momento(int i)
{
    return QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(60 * i);
}

/// Stores one movement of `codigo`; empty when the server takes it, else its refusal's text.
QString mover(bd::Conexion &db, const QString &codigo, const Paso &p, const QDateTime &t)
{
    const bool entrada = p.tipo != u'S';
    try {
        db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                    "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA, MVIN_MOTIVODEV, "
                    "MVIN_DEVOLUCION) VALUES (NEXT VALUE FOR GEN_MVIN_ID, ?, ?, ?, 'LAV', ?, ?, "
                    "?)"_s,
                    {p.punto,
                     t,
                     codigo,
                     entrada ? u"S"_s : u"N"_s,
                     p.tipo == u'D' ? QVariant(u"Empaque dañado"_s)
                                    : QVariant(QMetaType::fromType<QString>()),
                     p.tipo == u'D' ? u"S"_s : u"N"_s});
        return {};
    } catch (const bd::ErrorBD &e) {
        if (e.codigo() != kIscExcepcion || e.tipo() != ClaseFallo::ReglaDelServidor)
            return u"(no es un rechazo de la ruta) "_s + e.texto();
        return e.textoBD();
    }
}

/// Stores a unit's history, each step a minute after the one before; false when the server
/// refuses a step of it.
bool recorrer(bd::Conexion &db, const QString &codigo, const QString &historia)
{
    int i = 0;
    for (const Paso &p : pasos(historia))
        if (!mover(db, codigo, p, momento(i++)).isEmpty())
            return false;
    return true;
}

/// The state row of a unit as "furthest|highest exit" ("" without a row).
QString estado(bd::Conexion &db, const QString &codigo)
{
    const QList<QVariantList> f = db.filas(
        u"SELECT URUT_MAXIMO, URUT_SALIDA FROM UNIDAD_RUTA WHERE MVIN_CODIGO = ?"_s, {codigo});
    if (f.isEmpty())
        return {};
    const auto texto = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    return texto(f.first().at(0)) + u'|' + texto(f.first().at(1));
}

/// Units whose state row differs from the one their movements give (or that lack one, or
/// have one without movements): the furthest point and highest exit of the movements from
/// the latest return on.
QStringList descuadres(bd::Conexion &db)
{
    QStringList l;
    for (const QVariantList &f :
         db.filas(u"SELECT COALESCE(U.MVIN_CODIGO, R.MVIN_CODIGO) FROM UNIDAD_RUTA U "
                  "FULL JOIN (SELECT M.MVIN_CODIGO, MAX(M.BODC_COD) AS MAXIMO, "
                  "MAX(IIF(M.MVIN_ENTRADA = 'S', NULL, M.BODC_COD)) AS SALIDA "
                  "FROM MOVIMIENTO_INVENTARIO M WHERE M.MVIN_ID >= COALESCE((SELECT MAX(D.MVIN_ID) "
                  "FROM MOVIMIENTO_INVENTARIO D WHERE D.MVIN_CODIGO = M.MVIN_CODIGO "
                  "AND D.MVIN_DEVOLUCION = 'S'), 0) "
                  "GROUP BY M.MVIN_CODIGO) R ON R.MVIN_CODIGO = U.MVIN_CODIGO "
                  "WHERE U.URUT_MAXIMO IS DISTINCT FROM R.MAXIMO "
                  "OR U.URUT_SALIDA IS DISTINCT FROM R.SALIDA"_s))
        l << f.at(0).toString();
    return l;
}

int contar(bd::Conexion &db, const QString &sql, const QVariantList &valores = {})
{
    return db.valor(sql, valores).toInt();
}

} // namespace

class TstRuta : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void unaEstacion_data();
    void unaEstacion();
    void revisarCodigo_data();
    void revisarCodigo();
    void borrar_data();
    void borrar();
    void cambiosDePuntoYCodigo();
    void actualizaVersion1ConMovimientos();
    void dosEstaciones_data();
    void dosEstaciones();

private:
    std::unique_ptr<prueba::Bases> m_bases;
    bd::Conexion m_db;
    int m_unidad = 0;
    QString nuevaUnidad() { return u"LAV%1"_s.arg(++m_unidad, 9, 10, QLatin1Char('0')); }
};

void TstRuta::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_db.conectar(prueba::Bases::como(m_bases->compania(), prueba::personas::administrador));
    crearCadena(m_db);
    m_db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"_s);
}

void TstRuta::cleanupTestCase()
{
    // Whatever the cases stored, the state rows still match the movements.
    QCOMPARE(descuadres(m_db), QStringList());
    m_db.desconectar();
    m_bases.reset();
}

void TstRuta::unaEstacion_data()
{
    QTest::addColumn<QString>("historia");
    QTest::addColumn<QString>("paso");
    QTest::addColumn<QString>("mensaje"); // %1 is the unit code; empty: stored

    const QString entrada = u"El código %1 ya tiene una entrada en la bodega."_s;
    const QString previa = u"El código %1 no tiene una entrada en la bodega previa."_s;
    const QString noExiste = u"El código %1 no existe en la bodega."_s;
    // Entries: one order past the furthest point.
    QTest::newRow("entrada nueva en orden 1") << u""_s << u"E1"_s << u""_s;
    QTest::newRow("entrada nueva en orden 2") << u""_s << u"E2"_s << previa;
    QTest::newRow("entrada siguiente") << u"E1"_s << u"E2"_s << u""_s;
    QTest::newRow("entrada repetida") << u"E1"_s << u"E1"_s << entrada;
    QTest::newRow("entrada hacia atras") << u"E1 E2"_s << u"E1"_s << entrada;
    QTest::newRow("entrada que salta") << u"E1"_s << u"E9"_s << previa;
    QTest::newRow("entrada de 9 a 10") << u"E1 E2 E9"_s << u"E10"_s << u""_s;
    QTest::newRow("entrada tras salir") << u"E1 E2 S2"_s << u"E9"_s << u""_s;
    QTest::newRow("entrada tras salir, repetida") << u"E1 E2 S2 E9"_s << u"E9"_s << entrada;
    // Exits: after an entry at the point, or straight after leaving the point before; once.
    QTest::newRow("salida en orden 1")
        << u"E1"_s << u"S1"_s << u"No hay una bodega previa en donde dejar el código %1"_s;
    QTest::newRow("salida tras entrada") << u"E1 E2"_s << u"S2"_s << u""_s;
    QTest::newRow("salida sin entrada")
        << u"E1"_s << u"S2"_s
        << u"El código %1 no tiene una entrada en la bodega 2 o una salida en la bodega 1"_s;
    QTest::newRow("salida tras salida previa") << u"E1 E2 S2"_s << u"S9"_s << u""_s;
    QTest::newRow("salida repetida")
        << u"E1 E2 S2"_s << u"S2"_s << u"El código %1 ya salió de la bodega 2"_s;
    QTest::newRow("salida ya hecha mas adelante, 10 > 9")
        << u"E1 E2 S2 S9 S10"_s << u"S9"_s << u"El código %1 ya salió de la bodega 9"_s;
    QTest::newRow("salida que salta")
        << u"E1 E2 S2"_s << u"S10"_s
        << u"El código %1 no tiene una entrada en la bodega 10 o una salida en la bodega 9"_s;
    // Returns: from the furthest point to the one before it, once.
    QTest::newRow("devolucion") << u"E1 E2"_s << u"D1"_s << u""_s;
    QTest::newRow("devolucion tras salir") << u"E1 E2 S2"_s << u"D1"_s << u""_s;
    QTest::newRow("devolucion sin movimientos") << u""_s << u"D1"_s << noExiste;
    QTest::newRow("devolucion desde otro punto") << u"E1 E2 E9"_s << u"D1"_s << noExiste;
    QTest::newRow("devolucion repetida")
        << u"E1 E2 D1"_s << u"D1"_s << u"El código %1 ya fue devuelto a la bodega 1"_s;
    QTest::newRow("devolucion tras volver a entrar") << u"E1 E2 D1 E2"_s << u"D1"_s << u""_s;
    // A returned unit is at the point it was returned to, and goes on from there.
    QTest::newRow("devuelta vuelve a entrar") << u"E1 E2 D1"_s << u"E2"_s << u""_s;
    QTest::newRow("devuelta no salta") << u"E1 E2 D1"_s << u"E9"_s << previa;
    QTest::newRow("devuelta no sale de donde ya no esta")
        << u"E1 E2 D1"_s << u"S2"_s
        << u"El código %1 no tiene una entrada en la bodega 2 o una salida en la bodega 1"_s;
    QTest::newRow("devuelta sale de nuevo") << u"E1 E2 S2 E9 D2"_s << u"S2"_s << u""_s;
    QTest::newRow("devuelta sale una vez")
        << u"E1 E2 S2 E9 D2 S2"_s << u"S2"_s << u"El código %1 ya salió de la bodega 2"_s;
    QTest::newRow("devuelta no entra de nuevo atras") << u"E1 E2 S2 E9 D2"_s << u"E2"_s << entrada;
    QTest::newRow("devuelta recorre la cadena")
        << u"E1 E2 S2 E9 D2 S2 E9 S9"_s << u"E10"_s << u""_s;
    QTest::newRow("entrada atras sin motivo no es devolucion") << u"E1 E2"_s << u"N1"_s << entrada;
}

void TstRuta::unaEstacion()
{
    QFETCH(QString, historia);
    QFETCH(QString, paso);
    QFETCH(QString, mensaje);
    const QString c = nuevaUnidad();
    QVERIFY2(recorrer(m_db, c, historia), "the history itself must be stored");
    const int antes =
        contar(m_db, u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ?"_s, {c});
    const QString estadoAntes = estado(m_db, c);

    // What the scanning windows ask when the code is scanned is what the store enforces.
    TfdmArt articulos(m_db);
    seguimiento::ReglasRuta reglas(m_db, articulos);
    const Paso p = pasos(paso).first();
    const auto movimiento = p.tipo == u'S'   ? seguimiento::Movimiento::Salida
                            : p.tipo == u'D' ? seguimiento::Movimiento::Devolucion
                                             : seguimiento::Movimiento::Entrada;
    QCOMPARE(reglas.rechazo(c, p.punto, movimiento),
             mensaje.isEmpty() ? QString() : mensaje.arg(c));

    const QString r = mover(m_db, c, p, momento(100));
    const int despues =
        contar(m_db, u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ?"_s, {c});
    if (mensaje.isEmpty()) {
        QCOMPARE(r, QString());
        QCOMPARE(despues, antes + 1);
    } else {
        // The refusal names the unit in the window's words, and nothing of it stays.
        QVERIFY2(r.contains(mensaje.arg(c)), qPrintable(r));
        QCOMPARE(despues, antes);
        QCOMPARE(estado(m_db, c), estadoAntes);
    }
    QCOMPARE(descuadres(m_db), QStringList());
}

void TstRuta::revisarCodigo_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<int>("punto");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("mensaje");
    using R = seguimiento::Revision::Resultado;
    QTest::newRow("aceptado") << u"LAV123456789"_s << 1 << int(R::Aceptado) << u"LAV"_s << u""_s;
    QTest::newRow("corto") << u"LAV12345678"_s << 1 << int(R::Corto) << u""_s
                           << u"Código incorrecto."_s;
    QTest::newRow("emoji cuenta uno")
        << u"LAV1234567😀"_s << 1 << int(R::Corto) << u""_s << u"Código incorrecto."_s;
    QTest::newRow("articulo inexistente")
        << u"XYZ123456789"_s << 1 << int(R::ArticuloInexistente) << u"XYZ"_s
        << u"El artículo XYZ no existe o está inactivo."_s;
    QTest::newRow("articulo mas largo que la columna")
        << u"LAVADORA-FRONTAL-20KG123456789"_s << 1 << int(R::ArticuloInexistente)
        << u"LAVADORA-FRONTAL-20KG"_s
        << u"El artículo LAVADORA-FRONTAL-20KG no existe o está inactivo."_s;
    QTest::newRow("fuera de ruta")
        << u"LAV123456789"_s << 2 << int(R::FueraDeRuta) << u"LAV"_s
        << u"El código LAV123456789 no tiene una entrada en la bodega previa."_s;
}

void TstRuta::revisarCodigo()
{
    QFETCH(QString, codigo);
    QFETCH(int, punto);
    TfdmArt articulos(m_db);
    seguimiento::ReglasRuta reglas(m_db, articulos);
    const seguimiento::Revision r =
        reglas.revisar(codigo, {12, 9}, punto, seguimiento::Movimiento::Entrada);
    QTEST(int(r.resultado), "resultado");
    QTEST(r.articulo, "articulo");
    QTEST(r.mensaje, "mensaje");
    QCOMPARE(r.descripcion.isEmpty(),
             r.resultado == seguimiento::Revision::Resultado::ArticuloInexistente ||
                 r.resultado == seguimiento::Revision::Resultado::Corto);
}

void TstRuta::borrar_data()
{
    QTest::addColumn<QString>("historia");
    QTest::addColumn<int>("borrado");    // index of the movement deleted
    QTest::addColumn<QString>("estado"); // state row afterwards
    QTest::addColumn<QString>("paso");   // the next movement, which the new state decides
    QTest::addColumn<QString>("mensaje");

    QTest::newRow("ultima salida") << u"E1 E2 S2"_s << 2 << u"2|"_s << u"S2"_s << u""_s;
    QTest::newRow("entrada al frente") << u"E1 E2"_s << 1 << u"1|"_s << u"E2"_s << u""_s;
    QTest::newRow("salida intermedia") << u"E1 E2 S2 S9"_s << 2 << u"9|9"_s << u"S10"_s << u""_s;
    QTest::newRow("entrada intermedia") << u"E1 E2 S2 E9"_s << 1 << u"9|2"_s << u"E9"_s
                                        << u"El código %1 ya tiene una entrada en la bodega."_s;
    QTest::newRow("devolucion") << u"E1 E2 D1"_s << 2 << u"2|"_s << u"D1"_s << u""_s;
    QTest::newRow("entrada tras devolucion")
        << u"E1 E2 D1 E2"_s << 3 << u"1|"_s << u"E2"_s << u""_s;
    QTest::newRow("devolucion bajo otra")
        << u"E1 E2 D1 E2 D1"_s << 4 << u"2|"_s << u"E9"_s << u""_s;
    QTest::newRow("unico movimiento")
        << u"E1"_s << 0 << u""_s << u"E2"_s
        << u"El código %1 no tiene una entrada en la bodega previa."_s;
}

void TstRuta::borrar()
{
    QFETCH(QString, historia);
    QFETCH(int, borrado);
    QFETCH(QString, estado);
    QFETCH(QString, paso);
    QFETCH(QString, mensaje);
    const QString c = nuevaUnidad();
    QVERIFY(recorrer(m_db, c, historia));
    // As the movements browser deletes one: by unit, time, point and direction; a second
    // time it is no longer there.
    const Paso p = pasos(historia).at(borrado);
    seguimiento::MovimientosPunto movimientos(m_db);
    const seguimiento::MovimientoGuardado m{
        c, momento(borrado), p.punto, p.tipo == u'S' ? u"N"_s : u"S"_s};
    QVERIFY(movimientos.eliminar(m));
    QVERIFY(!movimientos.eliminar(m));
    QCOMPARE(::estado(m_db, c), estado);
    const QString r = mover(m_db, c, pasos(paso).first(), momento(100));
    if (mensaje.isEmpty())
        QCOMPARE(r, QString());
    else
        QVERIFY2(r.contains(mensaje.arg(c)), qPrintable(r));
    QCOMPARE(descuadres(m_db), QStringList());
}

void TstRuta::cambiosDePuntoYCodigo()
{
    // A stored movement keeps its point and unit for every user; the owner alone may
    // change them, and the state follows: a point whose code changes carries its movements
    // along, and a movement moved to another unit code moves its step.
    const QString a = nuevaUnidad(), b = nuevaUnidad(), c = nuevaUnidad();
    QVERIFY(recorrer(m_db, a, u"E1 E2 S2 S9 S10"_s));
    QVERIFY(recorrer(m_db, b, u"E1 E2"_s));
    try {
        m_db.ejecutar(u"UPDATE BODEGA_CONTROL SET BODC_COD = 12 WHERE BODC_COD = 10"_s);
        QFAIL("a point with movements keeps its code");
    } catch (const bd::ErrorBD &e) {
        QVERIFY2(e.textoBD().contains(u"no cambia de unidad, punto"_s), qPrintable(e.textoBD()));
    }
    QCOMPARE(estado(m_db, a), u"10|10"_s);
    bd::Conexion duenio;
    duenio.conectar(prueba::Bases::duenio(m_db.credenciales().baseDatos));
    duenio.ejecutar(u"UPDATE BODEGA_CONTROL SET BODC_COD = 12 WHERE BODC_COD = 10"_s);
    QCOMPARE(estado(m_db, a), u"12|12"_s);
    QCOMPARE(descuadres(m_db), QStringList());
    duenio.ejecutar(u"UPDATE BODEGA_CONTROL SET BODC_COD = 10 WHERE BODC_COD = 12"_s);
    QCOMPARE(estado(m_db, a), u"10|10"_s);

    duenio.ejecutar(u"UPDATE MOVIMIENTO_INVENTARIO SET MVIN_CODIGO = ? "
                    "WHERE MVIN_CODIGO = ? AND BODC_COD = 2"_s,
                    {c, b});
    QCOMPARE(estado(m_db, b), u"1|"_s);
    QCOMPARE(estado(m_db, c), u"2|"_s);
    QCOMPARE(descuadres(m_db), QStringList());
    // The recomputed state decides the next step.
    QCOMPARE(mover(m_db, b, {u'E', 2}, momento(50)), QString());
}

void TstRuta::actualizaVersion1ConMovimientos()
{
    // A version 1 installation holding a generated history (routes, exits, returns) upgrades
    // in place: its movements stay, each unit gets its state, and the route holds from then on.
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.vacia())); // the installer's own steps
    QList<db::Guion> v1 = db::esquema(u"compania"_s);
    v1.removeIf([](const db::Guion &g) { return g.version > 1; });
    QCOMPARE(instalador::actualizarEsquema(db, v1), QList<int>{1});
    bd::ejecutarGuion(db, db::base(u"compania"_s), u"base"_s);
    bd::ejecutarGuion(db, db::demo(u"compania"_s), u"demo"_s);
    instalador::ParametrosHistoria h;
    h.movimientos = 3000;
    h.hasta = QDateTime::currentDateTime();
    h.desde = h.hasta.addDays(-60);
    instalador::generarHistoria(db, h);
    const int movimientos = contar(db, u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s);
    const int unidades =
        contar(db, u"SELECT COUNT(DISTINCT MVIN_CODIGO) FROM MOVIMIENTO_INVENTARIO"_s);
    QCOMPARE(movimientos, 3000);

    QVERIFY(instalador::actualizarEsquema(db, db::esquema(u"compania"_s)).contains(2));
    QCOMPARE(contar(db, u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s), movimientos);
    QCOMPARE(contar(db, u"SELECT COUNT(*) FROM UNIDAD_RUTA"_s), unidades);
    QCOMPARE(descuadres(db), QStringList());

    // A unit that only entered point 1 cannot enter it again, but moves on to point 2.
    const QString enUno = db.valor(u"SELECT FIRST 1 MVIN_CODIGO FROM UNIDAD_RUTA "
                                   "WHERE URUT_MAXIMO = 1 ORDER BY MVIN_CODIGO"_s)
                              .toString();
    QVERIFY(!enUno.isEmpty());
    QVERIFY(mover(db, enUno, {u'E', 1}, QDateTime::currentDateTime())
                .contains(u"El código %1 ya tiene una entrada en la bodega."_s.arg(enUno)));
    QCOMPARE(mover(db, enUno, {u'E', 2}, QDateTime::currentDateTime()), QString());
    // A returned unit is not returned twice.
    const QList<QVariantList> devuelta =
        db.filas(u"SELECT FIRST 1 MVIN_CODIGO, BODC_COD FROM MOVIMIENTO_INVENTARIO "
                 "WHERE MVIN_MOTIVODEV IS NOT NULL ORDER BY MVIN_ID"_s);
    QVERIFY(!devuelta.isEmpty());
    const QString d = devuelta.first().at(0).toString();
    QVERIFY(mover(db, d, {u'D', devuelta.first().at(1).toInt()}, QDateTime::currentDateTime())
                .contains(u"El código %1 ya fue devuelto"_s.arg(d)));

    // The generator's bulk insert keeps working on the upgraded schema.
    h.semilla = 2;
    instalador::generarHistoria(db, h);
    QCOMPARE(contar(db, u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s), 2 * movimientos + 1);
    QCOMPARE(descuadres(db), QStringList());
}

void TstRuta::dosEstaciones_data()
{
    // Every unit k has the history historias[k % n] and makes the movement at puntos[k % n].
    QTest::addColumn<QChar>("movimiento"); // 'E' entry, 'S' exit
    QTest::addColumn<QStringList>("historias");
    QTest::addColumn<QList<int>>("puntos");
    QTest::addColumn<QString>("mensaje"); // the refusal: %1 the unit, %2 the point

    // New units enter point 1 (both stations create the unit's row); units already at 1
    // enter point 2 (both stations lock the same row).
    QTest::newRow("entradas") << QChar(u'E') << QStringList{u""_s, u"E1"_s} << QList<int>{1, 2}
                              << u"El código %1 ya tiene una entrada en la bodega."_s;
    // Units leave point 9, on the trip of a vehicle point: some after an entry at 9 (and no
    // exit yet), some straight after leaving 2, the point before.
    QTest::newRow("salidas") << QChar(u'S') << QStringList{u"E1 E2 E9"_s, u"E1 E2 S2"_s}
                             << QList<int>{9, 9} << u"El código %1 ya salió de la bodega %2"_s;
    // Units returned from 9 to 2 are delivered again: both stations send each one on.
    QTest::newRow("nueva entrega de devueltas")
        << QChar(u'E') << QStringList{u"E1 E2 S2 E9 D2 S2"_s} << QList<int>{9}
        << u"El código %1 ya tiene una entrada en la bodega."_s;
}

void TstRuta::dosEstaciones()
{
    QFETCH(QChar, movimiento);
    QFETCH(QStringList, historias);
    QFETCH(QList<int>, puntos);
    QFETCH(QString, mensaje);
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const prueba::CompaniaEnServidor compania;
    const QString &ruta = compania.ruta();
    bd::Conexion db;
    db.conectar(compania.como(prueba::personas::administrador));
    crearCadena(db);
    // Point 9 dispatches by vehicle; its exits go on an open trip, as the exit window
    // stores them there.
    constexpr int kViaje = 40001;
    db.ejecutar(u"UPDATE BODEGA_CONTROL SET BODC_VEHICULO = 'S' WHERE BODC_COD = 9"_s);
    db.ejecutar(u"INSERT INTO VEHICULOS (VEHI_COD, VEHI_DESCRIPCION) VALUES ('CAM1', 'C')"_s);
    db.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, "
                "VIDE_ABIERTO) VALUES (?, 'CAM1', 1, CURRENT_DATE, 'S')"_s,
                {kViaje});
    const bool salida = movimiento == u'S';
    constexpr int kUnidades = 80;
    QStringList unidades;
    QHash<QString, int> punto;
    for (int k = 0; k < kUnidades; ++k) {
        const QString c = u"RUT%1"_s.arg(k, 9, 10, QLatin1Char('0'));
        QVERIFY(recorrer(db, c, historias.at(k % historias.size())));
        punto.insert(c, puntos.at(k % puntos.size()));
        unidades << c + u':' + QString::number(punto.value(c)) +
                        (salida ? u":N:"_s + QString::number(kViaje) : QString());
    }
    const QString todos = u"SELECT MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, MVIN_ENTRADA, "
                          "MVIN_VEHICULO, MVIN_VIAJE FROM MOVIMIENTO_INVENTARIO "
                          "WHERE MVIN_ID <= ? ORDER BY MVIN_ID"_s;
    const int ultimo = contar(db, u"SELECT COALESCE(MAX(MVIN_ID), 0) FROM MOVIMIENTO_INVENTARIO"_s);
    const QList<QVariantList> antes = db.filas(todos, {ultimo});

    // Both stations start at the same moment and go through the same units in the same order,
    // each holding its transaction open 20 ms after the insert.
    const QString inicio = QString::number(QDateTime::currentMSecsSinceEpoch() + 2000);
    QProcess estaciones[2];
    for (QProcess &p : estaciones) {
        p.start(QString::fromUtf8(ESTACION_EXE), QStringList{ruta, inicio, u"20"_s} + unidades);
        QVERIFY(p.waitForStarted());
    }
    QHash<QString, QStringList> resultados; // unit -> one line per station
    for (QProcess &p : estaciones) {
        QVERIFY(p.waitForFinished(50'000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());
        const QStringList lineas =
            QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lineas.size(), kUnidades);
        for (const QString &l : lineas)
            resultados[l.section(u'\t', 0, 0)] << l.section(u'\t', 1);
    }

    int esperas = 0;
    for (auto it = resultados.cbegin(); it != resultados.cend(); ++it) {
        const QString &c = it.key();
        QCOMPARE(it.value().size(), 2);
        const QStringList a = it.value().at(0).split(u'\t'), b = it.value().at(1).split(u'\t');
        // Exactly one station stored the movement; the other one was told why it could not.
        QVERIFY2((a.at(0) == u"OK"_s) != (b.at(0) == u"OK"_s),
                 qPrintable(c + u' ' + it.value().join(u" / "_s)));
        const QStringList &no = a.at(0) == u"NO"_s ? a : b;
        QCOMPARE(no.size(), 4);
        QCOMPARE(no.at(2).toLong(), kIscExcepcion);
        const QString esperado =
            QString(mensaje).replace(u"%1"_s, c).replace(u"%2"_s, QString::number(punto.value(c)));
        QVERIFY2(no.at(3).contains(esperado), qPrintable(no.at(3) + u" / "_s + esperado));
        if (no.at(1).toInt() >= 10)
            ++esperas;
        // The one stored is the movement asked for, an exit on the trip and its vehicle.
        QCOMPARE(db.filas(u"SELECT BODC_COD, MVIN_ENTRADA, MVIN_VEHICULO, MVIN_VIAJE "
                          "FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ? AND MVIN_ID > ?"_s,
                          {c, ultimo}),
                 (QList<QVariantList>{
                     {punto.value(c),
                      salida ? u"N"_s : u"S"_s,
                      salida ? QVariant(u"CAM1"_s) : QVariant(QMetaType::fromType<QString>()),
                      salida ? QVariant(kViaje) : QVariant(QMetaType::fromType<int>())}}));
    }
    QCOMPARE(resultados.size(), kUnidades);
    // The refusals came also from stores that waited for the other station's transaction,
    // not only from ones that found its movement already committed.
    QVERIFY2(esperas > 0, "no store met the other station's lock");
    qInfo("%d of %d refusals waited for the other station", esperas, kUnidades);
    // Nothing else changed: the history as it was, one new movement per unit.
    QCOMPARE(db.filas(todos, {ultimo}), antes);
    QCOMPARE(
        contar(db, u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID > ?"_s, {ultimo}),
        kUnidades);
    QCOMPARE(descuadres(db), QStringList());
}

QTEST_GUILESS_MAIN(TstRuta)
#include "tst_ruta.moc"
