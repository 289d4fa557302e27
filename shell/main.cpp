// inventario: the inventory-control client.
//
//   inventario [location user password company]
//
// With the four parameters (the suite's launcher passes them) it signs in at once; with
// fewer it shows the login dialog.

#include "accounting/modulos.h"
#include "articles/dmart.h"
#include "core/dm/dm.h"
#include "core/ui/aplicacioninventario.h"
#include "core/ui/interlocutorwidgets.h"
#include "shell/principal.h"

#include <QMdiArea>
#include "thirdparty/modulos.h"
#include "tracking/dmctrin.h"
#include "tracking/ui/entrada.h"
#include "tracking/ui/movinven.h"

int main(int argc, char *argv[])
{
    AplicacionInventario app(argc, argv);
    AplicacionInventario::setApplicationName(QStringLiteral("Control de inventario"));
    AplicacionInventario::setApplicationDisplayName(QStringLiteral("Control de inventario"));

    InterlocutorWidgets interlocutor;
    // The long-lived objects, in their order; the first two exist before the main window.
    fdm = new Tfdm(interlocutor, &app);
    app.setManejador([](const std::exception &e) { fdm->ENoManejada(e); });
    fdmArt = new TfdmArt(fdm->Tramvel, &app);
    fprincipal = new Tfprincipal(app.arguments().mid(1));
    fprincipal->setAttribute(Qt::WA_DeleteOnClose);
    interlocutor.setVentana(fprincipal);
    interlocutor.setBarraEstado(fprincipal->Estado);
    interlocutor.barraEstado({}, Interlocutor::ColorBarra::CelesteReposo);
    new TfdmInv(&app);
    new Tfdmfact(&app);
    new Tfdmcar(&app);
    new Tfdmcja(&app);
    new Tfdmter(&app);
    new Tfdmimport(&app);
    new Tfdmcxp(&app);
    new Tfdmcrm(&app);
    dmctrinv = new Tdmctrinv(fdm->Tramvel, &app);

    // The windows behind the main window's commands.
    Tfprincipal::registrarVentana(QStringLiteral("entradas"), [](Tfprincipal &) { return new Tfentrada; });
    Tfprincipal::registrarVentana(QStringLiteral("movimientos"), [](Tfprincipal &p) {
        return new Tfmovinven(int(p.mdi()->subWindowList().size()));
    });

    // For the start-up benchmark: leave as soon as the main window is ready.
    if (qEnvironmentVariableIsSet("INVENTARIO_SALIR_AL_ESTAR_LISTO"))
        QObject::connect(fprincipal, &Tfprincipal::listo, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
    fprincipal->show();
    return app.exec();
}
