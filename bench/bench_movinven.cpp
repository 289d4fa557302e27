// The movements browser on a point with 200,000 movements in the current month, in a
// company database of 1,000,000 movements: time until the first rows are shown, against
// a bare indexed read of the first 1000 movements of that point and month; memory; the
// minute refresh.
//
//   bench_movinven [total] [del mes]      (default 1000000 200000)
//   bench_movinven --base RUTA            an existing company database (a history made by
//                                         inventario-instalar historia), read only: the
//                                         point with most movements this month

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/archivos.h"
#include "base/plataforma/zonahoraria.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "seguimiento/ventanas/movinven.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTableView>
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

/// A database with one point: the month's share of the movements spread over this month up
/// to now, the rest over the months before.
void generar(const QString &ruta, int total, int delMes, const QDate &inicioMes)
{
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', "
                "'N', 'S', 'N', 'S', 'N', 'N')"_s);
    db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"_s);
    QElapsedTimer t;
    t.start();
    // Every unit enters the point once.
    const qint64 segundosMes = inicioMes.startOfDay().secsTo(QDateTime::currentDateTime());
    db.ejecutar(u"EXECUTE BLOCK (N INTEGER = ?, M INTEGER = ?, S BIGINT = ?, D TIMESTAMP = ?) AS "
                "DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:I + 1, 1, "
                "IIF(:I < :M, DATEADD(CAST(:I * (:S - 60) / :M AS INTEGER) SECOND TO :D), "
                "DATEADD(-1 - MOD(:I, 300) DAY TO :D)), 'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); "
                "I = I + 1; END END"_s,
                {total, delMes, segundosMes, inicioMes.startOfDay()});
    out << u"datos: %1 movimientos (%2 del mes) en %3 s\n"_s.arg(total).arg(delMes).arg(
        t.elapsed() / 1000.0, 0, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    plataforma::zonaHorariaFija();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDate hoy = QDate::currentDate();
    const QDate inicioMes(hoy.year(), hoy.month(), 1);
    const QDateTime inicio = inicioMes.startOfDay(), fin = hoy.addDays(1).startOfDay();
    const QStringList args = app.arguments().mid(1);
    prueba::Bases bases;
    QString ruta;
    int punto = 1;
    int delMes = 0;
    if (args.value(0) == u"--base"_s) {
        ruta = args.value(1);
        bd::Conexion db;
        db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
        bd::Transaccion tr(db, bd::Transaccion::Modo::Lectura);
        bd::Sentencia puntos(db, u"SELECT BODC_COD FROM BODEGA_CONTROL"_s);
        bd::Sentencia cuenta(db,
                             u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE "
                             "BODC_COD = ? AND MVIN_FECHA >= ? AND MVIN_FECHA < ?"_s);
        bd::Sentencia todos(db, u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s);
        puntos.ejecutar(tr);
        while (puntos.siguiente()) {
            const int p = puntos.valor(0).toInt();
            cuenta.ejecutar(tr, {p, inicio, fin});
            cuenta.siguiente();
            if (const int n = cuenta.valor(0).toInt(); n > delMes) {
                delMes = n;
                punto = p;
            }
            cuenta.cerrar();
        }
        todos.ejecutar(tr);
        todos.siguiente();
        out << u"base %1: %2 movimientos; el punto %3 tiene %4 este mes\n"_s.arg(ruta)
                   .arg(todos.valor(0).toLongLong())
                   .arg(punto)
                   .arg(delMes);
    } else {
        const int total = args.size() > 0 ? args.at(0).toInt() : 1'000'000;
        delMes = args.size() > 1 ? args.at(1).toInt() : 200'000;
        ruta = bases.compania();
        generar(ruta, total, delMes, inicioMes);
    }

    prueba::Grabadora g;
    Tfdm modulo(g);
    modulo.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    modulo.cargue_configuracion();
    modulo.sesion.es_administrador = true;
    TfdmArt art(modulo.Tramvel);

    // The baseline is a bare indexed read of the first 1000 movements of the point and
    // range in the browser's order: prepare, run, read them, close the cursor and its
    // transaction (the window closes the previous one on each calculation).
    auto base = [&] {
        QElapsedTimer t;
        t.start();
        {
            bd::Transaccion tr(modulo.Tramvel, bd::Transaccion::Modo::Lectura);
            bd::Sentencia s(modulo.Tramvel,
                            u"SELECT M.MVIN_ARTICULO, M.MVIN_CODIGO, M.BODC_COD, "
                            "M.MVIN_ENTRADA, M.MVIN_FECHA FROM MOVIMIENTO_INVENTARIO M "
                            "WHERE M.BODC_COD = ? AND M.MVIN_FECHA >= ? AND M.MVIN_FECHA < ? "
                            "ORDER BY M.MVIN_FECHA, M.MVIN_ID"_s);
            s.ejecutar(tr, {punto, inicio, fin});
            for (int i = 0; i < 1000 && s.siguiente(); ++i)
                (void)s.fila();
        }
        return double(t.nsecsElapsed()) / 1e6;
    };
    // The procedure the window reads, bare: what the window adds is the rest.
    auto procedimiento = [&] {
        QElapsedTimer t;
        t.start();
        {
            bd::Transaccion tr(modulo.Tramvel, bd::Transaccion::Modo::Lectura);
            bd::Sentencia s(modulo.Tramvel, u"SELECT * FROM MOVIMIENTO_CONTROL(?, ?, ?)"_s);
            s.ejecutar(tr, {punto, inicioMes, hoy});
            for (int i = 0; i < 1000 && s.siguiente(); ++i)
                (void)s.fila();
        }
        return double(t.nsecsElapsed()) / 1e6;
    };
    Tfmovinven w(modulo);
    w.resize(1000, 700);
    w.show();
    w.LBod->setCurrentIndex(w.LBod->findData(punto));
    w.desde->setDate(inicioMes);
    w.hasta->setDate(hoy);
    auto ventana = [&] {
        QElapsedTimer t;
        t.start();
        w.calcular();
        QCoreApplication::processEvents(); // the grid paints its first rows
        return double(t.nsecsElapsed()) / 1e6;
    };
    base();
    ventana();
    std::vector<double> tb, tv, tp;
    for (int i = 0; i < 7; ++i) {
        tb.push_back(base());
        tv.push_back(ventana());
        tp.push_back(procedimiento());
    }
    out << u"el procedimiento solo, 1000 filas: %1 ms\n"_s.arg(mediana(tp), 0, 'f', 1);
    const double mb = mediana(tb), mv = mediana(tv);
    out << u"primeras filas mostradas: ventana %1 ms, lectura directa de 1000 filas %2 ms, "
           "razón %3 (meta <= 1.3)\n"_s.arg(mv, 0, 'f', 1)
               .arg(mb, 0, 'f', 1)
               .arg(mv / mb, 0, 'f', 2);
    out << u"filas cargadas: %1 de %2\n"_s
               .arg((*w.findChild<datos::ConjuntoDatos *>(u"CMovimiento"_s)).filas())
               .arg(delMes);
    out << u"memoria residente con la ventana abierta: %1 MiB\n"_s.arg(
        plataforma::memoriaResidente() >> 20);
    // The minute refresh holds the window while it reads: the same at any history size.
    std::vector<double> tr;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        w.Timer1Timer();
        tr.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    out << u"un refresco: %1 ms (meta <= 100 ms)\n"_s.arg(mediana(tr), 0, 'f', 1);
    // Scrolling to the end loads every packet: memory then follows the rows read, as it should.
    (*w.findChild<datos::ConjuntoDatos *>(u"CMovimiento"_s)).traerTodo();
    out << u"memoria con las %1 filas cargadas: %2 MiB\n"_s
               .arg((*w.findChild<datos::ConjuntoDatos *>(u"CMovimiento"_s)).filas())
               .arg(plataforma::memoriaResidente() >> 20);
    return 0;
}
