// Several scanning stations on one Firebird server (the one scripts/fbserver.sh starts on
// 127.0.0.1), each a process of its own registering every code through the scan operation
// the scanning windows use (seguimiento::Escaneo: point, article, route procedure, a fresh
// record, a new id, the store), without widgets. A company database of
// 1,000,000 movements; every station takes units that are at point 1, scans their entry at
// point 2 and then their exit from it.
//
// For 1, 2, 4 and 8 stations: the aggregate scans per second and each station's median and
// p99 from scan to stored, against a baseline of the same SQL with bare prepared statements
// from the same number of processes, in the same run. Then a run where four stations share
// half their units (the same codes in the same order): every unit step must be stored
// exactly once, and no station may see a lock or conflict failure on a unit only it scans.
//
//   as root: bash -c 'source scripts/fbserver.sh start && build/bin/bench_estaciones'
//   bench_estaciones [movimientos] [unidades por estación]   (default 1000000 100)
//
// A station is this program again: bench_estaciones --estacion MODO BASE INICIO ARCHIVO.

#include "articulos/reglas/dmart.h"
#include "base/bd/errorbd.h"
#include "base/plataforma/zonahoraria.h"
#include "historia.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/escaneo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

QString codigo(int unidad)
{
    return u"LAV%1"_s.arg(unidad, 9, 10, QLatin1Char('0'));
}

// --- one station ------------------------------------------------------------------------------

/// One scan through the scan operation the windows use, entries and exits at point 2;
/// answers "OK", or the kind of refusal or failure and its text.
class Estacion
{
public:
    explicit Estacion(bd::Conexion &db)
        : m_articulos(db)
        , m_entradas(db, m_articulos, seguimiento::Movimiento::Entrada, nullptr)
        , m_salidas(db, m_articulos, seguimiento::Movimiento::Salida, nullptr)
    {
        m_entradas.punto(2);
        m_salidas.punto(2);
    }

    QString escanear(const QString &codigo, bool entrada)
    {
        seguimiento::Lectura l;
        l.codigo = codigo;
        l.punto = 2;
        const seguimiento::ResultadoEscaneo r = (entrada ? m_entradas : m_salidas).registrar(l);
        if (r.grabado())
            return u"OK"_s;
        if (r.estado != seguimiento::ResultadoEscaneo::Estado::Rechazado)
            return u"FALLO\tno grabado"_s;
        if (!r.alGrabar)
            return u"RECHAZO\t"_s + r.mensaje;
        // The store's own check of the route, under the unit's lock, words its refusal
        // for the operator; a lock or conflict would reach the operator as a failure.
        const auto clase = r.claseFallo.value_or(ClaseFallo::Otro);
        const bool bloqueo =
            clase == ClaseFallo::Bloqueo || clase == ClaseFallo::ConflictoActualizacion;
        return (bloqueo                                 ? u"BLOQUEO\t"_s
                : clase == ClaseFallo::ReglaDelServidor ? u"RECHAZO-AL-GRABAR\t"_s
                                                        : u"FALLO\t"_s) +
               r.mensaje.simplified();
    }

private:
    TfdmArt m_articulos;
    seguimiento::Escaneo m_entradas, m_salidas;
};

/// The same SQL with bare statements, each prepared once.
class Base
{
public:
    explicit Base(bd::Conexion &db)
        : m_db(db)
        , m_articulo(db, u"SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?"_s)
        , m_ruta(db, u"EXECUTE PROCEDURE RUTA_RECHAZO(?, 2, ?, 0)"_s)
        , m_id(db, u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s)
        , m_insertar(db,
                     u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, "
                     "MVIN_FECHA, MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) "
                     "VALUES (?, 2, ?, ?, 'LAV', ?)"_s)
    {
    }

    QString escanear(const QString &codigo, bool entrada)
    {
        const QString sn = entrada ? u"S"_s : u"N"_s;
        QVariant nuevo;
        {
            bd::Transaccion t(m_db, bd::Transaccion::Modo::Lectura);
            m_articulo.ejecutar(t, {u"LAV"_s});
            m_articulo.siguiente();
            m_ruta.ejecutar(t, {codigo, sn});
            m_ruta.siguiente();
            const QString rechazo = m_ruta.valor(0).toString();
            if (!rechazo.isEmpty())
                return u"RECHAZO\t"_s + rechazo;
            t.confirmar();
        }
        {
            bd::Transaccion t(m_db);
            m_id.ejecutar(t);
            m_id.siguiente();
            nuevo = m_id.valor(0);
            t.confirmar();
        }
        bd::Transaccion t(m_db);
        m_insertar.ejecutar(t, {nuevo, QDateTime::currentDateTime(), codigo, sn});
        t.confirmar();
        return u"OK"_s;
    }

private:
    bd::Conexion &m_db;
    bd::Sentencia m_articulo, m_ruta, m_id, m_insertar;
};

/// Prints one line per scan: milliseconds, then "OK" or the failure; last, "FIN" and the
/// milliseconds from the common start to the last store.
int estacion(const QStringList &args)
{
    const bool base = args.at(0) == u"base"_s;
    const QString ruta = args.at(1);
    const qint64 inicio = args.at(2).toLongLong();
    QFile archivo(args.at(3));
    if (!archivo.open(QIODevice::ReadOnly))
        return 2;
    const QStringList pasos = QString::fromUtf8(archivo.readAll()).split(u'\n', Qt::SkipEmptyParts);
    bd::Conexion db;
    db.conectar(prueba::Servidor::como(ruta, prueba::personas::operario));
    Estacion e(db);
    Base b(db);
    while (QDateTime::currentMSecsSinceEpoch() < inicio)
        QThread::msleep(1);
    QElapsedTimer total;
    total.start();
    for (const QString &paso : pasos) {
        const QString cod = paso.section(u' ', 0, 0);
        const bool entrada = paso.section(u' ', 1, 1) == u"S"_s;
        QElapsedTimer t;
        t.start();
        QString r;
        try {
            r = base ? b.escanear(cod, entrada) : e.escanear(cod, entrada);
        } catch (const bd::ErrorBD &x) {
            // The store's own check of the route, under the unit's lock, words its refusal
            // for the operator; a lock or conflict would reach the operator as a failure.
            const bool bloqueo =
                x.tipo() == ClaseFallo::Bloqueo || x.tipo() == ClaseFallo::ConflictoActualizacion;
            r = (bloqueo                                    ? u"BLOQUEO\t"_s
                 : x.tipo() == ClaseFallo::ReglaDelServidor ? u"RECHAZO-AL-GRABAR\t"_s
                                                            : u"FALLO\t"_s) +
                x.textoBD().simplified();
        } catch (const std::exception &x) {
            r = u"FALLO\t"_s + QString::fromUtf8(x.what()).simplified();
        }
        out << double(t.nsecsElapsed()) / 1e6 << '\t' << cod << '\t' << r << '\n';
    }
    out << "FIN\t" << double(total.nsecsElapsed()) / 1e6 << '\n';
    out.flush();
    return 0;
}

// --- the runs -----------------------------------------------------------------------------------

struct Linea
{
    double ms;
    QString codigo, resultado, texto;
};

struct Corrida
{
    std::vector<std::vector<Linea>> estaciones;
    double segundos = 0; ///< from the common start to the last station's end
    int escaneos() const
    {
        int n = 0;
        for (const auto &e : estaciones)
            n += int(e.size());
        return n;
    }
};

/// Runs one station per list of steps ("CODE S" entry, "CODE N" exit), all starting together.
Corrida correr(const QString &modo, const QString &ruta, const std::vector<QStringList> &listas)
{
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> procesos;
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 1500; // all prepared by then
    for (size_t i = 0; i < listas.size(); ++i) {
        const QString archivo = dir.filePath(QString::number(i));
        QFile f(archivo);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("no se pudo escribir %s", qPrintable(archivo));
        f.write(listas[i].join(u'\n').toUtf8());
        f.close();
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {u"--estacion"_s, modo, ruta, QString::number(inicio), archivo});
        procesos.push_back(std::move(p));
    }
    Corrida c;
    for (auto &p : procesos) {
        p->waitForFinished(-1);
        std::vector<Linea> lineas;
        for (const QString &l : QString::fromUtf8(p->readAllStandardOutput()).split(u'\n')) {
            const QStringList f = l.split(u'\t');
            if (f.size() >= 2 && f.at(0) == u"FIN"_s)
                c.segundos = std::max(c.segundos, f.at(1).toDouble() / 1000);
            else if (f.size() >= 3)
                lineas.push_back({f.at(0).toDouble(), f.at(1), f.at(2), f.value(3)});
        }
        c.estaciones.push_back(std::move(lineas));
    }
    return c;
}

double percentil(std::vector<double> v, int p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * size_t(p) / 100)];
}

/// Units at point 1 only (remainders 0 to 2 by 4 in the history), handed out in turn.
class Unidades
{
public:
    explicit Unidades(int movimientos)
        : m_limite(movimientos * 4 / 5 - 10)
    {
    }
    QList<int> tomar(int n)
    {
        QList<int> l;
        while (l.size() < n) {
            if (m_siguiente % 4 != 3)
                l << m_siguiente;
            ++m_siguiente;
        }
        if (m_siguiente > m_limite)
            qFatal("la historia no tiene unidades suficientes");
        return l;
    }

private:
    int m_limite;
    int m_siguiente = 0;
};

/// Entries at point 2 of the units, then their exits, in the same order.
QStringList pasos(const QList<int> &unidades)
{
    QStringList l;
    for (int u : unidades)
        l << codigo(u) + u" S"_s;
    for (int u : unidades)
        l << codigo(u) + u" N"_s;
    return l;
}

} // namespace

int main(int argc, char *argv[])
{
    plataforma::zonaHorariaFija();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"--estacion"_s)
        return estacion(args.mid(1));
    if (!prueba::Servidor::disponible()) {
        out << "bench_estaciones necesita el servidor de pruebas: "
               "source scripts/fbserver.sh start\n";
        return 2;
    }
    const int movimientos = args.size() > 0 ? args.at(0).toInt() : 1'000'000;
    const int porEstacion = args.size() > 1 ? args.at(1).toInt() : 100;
    const prueba::CompaniaEnServidor compania;
    const QString &ruta = compania.ruta();
    {
        QElapsedTimer t;
        t.start();
        bd::Conexion db;
        db.conectar(compania.como(prueba::personas::administrador));
        historiaDeEscaneo(db, movimientos);
        out << u"datos: %1 movimientos en el servidor en %2 s\n"_s.arg(movimientos)
                   .arg(t.elapsed() / 1000.0, 0, 'f', 1);
        out.flush();
    }

    Unidades unidades(movimientos);
    out << u"estaciones | escaneos/s (base) | razón (meta >= 0.8) | mediana ms "
           "por estación | p99 ms por estación | fallos\n"_s;
    for (int n : {1, 2, 4, 8}) {
        // The window's path and the baseline take turns on fresh units each time, each going
        // first in turn (the second run of a round finds the index pages of its units warm).
        const int vueltas = 4;
        double sv = 0, sb = 0;
        std::vector<double> medianas, p99;
        int fallos = 0;
        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            const auto orden =
                vuelta % 2 == 0 ? std::array{"estacion", "base"} : std::array{"base", "estacion"};
            for (const char *nombre : orden) {
                std::vector<QStringList> listas;
                for (int i = 0; i < n; ++i)
                    listas.push_back(pasos(unidades.tomar(porEstacion)));
                const QString modo = QString::fromLatin1(nombre);
                const Corrida c = correr(modo, ruta, listas);
                (modo == u"base"_s ? sb : sv) += c.escaneos() / c.segundos;
                for (const auto &e : c.estaciones)
                    for (const Linea &l : e)
                        fallos += l.resultado != u"OK"_s;
                if (modo == u"estacion"_s && vuelta == vueltas - 1)
                    for (const auto &e : c.estaciones) {
                        std::vector<double> ms;
                        for (const Linea &l : e)
                            ms.push_back(l.ms);
                        medianas.push_back(percentil(ms, 50));
                        p99.push_back(percentil(ms, 99));
                    }
            }
        }
        QStringList m, p;
        for (size_t i = 0; i < medianas.size(); ++i) {
            m << QString::number(medianas[i], 'f', 1);
            p << QString::number(p99[i], 'f', 1);
        }
        out << u"%1 | %2 (%3) | %4 | %5 | %6 | %7\n"_s.arg(n)
                   .arg(sv / vueltas, 0, 'f', 0)
                   .arg(sb / vueltas, 0, 'f', 0)
                   .arg(sv / sb, 0, 'f', 2)
                   .arg(m.join(u" "_s))
                   .arg(p.join(u" "_s))
                   .arg(fallos);
        out.flush();
    }

    // Four stations sharing half their units: the shared ones in the same order everywhere.
    const int n = 4;
    const QList<int> compartidas = unidades.tomar(porEstacion / 2);
    std::vector<QList<int>> propias;
    std::vector<QStringList> listas;
    for (int i = 0; i < n; ++i) {
        propias.push_back(unidades.tomar(porEstacion - porEstacion / 2));
        QList<int> todas;
        for (int k = 0; k < porEstacion / 2; ++k)
            todas << compartidas.at(k) << propias.back().at(k);
        for (int k = porEstacion / 2; k < propias.back().size(); ++k)
            todas << propias.back().at(k);
        listas.push_back(pasos(todas));
    }
    const Corrida c = correr(u"estacion"_s, ruta, listas);
    std::set<QString> deCompartidas;
    for (int u : compartidas)
        deCompartidas.insert(codigo(u));
    std::map<QString, int> porResultado;
    int bloqueosPropios = 0, otrosPropios = 0;
    for (const auto &e : c.estaciones)
        for (const Linea &l : e) {
            const bool compartida = deCompartidas.count(l.codigo) > 0;
            // The server's words without the unit's code, so that equal failures add up.
            QString texto = l.texto;
            texto.replace(l.codigo, u"<código>"_s);
            ++porResultado[(compartida ? u"compartidas "_s : u"propias "_s) + l.resultado +
                           (texto.isEmpty() ? QString() : u" "_s + texto.left(90))];
            if (!compartida && l.resultado == u"BLOQUEO"_s)
                ++bloqueosPropios;
            else if (!compartida && l.resultado != u"OK"_s)
                ++otrosPropios;
        }
    bd::Conexion db;
    db.conectar(compania.como(prueba::personas::administrador));
    // Every unit scanned in this run: one entry at point 2 and one exit from it, no more.
    int unidadesMal = 0, pasosGuardados = 0;
    QList<int> revisadas = compartidas;
    for (const auto &p : propias)
        revisadas += p;
    bd::Sentencia s(db,
                    u"SELECT SUM(IIF(MVIN_ENTRADA = 'S', 1, 0)), "
                    "SUM(IIF(MVIN_ENTRADA = 'N', 1, 0)) FROM "
                    "MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ? AND BODC_COD = 2"_s);
    bd::Transaccion t(db, bd::Transaccion::Modo::Lectura);
    for (int u : revisadas) {
        s.ejecutar(t, {codigo(u)});
        s.siguiente();
        const int e = s.valor(0).toInt(), x = s.valor(1).toInt();
        pasosGuardados += e + x;
        unidadesMal += e != 1 || x != 1;
    }
    out << u"\ncuatro estaciones que comparten la mitad de sus unidades: %1 "
           "escaneos en %2 s\n"_s.arg(c.escaneos())
               .arg(c.segundos, 0, 'f', 1);
    for (const auto &[clave_, n_] : porResultado)
        out << "  " << clave_ << ": " << n_ << '\n';
    out << u"  unidades con un paso de más o de menos: %1 de %2 (meta 0); pasos "
           "guardados %3\n"_s.arg(unidadesMal)
               .arg(revisadas.size())
               .arg(pasosGuardados);
    out << u"  bloqueos o conflictos en unidades de una sola estación: %1 (meta "
           "0); otros fallos en ellas: %2\n"_s.arg(bloqueosPropios)
               .arg(otrosPropios);
    return 0;
}
