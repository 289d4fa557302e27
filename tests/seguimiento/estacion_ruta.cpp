// A scanning station for tst_ruta: stores one entry per unit at a point, as the entry window
// saves one (a new id, then the row in a transaction of its own), and says on stdout whether
// the server took it or refused it.
//
//   estacion_ruta BASE INICIO PAUSA CODIGO:PUNTO...
//
// BASE is a database on the test server (user and password come from FIREBIRD_TEST_USER and
// FIREBIRD_TEST_PASSWORD); the station connects and prepares, then waits until INICIO
// (milliseconds since the epoch) so that several stations start together, and keeps each
// transaction open PAUSA milliseconds after its insert, which widens the moment in which
// another station meets the unit's lock. One line per unit, with the milliseconds the insert
// took (a long one waited for another station's transaction):
//
//   CODIGO <tab> OK <tab> ms
//   CODIGO <tab> NO <tab> ms <tab> isc code <tab> server text

#include "base/bd/errorbd.h"
#include "prueba/entornoprueba.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 5) {
        err << "uso: estacion_ruta BASE INICIO PAUSA CODIGO:PUNTO...\n";
        return 2;
    }
    const qint64 inicio = args.at(2).toLongLong();
    const int pausa = args.at(3).toInt();
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    try {
        bd::Conexion db;
        db.conectar({args.at(1), prueba::Servidor::usuario(), prueba::Servidor::clave()});
        bd::Sentencia id(db, QStringLiteral("EXECUTE PROCEDURE CAMBIE_ID_MOVINV"));
        bd::Sentencia insertar(
            db,
            QStringLiteral(
                "INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, ?, ?, ?, ?, 'S')"));
        const qint64 espera = inicio - QDateTime::currentMSecsSinceEpoch();
        if (espera > 0)
            QThread::msleep(static_cast<unsigned long>(espera));
        for (qsizetype i = 4; i < args.size(); ++i) {
            const QString codigo = args.at(i).section(u':', 0, 0);
            const int punto = args.at(i).section(u':', 1, 1).toInt();
            QElapsedTimer reloj;
            reloj.start();
            try {
                int nuevo = 0;
                {
                    bd::Transaccion t(db);
                    id.ejecutar(t);
                    id.siguiente();
                    nuevo = id.valor(0).toInt();
                    t.confirmar();
                }
                bd::Transaccion t(db);
                reloj.restart();
                insertar.ejecutar(t,
                                  {nuevo,
                                   punto,
                                   QDateTime::currentDateTime(),
                                   codigo,
                                   codigo.left(codigo.size() - 9)});
                const qint64 ms = reloj.elapsed();
                QThread::msleep(static_cast<unsigned long>(pausa));
                t.confirmar();
                out << codigo << "\tOK\t" << ms << '\n';
            } catch (const bd::ErrorBD &e) {
                out << codigo << "\tNO\t" << reloj.elapsed() << '\t' << e.codigo() << '\t'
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
