// A scanning station for tst_servidor: the entries of a control point on a company database
// of the test server, signed in as OPERARIO, each code read from stdin registered as the
// entry window registers it (seguimiento::Escaneo), and saying on stdout what the window
// then shows under its code box:
//
//   estacion_escaneo BASE PUNTO
//   stdin:  one unit code per line
//   stdout: CODIGO <tab> the text under the code box ("Ultimo código:...", "Pendiente de
//           grabar:..."), one line per code
//
// The station's journal lives where the program keeps it for this user and database, in
// the test mode of the user's folders, so that a station started again finds it.

#include "articulos/reglas/dmart.h"
#include "base/bd/firebird.h"
#include "base/errores/registroerrores.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/escaneo.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: estacion_escaneo BASE PUNTO\n");
        return 2;
    }
    bd::Conexion db;
    db.conectar(prueba::Servidor::como(args.at(1), prueba::personas::operario));
    TfdmArt art(db);
    seguimiento::Escaneo escaneo(db,
                                 art,
                                 seguimiento::Movimiento::Entrada,
                                 seguimiento::DiarioEstacion::deSesion(
                                     errores::registro::carpetaPropia(), db.credenciales()));
    seguimiento::Lectura lectura;
    lectura.punto = args.at(2).toInt();
    escaneo.punto(lectura.punto); // as the window reads it when it opens
    QString bajoElCodigo;
    std::string linea;
    while (std::getline(std::cin, linea)) {
        lectura.codigo = QString::fromStdString(linea).trimmed();
        if (lectura.codigo.isEmpty())
            continue;
        lectura.momento = QDateTime::currentDateTime();
        seguimiento::ResultadoEscaneo r;
        try {
            r = escaneo.registrar(lectura);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(lectura.codigo), e.what());
        }
        if (r.reproduccion)
            if (const QString aviso = r.reproduccion->aviso(escaneo.pendientes()); !aviso.isEmpty())
                bajoElCodigo = aviso;
        if (const QString aviso = r.aviso(); !aviso.isEmpty())
            bajoElCodigo = aviso;
        std::printf("%s\t%s\n", qPrintable(lectura.codigo), qPrintable(bajoElCodigo));
        std::fflush(stdout);
    }
    return 0;
}
