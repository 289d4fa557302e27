// A scanning station for tst_servidor: the entry window on a company database of the test
// server, signed in as OPERARIO, scanning each code read from stdin as a scanner types it
// (the keys and Enter into the window, its timers running), and saying on stdout what the
// window then shows, once the scan was handled:
//
//   estacion_escaneo BASE PUNTO
//   stdin:  one unit code per line
//   stdout: CODIGO <tab> the text under the code box ("Ultimo código:...", "Pendiente de
//           grabar:..."), one line per code
//
// The station's journal lives where the program keeps it for this user and database, in
// the test mode of the user's folders, so that a station started again finds it.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "seguimiento/ventanas/entrada.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "uso: estacion_escaneo BASE PUNTO\n");
        return 2;
    }
    prueba::Grabadora g;
    Tfdm fdm(g);
    fdm.Tramvel.conectar(prueba::Servidor::como(args.at(1), prueba::personas::operario));
    fdm.cargue_configuracion();
    fdm.sesion.color_final_ventana = QStringLiteral("16777215");
    fdm.sesion.usuario = prueba::personas::operario;
    fdm.usuario = prueba::personas::operario;
    fdm.sesion.punto_venta = args.at(2).toInt();
    TfdmArt art(fdm.Tramvel);
    Tfentrada w(fdm, art);
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        return 3;
    w.Cod->setFocus();
    std::string linea;
    while (std::getline(std::cin, linea)) {
        const QString codigo = QString::fromStdString(linea).trimmed();
        if (codigo.isEmpty())
            continue;
        prueba::teclear(QApplication::focusWidget(), codigo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(20);
        std::printf("%s\t%s\n", qPrintable(codigo), qPrintable(w.LUltimo->text()));
        std::fflush(stdout);
    }
    return 0;
}
