// Opening a client data set over a 1,000,000-row query, against bare reads of the same first
// 1000 rows, and configuration lookups from memory.
//
//   bench_datos [filas]      (default 1000000)

#include "base/datos/conjuntodatos.h"
#include "base/nucleo/configuracion.h"
#include "base/plataforma/archivos.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

void llenar(bd::Conexion &db, int filas)
{
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
                "VALUES (1, '01', 1, 'Recepción')"_s);
    // Generated inside the engine: a million rows in seconds.
    db.ejecutar(
        u"EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < N) DO BEGIN "
        "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
        "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (:I, 1, DATEADD(:I SECOND TO TIMESTAMP "
        "'2026-01-01 00:00:00'), 'LAV' || LPAD(:I, 9, '0'), 'LAV', 'S'); I = I + 1; END END"_s,
        {filas});
}

// Works on a copy, so the caller's samples stay in order. The 25 rounds of main give v[12], the
// true middle; an empty vector is not allowed.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Shared by the three ways of reading, so that they run the same query. Without an ORDER BY the
// engine can hand out the first rows without sorting the table.
const QString kConsulta = u"SELECT * FROM MOVIMIENTO_INVENTARIO"_s;

// Starting the transaction and creating the statement count in the time; ending them does not,
// because tr and s are destroyed after the return value is computed.
double primerPaqueteFb(bd::Conexion &db)
{
    QElapsedTimer t;
    t.start();
    bd::Transaccion tr(db, bd::Transaccion::Modo::Lectura);
    bd::Sentencia s(db, kConsulta);
    s.ejecutar(tr);
    for (int i = 0; i < 1000 && s.siguiente(); ++i)
        (void)s.fila();
    return double(t.nsecsElapsed()) / 1e6;
}

double primerPaqueteQt(QSqlDatabase &db)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    // Has to be set before exec; it lets Qt drop rows already passed instead of caching them.
    q.setForwardOnly(true);
    q.exec(kConsulta);
    for (int i = 0; i < 1000 && q.next(); ++i)
        for (int c = 0; c < 11; ++c)
            (void)q.value(c);
    return double(t.nsecsElapsed()) / 1e6;
}

// Builds a new data set on each call, so that no rows are left from an earlier opening. The packet
// size equals the 1000 rows the other two readers stop at.
double primerPaqueteConjunto(datos::Proveedor &p)
{
    QElapsedTimer t;
    t.start();
    datos::ConjuntoDatos c(u"CMov"_s);
    c.setProveedor(&p);
    c.setTamanoPaquete(1000);
    c.abrir();
    return double(t.nsecsElapsed()) / 1e6;
}

/// Resident memory added by a data set that has read its first packet.
qint64 memoriaPrimerPaquete(datos::Proveedor &p)
{
    // Resident memory belongs to the whole process, so pages the allocator already held and reuses
    // add nothing to the difference. The second reading is taken while c still exists, its rows
    // included.
    const qint64 antes = plataforma::memoriaResidente();
    datos::ConjuntoDatos c(u"CMov"_s);
    c.setProveedor(&p);
    c.setTamanoPaquete(1000);
    c.abrir();
    return plataforma::memoriaResidente() - antes;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt's SQL driver plugins need an application object before the database is opened.
    QCoreApplication app(argc, argv);
    const int filas = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1'000'000;
    prueba::Bases bases;

    // A small table and a large one, to see that memory does not follow the table's size.
    bd::Conexion chica, grande;
    chica.conectar(prueba::Bases::como(bases.compania(), prueba::personas::administrador));
    llenar(chica, 10'000);
    const QString rutaGrande = bases.compania();
    grande.conectar(prueba::Bases::como(rutaGrande, prueba::personas::administrador));
    QElapsedTimer llenado;
    llenado.start();
    llenar(grande, filas);
    out << "tabla: " << filas << " filas generadas en " << llenado.elapsed() << " ms\n";

    QSqlDatabase qt = QSqlDatabase::addDatabase(u"QIBASE"_s, u"bench"_s);
    qt.setDatabaseName(rutaGrande);
    qt.setUserName(prueba::personas::administrador);
    // The QIBASE plugin may not be installed with Qt; without it there is no baseline and the run
    // ends with code 1.
    if (!qt.open()) {
        out << "QIBASE no disponible\n";
        return 1;
    }
    datos::Proveedor proveedor(u"PMov"_s);
    proveedor.setConexion(&grande);
    proveedor.setConsulta(kConsulta);
    datos::Proveedor proveedorChica(u"PMov"_s);
    proveedorChica.setConexion(&chica);
    proveedorChica.setConsulta(kConsulta);

    // Warm up caches and the engine, then alternate the three so noise hits them alike.
    primerPaqueteFb(grande);
    primerPaqueteQt(qt);
    primerPaqueteConjunto(proveedor);
    std::vector<double> fbT, qtT, cjT;
    for (int i = 0; i < 25; ++i) {
        fbT.push_back(primerPaqueteFb(grande));
        qtT.push_back(primerPaqueteQt(qt));
        cjT.push_back(primerPaqueteConjunto(proveedor));
    }
    const double mFb = mediana(fbT), mQt = mediana(qtT), mCj = mediana(cjT);
    out << u"primer paquete (1000 filas de %1), mediana de 25:\n"_s.arg(filas);
    out << u"  conjunto de datos       %1 ms\n"_s.arg(mCj, 0, 'f', 2);
    // A ratio above 1 means the data set is slower: 6 ms against 5 ms prints 1.20, just within the
    // goal.
    out << u"  QSqlQuery (QIBASE)      %1 ms   razón conjunto/QSqlQuery = %2 (meta <= 1.2)\n"_s
               .arg(mQt, 0, 'f', 2)
               .arg(mCj / mQt, 0, 'f', 2);
    out << u"  sentencia Firebird      %1 ms   razón conjunto/sentencia = %2\n"_s
               .arg(mFb, 0, 'f', 2)
               .arg(mCj / mFb, 0, 'f', 2);

    // These two results are dropped, to keep one-time allocations out of the pass that is
    // reported.
    memoriaPrimerPaquete(proveedorChica);
    memoriaPrimerPaquete(proveedor);
    const qint64 memChica = memoriaPrimerPaquete(proveedorChica);
    const qint64 memGrande = memoriaPrimerPaquete(proveedor);
    out << u"memoria del primer paquete: 10000 filas %1 KiB, %2 filas %3 KiB\n"_s
               .arg(memChica / 1024)
               .arg(filas)
               .arg(memGrande / 1024);
    out << u"memoria pico del proceso: %1 MiB\n"_s.arg(plataforma::memoriaResidente() >> 20);

    // Configuration: every key of a company, looked up from memory.
    prueba::Grabadora grabadora;
    nucleo::Configuracion conf(grabadora);
    conf.cargar(grande);
    struct Clave
    {
        QString m, c, p;
    };
    std::vector<Clave> claves;
    for (const QVariantList &k :
         grande.filas(u"SELECT CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD FROM CONFIGURACION"_s))
        claves.push_back({k.at(0).toString(), k.at(1).toString(), k.at(2).toString()});
    // Baseline: one QHash lookup of the property name alone.
    QHash<QString, QString> plano;
    // The property alone is the key, so equal names from two modules share one entry. The values
    // are empty because only the lookup is timed.
    for (const Clave &k : claves)
        plano.insert(k.p, QString());
    const int vueltas = 1'000'000;
    QElapsedTimer t;
    t.start();
    qint64 largo = 0;
    for (int i = 0; i < vueltas; ++i) {
        // Takes the keys in turn and starts over at the end: with 300 keys, i = 301 uses index 1.
        // The list must not be empty.
        const Clave &k = claves[size_t(i) % claves.size()];
        largo += conf.valor(k.m, k.c, k.p).size();
    }
    // Includes picking the key and adding the length, work the second loop also does, so the ratio
    // mostly reflects the lookups.
    const double nsConf = double(t.nsecsElapsed()) / vueltas;
    t.restart();
    for (int i = 0; i < vueltas; ++i)
        largo += plano.value(claves[size_t(i) % claves.size()].p).size();
    const double nsHash = double(t.nsecsElapsed()) / vueltas;
    // One second divided by the time per lookup: 200 ns would print 5000000 lookups per second.
    out << u"configuracion(): %1 consultas por segundo (%2 ns cada una; razón frente "
           "a un QHash de una clave = %3)\n"_s.arg(qint64(1e9 / nsConf))
               .arg(nsConf, 0, 'f', 0)
               .arg(nsConf / nsHash, 0, 'f', 2);
    // Prints nothing, but depends on the lengths, so that the lookups are not optimized away.
    out << (largo < 0 ? "?" : "") << Qt::flush;
    qt.close();
    return 0;
}
