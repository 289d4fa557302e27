// The replay of a station's journal: 1,000 scans taken while the server was away, stored
// in scan order through the server's route rule once it answers, per scan against the
// station's own scan (what a scanning window does for a code: the route rules, a fresh
// movement record, a new id, the store) measured on the same database in the same run.
// Then checks that every replayed scan was stored once, in scan order.
//
//   bench_diario [escaneos]      (default 1000; a company of 10,000 movements, embedded)

#include "articulos/reglas/dmart.h"
#include "base/plataforma/zonahoraria.h"
#include "historia.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/diario.h"
#include "seguimiento/reglas/registromovimiento.h"
#include "seguimiento/reglas/reglasruta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

QString codigo(int unidad)
{
    return QStringLiteral("LAV%1").arg(unidad, 9, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char *argv[])
{
    plataforma::zonaHorariaFija();
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    prueba::Bases bases;
    const QString ruta = bases.compania();
    {
        bd::Conexion admin;
        admin.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
        historiaDeEscaneo(admin, 10'000);
    }
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::operario));
    // Units at point 1 that never went on (every fourth did): each enters point 2 once.
    QStringList unidades;
    for (int i = 0; unidades.size() < 2 * n; ++i)
        if (i % 4 != 3)
            unidades << codigo(i);

    // The station's scan, as bench_estaciones scans.
    TfdmArt articulos(db);
    seguimiento::ReglasRuta reglas(db, articulos);
    seguimiento::RegistroMovimiento registro(db);
    reglas.punto(2);
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < n; ++i) {
        const QString c = unidades.at(2 * i);
        const seguimiento::Revision r = reglas.revisar(c, {}, 2, seguimiento::Movimiento::Entrada);
        if (!r.aceptado()) {
            out << "rechazado en la estación: " << r.mensaje << '\n';
            return 1;
        }
        registro.nuevo();
        auto &a = registro.CActivo;
        a.asignar(QStringLiteral("BODC_COD"), 2);
        a.asignar(QStringLiteral("MVIN_ENTRADA"), QStringLiteral("S"));
        a.asignar(QStringLiteral("MVIN_CODIGO"), c);
        a.asignar(QStringLiteral("MVIN_ARTICULO"), r.articulo);
        if (!registro.grabar()) {
            out << "no grabado en la estación\n";
            return 1;
        }
    }
    const double estacion = double(reloj.nsecsElapsed()) / 1e6 / n;

    // The same number of scans taken while the server was away, then replayed.
    QTemporaryDir dir;
    seguimiento::DiarioEstacion diario(dir.filePath(QStringLiteral("pendientes.jsonl")));
    const QDateTime t0 = QDateTime::currentDateTime();
    reloj.restart();
    for (int i = 0; i < n; ++i)
        diario.anotar(t0.addMSecs(i),
                      unidades.at(2 * i + 1),
                      {{QStringLiteral("BODC_COD"), 2},
                       {QStringLiteral("MVIN_ENTRADA"), QStringLiteral("S")},
                       {QStringLiteral("MVIN_ARTICULO"), QStringLiteral("LAV")},
                       {QStringLiteral("MVIN_ID"), 0}});
    const double anotar = double(reloj.nsecsElapsed()) / 1e6 / n;
    reloj.restart();
    const seguimiento::ResultadoReproduccion r = seguimiento::reproducir(diario, db);
    const double reproduccion = double(reloj.nsecsElapsed()) / 1e6 / n;

    // Stored once each, in scan order.
    QStringList guardadas;
    for (const QVariantList &f :
         db.filas(QStringLiteral("SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO "
                                 "WHERE BODC_COD = 2 AND MVIN_FECHA >= ? ORDER BY MVIN_ID"),
                  {t0}))
        guardadas << f.at(0).toString();
    QStringList esperadas;
    for (int i = 0; i < n; ++i)
        esperadas << unidades.at(2 * i + 1);
    const bool enOrden = r.grabadas == n && r.rechazadas == 0 && guardadas == esperadas;

    out << QStringLiteral("diario de la estación, %1 lecturas:\n").arg(n);
    out << QStringLiteral("  escaneo de la estación     %1 ms\n").arg(estacion, 0, 'f', 2);
    out << QStringLiteral("  anotar sin servidor        %1 ms\n").arg(anotar, 0, 'f', 2);
    out << QStringLiteral("  reproducir (por lectura)   %1 ms\n").arg(reproduccion, 0, 'f', 2);
    out << QStringLiteral("razón reproducir/escaneo = %1 (meta <= 1.3)\n")
               .arg(reproduccion / estacion, 0, 'f', 2);
    out << QStringLiteral("grabadas %1 de %2, en orden y una vez cada una: %3\n")
               .arg(r.grabadas)
               .arg(n)
               .arg(enOrden ? QStringLiteral("sí") : QStringLiteral("NO"));
    return enOrden ? 0 : 1;
}
