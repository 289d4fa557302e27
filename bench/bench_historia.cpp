// The history of a unit code in a company of 10,000,000 movements: the rules' read of a
// unit's whole history (names, trip, remissions, where it is now) and the window from Enter
// to the rows shown, against a bare indexed read of the same unit's movements, alternating
// over units spread across the table.
//
//   bench_historia [movimientos] [rondas] [--cache CARPETA]   (default 10000000 200)
//
// The generated database is kept in the cache folder (default ~/.cache/inventario-bench),
// named by its size and schema version, and reused by the next run of the same size: the
// 10,000,000 movements take a while to make on a small machine. Delete the file to make it
// again.

#include "base/nucleo/dm.h"
#include "base/plataforma/zonahoraria.h"
#include "db/guiones.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "seguimiento/reglas/historiacodigo.h"
#include "seguimiento/ventanas/historiacodigo.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString codigo(int unidad)
{
    return u"LAV%1"_s.arg(unidad, 9, 10, QChar(u'0'));
}

// Units of the history: each enters point 1 and goes through points 2, 3 and 4 (entry, exit),
// leaving point 4 on one of 100 trips; one in ten is returned from point 2 to point 1 on
// the way (nine movements instead of seven). A unit's movements are a second apart, every
// unit after the one before, up to the moment given. Every insert goes through the route's
// triggers, as a scan does.
const auto kBloque =
    u"EXECUTE BLOCK (I0 INTEGER = ?, U INTEGER = ?, F0 INTEGER = ?, N INTEGER = ?, "
    "AHORA TIMESTAMP = ?) RETURNS (F INTEGER) AS "
    "DECLARE I INTEGER; DECLARE K INTEGER; DECLARE J INTEGER; DECLARE PASOS INTEGER; "
    "DECLARE P INTEGER; DECLARE V INTEGER; DECLARE C VARCHAR(20); BEGIN "
    "F = F0; I = I0; "
    "WHILE (I < I0 + U) DO BEGIN "
    "  C = 'LAV' || LPAD(I, 9, '0'); PASOS = IIF(MOD(I, 10) = 0, 9, 7); K = 0; "
    "  WHILE (K < PASOS) DO BEGIN "
    // Steps with a return: entry 1, entry 2, return 1, entry 2, exit 2, entry 3, exit 3,
    // entry 4, exit 4; without, the same less the second and third.
    "    J = IIF(PASOS = 9, K, IIF(K < 2, K, K + 2)); "
    "    P = DECODE(J, 0, 1, 1, 2, 2, 1, 3, 2, 4, 2, 5, 3, 6, 3, 7, 4, 4); "
    "    V = IIF(J = 8, 1 + MOD(I, 100), NULL); F = F + 1; "
    "    INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
    "    MVIN_ARTICULO, MVIN_ENTRADA, MVIN_DEVOLUCION, BDOP_ID, MVIN_VIAJE, MVIN_VEHICULO, "
    "    MVIN_MOTIVODEV) VALUES (:F, :P, DATEADD(:F - :N SECOND TO :AHORA), :C, 'LAV', "
    "    IIF(:J IN (4, 6, 8), 'N', 'S'), IIF(:J = 2, 'S', 'N'), 2 * :P - 1, :V, "
    "    IIF(:V IS NULL, NULL, 'TRK01'), IIF(:J = 2, 'Golpe', NULL)); "
    "    K = K + 1; END "
    "  I = I + 1; END "
    "SUSPEND; END"_s;

/// Fills a new demo company with about `movimientos` movements; returns how many units.
int generar(const QString &ruta, int movimientos)
{
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    // 100 open trips of TRK01; the demo's eight remissions travel on the first eight.
    db.ejecutar(u"EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 100) DO BEGIN "
                "INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, "
                "VIDE_ABIERTO) VALUES (:I, 'TRK01', 1, CURRENT_DATE, 'S'); "
                "IF (I <= 8) THEN INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, "
                "VIDR_IDREM) VALUES (:I, 1, :I); I = I + 1; END END"_s);
    // 7.2 movements per unit on average.
    const int unidades = int(movimientos / 7.2);
    const QDateTime ahora = QDateTime::currentDateTime().addSecs(-60);
    QElapsedTimer t;
    t.start();
    int f = 0;
    constexpr int kUnidadesPorBloque = 20'000; // one commit each: a bounded undo log
    for (int i = 0; i < unidades; i += kUnidadesPorBloque) {
        const int u = std::min(kUnidadesPorBloque, unidades - i);
        f = db.primeraFila(kBloque, {i, u, f, movimientos, ahora}).value(0).toInt();
        if ((i / kUnidadesPorBloque) % 25 == 24)
            out << u"  %1 movimientos en %2 s\n"_s.arg(f).arg(t.elapsed() / 1000.0, 0, 'f', 0)
                << Qt::flush;
    }
    // Ids go on after the history, by a step: restarting a sequence is the owner's.
    db.valor(u"SELECT GEN_ID(GEN_MVIN_ID, CAST(? AS BIGINT) - GEN_ID(GEN_MVIN_ID, 0)) FROM "
             "RDB$DATABASE"_s,
             {f + 10});
    out << u"datos: %1 movimientos de %2 unidades en %3 s\n"_s.arg(f).arg(unidades).arg(
        t.elapsed() / 1000.0, 0, 'f', 0);
    return unidades;
}

} // namespace

int main(int argc, char *argv[])
{
    plataforma::zonaHorariaFija();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                    u"/inventario-bench"_s;
    if (const qsizetype i = args.indexOf(u"--cache"_s); i >= 0 && i + 1 < args.size()) {
        cache = args.at(i + 1);
        args.remove(i, 2);
    }
    const int movimientos = args.size() > 0 ? args.at(0).toInt() : 10'000'000;
    const int rondas = args.size() > 1 ? args.at(1).toInt() : 200;
    if (movimientos < 100 || rondas < 1) {
        out << "uso: bench_historia [movimientos >= 100] [rondas >= 1] [--cache CARPETA]\n";
        return 2;
    }

    prueba::Bases bases;
    prueba::instalarEn(bases.carpeta());
    QDir().mkpath(cache);
    const QString ruta = u"%1/historia-%2-v%3.fdb"_s.arg(cache)
                             .arg(movimientos)
                             .arg(db::versionActual(u"compania"_s));
    const int unidades = int(movimientos / 7.2);
    if (QFile::exists(ruta)) {
        out << u"base reutilizada: %1\n"_s.arg(ruta);
    } else {
        // Made aside and moved in once complete: an interrupted run leaves nothing to reuse.
        const QString nueva = bases.compania(true);
        generar(nueva, movimientos);
        if (!QFile::rename(nueva, ruta) && !QFile::copy(nueva, ruta)) {
            out << u"no se pudo guardar la base en %1\n"_s.arg(ruta);
            return 1;
        }
        out << u"base guardada en %1\n"_s.arg(ruta);
    }

    prueba::Grabadora g;
    Tfdm modulo(g);
    // A supervisor, with only his rights, reads the history.
    modulo.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::supervisor));
    modulo.cargue_configuracion();
    bd::Conexion &db = modulo.Tramvel;

    // The baseline: the unit's movements by the code's index in time order, every column
    // the history shows, the statement prepared once as the rules keep theirs.
    bd::Sentencia directa(
        db,
        u"SELECT M.MVIN_ID, M.MVIN_FECHA, M.BODC_COD, M.MVIN_ENTRADA, M.MVIN_DEVOLUCION, "
        "M.BDOP_ID, M.MVIN_NRODOC, M.MVIN_VIAJE, M.MVIN_VEHICULO, M.MVIN_MOTIVODEV, "
        "M.MVIN_ARTICULO FROM MOVIMIENTO_INVENTARIO M WHERE M.MVIN_CODIGO = ? "
        "ORDER BY M.MVIN_FECHA, M.MVIN_ID"_s);
    auto base = [&](const QString &c) {
        QElapsedTimer t;
        t.start();
        int filas = 0;
        {
            bd::Transaccion tr(db, bd::Transaccion::Modo::Lectura);
            directa.ejecutar(tr, {c});
            while (directa.siguiente()) {
                (void)directa.fila();
                ++filas;
            }
            tr.confirmar();
        }
        Q_ASSERT(filas >= 7);
        return double(t.nsecsElapsed()) / 1e6;
    };
    seguimiento::HistoriaCodigo reglas(db);
    auto historia = [&](const QString &c) {
        QElapsedTimer t;
        t.start();
        const seguimiento::Historia h = reglas.consultar(c);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (h.pasos.size() < 7)
            qFatal("la unidad %s no tiene su historia", qPrintable(c));
        return ms;
    };
    VentanaHistoria w(modulo);
    w.resize(1000, 600);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        qFatal("la ventana no se muestra");
    auto ventana = [&](const QString &c) {
        w.Cod->setText(c);
        QElapsedTimer t;
        t.start();
        QTest::keyClick(w.Cod, Qt::Key_Return);
        QCoreApplication::processEvents(); // the grid paints its rows
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (w.historia().pasos.size() < 7)
            qFatal("la ventana no muestra la historia de %s", qPrintable(c));
        return ms;
    };

    // Units spread over the whole table, each read by the three in turn so that the page
    // cache treats them alike.
    QRandomGenerator azar(20261218);
    const QString primera = codigo(0);
    base(primera);
    historia(primera);
    ventana(primera);
    std::vector<double> tb, th, tv;
    for (int r = 0; r < rondas; ++r) {
        const QString c = codigo(int(azar.bounded(unidades)));
        switch (r % 3) {
        case 0:
            tb.push_back(base(c));
            th.push_back(historia(c));
            tv.push_back(ventana(c));
            break;
        case 1:
            th.push_back(historia(c));
            tv.push_back(ventana(c));
            tb.push_back(base(c));
            break;
        default:
            tv.push_back(ventana(c));
            tb.push_back(base(c));
            th.push_back(historia(c));
        }
    }
    const double mb = mediana(tb), mh = mediana(th), mv = mediana(tv);
    out << u"%1 movimientos, %2 unidades, %3 rondas (medianas)\n"_s.arg(movimientos)
               .arg(unidades)
               .arg(rondas);
    out << u"lectura directa por el índice del código: %1 ms\n"_s.arg(mb, 0, 'f', 3);
    out << u"historia (reglas): %1 ms, razón %2 (meta <= 1.3)\n"_s.arg(mh, 0, 'f', 3)
               .arg(mh / mb, 0, 'f', 2);
    out << u"ventana, de Enter a las filas pintadas: %1 ms, razón %2\n"_s.arg(mv, 0, 'f', 3)
               .arg(mv / mb, 0, 'f', 2);
    return 0;
}
