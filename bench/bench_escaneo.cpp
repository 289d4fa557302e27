// Scanning into the real entry window (offscreen), per scan from Enter to stored, at a
// control point of a company database holding 10,000 and then 1,000,000 movements, against
// a baseline that runs the same SQL work (route query, point order, id procedure, insert)
// with bare statements in the same run.
//
//   bench_escaneo [movimientos] [escaneos]      (default 1000000 2000)

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "seguimiento/ventanas/entrada.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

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
    db.conectar(prueba::Bases::duenio(ruta));
    db.ejecutar(QStringLiteral("INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"));
    db.ejecutar(QStringLiteral("INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', 'N', "
                               "'S', 'N', 'S', 'N', 'N')"));
    db.ejecutar(QStringLiteral(
        "INSERT INTO BODEGA_CONTROL VALUES (2, '01', 2, 'Calidad', 'N', 'S', 'S', 'S', 'N', 'N')"));
    db.ejecutar(
        QStringLiteral("INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"));
    // Units that entered point 1, one in four also point 2, over the last year; in time
    // order, as the route allows.
    db.ejecutar(
        QStringLiteral(
            "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE F INTEGER = 0; BEGIN "
            "WHILE (F < N) DO BEGIN "
            "F = F + 1; INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
            "MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:F, 1, DATEADD(-(:N - :F) * 30 SECOND TO "
            "CURRENT_TIMESTAMP), "
            "'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); "
            "IF (MOD(I, 4) = 3 AND F < N) THEN BEGIN F = F + 1; "
            "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:F, 2, DATEADD(-(:N - :F) * 30 SECOND TO "
            "CURRENT_TIMESTAMP), "
            "'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); END "
            "I = I + 1; END END"),
        {movimientos});
    db.ejecutar(QStringLiteral("ALTER SEQUENCE GEN_MVIN_ID RESTART WITH %1").arg(movimientos + 10));
    return ruta;
}

/// Bare statements doing what one accepted scan at point 2 does.
std::vector<double> base(bd::Conexion &db, int escaneos, int desde)
{
    bd::Sentencia ruta(db, QStringLiteral("EXECUTE PROCEDURE RUTA_RECHAZO(?, 2, 'S', 0)"));
    bd::Sentencia id(db, QStringLiteral("EXECUTE PROCEDURE CAMBIE_ID_MOVINV"));
    bd::Sentencia insertar(db,
                           QStringLiteral("INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, "
                                          "MVIN_FECHA, MVIN_CODIGO, MVIN_ARTICULO, "
                                          "MVIN_ENTRADA) VALUES (?, 2, ?, ?, 'LAV', 'S')"));
    std::vector<double> t;
    for (int i = 0; i < escaneos; ++i) {
        const QString codigo =
            QStringLiteral("LAV%1").arg(desde + 4 * i + 1, 9, 10, QLatin1Char('0'));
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
        insertar.ejecutar(escritura, {nuevo, QDateTime::currentDateTime(), codigo});
        escritura.confirmar();
        t.push_back(double(r.nsecsElapsed()) / 1e6);
    }
    return t;
}

std::vector<double> ventana(Tfentrada &w, int escaneos, int desde)
{
    std::vector<double> t;
    for (int i = 0; i < escaneos; ++i) {
        const QString codigo = QStringLiteral("LAV%1").arg(desde + 4 * i, 9, 10, QLatin1Char('0'));
        QTest::keyClicks(w.Cod, codigo);
        QElapsedTimer r;
        r.start();
        QTest::keyClick(w.Cod, Qt::Key_Return); // check, store, next record
        t.push_back(double(r.nsecsElapsed()) / 1e6);
    }
    return t;
}

struct Resultado
{
    Cifras ventana, base;
};

Resultado medir(prueba::Bases &bases, int movimientos, int escaneos, prueba::Grabadora &g)
{
    const QString ruta = preparar(bases, movimientos);
    Tfdm modulo(g);
    modulo.Tramvel.conectar(prueba::Bases::duenio(ruta));
    modulo.cargue_configuracion();
    modulo.sesion.punto_venta = 2;
    modulo.sesion.color_final_ventana = QStringLiteral("16777215");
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
    for (int i = 0; i < escaneos; i += tanda) {
        auto a = ventana(w, tanda, 4 * i);
        auto b = base(modulo.Tramvel, tanda, 4 * i);
        tv.insert(tv.end(), a.begin(), a.end());
        tb.insert(tb.end(), b.begin(), b.end());
    }
    const int guardadas =
        modulo.Tramvel
            .valor(QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 2 "
                                  "AND MVIN_ID > ?"),
                   {movimientos})
            .toInt();
    if (guardadas != 2 * escaneos || !g.mensajes.isEmpty())
        out << "aviso: " << guardadas
            << " guardadas, mensajes: " << g.textos().join(QStringLiteral("; ")) << "\n";
    w.close();
    return {cifras(tv), cifras(tb)};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int grande = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1'000'000;
    const int escaneos = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 2000;
    prueba::Bases bases;
    prueba::Grabadora g;

    const Resultado chica = medir(bases, 10'000, escaneos, g);
    const Resultado enorme = medir(bases, grande, escaneos, g);
    auto linea = [](const QString &que, const Cifras &c) {
        out << QStringLiteral("  %1 mediana %2 ms, p99 %3 ms\n")
                   .arg(que)
                   .arg(c.mediana, 0, 'f', 2)
                   .arg(c.p99, 0, 'f', 2);
    };
    out << QStringLiteral("escaneo en la ventana de entradas, %1 escaneos:\n").arg(escaneos);
    out << QStringLiteral(" con 10000 movimientos:\n");
    linea(QStringLiteral("ventana"), chica.ventana);
    linea(QStringLiteral("base   "), chica.base);
    out << QStringLiteral(" con %1 movimientos:\n").arg(grande);
    linea(QStringLiteral("ventana"), enorme.ventana);
    linea(QStringLiteral("base   "), enorme.base);
    out << QStringLiteral("razón ventana/base = %1 (meta <= 1.5)\n")
               .arg(enorme.ventana.mediana / enorme.base.mediana, 0, 'f', 2);
    out << QStringLiteral("razón mediana %1/10000 = %2 (meta <= 1.2)\n")
               .arg(grande)
               .arg(enorme.ventana.mediana / chica.ventana.mediana, 0, 'f', 2);
    return 0;
}
