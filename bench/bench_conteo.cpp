// Counting at a control point in the real count window (offscreen):
//
// - Saving: a count of 5,000 lines is typed in (not timed), then F2 is timed until the
//   header and its lines are stored, against bare prepared inserts of the same header and
//   lines in one transaction. Rounds alternate window and baseline; medians are compared.
// - Typing: each code from its first key to its line in the data set after Enter, against
//   a scan in the entry window (from its first key to stored after Enter) at a point of a
//   database holding 10,000 movements, in batches taking turns with the count's; and the
//   codes around line 100 against those around line 5,000 of the same count.
//
//   bench_conteo [lineas] [rondas]      (default 5000 5)

#include "articulos/reglas/dmart.h"
#include "base/datos/conjuntodatos.h"
#include "base/nucleo/dm.h"
#include "historia.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/ventanas/conteo.h"
#include "seguimiento/ventanas/entrada.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

constexpr int kPunto = 9;    ///< the point the count is taken at
constexpr int kOperario = 7; ///< the operator assigned to it

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &r)
{
    return double(r.nsecsElapsed()) / 1e6;
}

/// A company database with the units of bench_escaneo's small history (points 1 and 2,
/// article LAV, `movimientos` entries over the last year) and point 9 with its operator 7.
QString preparar(prueba::Bases &bases, int movimientos)
{
    const QString ruta = bases.compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    historiaDeEscaneo(db, movimientos);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, "
                "BODC_NOMBRE) VALUES (?, '01', 3, 'Terminado')"_s,
                {kPunto});
    db.ejecutar(u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) "
                "VALUES (?, 'Ana', ?)"_s,
                {kOperario, kPunto});
    return ruta;
}

std::unique_ptr<Tfdm> modulo(const QString &ruta, prueba::Grabadora &g)
{
    auto m = std::make_unique<Tfdm>(g);
    m->Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    m->cargue_configuracion();
    m->sesion.color_final_ventana = u"16777215"_s;
    return m;
}

template<class Ventana> void mostrar(Ventana &w)
{
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        out << "aviso: la ventana " << w.objectName() << " no se activó\n";
    w.Cod->setFocus();
}

/// Types one code and Enter into `cod` as a scanner does; the time from the first key to
/// the end of Enter's work. What the event loop then does (repainting) is timed apart,
/// in `pintado`.
double teclear(QLineEdit *cod, const QString &codigo, std::vector<double> *pintado = nullptr)
{
    QElapsedTimer r;
    r.start();
    QTest::keyClicks(cod, codigo);
    QTest::keyClick(cod, Qt::Key_Return);
    const double t = ms(r);
    r.restart();
    QCoreApplication::processEvents();
    if (pintado)
        pintado->push_back(ms(r));
    return t;
}

/// The bare work of a save: the id, then the header and every line with prepared
/// statements in one transaction.
double base(bd::Conexion &db, const QStringList &codigos)
{
    QElapsedTimer r;
    r.start();
    const int id = db.valor(u"EXECUTE PROCEDURE CAMBIE_ID_BODCONT"_s).toInt();
    bd::Transaccion t(db);
    bd::Sentencia cabecera(db,
                           u"INSERT INTO BODEGA_CONTROL_CONTEO (BCCN_ID, BODC_COD, "
                           "BCCN_FECHA, BCCN_CONFIRMADO) VALUES (?, ?, ?, ?)"_s);
    bd::Sentencia linea(db,
                        u"INSERT INTO BODEGA_CONTROL_CONTEO_DET (BCCN_ID, BCCD_ITEM, "
                        "BCCD_CODIGO, BCCD_ARTICULO) VALUES (?, ?, ?, ?)"_s);
    cabecera.ejecutar(t, {id, kPunto, QDate::currentDate(), u"N"_s});
    for (int i = 0; i < codigos.size(); ++i)
        linea.ejecutar(t, {id, i + 1, codigos.at(i), u"LAV"_s});
    t.confirmar();
    return ms(r);
}

/// Count codes of a round: LAV and 11 digits.
QStringList codigosConteo(int ronda, int lineas)
{
    QStringList l;
    for (int i = 0; i < lineas; ++i)
        l << u"LAV%1"_s.arg(qlonglong(ronda) * 1'000'000 + i, 11, 10, QLatin1Char('0'));
    return l;
}

/// The s-th unit the entry window takes to point 2: units with a remainder of 0 or 1 by 4
/// are at point 1 only.
QString codigoEntrada(int s)
{
    return u"LAV%1"_s.arg(4 * (s / 2) + s % 2, 9, 10, QLatin1Char('0'));
}

struct Medidas
{
    std::vector<double> ventana, base, hastaResumen; ///< saves, one per round
    std::vector<double> porCodigo;                   ///< every code of every count
    std::vector<double> cerca100, cercaFin;          ///< codes around line 100 and the last
    std::vector<double> pintado100, pintadoFin;      ///< the event loop after those codes
    std::vector<double> entrada;                     ///< scans in the entry window
};

/// One round: a count typed in batches that take turns with entry scans, saved with F2.
void ronda(int n,
           int lineas,
           Tfdm &conteo,
           TfdmArt &artConteo,
           Tdmctrinv &ctrinv,
           Tfentrada &entrada,
           int &escaneos,
           int maxEscaneos,
           Medidas &m,
           prueba::Grabadora &g)
{
    Tfconteo w(conteo, artConteo, ctrinv);
    mostrar(w);
    auto *lineasConteo = w.findChild<datos::ConjuntoDatos *>(u"CConteodet"_s);
    auto *resumen = w.findChild<datos::ConjuntoDatos *>(u"CResumen"_s);
    const QStringList codigos = codigosConteo(n, lineas);
    const int tanda = 100, porTanda = 10;
    const int ventana = 50; // codes either side of a line
    for (int i = 0; i < lineas; i += tanda) {
        for (int k = i; k < std::min(lineas, i + tanda); ++k) {
            std::vector<double> pintado;
            const double t = teclear(w.Cod, codigos.at(k), &pintado);
            if (lineasConteo->filas() != k + 1)
                out << "aviso: el código " << codigos.at(k) << " no hizo su línea\n";
            m.porCodigo.push_back(t);
            if (std::abs(k + 1 - 100) <= ventana) {
                m.cerca100.push_back(t);
                m.pintado100.push_back(pintado.front());
            }
            if (k + 1 > lineas - 2 * ventana) {
                m.cercaFin.push_back(t);
                m.pintadoFin.push_back(pintado.front());
            }
        }
        for (int k = 0; k < porTanda && escaneos < maxEscaneos; ++k)
            m.entrada.push_back(teclear(entrada.Cod, codigoEntrada(escaneos++)));
    }

    // The save: F2 until the lines are stored (the summary is read right after, when the
    // summary data set begins to reload), and until F2 is done.
    QElapsedTimer r;
    double guardado = -1;
    const auto c = QObject::connect(resumen, &datos::ConjuntoDatos::antesDeReiniciar, [&] {
        if (guardado < 0)
            guardado = ms(r);
    });
    const auto guardar = [&] {
        r.start();
        QTest::keyClick(w.Cod, Qt::Key_F2);
        m.hastaResumen.push_back(ms(r));
        m.ventana.push_back(guardado);
    };
    const auto desnudo = [&] {
        m.base.push_back(base(conteo.Tramvel, codigosConteo(n + 500, lineas)));
    };
    if (n % 2 == 0) {
        guardar();
        desnudo();
    } else {
        desnudo();
        guardar();
    }
    QObject::disconnect(c);
    const int id = conteo.Tramvel
                       .valor(u"SELECT MAX(BCCN_ID) FROM BODEGA_CONTROL_CONTEO "
                              "WHERE BCCN_ID IN (SELECT BCCN_ID FROM "
                              "BODEGA_CONTROL_CONTEO_DET WHERE BCCD_CODIGO = ?)"_s,
                              {codigos.front()})
                       .toInt();
    const int guardadas =
        conteo.Tramvel
            .valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCN_ID = ?"_s, {id})
            .toInt();
    if (guardado < 0 || guardadas != lineas || !g.mensajes.isEmpty())
        out << "aviso: ronda " << n << ", " << guardadas
            << " líneas guardadas, mensajes: " << g.textos().join(u"; "_s) << "\n";
    g.limpiar();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lineas = std::max(200, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000);
    const int rondas = std::max(1, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5);
    const int movimientos = 10'000;
    prueba::Bases bases;
    prueba::Grabadora g;
    const QString ruta = preparar(bases, movimientos);

    // Two sessions on the same database: the entry window's at point 2 (no operator, as in
    // bench_escaneo), the count's with operator 7.
    auto escaneo = modulo(ruta, g);
    escaneo->sesion.punto_venta = 2;
    TfdmArt artEscaneo(escaneo->Tramvel);
    Tfentrada entrada(*escaneo, artEscaneo);
    mostrar(entrada);
    auto conteo = modulo(ruta, g);
    conteo->sesion.vendedor = kOperario;
    TfdmArt artConteo(conteo->Tramvel);
    Tdmctrinv ctrinv(conteo->Tramvel);

    // Units at point 1 only: 2 of every 4 of the history.
    const int maxEscaneos = movimientos * 4 / 5 / 2;
    int escaneos = 0;
    Medidas m;
    for (int n = 0; n < rondas; ++n)
        ronda(n, lineas, *conteo, artConteo, ctrinv, entrada, escaneos, maxEscaneos, m, g);
    const int entradas =
        escaneo->Tramvel
            .valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID > ?"_s, {movimientos})
            .toInt();
    if (entradas != escaneos)
        out << "aviso: " << entradas << " de " << escaneos << " entradas guardadas\n";
    entrada.close();

    const double ventana = mediana(m.ventana), desnuda = mediana(m.base);
    out << u"grabación de un conteo de %1 líneas (F2 hasta guardado), %2 rondas:\n"_s.arg(lineas)
               .arg(rondas);
    out << u"  ventana mediana %1 ms (F2 completo, con el resumen: %2 ms)\n"_s
               .arg(ventana, 0, 'f', 1)
               .arg(mediana(m.hastaResumen), 0, 'f', 1);
    out << u"  base    mediana %1 ms\n"_s.arg(desnuda, 0, 'f', 1);
    QStringList porRonda;
    for (size_t i = 0; i < m.ventana.size(); ++i)
        porRonda << QString::number(m.ventana[i] / m.base[i], 'f', 2);
    out << u"  ventana/base por ronda: %1\n"_s.arg(porRonda.join(QLatin1Char(' ')));
    out << u"razón ventana/base = %1 (meta <= 1.5)\n"_s.arg(ventana / desnuda, 0, 'f', 2);

    const double codigo = mediana(m.porCodigo), escaneado = mediana(m.entrada);
    const double a = mediana(m.cerca100), b = mediana(m.cercaFin);
    out << u"tecleo de un código en el conteo (primera tecla hasta la línea), "
           "%1 códigos:\n"_s.arg(m.porCodigo.size());
    out << u"  conteo  mediana %1 ms\n"_s.arg(codigo, 0, 'f', 3);
    out << u"  entrada mediana %1 ms (%2 escaneos, %3 movimientos al empezar)\n"_s
               .arg(escaneado, 0, 'f', 3)
               .arg(m.entrada.size())
               .arg(movimientos);
    out << u"razón conteo/entrada = %1 (referencia, sin meta)\n"_s.arg(
        codigo / escaneado, 0, 'f', 2);
    out << u"  cerca de la línea 100: mediana %1 ms, cerca de la línea %2: %3 ms\n"_s
               .arg(a, 0, 'f', 3)
               .arg(lineas)
               .arg(b, 0, 'f', 3);
    out << u"razón línea %1/línea 100 = %2 (meta <= 1.2)\n"_s.arg(lineas).arg(b / a, 0, 'f', 2);
    out << u"  repintado tras el código (aparte): línea 100 %1 ms, línea %2 %3 ms\n"_s
               .arg(mediana(m.pintado100), 0, 'f', 3)
               .arg(lineas)
               .arg(mediana(m.pintadoFin), 0, 'f', 3);
    return 0;
}
