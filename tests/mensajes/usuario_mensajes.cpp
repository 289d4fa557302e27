// A user of the messages for tst_mensajes, in a process of its own with its own server login,
// so that the server signs what it sends and keeps its read marks.
//
//   usuario_mensajes BASE USUARIO CLAVE ACCION...
//
// Actions, in order:
//   pendientes                 one line per message waiting: AUTOR <tab> MENSAJE
//   enviar:DESTINO:TEXTO       a new message, priority normal
//   leer:TEXTO                 marks the waiting message with that text read
//   leerId:ID                  asks the server to mark message ID read, whoever it is for
//   contestar:TEXTO:RESPUESTA  answers the waiting message with that text (to its author,
//                              as its answer) and marks it read, as the alert's button does

#include "base/bd/firebird.h"
#include "mensajes/reglas/buzon.h"
#include "mensajes/reglas/conversacion.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout), err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    if (args.size() < 5) {
        err << "uso: usuario_mensajes BASE USUARIO CLAVE ACCION...\n";
        return 2;
    }
    const QString usuario = args.at(2);
    try {
        bd::Conexion db;
        db.conectar({args.at(1), usuario, args.at(3)});
        mensajes::Buzon buzon(db);
        mensajes::Conversacion conversacion(db, db);
        const auto buscar = [&](const QString &texto) {
            for (const mensajes::Aviso &a : buzon.pendientes(usuario))
                if (a.mensaje == texto)
                    return a;
            throw std::runtime_error("no está pendiente: " + texto.toStdString());
        };
        for (qsizetype i = 4; i < args.size(); ++i) {
            const QStringList p = args.at(i).split(u':');
            const QString &accion = p.at(0);
            if (accion == u"pendientes"_s) {
                for (const mensajes::Aviso &a : buzon.pendientes(usuario))
                    out << a.autor << '\t' << a.mensaje << '\n';
            } else if (accion == u"enviar"_s) {
                conversacion.enviar(
                    {p.value(1), p.value(2), 3, QDate::currentDate(), QTime::currentTime(), 0});
            } else if (accion == u"leer"_s) {
                buzon.marcarLeido(buscar(p.value(1)).id, usuario);
            } else if (accion == u"leerId"_s) {
                buzon.marcarLeido(p.value(1).toInt(), usuario);
            } else if (accion == u"contestar"_s) {
                const mensajes::Aviso a = buscar(p.value(1));
                conversacion.enviar({buzon.autor(a.id),
                                     p.value(2),
                                     3,
                                     QDate::currentDate(),
                                     QTime::currentTime(),
                                     a.id});
                buzon.marcarLeido(a.id, usuario);
            } else {
                err << "acción desconocida: " << accion << '\n';
                return 2;
            }
        }
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
