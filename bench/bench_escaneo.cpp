// Scanning into the real entry window (offscreen), per scan from Enter to stored, at a
// control point of a company database holding 10,000 and then 1,000,000 movements, against
// a baseline that runs the same SQL work (route query, point order, id procedure, insert)
// with bare statements in the same run.
//
// Then the same for the exit window at a vehicle point of the 1,000,000-movement database,
// with an open trip taken from the window's list of open trips: each exit carries the trip
// and its vehicle, in the window and in the baseline.
//
//   bench_escaneo [movimientos] [escaneos]      (default 1000000 2000)

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/zonahoraria.h"
#include "historia.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/ventanas/entrada.h"
#include "seguimiento/ventanas/salida.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

struct Cifras
{
    double mediana, p99;
};

Cifras cifras(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

QString preparar(prueba::Bases &bases, int movimientos)
{
    const QString ruta = bases.compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    historiaDeEscaneo(db, movimientos);
    return ruta;
}

/// What one accepted scan runs: the route procedure, then the insert of the movement with
/// the id and time given, the code, and `extra`.
struct Escaneo
{
    QString ruta;     ///< one parameter: the code
    QString insertar; ///< parameters: id, time, code, then `extra`
    QVariantList extra;
};

/// Bare statements doing what one accepted scan does, for each code.
std::vector<double> base(bd::Conexion &db, const Escaneo &e, const QStringList &codigos)
{
    bd::Sentencia ruta(db, e.ruta);
    bd::Sentencia id(db, u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s);
    bd::Sentencia insertar(db, e.insertar);
    std::vector<double> t;
    for (const QString &codigo : codigos) {
        QElapsedTimer r;
        r.start();
        bd::Transaccion lectura(db, bd::Transaccion::Modo::Lectura);
        ruta.ejecutar(lectura, {codigo});
        ruta.siguiente();
        id.ejecutar(lectura);
        id.siguiente();
        const QVariant nuevo = id.valor(0);
        lectura.confirmar();
        bd::Transaccion escritura(db);
        insertar.ejecutar(escritura,
                          QVariantList{nuevo, QDateTime::currentDateTime(), codigo} + e.extra);
        escritura.confirmar();
        t.push_back(double(r.nsecsElapsed()) / 1e6);
    }
    return t;
}

/// Scans each code into the window as a scanner types it.
std::vector<double> ventana(VentanaEscaneo &w, const QStringList &codigos)
{
    std::vector<double> t;
    for (const QString &codigo : codigos) {
        QTest::keyClicks(w.Cod, codigo);
        QElapsedTimer r;
        r.start();
        QTest::keyClick(w.Cod, Qt::Key_Return); // check, store, next record
        t.push_back(double(r.nsecsElapsed()) / 1e6);
    }
    return t;
}

/// Codes LAV<n> for n = primera, primera + paso, ...
QStringList codigos(int primera, int paso, int cuantos)
{
    QStringList l;
    for (int i = 0; i < cuantos; ++i)
        l << u"LAV%1"_s.arg(primera + paso * i, 9, 10, QLatin1Char('0'));
    return l;
}

struct Resultado
{
    Cifras ventana, base;
};

Resultado medir(const QString &ruta, int movimientos, int escaneos, prueba::Grabadora &g)
{
    Tfdm modulo(g);
    modulo.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    modulo.cargue_configuracion();
    modulo.sesion.punto_venta = 2;
    modulo.sesion.color_final_ventana = u"16777215"_s;
    TfdmArt art(modulo.Tramvel);
    Tfentrada w(modulo, art);
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        out << "aviso: la ventana no se activó\n";
    w.Cod->setFocus();
    // Units that are at point 1 move on to point 2: the window takes units 0, 4, 8...,
    // the baseline 1, 5, 9...; they take turns, so noise hits both alike.
    std::vector<double> tv, tb;
    const int tanda = 100;
    const Escaneo entrada{
        u"EXECUTE PROCEDURE RUTA_RECHAZO(?, 2, 'S', 0)"_s,
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
        "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, 2, ?, ?, 'LAV', 'S')"_s,
        {}};
    for (int i = 0; i < escaneos; i += tanda) {
        auto a = ventana(w, codigos(4 * i, 4, tanda));
        auto b = base(modulo.Tramvel, entrada, codigos(4 * i + 1, 4, tanda));
        tv.insert(tv.end(), a.begin(), a.end());
        tb.insert(tb.end(), b.begin(), b.end());
    }
    const int guardadas =
        modulo.Tramvel
            .valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 2 "
                   "AND MVIN_ID > ?"_s,
                   {movimientos})
            .toInt();
    if (guardadas != 2 * escaneos || !g.mensajes.isEmpty())
        out << "aviso: " << guardadas << " guardadas, mensajes: " << g.textos().join(u"; "_s)
            << "\n";
    w.close();
    return {cifras(tv), cifras(tb)};
}

/// The exit side of the database of `preparar`: point 3 "Despacho" dispatches by vehicle, with
/// one open trip (its id is returned), and the units the exit scans take may leave it. For
/// scan s the window takes units 8s + 2 + s % 2 and the baseline 8s + 6 + s % 2: units with
/// a remainder of 2 by 4 enter 2 and 3 (they leave 3 after their entry there), units with
/// a remainder of 3 leave 2 (they leave 3 straight after the point before).
int prepararSalidas(const QString &ruta, int escaneos)
{
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL VALUES (3, '01', 3, 'Despacho', 'N', "
                "'S', 'S', 'S', 'N', 'S')"_s);
    db.ejecutar(
        u"INSERT INTO VEHICULOS (VEHI_COD, VEHI_DESCRIPCION) VALUES ('CAM1', 'Camión 1')"_s);
    const int viaje = db.valor(u"SELECT NEXT VALUE FOR GEN_VIDE_ID FROM RDB$DATABASE"_s).toInt();
    db.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, "
                "VIDE_FECHA, VIDE_ABIERTO) VALUES (?, 'CAM1', 1, CURRENT_DATE, 'S')"_s,
                {viaje});
    db.ejecutar(
        u"EXECUTE BLOCK (N INTEGER = ?) AS DECLARE S INTEGER = 0; DECLARE K INTEGER; "
        "DECLARE I INTEGER; DECLARE T TIMESTAMP; BEGIN "
        "T = DATEADD(-1 HOUR TO CURRENT_TIMESTAMP); "
        "WHILE (S < N) DO BEGIN K = 0; "
        "WHILE (K < 2) DO BEGIN I = 8 * S + 2 + MOD(S, 2) + 4 * K; T = DATEADD(1 MILLISECOND "
        "TO T); "
        "IF (MOD(I, 4) = 2) THEN BEGIN "
        "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 2, :T, "
        "'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); "
        "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 3, :T, "
        "'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); END ELSE "
        "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 2, :T, "
        "'LAV' || LPAD(:I, 9, '0'), 'LAV', 'N'); "
        "K = K + 1; END S = S + 1; END END"_s,
        {escaneos});
    return viaje;
}

/// Picks the open trip as an operator does: "Viajes abiertos", a double click on its row.
bool tomarViaje(Tfsalida &w, int viaje)
{
    QTest::mouseClick(w.findChild<QPushButton *>(u"SBViajes"_s), Qt::LeftButton);
    auto *panel = w.findChild<QWidget *>(u"PanelAbiertos"_s);
    auto *grilla = w.findChild<Rejilla *>(u"GrillaViajes"_s);
    if (!panel || !grilla || !QTest::qWaitForWindowExposed(panel))
        return false;
    const QModelIndex fila = grilla->proxy()->index(0, 0);
    if (!fila.isValid())
        return false;
    QTableView *vista = grilla->vista();
    const QPoint centro = vista->visualRect(fila).center();
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, centro);
    return !panel->isVisible() && w.viajeActual() == viaje;
}

struct ResultadoSalida
{
    Cifras ventana, base;
    int movimientos = 0; ///< in the database when the scans began
};

ResultadoSalida medirSalida(const QString &ruta, int escaneos, prueba::Grabadora &g)
{
    const int viaje = prepararSalidas(ruta, escaneos);
    Tfdm modulo(g);
    modulo.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    modulo.cargue_configuracion();
    modulo.sesion.punto_venta = 3;
    modulo.sesion.color_final_ventana = u"16777215"_s;
    TfdmArt art(modulo.Tramvel);
    Tdmctrinv ctrinv(modulo.Tramvel);
    Tfsalida w(modulo, art, ctrinv);
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        out << "aviso: la ventana no se activó\n";
    if (!tomarViaje(w, viaje))
        out << "aviso: no se tomó el viaje " << viaje << "\n";
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        out << "aviso: la ventana no volvió a activarse\n";
    w.Cod->setFocus();
    ResultadoSalida r;
    r.movimientos = modulo.Tramvel.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt();
    const Escaneo salida{u"EXECUTE PROCEDURE RUTA_RECHAZO(?, 3, 'N', 0)"_s,
                         u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                         "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA, MVIN_VEHICULO, MVIN_VIAJE) "
                         "VALUES (?, 3, ?, ?, 'LAV', 'N', ?, ?)"_s,
                         {u"CAM1"_s, viaje}};
    // Window and baseline take turns by batches, each with the same mix of units.
    std::vector<double> tv, tb;
    const int tanda = 100;
    for (int i = 0; i < escaneos; i += tanda) {
        QStringList a, b;
        for (int s = i; s < std::min(escaneos, i + tanda); ++s) {
            a << u"LAV%1"_s.arg(8 * s + 2 + s % 2, 9, 10, QLatin1Char('0'));
            b << u"LAV%1"_s.arg(8 * s + 6 + s % 2, 9, 10, QLatin1Char('0'));
        }
        auto x = ventana(w, a);
        auto y = base(modulo.Tramvel, salida, b);
        tv.insert(tv.end(), x.begin(), x.end());
        tb.insert(tb.end(), y.begin(), y.end());
    }
    const int guardadas =
        modulo.Tramvel
            .valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 3 "
                   "AND MVIN_ENTRADA = 'N' AND MVIN_VIAJE = ? "
                   "AND MVIN_VEHICULO = 'CAM1'"_s,
                   {viaje})
            .toInt();
    if (guardadas != 2 * escaneos || !g.mensajes.isEmpty())
        out << "aviso: " << guardadas
            << " salidas guardadas, mensajes: " << g.textos().join(u"; "_s) << "\n";
    w.close();
    r.ventana = cifras(tv);
    r.base = cifras(tb);
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    plataforma::zonaHorariaFija();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int grande = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1'000'000;
    const int escaneos = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000;
    prueba::Bases bases;
    prueba::Grabadora g;

    const Resultado chica = medir(preparar(bases, 10'000), 10'000, escaneos, g);
    const QString rutaGrande = preparar(bases, grande);
    const Resultado enorme = medir(rutaGrande, grande, escaneos, g);
    const ResultadoSalida salida = medirSalida(rutaGrande, escaneos, g);
    auto linea = [](const QString &que, const Cifras &c) {
        out << u"  %1 mediana %2 ms, p99 %3 ms\n"_s.arg(que)
                   .arg(c.mediana, 0, 'f', 2)
                   .arg(c.p99, 0, 'f', 2);
    };
    out << u"escaneo en la ventana de entradas, %1 escaneos:\n"_s.arg(escaneos);
    out << u" con 10000 movimientos:\n"_s;
    linea(u"ventana"_s, chica.ventana);
    linea(u"base   "_s, chica.base);
    out << u" con %1 movimientos:\n"_s.arg(grande);
    linea(u"ventana"_s, enorme.ventana);
    linea(u"base   "_s, enorme.base);
    out << u"razón ventana/base = %1 (meta <= 1.5)\n"_s.arg(
        enorme.ventana.mediana / enorme.base.mediana, 0, 'f', 2);
    out << u"razón mediana %1/10000 = %2 (meta <= 1.2)\n"_s.arg(grande).arg(
        enorme.ventana.mediana / chica.ventana.mediana, 0, 'f', 2);
    out << u"escaneo en la ventana de salidas (punto con vehículo, viaje abierto), "
           "%1 escaneos, con %2 movimientos:\n"_s.arg(escaneos)
               .arg(salida.movimientos);
    linea(u"ventana"_s, salida.ventana);
    linea(u"base   "_s, salida.base);
    out << u"razón mediana ventana/base = %1 (meta <= 1.3)\n"_s.arg(
        salida.ventana.mediana / salida.base.mediana, 0, 'f', 2);
    out << u"razón p99 ventana/base = %1 (meta <= 1.5)\n"_s.arg(
        salida.ventana.p99 / salida.base.p99, 0, 'f', 2);
    return 0;
}
