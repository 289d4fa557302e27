// The article search as the user types, on 100,000 articles and 1,000,000 movements: from
// the third character's keystroke until the window shows the rows, against a bare call of
// the search procedure with the same inputs reading the same rows (the window's first
// packet), alternating, in the same run.
//
//   bench_busqueda [articles] [movements] [rounds]   (default 100000 1000000 20)

#include "articulos/reglas/busqueda.h"
#include "articulos/ventanas/buscarticulos.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 20 rounds return v[10]. The vector must not be empty.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Articles named by a noun, a material and a size ("Tornillo acero 12 mm 00017"), a
/// point, and `movimientos` entries of units spread over the articles.
QString preparar(prueba::Bases &bases, int articulos, int movimientos)
{
    const QString ruta = bases.compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    QElapsedTimer t;
    t.start();
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', 'N', "
                "'S', 'N', 'S', 'N', 'N')"_s);
    // The number alone decides the name, so equal sizes give equal texts. For I = 17, 17 mod 8 = 1
    // gives 'Tuerca', 17 / 8 = 2 gives 'inox' and 17 mod 97 gives the size, hence A0000017,
    // 'Tuerca inox 17 mm 00017'. A noun covers about an eighth of the articles, a material about a
    // quarter.
    db.ejecutar(
        u"EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
        "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_PRECIO, ARTI_CONSUMO) VALUES ("
        "'A' || LPAD(:I, 7, '0'), "
        "DECODE(MOD(:I, 8), 0, 'Tornillo', 1, 'Tuerca', 2, 'Arandela', 3, 'Lavadora', "
        "4, 'Nevera', 5, 'Estufa', 6, 'Ventilador', 'Licuadora') || ' ' || "
        "DECODE(MOD(:I / 8, 4), 0, 'acero', 1, 'bronce', 2, 'inox', 'plástico') || ' ' || "
        "MOD(:I, 97) || ' mm ' || LPAD(:I, 5, '0'), MOD(:I, 1000) * 100, 0); "
        "I = I + 1; END END"_s,
        {articulos});
    // Movement F belongs to article F * 7 mod A: the third goes to A0000021. As 7 and 100,000
    // share no factor, the default million gives every article ten movements. Times are one second
    // apart and end at the present.
    db.ejecutar(
        u"EXECUTE BLOCK (N INTEGER = ?, A INTEGER = ?) AS DECLARE F INTEGER = 0; BEGIN "
        "WHILE (F < N) DO BEGIN F = F + 1; "
        "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:F, 1, DATEADD(-(:N - :F) SECOND TO "
        "CURRENT_TIMESTAMP), 'U' || LPAD(:F, 9, '0'), 'A' || LPAD(MOD(:F * 7, :A), 7, '0'), "
        "'S'); END END"_s,
        {movimientos, articulos});
    out << u"datos: %1 artículos, %2 movimientos, en %3 s\n"_s.arg(articulos)
               .arg(movimientos)
               .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    return ruta;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QApplication is built, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int articulos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100'000;
    const int movimientos = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1'000'000;
    const int rondas = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 20;
    prueba::Bases bases;
    prueba::instalarEn(bases.carpeta());
    const QString ruta = preparar(bases, articulos, movimientos);

    prueba::Grabadora g;
    Tfdm dm(g);
    dm.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    dm.cargue_configuracion();
    dm.sesion.es_administrador = true;
    dm.sesion.modulo = u"INVENTARIO"_s;
    TFBuscarticulos w(dm, 0);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.resize(1000, 600);
    w.show();
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
    QTest::qWait(200);
    auto *c = w.findChild<datos::ConjuntoDatos *>(u"CArticulos"_s);

    // Third keystroke to rows shown, in ms; `filas` gets how many the window read.
    const auto teclear = [&](const QString &palabra, int &filas) {
        // Clears the box and types two letters before the clock starts. The counter is read once
        // those events have run, so the loop below waits for a later search. The word needs at
        // least three characters.
        QTest::mouseClick(w.TxBuscar, Qt::LeftButton);
        QTest::keyClick(w.TxBuscar, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.TxBuscar, Qt::Key_Delete);
        QTest::keyClicks(w.TxBuscar, palabra.left(2));
        QCoreApplication::processEvents();
        const int antes = w.busquedas();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(w.TxBuscar, palabra.at(2).toLatin1());
        // processEvents returns at once when nothing is pending, so this spins without sleeping
        // and adds no wait of its own. It ends only when the counter moves.
        while (w.busquedas() == antes)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the grid paints the rows
        const double ms = double(t.nsecsElapsed()) / 1e6;
        filas = c->filas();
        return ms;
    };
    // The same statement and inputs, the same number of rows read, bare.
    const auto directo = [&](const QString &palabra, int filas) {
        articulos::Busqueda b{palabra, true, 1, dm.sesion.modulo, QDate::currentDate()};
        QVariantList valores;
        QString orden;
        const QString sql = articulos::BusquedaArticulos::compone_query(b, {}, valores, orden);
        QElapsedTimer t;
        t.start();
        {
            // The inner block destroys the statement and the transaction before the clock is read,
            // so ending them counts too. The row limit is tested before each fetch: filas = 50
            // means at most 50 fetches, not 51.
            bd::Transaccion tr(dm.Tramvel, bd::Transaccion::Modo::Lectura);
            bd::Sentencia s(dm.Tramvel, sql);
            s.ejecutar(tr, valores);
            for (int n = 0; n < filas && s.siguiente(); ++n)
                (void)s.fila();
        }
        return double(t.nsecsElapsed()) / 1e6;
    };

    const QStringList palabras = {
        u"tornillo"_s, u"nevera"_s, u"bronce"_s, u"ventilador"_s, u"arandela"_s};
    // The two calls that follow are a discarded first pass, which keeps first-use costs out of the
    // samples.
    int filas = 0;
    (void)teclear(palabras[0], filas);
    (void)directo(palabras[0], filas);
    std::vector<double> tv, td;
    qlonglong filasTotales = 0;
    for (int i = 0; i < rondas; ++i) {
        const QString &p = palabras[i % palabras.size()];
        // The order matters: teclear sets filas, which directo then takes as its row limit. Only
        // three letters go to directo because that is all the window has received, 'nev' for
        // 'nevera'.
        tv.push_back(teclear(p, filas));
        td.push_back(directo(p.left(3), filas));
        filasTotales += filas;
    }
    // The row average is an integer division, so rondas must not be zero. The goal is only
    // printed; missing it leaves the exit code at 0.
    out << u"búsqueda al teclear la tercera letra: mediana %1 ms (%2 filas "
           "mostradas en promedio), llamada directa al procedimiento %3 ms, razón "
           "%4 (meta <= 1.3)\n"_s.arg(mediana(tv), 0, 'f', 1)
               .arg(filasTotales / rondas)
               .arg(mediana(td), 0, 'f', 1)
               .arg(mediana(tv) / mediana(td), 0, 'f', 2);
    return 0;
}
