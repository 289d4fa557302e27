// The command table of the main window: every menu item, large button, Alt accelerator and
// keyboard shortcut once, with its access check and the window it opens or what the frame
// does. The menus are built in the order of the table; the buttons and the small
// accelerator buttons by their positions.

#include "articulos/ventanas/buscarticulos.h"
#include "base/nucleo/dm.h"
#include "mensajes/ventanas/mensaje.h"
#include "programa/acercade.h"
#include "programa/principal.h"
#include "seguimiento/ventanas/bodegas.h"
#include "seguimiento/ventanas/consinven.h"
#include "seguimiento/ventanas/conteo.h"
#include "seguimiento/ventanas/devolucion.h"
#include "seguimiento/ventanas/entrada.h"
#include "seguimiento/ventanas/historiacodigo.h"
#include "seguimiento/ventanas/movinven.h"
#include "seguimiento/ventanas/operarios.h"
#include "seguimiento/ventanas/pendientes.h"
#include "seguimiento/ventanas/salida.h"

#include <QMdiArea>

using namespace Qt::StringLiterals;

using Panel = Tfprincipal::Comando::Panel;

namespace {

/// A menu item that does nothing in this program (yet).
Tfprincipal::Comando
inerte(const char *menu, const char *accion, const char *texto, const QKeySequence &atajo = {})
{
    // One text serves as both nombre and accion here, while a live entry may use two different
    // ones. The texts go through fromUtf8 because they carry accents. Neither hacer nor ventana is
    // set, so the entry has nothing to run, yet a shortcut passed in atajo is still recorded.
    const QString nombre = QString::fromLatin1(accion);
    return {.nombre = nombre,
            .menu = QString::fromUtf8(menu),
            .accion = nombre,
            .texto = QString::fromUtf8(texto),
            .atajo = atajo};
}

// The dash is the whole content: nombre and accion stay empty. Code that looks up entries by name
// has to expect several such nameless ones, and the place in the table is what sets the line
// between its neighbours.
Tfprincipal::Comando separador(const char *menu)
{
    return {.menu = QString::fromUtf8(menu), .texto = u"-"_s};
}

// Takes the modifiers as an int, so that callers can keep them in plain variables or join them
// with |. Shift and Key_F5 give Shift+F5.
QKeySequence tecla(int modificadores, Qt::Key k)
{
    return QKeySequence(QKeyCombination(Qt::KeyboardModifiers(modificadores), k));
}

} // namespace

// Being a member of Tfprincipal, this function lets the lambdas in the table reach the window's
// members whatever their access. They get the window as p at each call and capture no window, so
// one table serves any instance.
const QList<Tfprincipal::Comando> &Tfprincipal::comandos()
{
    // The lambda runs once, on the first call; later calls return the same list. Nothing here may
    // therefore depend on the state of a window or a session: such values have to be read inside
    // hacer or ventana, which run when the command is used.
    static const QList<Comando> tabla = [] {
        const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
        // Designated initializers must follow the order in which Comando declares its fields, or
        // the entry does not compile. Fields left out take their defaults, so an entry says only
        // what sets it apart.
        QList<Comando> t;

        // Archivo
        t << Comando{.nombre = u"impresora"_s,
                     .menu = u"&Archivo"_s,
                     .accion = u"impresora"_s,
                     .texto = u"&Configurar impresora..."_s,
                     .hacer = [](Tfprincipal &p) { p.configurarImpresora(); }};
        t << inerte("&Archivo", "errores_replicacion", "&Errores de replicación");
        t << separador("&Archivo");
        // Ctrl+S leaves the program here; it does not save. The command only asks the window to
        // close, so a close event handler can still refuse.
        t << Comando{.nombre = u"salir"_s,
                     .menu = u"&Archivo"_s,
                     .accion = u"salir"_s,
                     .texto = u"&Salir"_s,
                     .atajo = tecla(ctrl, Qt::Key_S),
                     .hacer = [](Tfprincipal &p) { p.close(); }};

        // Edición: the edit controls handle these keys themselves; the items stay for the
        // mouse.
        const struct
        {
            const char *nombre, *texto;
            Qt::Key k;
        } edicion[] = {{"copiar", "&Copiar", Qt::Key_C},
                       {"cortar", "C&ortar", Qt::Key_X},
                       {"pegar", "&Pegar", Qt::Key_V}};
        for (const auto &e : edicion) {
            // hacer runs long after this loop and its array are gone, so it captures a QString of
            // its own instead of e. The entry for Ctrl+C, for instance, calls portapapeles with
            // "copiar".
            const QString nombre = QString::fromLatin1(e.nombre);
            t << Comando{.nombre = nombre,
                         .menu = u"Edi&ción"_s,
                         .accion = nombre,
                         .texto = QString::fromUtf8(e.texto),
                         .atajo = tecla(ctrl, e.k),
                         .atajoDelControl = true,
                         .hacer = [nombre](Tfprincipal &p) { p.portapapeles(nombre); }};
        }

        // Documentos
        t << Comando{.nombre = u"entradas"_s,
                     .menu = u"&Documentos/&Entradas"_s,
                     .accion = u"registrar_entradas"_s,
                     .texto = u"&Registrar entradas"_s,
                     .panel = Panel::Izquierda,
                     .posicion = 0,
                     .boton = u"BEntradas"_s,
                     .textoBoton = u"&Entradas"_s,
                     .acelerador = 'e',
                     .posicionAcelerador = 1,
                     .opcion = 10,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         // Makes a new window at each call and passes no parent; the caller of
                         // ventana receives the bare pointer and has to take charge of it.
                         return new Tfentrada(p.m_fdm, p.m_fdmArt);
                     }};
        // Inert items hold Shift+F1 to Shift+F5 and Shift+F7 to Shift+F9, and Shift+F6 is free in
        // this table. A new command must not reuse a taken key: Qt treats two equal shortcuts in
        // one window as ambiguous and triggers neither normally.
        t << inerte("&Documentos/&Entradas",
                    "busqueda_entradas",
                    "&Busqueda de entradas",
                    tecla(shift, Qt::Key_F1));
        // Buttons stand by posicion, not by table order: this one has 2, and 1 belongs to
        // articulos much further down. In the left panel the positions run from 0 to 8 without
        // gaps or repeats. posicionAcelerador is a separate row, from 0 to 7, where articulos
        // comes first and entradas second; a new entry needs a free number in each.
        t << Comando{.nombre = u"salidas"_s,
                     .menu = u"&Documentos/&Salidas"_s,
                     .accion = u"registrar_salidas"_s,
                     .texto = u"Registrar &salidas"_s,
                     .panel = Panel::Izquierda,
                     .posicion = 2,
                     .boton = u"BSalidas"_s,
                     .textoBoton = u"&Salidas"_s,
                     .acelerador = 's',
                     .posicionAcelerador = 2,
                     .opcion = 20,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         return new Tfsalida(p.m_fdm, p.m_fdmArt, p.m_dmctrinv);
                     }};
        t << inerte(
            "&Documentos/&Salidas", "buscar_salidas", "&Buscar salidas", tecla(shift, Qt::Key_F2));
        t << inerte("&Documentos/&Salidas", "distribuir", "Distribuir salida en ensambles");
        // One command goes by several names: nombre says devoluciones, the action and its menu say
        // traslados, and the window is Tfdevolucion. The conteos entry pairs Conteos with Ajustes
        // in the same way. Search for all of them before renaming one.
        t << Comando{.nombre = u"devoluciones"_s,
                     .menu = u"&Documentos/&Traslados"_s,
                     .accion = u"realizar_traslados"_s,
                     .texto = u"Realizar t&raslados"_s,
                     .panel = Panel::Izquierda,
                     .posicion = 3,
                     .boton = u"BDevoluciones"_s,
                     .textoBoton = u"&Devoluciones"_s,
                     .acelerador = 'd',
                     .posicionAcelerador = 3,
                     .opcion = 30,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         return new Tfdevolucion(p.m_fdm, p.m_fdmArt, p.m_dmctrinv);
                     }};
        // The path has no slash, so the item belongs to the Documentos menu itself and not to a
        // submenu. Its place in the table, after the first Traslados entry and before the first
        // Ajustes one, decides where it stands. It has no panel and asks for no right.
        t << Comando{
            .nombre = u"pendientes"_s,
            .menu = u"&Documentos"_s,
            .accion = u"lecturas_pendientes"_s,
            .texto = u"Lecturas &pendientes"_s,
            .ventana = [](Tfprincipal &p) -> QWidget * { return new VentanaPendientes(p.m_fdm); }};
        // The menu path repeats that of the devoluciones entry to the letter, ampersands included;
        // another spelling would be another path.
        t << inerte("&Documentos/&Traslados",
                    "consultar_traslado",
                    "Consultar t&raslado",
                    tecla(shift, Qt::Key_F3));
        t << Comando{.nombre = u"conteos"_s,
                     .menu = u"&Documentos/&Ajustes"_s,
                     .accion = u"realizar_ajustes"_s,
                     .texto = u"Realizar aj&ustes a mercancia"_s,
                     .panel = Panel::Izquierda,
                     .posicion = 4,
                     .boton = u"BConteos"_s,
                     .textoBoton = u"&Conteos"_s,
                     .acelerador = 'c',
                     .posicionAcelerador = 4,
                     .opcion = 40,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         return new Tfconteo(p.m_fdm, p.m_fdmArt, p.m_dmctrinv);
                     }};
        t << inerte(
            "&Documentos/&Ajustes", "buscar_ajustes", "Buscar &ajustes", tecla(shift, Qt::Key_F4));
        t << inerte("&Documentos/&Ajustes", "consolidar_ajustes", "Consolidar ajustes");
        // From here to buscar_ordenes the entries are inert. Giving one of them a function means
        // replacing the inerte call with a full Comando that has hacer or ventana, and keeping its
        // nombre and accion, which are the same text here.
        t << inerte("&Documentos/E&nsambles", "ensamblar", "Ensamblar &productos");
        t << inerte("&Documentos/E&nsambles",
                    "buscar_ensambles",
                    "Buscar &ensambles",
                    tecla(shift, Qt::Key_F5));
        t << inerte("&Documentos/E&nsambles", "desamblar", "Desamblar &productos");
        t << inerte("&Documentos/E&nsambles", "buscar_desensambles", "Buscar &desensambles");
        t << inerte("&Documentos/&Reservas", "hacer_reserva", "&Hacer reserva mercancia");
        t << inerte("&Documentos/&Reservas",
                    "busqueda_reservas",
                    "Busqueda &reservas",
                    tecla(shift, Qt::Key_F7));
        t << inerte("&Documentos/&Ordenes", "hacer_orden", "&Hacer orden mercancia");
        t << inerte(
            "&Documentos/&Ordenes", "buscar_ordenes", "Buscar &ordenes", tecla(shift, Qt::Key_F8));

        // Artículos
        t << Comando{.nombre = u"articulos"_s,
                     .menu = u"A&rtículos"_s,
                     .accion = u"busqueda_articulos"_s,
                     .texto = u"&Búsqueda artículos"_s,
                     .atajo = tecla(ctrl, Qt::Key_F2),
                     .panel = Panel::Izquierda,
                     .posicion = 1,
                     .boton = u"BArticulos"_s,
                     .textoBoton = u"&Artículos"_s,
                     .acelerador = 'a',
                     .posicionAcelerador = 0,
                     .opcion = 0,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         // Passes the number of children open at the moment of the call, before
                         // the new one joins them: 0 for the first window, 3 when three are open,
                         // of whatever kind. The cast narrows Qt's 64-bit size to the int
                         // parameter.
                         return new TFBuscarticulos(p.m_fdm, int(p.m_mdi->subWindowList().size()));
                     }};
        t << inerte("A&rtículos", "nuevo_articulo", "&Nuevo artículo", tecla(ctrl, Qt::Key_A));
        t << inerte("A&rtículos", "ver_movimiento", "&Ver movimiento", tecla(shift, Qt::Key_F9));
        // Reads no more than the movements browser shows anyone who opens it, so it asks for
        // the same right: none.
        t << Comando{.nombre = u"historia"_s,
                     .menu = u"A&rtículos"_s,
                     .accion = u"historia_codigo"_s,
                     .texto = u"&Historia del código"_s,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         return new VentanaHistoria(
                             p.m_fdm, {}, int(p.m_mdi->subWindowList().size()));
                     }};

        // Informes, Mantenimiento: inert in this program.
        t << inerte("&Informes", "informe_minimos", "Mínimos y máximos");
        // This menu has no ampersand, so unlike the other top-level menus it has no Alt letter.
        // The item is inert; the Tfbodegas window opens from the bodegas button further down.
        t << inerte("Mantenimiento", "mantenimiento_bodegas", "&Bodegas");

        // Ventana: the arrangement of the children, enabled only while there are some.
        const auto hijas = [&t](const char *nombre,
                                const char *texto,
                                const char *ayuda,
                                std::function<void(Tfprincipal &)> hacer) {
            // Capturing t by reference holds because hijas is called only while the table is being
            // filled. hacer comes by value and is moved into the entry, so the function is not
            // copied a second time. Every entry made here gets conHijas, and its nombre and accion
            // are equal.
            t << Comando{.nombre = QString::fromLatin1(nombre),
                         .menu = u"&Ventana"_s,
                         .accion = QString::fromLatin1(nombre),
                         .texto = QString::fromUtf8(texto),
                         .ayuda = QString::fromUtf8(ayuda),
                         .conHijas = true,
                         .hacer = std::move(hacer)};
        };
        hijas("organizar", "&Organizar", "", [](Tfprincipal &p) { p.organizarIconos(); });
        // Closes the active child alone, not all of them, and that child can still refuse in its
        // close event.
        hijas("cerrar", "&Cerrar", "", [](Tfprincipal &p) { p.m_mdi->closeActiveSubWindow(); });
        hijas("cascada", "C&ascada", "", [](Tfprincipal &p) { p.m_mdi->cascadeSubWindows(); });
        hijas("horizontal", "Org. &Horizontalmente", "Ordenar Horizontalmente", [](Tfprincipal &p) {
            p.ordenar(Qt::Horizontal);
        });
        hijas("vertical", "Org. &Verticalmente", "Ordenar Verticalmente", [](Tfprincipal &p) {
            p.ordenar(Qt::Vertical);
        });
        hijas("minimizar", "&Minimizar todas", "", [](Tfprincipal &p) { p.minimizarTodas(); });
        t << separador("&Ventana");
        // Stands in the Ventana menu but is not made through hijas, so conHijas stays unset and a
        // message can be opened with no child window present.
        t << Comando{.nombre = u"mensaje"_s,
                     .menu = u"&Ventana"_s,
                     .accion = u"mensaje"_s,
                     .texto = u"Mensaje"_s,
                     .atajo = tecla(ctrl, Qt::Key_M),
                     .ventana = [](Tfprincipal &p) -> QWidget * { return new Tfmensaje(p.m_fdm); }};

        // Ayuda
        t << Comando{.nombre = u"contenido"_s,
                     .menu = u"A&yuda"_s,
                     .accion = u"contenido"_s,
                     .texto = u"&Contenido"_s,
                     .deshabilitado = true};
        // This entry and contenido set deshabilitado, which inert items do not, and have neither
        // hacer nor ventana. Bringing one to life takes both steps: drop the flag and add the
        // function.
        t << Comando{.nombre = u"busqueda"_s,
                     .menu = u"A&yuda"_s,
                     .accion = u"busqueda"_s,
                     .texto = u"&Búsqueda"_s,
                     .deshabilitado = true};
        t << inerte("A&yuda", "evento_soporte", "&Evento de soporte");
        t << inerte("A&yuda", "informe_visita", "&Informe de la visita");
        t << separador("A&yuda");
        // mostrar returns only when the box has closed, so the command holds its caller for about
        // a second.
        t << Comando{.nombre = u"acercade"_s,
                     .menu = u"A&yuda"_s,
                     .accion = u"acercade"_s,
                     .texto = u"&Acerca de"_s,
                     .hacer = [](Tfprincipal &p) { Tfacercade::mostrar(&p); }};

        // A shortcut without a menu item: reloads the configuration.
        t << Comando{.nombre = u"recargar"_s,
                     .accion = u"recargar"_s,
                     .atajo = tecla(ctrl, Qt::Key_F1),
                     .hacer = [](Tfprincipal &p) { p.recargarConfiguracion(); }};

        // Buttons without a menu item.
        t << Comando{.nombre = u"movimientos"_s,
                     .panel = Panel::Arriba,
                     .posicion = 0,
                     .boton = u"BMovimientos"_s,
                     .textoBoton = u"Mov. x artículos"_s,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         return new Tfmovinven(p.m_fdm, int(p.m_mdi->subWindowList().size()));
                     }};
        t << Comando{.nombre = u"inventario"_s,
                     .panel = Panel::Arriba,
                     .posicion = 1,
                     .boton = u"BInventario"_s,
                     .textoBoton = u"Inventario"_s,
                     .ventana = [](Tfprincipal &p) -> QWidget * {
                         return new Tfconsinven(p.m_fdm, int(p.m_mdi->subWindowList().size()));
                     }};
        // Has a button but neither hacer nor ventana, as despachos and garantias below, so code
        // that runs a command has to check which of the two is set. despachos still names a right,
        // 142, of its own.
        t << Comando{.nombre = u"meta"_s,
                     .panel = Panel::Arriba,
                     .posicion = 2,
                     .boton = u"BMeta"_s,
                     .textoBoton = u"Meta operario"_s};
        t << Comando{.nombre = u"despachos"_s,
                     .panel = Panel::Arriba,
                     .posicion = 3,
                     .boton = u"BDespachos"_s,
                     .textoBoton = u"Despachos"_s,
                     .opcion = 142};
        // Hidden, yet it keeps posicion 5 and posicionAcelerador 6 with the letter i; the numbers
        // around it count on those places being taken.
        t << Comando{.nombre = u"informes"_s,
                     .panel = Panel::Izquierda,
                     .posicion = 5,
                     .boton = u"BInformes"_s,
                     .textoBoton = u" &Informes"_s,
                     .acelerador = 'i',
                     .posicionAcelerador = 6,
                     .oculto = true};
        // The accelerator letter is m although the button text underlines B; in the other entries
        // with an accelerator the two agree. So the letter has to be read from acelerador, not
        // derived from textoBoton.
        t << Comando{.nombre = u"bodegas"_s,
                     .panel = Panel::Izquierda,
                     .posicion = 6,
                     .boton = u"BBodegas"_s,
                     .textoBoton = u" &Bodegas"_s,
                     .acelerador = 'm',
                     .posicionAcelerador = 5,
                     .soloSinPunto = true,
                     .ventana = [](Tfprincipal &p) -> QWidget * { return new Tfbodegas(p.m_fdm); }};
        t << Comando{.nombre = u"garantias"_s,
                     .panel = Panel::Izquierda,
                     .posicion = 7,
                     .boton = u"BGarantias"_s,
                     .textoBoton = u"&Garantias yserv. "_s,
                     .acelerador = 'g',
                     .posicionAcelerador = 7};
        // The last place in the left panel and the one button there without acelerador, which is
        // why the accelerators end at 7 and the buttons at 8.
        t << Comando{
            .nombre = u"operarios"_s,
            .panel = Panel::Izquierda,
            .posicion = 8,
            .boton = u"BOperarios"_s,
            .textoBoton = u" &Operarios"_s,
            .soloSinPunto = true,
            .ventana = [](Tfprincipal &p) -> QWidget * { return new Tfoperarios(p.m_fdm); }};
        return t;
    }();
    // The list is const and lives until the program ends, so references and pointers to its
    // entries stay valid once obtained.
    return tabla;
}
