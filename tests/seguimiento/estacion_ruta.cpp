// A scanning station for tst_ruta: stores one movement per unit at a point, as the scanning
// windows save one (a new id drawn in a read-only transaction, then the row in a transaction
// of its own), and says on stdout whether the server took it or refused it.
//
//   estacion_ruta BASE INICIO PAUSA CODIGO:PUNTO[:S|N[:VIAJE]]...
//
// BASE is a database on the test server (user and password come from FIREBIRD_TEST_USER and
// FIREBIRD_TEST_PASSWORD); the station connects and prepares, then waits until INICIO
// (milliseconds since the epoch) so that several stations start together, and keeps each
// transaction open PAUSA milliseconds after its insert, which widens the moment in which
// another station meets the unit's lock.
//
// Each unit is an entry at PUNTO (S, the default) or an exit from it (N). An exit may name
// the dispatch trip it belongs to: it then carries the trip and the trip's vehicle, as the
// exit window stores the exits of a vehicle point. The route itself is left to the server.
//
// One line per unit, with the milliseconds the insert took (a long one waited for another
// station's transaction):
//
//   CODIGO <tab> OK <tab> ms
//   CODIGO <tab> NO <tab> ms <tab> isc code <tab> server text

#include "base/bd/errorbd.h"
#include "prueba/entornoprueba.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

struct Unidad
{
    QString codigo;
    int punto = 0;
    bool entrada = true;
    int viaje = 0; ///< 0: no trip
};

Unidad unidad(const QString &argumento)
{
    Unidad u;
    u.codigo = argumento.section(u':', 0, 0);
    u.punto = argumento.section(u':', 1, 1).toInt();
    u.entrada = argumento.section(u':', 2, 2) != u"N"_s;
    u.viaje = argumento.section(u':', 3, 3).toInt();
    return u;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 5) {
        err << "uso: estacion_ruta BASE INICIO PAUSA CODIGO:PUNTO[:S|N[:VIAJE]]...\n";
        return 2;
    }
    const qint64 inicio = args.at(2).toLongLong();
    const int pausa = args.at(3).toInt();
    QList<Unidad> unidades;
    for (qsizetype i = 4; i < args.size(); ++i)
        unidades << unidad(args.at(i));
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    try {
        bd::Conexion db;
        db.conectar({args.at(1), prueba::Servidor::usuario(), prueba::Servidor::clave()});
        // The vehicle of each trip, as the exit window takes it with the trip.
        QHash<int, QString> vehiculos;
        for (const Unidad &u : std::as_const(unidades))
            if (u.viaje != 0 && !vehiculos.contains(u.viaje))
                vehiculos.insert(
                    u.viaje,
                    db.valor(u"SELECT VIDE_VEHICULO FROM VIAJES_DESPACHO WHERE VIDE_ID = ?"_s,
                             {u.viaje})
                        .toString());
        bd::Sentencia id(db, u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s);
        bd::Sentencia entrada(
            db,
            u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, ?, ?, ?, ?, 'S')"_s);
        // The exit window's record: without a trip its vehicle and trip stay NULL.
        bd::Sentencia salida(
            db,
            u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA, MVIN_VEHICULO, MVIN_VIAJE) "
            "VALUES (?, ?, ?, ?, ?, 'N', ?, ?)"_s);
        const qint64 espera = inicio - QDateTime::currentMSecsSinceEpoch();
        if (espera > 0)
            QThread::msleep(static_cast<unsigned long>(espera));
        for (const Unidad &u : std::as_const(unidades)) {
            QElapsedTimer reloj;
            reloj.start();
            try {
                int nuevo = 0;
                {
                    bd::Transaccion t(db, bd::Transaccion::Modo::Lectura);
                    id.ejecutar(t);
                    id.siguiente();
                    nuevo = id.valor(0).toInt();
                    t.confirmar();
                }
                QVariantList valores{nuevo,
                                     u.punto,
                                     QDateTime::currentDateTime(),
                                     u.codigo,
                                     u.codigo.left(u.codigo.size() - 9)};
                if (!u.entrada) {
                    const QVariant nulo(QMetaType::fromType<QString>());
                    valores << (u.viaje ? QVariant(vehiculos.value(u.viaje)) : nulo)
                            << (u.viaje ? QVariant(u.viaje) : QVariant(QMetaType::fromType<int>()));
                }
                bd::Transaccion t(db);
                reloj.restart();
                (u.entrada ? entrada : salida).ejecutar(t, valores);
                const qint64 ms = reloj.elapsed();
                QThread::msleep(static_cast<unsigned long>(pausa));
                t.confirmar();
                out << u.codigo << "\tOK\t" << ms << '\n';
            } catch (const bd::ErrorBD &e) {
                out << u.codigo << "\tNO\t" << reloj.elapsed() << '\t' << e.codigo() << '\t'
                    << QString(e.textoBD()).replace(u'\n', u' ') << '\n';
            }
            out.flush();
        }
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
