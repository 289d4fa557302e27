// inventario: the inventory-control client.
//
//   inventario [location user password company]
//
// With the four parameters (the suite's launcher passes them) it signs in at once; with
// fewer it shows the login dialog. A password "-" is read from standard input, an empty one
// from ISC_PASSWORD; one given as it is is blanked from the arguments once read.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/aperturasesion.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/archivos.h"
#include "base/plataforma/terminacion.h"
#include "base/plataforma/zonahoraria.h"
#include "contabilidad/reglas/dmcar.h"
#include "contabilidad/reglas/dmcja.h"
#include "contabilidad/reglas/dmcxp.h"
#include "contabilidad/reglas/dmfact.h"
#include "contabilidad/reglas/dmimport.h"
#include "contabilidad/reglas/dminv.h"
#include "contabilidad/ventanas/preginterfaz.h"
#include "programa/iconos.h"
#include "programa/parametros.h"
#include "programa/principal.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "soporte/reglas/servicio.h"
#include "terceros/reglas/dmcrm.h"
#include "terceros/reglas/dmter.h"
#include "widgets/aplicacioninventario.h"
#include "widgets/interlocutorwidgets.h"

#include <QDialog>
#include <QFile>
#include <QPointer>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    plataforma::zonaHorariaFija();
    AplicacionInventario app(argc, argv);
    AplicacionInventario::setApplicationName(u"Control de inventario"_s);
    AplicacionInventario::setApplicationDisplayName(u"Control de inventario"_s);
    // Its icon on every window, and its menu entry (inventario.desktop) for the desktop.
    AplicacionInventario::setWindowIcon(iconoPrograma());
    AplicacionInventario::setDesktopFileName(u"inventario"_s);

    // The system's request to end (a logout, a shutdown, Ctrl+C) closes the program as
    // "Salir" does: the dialogs open at that moment give way, the main window closes and
    // clears the connected-today marker, and every event loop ends.
    plataforma::AvisoTerminacion terminacion;
    nucleo::conexionesAlCuidadoDelPrograma();
    QPointer<Tfprincipal> fprincipal;
    QObject::connect(&terminacion, &plataforma::AvisoTerminacion::pedida, &app, [&fprincipal] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        if (fprincipal)
            fprincipal->close();
        QCoreApplication::exit(0);
    });
    // However the loop ends, the main window's close runs first.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&fprincipal] {
        if (fprincipal && fprincipal->isVisible())
            fprincipal->close();
    });

    InterlocutorWidgets interlocutor;
    // The long-lived objects, in their order; the first two exist before the main window.
    // They go in the reverse order when main returns, the main window first.
    Tfdm fdm(interlocutor);
    app.setManejador([&fdm](const std::exception &e) { fdm.ENoManejada(e); });
    TfdmArt fdmArt(fdm);
    QFile entrada;
    entrada.open(stdin, QIODevice::ReadOnly);
    std::optional<QString> claveEntorno;
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        claveEntorno = qEnvironmentVariable("ISC_PASSWORD");
    Tdmctrinv dmctrinv(fdm.Tramvel);
    const QStringList parametros =
        parametrosDeInicio(app.arguments().mid(1), entrada, claveEntorno);
    // A password on the command line is in the process list for every user of the machine:
    // once read it goes from there (the application object left argv holding only the
    // program's own parameters).
    if (argc > 3)
        plataforma::borrarArgumento(argv[3]);
    fprincipal = new Tfprincipal(fdm, fdmArt, dmctrinv, parametros);
    fprincipal->setAttribute(Qt::WA_DeleteOnClose);
    interlocutor.setVentana(fprincipal);
    interlocutor.setBarraEstado(fprincipal->estado);
    interlocutor.barraEstado({}, Interlocutor::ColorBarra::CelesteReposo);
    TfdmInv fdmInv(fdm);
    Tfdmfact fdmfact(fdm);
    Tfdmcar fdmcar(fdm);
    Tfdmcja fdmcja(fdm);
    Tfdmter fdmter(fdm);
    Tfdmimport fdmimport(fdm);
    Tfdmcxp fdmcxp(fdm);
    Tfdmcrm fdmcrm(fdm);
    // Several interfaces for a document: the user picks one over the main window.
    contabilidad::Contabilizador::setElegirInterfaz(
        [&fdm, &fprincipal](const Tfpreginterfaz::Opciones &opciones) {
            return Tfpreginterfaz::elegir(fdm.sesion, opciones, fprincipal);
        });

    // Once signed in, the error dialog offers the support chat when there is a service.
    QObject::connect(fprincipal, &Tfprincipal::listo, &app, [&interlocutor, &fprincipal] {
        if (soporte::servicio::configurado())
            interlocutor.setAbrirChat([&fprincipal](const QString &linea) {
                if (fprincipal)
                    fprincipal->abrirChat(linea);
            });
    });

    // For the start-up benchmark: leave as soon as the main window is ready.
    if (qEnvironmentVariableIsSet("INVENTARIO_SALIR_AL_ESTAR_LISTO"))
        QObject::connect(
            fprincipal, &Tfprincipal::listo, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    fprincipal->show();
    const int resultado = app.exec();
    delete fprincipal; // still there when the loop ended without closing it
    return resultado;
}
