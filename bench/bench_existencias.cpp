// The stock browser on a point that holds 100,000 units: "F2:Calcula" until the first rows
// are shown, against a bare indexed read of the same point's movements in the same
// database, in a company of 100,000 movements (the point's units and nothing else) and in
// one of 1,000,000 (the same units, and units that passed through the point and the next
// ones). The stock must not cost more because other units have a history.
//
//   bench_existencias [unidades en el punto] [total grande] [rondas]
//                     (default 100000 1000000 5)

#include "base/datos/conjuntodatos.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "seguimiento/ventanas/consinven.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// A company whose first point holds `enPunto` units (one entry each, ten articles) after
/// `total` movements: before them, units that passed through the first point on to the
/// second and the third and left it (entry 1, entry 2, exit 2, entry 3, exit 3). Returns
/// the database's path.
QString preparar(prueba::Bases &bases, int enPunto, int total)
{
    const QString ruta = bases.compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"_s);
    for (int p = 1; p <= 3; ++p)
        db.ejecutar(u"INSERT INTO BODEGA_CONTROL VALUES (?, '01', ?, ?, 'N', 'S', "
                    "'S', 'S', 'N', 'N')"_s,
                    {p, p, u"Punto %1"_s.arg(p)});
    for (int a = 0; a < 10; ++a)
        db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES (?, ?)"_s,
                    {u"A%1"_s.arg(a), u"Artículo %1"_s.arg(a)});
    QElapsedTimer t;
    t.start();
    // Movements a second apart up to now, in id order; every statement goes through the
    // route's triggers as a scan does.
    db.ejecutar(
        u"EXECUTE BLOCK (N INTEGER = ?, U INTEGER = ?) AS "
        "DECLARE F INTEGER = 0; DECLARE I INTEGER = 0; DECLARE K INTEGER; "
        "DECLARE C VARCHAR(20); DECLARE A VARCHAR(5); BEGIN "
        "WHILE (F < N - U) DO BEGIN "
        "  C = 'OTR' || LPAD(I, 9, '0'); A = 'A' || MOD(I, 10); K = 0; "
        "  WHILE (K < 5 AND F < N - U) DO BEGIN F = F + 1; "
        "    INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "    MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:F, 1 + BIN_SHR(:K + 1, 1), "
        "    DATEADD(-(:N - :F) SECOND TO CURRENT_TIMESTAMP), :C, :A, "
        "    IIF(:K IN (2, 4), 'N', 'S')); K = K + 1; END "
        "  I = I + 1; END "
        "I = 0; WHILE (I < U) DO BEGIN F = F + 1; "
        "  INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "  MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:F, 1, "
        "  DATEADD(-(:N - :F) SECOND TO CURRENT_TIMESTAMP), 'LAV' || LPAD(:I, 9, '0'), "
        "  'A' || MOD(:I, 10), 'S'); I = I + 1; END END"_s,
        {total, enPunto});
    out << u"datos: %1 movimientos, %2 unidades en el punto, en %3 s\n"_s.arg(total)
               .arg(enPunto)
               .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    return ruta;
}

/// One station on a database with the stock browser open on the first point.
class Puesto
{
public:
    explicit Puesto(const QString &ruta)
        : m_modulo(m_g)
    {
        m_modulo.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
        m_modulo.cargue_configuracion();
        m_w = std::make_unique<Tfconsinven>(m_modulo);
        m_w->resize(900, 600);
        m_w->show();
        m_w->LBod->setCurrentIndex(m_w->LBod->findData(1));
        m_c = m_w->findChild<datos::ConjuntoDatos *>(u"CInventario"_s);
    }

    /// "F2:Calcula" until the grid has painted its first rows, in ms.
    double calcular()
    {
        m_w->activateWindow();
        (void)QTest::qWaitForWindowActive(m_w.get());
        QElapsedTimer t;
        t.start();
        QTest::keyClick(m_w->grilla->vista(), Qt::Key_F2);
        QCoreApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!m_c || !m_c->abierto() || m_c->filas() == 0) {
            out << "la ventana no mostró filas\n";
            std::exit(1);
        }
        return ms;
    }

    /// The baseline: the point's movements up to the end of today through their index,
    /// every row read, the cursor and its transaction closed; in ms.
    double leer()
    {
        QElapsedTimer t;
        t.start();
        {
            bd::Transaccion tr(m_modulo.Tramvel, bd::Transaccion::Modo::Lectura);
            bd::Sentencia s(m_modulo.Tramvel,
                            u"SELECT MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA "
                            "FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = ? AND "
                            "MVIN_FECHA < ?"_s);
            s.ejecutar(tr, {1, QDate::currentDate().addDays(1).startOfDay()});
            filasPunto = 0;
            while (s.siguiente()) {
                (void)s.fila();
                ++filasPunto;
            }
        }
        return double(t.nsecsElapsed()) / 1e6;
    }

    /// Units the window counted.
    qlonglong unidades() const
    {
        qlonglong n = 0;
        for (int f = 0; f < m_c->filas(); ++f)
            n += m_c->valor(f, m_c->indiceCampo(u"CANTIDAD"_s)).value<Dinero>().valorCrudo() /
                 Dinero::unidades(1).valorCrudo();
        return n;
    }

    int filasPunto = 0;

private:
    prueba::Grabadora m_g;
    Tfdm m_modulo;
    std::unique_ptr<Tfconsinven> m_w;
    datos::ConjuntoDatos *m_c = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int enPunto = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100'000;
    const int grande = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1'000'000;
    const int rondas = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 5;
    prueba::Bases bases;
    const QString chica = preparar(bases, enPunto, enPunto);
    const QString mayor = preparar(bases, enPunto, grande);

    Puesto a(chica), b(mayor);
    a.leer();
    a.calcular();
    b.leer();
    b.calcular();
    // Against the bare read, alternating, in each database.
    for (auto [total, p] : {std::pair{enPunto, &a}, {grande, &b}}) {
        std::vector<double> tl, tv;
        for (int i = 0; i < rondas; ++i) {
            tl.push_back(p->leer());
            tv.push_back(p->calcular());
        }
        out << u"%1 movimientos: F2 hasta las primeras filas %2 ms (%3 unidades), "
               "lectura directa de los %4 movimientos del punto %5 ms, razón %6 "
               "(meta <= 1.3)\n"_s.arg(total)
                   .arg(mediana(tv), 0, 'f', 1)
                   .arg(p->unidades())
                   .arg(p->filasPunto)
                   .arg(mediana(tl), 0, 'f', 1)
                   .arg(mediana(tv) / mediana(tl), 0, 'f', 2);
    }
    // The same point in the small and the large company, alternating (no bare read in
    // between to empty the page cache).
    std::vector<double> ta, tb;
    for (int i = 0; i < rondas; ++i) {
        ta.push_back(a.calcular());
        tb.push_back(b.calcular());
    }
    out << u"F2 con %1 movimientos %2 ms, con %3 movimientos %4 ms: razón %5 "
           "(meta <= 1.2)\n"_s.arg(grande)
               .arg(mediana(tb), 0, 'f', 1)
               .arg(enPunto)
               .arg(mediana(ta), 0, 'f', 1)
               .arg(mediana(tb) / mediana(ta), 0, 'f', 2);
    return 0;
}
