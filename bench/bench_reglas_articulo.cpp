// The article rules the document windows call most: the price of an article with 20 lists
// and 50 quantity-scale rows, and the stock of an article with 1,000,000 article movements,
// each against the same statements run bare (no data set) in the same run, alternating.
//
//   bench_reglas_articulo [movements] [rounds]   (default 1000000 200)

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A buffered stream with static lifetime: its destructor flushes the pending text at the end of
// the program, both on the return from main and on std::exit.
QTextStream out(stdout);

// Takes the vector by value, so sorting leaves the caller's samples in their order. The vector
// must hold at least one value. With an even count the upper of the two middle values is taken:
// 200 samples give index 100, the 101st smallest.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// One statement of the baseline: run it, read every row, close it.
void directo(bd::Conexion &db, const QString &sql, const QVariantList &valores)
{
    bd::Transaccion t(db, bd::Transaccion::Modo::Lectura);
    bd::Sentencia s(db, sql);
    s.ejecutar(t, valores);
    // Fetching belongs to the measured cost: with rows left unread the baseline would look cheaper
    // than the work it stands for.
    while (s.siguiente())
        (void)s.fila();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number becomes 0 here, which loads no movements.
    const int movimientos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1'000'000;
    const int rondas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    prueba::Bases bases;
    prueba::instalarEn(bases.carpeta());
    const QString ruta = bases.compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    QElapsedTimer t;
    t.start();
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"_s);
    db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_CONSUMO) VALUES "
                "('A1', 'Artículo', 10)"_s);
    // A box holds 12 base units for quantities and for prices alike, which is what turns 5 boxes
    // into 60 units in the scale search.
    db.ejecutar(u"INSERT INTO UNIDADES_ARTICULO (ARTI_COD, UNAR_UNIDAD, "
                "UNAR_ORDEN, UNAR_FACTOR_CANT, UNAR_FACTOR_PRE) VALUES ('A1', "
                "'CAJA', 2, 12, 12)"_s);
    // 20 lists; the article has a plain price in none of list 1..19 but 50 scale rows spread
    // over them, and a plain price in list 20.
    db.ejecutar(
        u"EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
        "INSERT INTO LISTA_PRECIOS (LIPR_COD, LIPR_NOMBRE) VALUES (:I, 'Lista ' || :I); "
        "I = I + 1; END I = 1; WHILE (I <= 50) DO BEGIN "
        "INSERT INTO PRECIOS_ARTICULO (PRAR_ID, ARTI_COD, LIPR_COD, PRAR_FIJO, PRAR_CONSUMO, "
        "PRAR_CANTMIN, PRAR_ESCALAS) VALUES (:I, 'A1', 1 + MOD(:I, 19), 1000 - :I, 5, :I * 2, "
        "'S'); I = I + 1; END "
        "INSERT INTO PRECIOS_ARTICULO (PRAR_ID, ARTI_COD, LIPR_COD, PRAR_FIJO, PRAR_ESCALAS) "
        "VALUES (51, 'A1', 20, 1200, 'N'); END"_s);
    db.ejecutar(
        u"EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
        "INSERT INTO MOVIMIENTO_ARTICULO (ARTI_COD, MVAR_CONS, BODE_COD, MVAR_FECHA, "
        "MVAR_CANTIDAD, MVAR_RESERVADO) VALUES ('A1', :I, '01', DATEADD(-MOD(:I, 3000) DAY TO "
        "CURRENT_DATE), IIF(MOD(:I, 3) = 0, -1, 2), IIF(MOD(:I, 7) = 0, 1, 0)); I = I + 1; END "
        "END"_s,
        {movimientos});
    out << u"datos: 20 listas, 50 escalas, %1 movimientos del artículo, en %2 s\n"_s
               .arg(movimientos)
               .arg(t.elapsed() / 1000.0, 0, 'f', 1);

    prueba::Grabadora g;
    Tfdm dm(g);
    dm.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    dm.cargue_configuracion();
    dm.Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = 'NO' WHERE "
                        "CONF_PROPIEDAD = 'SUGERIR SOLAMENTE LAS LISTAS DE "
                        "PRECIOS VIGENTES'"_s);
    // Loaded again after the update, so that the rules are timed with the setting at NO. The
    // update itself changes nothing if no row has that property.
    dm.cargue_configuracion();
    TfdmArt art(dm);
    const QDate hoy = QDate::currentDate();
    const Dinero cantidad = Dinero::unidades(5); // 60 base units: scales up to 60 qualify

    // The price of 5 boxes from list 1 (no plain price there): the plain test, the scale
    // search, the price factor.
    const auto precio = [&] {
        // Both texts are built anew for each call, before the clock starts: nothing the rule may
        // write into the fields carries over to the next round, and their setup is not timed.
        QString lista = u"1"_s, consumo;
        datos::CampoTexto l(lista), c(consumo);
        QElapsedTimer r;
        r.start();
        const Dinero p = art.precio_articulo(u"A1"_s, u"CAJA"_s, l, c, cantidad, 0, Dinero());
        const double ms = double(r.nsecsElapsed()) / 1e6;
        // The time is already taken, so this check costs the sample nothing. A zero price means
        // the search did not find the scale the data was built for, and timings of that would say
        // nothing, so the run stops with code 1.
        if (p.esCero()) {
            out << "sin precio\n";
            std::exit(1);
        }
        return ms;
    };
    // Runs on the same connection as the rules, so that both sides meet the same server session.
    // The statements have to follow what precio_articulo runs, or the ratio compares different
    // work.
    const auto precioDirecto = [&] {
        QElapsedTimer r;
        r.start();
        // Finds no row: the 50 prices in lists 1 to 19 are all scales, and the one plain price is
        // in list 20.
        directo(dm.Tramvel,
                u"SELECT FIRST 1 1 FROM PRECIOS_ARTICULO WHERE ARTI_COD = ? AND "
                "LIPR_COD = ? AND PRAR_ESCALAS = 'N'"_s,
                {u"A1"_s, 1});
        directo(dm.Tramvel, u"SELECT FACTOR FROM FACTOR_UNIDAD_CANT(?, ?)"_s, {u"A1"_s, u"CAJA"_s});
        directo(dm.Tramvel,
                u"SELECT FIRST 1 P.LIPR_COD, P.PRAR_REDON, P.PRAR_CONSUMO, P.PRAR_FIJO FROM "
                "PRECIOS_ARTICULO P JOIN LISTA_PRECIOS L ON L.LIPR_COD = P.LIPR_COD WHERE "
                "P.ARTI_COD = ? AND P.PRAR_ESCALAS = 'S' AND P.PRAR_FIJO <> 0 AND "
                "P.PRAR_CANTMIN BETWEEN 0.01 AND ? AND P.LIPR_COD <> ? AND (L.SUCU_ID IS NULL "
                "OR L.SUCU_ID = 0 OR L.SUCU_ID = (SELECT SUCU_ID FROM PUNTO_VENTA WHERE "
                "PTVT_ID = ?)) ORDER BY P.PRAR_CANTMIN DESC, P.PRAR_ID"_s,
                {u"A1"_s, QVariant::fromValue(Dinero::unidades(60)), 0, 0});
        directo(dm.Tramvel, u"SELECT FACTOR FROM FACTOR_UNIDAD_PRE(?, ?)"_s, {u"A1"_s, u"CAJA"_s});
        return double(r.nsecsElapsed()) / 1e6;
    };
    const auto existencia = [&] {
        QElapsedTimer r;
        r.start();
        (void)art.existencia_disponible(u"A1"_s, u"01"_s, hoy, u"CAJA"_s);
        return double(r.nsecsElapsed()) / 1e6;
    };
    const auto existenciaDirecta = [&] {
        QElapsedTimer r;
        r.start();
        directo(dm.Tramvel,
                u"SELECT EXISTENCIA FROM EXISTENCIAS_UNIDAD_BOD(?, ?, ?, ?)"_s,
                {u"A1"_s, hoy, u"CAJA"_s, u"01"_s});
        return double(r.nsecsElapsed()) / 1e6;
    };

    // Unrecorded rounds, so that first-call costs such as cold caches stay out of the medians.
    for (int i = 0; i < 3; ++i) {
        precio();
        precioDirecto();
        existencia();
        existenciaDirecta();
    }
    std::vector<double> tp, tpd, te, ted;
    // Rule and baseline take turns, so a slow spell of the machine falls on both and disturbs the
    // ratio less.
    for (int i = 0; i < rondas; ++i) {
        tp.push_back(precio());
        tpd.push_back(precioDirecto());
    }
    // The stock gets a twentieth of the rounds but at least 5: 200 rounds give 10 samples, 60 give
    // 5 instead of 3.
    for (int i = 0; i < std::max(5, rondas / 20); ++i) {
        te.push_back(existencia());
        ted.push_back(existenciaDirecta());
    }
    // The ratio divides one median by the other; it is not the median of the paired ratios. The
    // goal of 1.3 is only printed: a worse ratio still ends with exit code 0.
    out << u"precio_articulo (escala entre 50): mediana %1 ms, las mismas consultas "
           "directas %2 ms, razón %3 (meta <= 1.3)\n"_s.arg(mediana(tp), 0, 'f', 3)
               .arg(mediana(tpd), 0, 'f', 3)
               .arg(mediana(tp) / mediana(tpd), 0, 'f', 2);
    out << u"existencia_disponible (%1 movimientos): mediana %2 ms, el "
           "procedimiento directo %3 ms, razón %4 (meta <= 1.3)\n"_s.arg(movimientos)
               .arg(mediana(te), 0, 'f', 1)
               .arg(mediana(ted), 0, 'f', 1)
               .arg(mediana(te) / mediana(ted), 0, 'f', 2);
    return 0;
}
