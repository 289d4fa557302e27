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

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

QString codigo(int unidad)
{
    return u"LAV%1"_s.arg(unidad, 9, 10, QLatin1Char('0'));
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
        a.asignar(u"BODC_COD"_s, 2);
        a.asignar(u"MVIN_ENTRADA"_s, u"S"_s);
        a.asignar(u"MVIN_CODIGO"_s, c);
        a.asignar(u"MVIN_ARTICULO"_s, r.articulo);
        if (!registro.grabar()) {
            out << "no grabado en la estación\n";
            return 1;
        }
    }
    const double estacion = double(reloj.nsecsElapsed()) / 1e6 / n;

    // The same number of scans taken while the server was away, then replayed.
    QTemporaryDir dir;
    seguimiento::DiarioEstacion diario(dir.filePath(u"pendientes.jsonl"_s));
    const QDateTime t0 = QDateTime::currentDateTime();
    reloj.restart();
    for (int i = 0; i < n; ++i)
        diario.anotar(t0.addMSecs(i),
                      unidades.at(2 * i + 1),
                      {{u"BODC_COD"_s, 2},
                       {u"MVIN_ENTRADA"_s, u"S"_s},
                       {u"MVIN_ARTICULO"_s, u"LAV"_s},
                       {u"MVIN_ID"_s, 0}});
    const double anotar = double(reloj.nsecsElapsed()) / 1e6 / n;
    reloj.restart();
    const seguimiento::ResultadoReproduccion r = seguimiento::reproducir(diario, db);
    const double reproduccion = double(reloj.nsecsElapsed()) / 1e6 / n;

    // Stored once each, in scan order.
    QStringList guardadas;
    for (const QVariantList &f :
         db.filas(u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO "
                  "WHERE BODC_COD = 2 AND MVIN_FECHA >= ? ORDER BY MVIN_ID"_s,
                  {t0}))
        guardadas << f.at(0).toString();
    QStringList esperadas;
    for (int i = 0; i < n; ++i)
        esperadas << unidades.at(2 * i + 1);
    const bool enOrden = r.grabadas == n && r.rechazadas == 0 && guardadas == esperadas;

    out << u"diario de la estación, %1 lecturas:\n"_s.arg(n);
    out << u"  escaneo de la estación     %1 ms\n"_s.arg(estacion, 0, 'f', 2);
    out << u"  anotar sin servidor        %1 ms\n"_s.arg(anotar, 0, 'f', 2);
    out << u"  reproducir (por lectura)   %1 ms\n"_s.arg(reproduccion, 0, 'f', 2);
    out << u"razón reproducir/escaneo = %1 (meta <= 1.3)\n"_s.arg(
        reproduccion / estacion, 0, 'f', 2);
    out << u"grabadas %1 de %2, en orden y una vez cada una: %3\n"_s.arg(r.grabadas)
               .arg(n)
               .arg(enOrden ? u"sí"_s : u"NO"_s);
    return enOrden ? 0 : 1;
}
