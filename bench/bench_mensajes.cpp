// The main window's look for unread messages with 1,000,000 messages in the table: the
// poll's one statement (the user's own unread messages and the broadcasts pending for the
// user), against bare indexed reads of the same unread rows (the user's own, and the
// pending broadcasts through their key), all prepared once and run in a read transaction
// of their own, as the poll does every 10 seconds. Also printed: against the user's own
// unread rows alone.
//
//   bench_mensajes [mensajes] [rondas]      (default 1000000 200)

#include "base/bd/firebird.h"
#include "mensajes/reglas/buzon.h"
#include "prueba/entornoprueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1'000'000;
    const int rondas = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
    prueba::Bases bases;
    const QString ruta = bases.compania();
    // The data and the bare reads are the owner's (no user reads other people's messages);
    // the poll is U7's own, from U7's connection, as at U7's station.
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(ruta));
    for (int u = 0; u < 50; ++u)
        db.ejecutar(u"INSERT INTO USUARIO (USER_COD) VALUES (?)"_s, {u"U%1"_s.arg(u)});
    QElapsedTimer t;
    t.start();
    // Messages among 1,000 users, all read but the last 20 of user U7; every 10,000th a
    // broadcast, pending for the company's 50 users until U7 reads all but the last 5.
    db.ejecutar(u"EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN "
                "WHILE (I < N) DO BEGIN "
                "INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_DESTINO, "
                "MENS_LEIDO, MENS_NIVEL) VALUES (0, 'U' || MOD(:I + 1, 1000), 'Mensaje ' || "
                ":I, IIF(MOD(:I, 10000) = 0, 'Todos', 'U' || MOD(:I, 1000)), "
                "IIF(:I >= :N - 20000 AND MOD(:I, 1000) = 7, 'N', 'S'), 1 + MOD(:I, 3)); "
                "I = I + 1; END END"_s,
                {total});
    db.ejecutar(
        u"DELETE FROM MENSAJERIA_PENDIENTE WHERE USER_COD = 'U7' AND MENS_ID NOT IN (SELECT "
        "FIRST 5 MENS_ID FROM MENSAJERIA WHERE MENS_DESTINO = 'Todos' ORDER BY MENS_ID DESC)"_s);
    out << u"datos: %1 mensajes en %2 s\n"_s.arg(total).arg(t.elapsed() / 1000.0, 0, 'f', 1);

    bd::Conexion u7;
    u7.conectar(prueba::Bases::como(ruta, u"U7"_s));
    mensajes::Buzon buzon(u7);
    bd::Sentencia directa(db,
                          u"SELECT MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_NIVEL, "
                          "MENS_FECHA, MENS_HORA FROM MENSAJERIA WHERE "
                          "MENS_DESTINO = ? AND MENS_LEIDO = 'N'"_s);
    bd::Sentencia difusion(db,
                           u"SELECT M.MENS_ID, M.MENS_AUTOR, M.MENS_MENSAJE, "
                           "M.MENS_NIVEL, M.MENS_FECHA, M.MENS_HORA FROM "
                           "MENSAJERIA_PENDIENTE P JOIN MENSAJERIA M ON "
                           "M.MENS_ID = P.MENS_ID WHERE P.USER_COD = ?"_s);
    int filasDirectas = 0;
    auto leer = [&](bd::Transaccion &tr, bd::Sentencia &s) {
        s.ejecutar(tr, {u"U7"_s});
        while (s.siguiente()) {
            (void)s.fila();
            ++filasDirectas;
        }
    };
    auto base = [&](bool conDifusion) {
        QElapsedTimer r;
        r.start();
        filasDirectas = 0;
        {
            bd::Transaccion tr(db, bd::Transaccion::Modo::Lectura);
            leer(tr, directa);
            if (conDifusion)
                leer(tr, difusion);
        }
        return double(r.nsecsElapsed()) / 1e6;
    };
    qsizetype avisos = 0;
    auto sondeo = [&] {
        QElapsedTimer r;
        r.start();
        avisos = buzon.pendientes(u"U7"_s).size();
        return double(r.nsecsElapsed()) / 1e6;
    };
    base(true);
    sondeo();
    std::vector<double> tb, tp, ts;
    int propios = 0, todos = 0;
    for (int i = 0; i < rondas; ++i) {
        tb.push_back(base(true));
        todos = filasDirectas;
        ts.push_back(sondeo());
        tp.push_back(base(false));
        propios = filasDirectas;
    }
    out << u"sondeo: %1 ms (%2 avisos), lectura directa de los %3 no leídos: %4 ms, "
           "razón %5 (meta <= 1.3)\n"_s.arg(mediana(ts), 0, 'f', 3)
               .arg(avisos)
               .arg(todos)
               .arg(mediana(tb), 0, 'f', 3)
               .arg(mediana(ts) / mediana(tb), 0, 'f', 2);
    out << u"frente a los %1 no leídos propios solamente: %2 ms, razón %3\n"_s.arg(propios)
               .arg(mediana(tp), 0, 'f', 3)
               .arg(mediana(ts) / mediana(tp), 0, 'f', 2);
    return 0;
}
