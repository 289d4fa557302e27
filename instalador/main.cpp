// inventario-instalar: creates, upgrades and fills installations of the inventory client.

#include "base/bd/errorbd.h"
#include "base/plataforma/traducciones.h"
#include "base/plataforma/zonahoraria.h"
#include "instalador/administracion.h"
#include "instalador/instalacion.h"
#include "soporte/reglas/servicio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// `main` prints this text as it stands, so it has to be kept in step by hand with the option list
// below. The defaults it quotes live elsewhere: NOR and SYSDBA in `Opciones`, 365 days in the
// 'historia' branch of `main`. The exit codes it promises come from `uso` (2) and the exception
// handlers (1).
const char *const kAyuda = R"(Uso: inventario-instalar <orden> [opciones]

Órdenes:
  crear        Crea una instalación: la carpeta con conexion.cfg y SERVIDORES.cfg, la base
               general (datos/general.fdb) y la base de la compañía
               (datos/<compañía>/tramvel.fdb) con su esquema, y registra la carpeta como
               "Directorio" en la configuración del sistema. Sobre una instalación que ya
               existe agrega la compañía. Nunca reemplaza una base existente sin --reemplazar.
  actualizar   Lleva la base general y las de todas las compañías a la versión del esquema
               de este programa, sin perder sus filas.
  version      Muestra la versión del esquema de cada base de la instalación.
  historia     Agrega a la base de una compañía un historial generado de movimientos que
               cumple las reglas de la ruta (para pruebas de rendimiento).
  chat         Registra en la configuración del sistema el servicio del chat de soporte
               (--servicio-chat, --identificador-instalacion); no pide --carpeta.
  usuario      Crea, cambia o elimina una persona: su usuario de Firebird, sus filas, sus
               derechos y el rol de administrador (inventario-instalar usuario --help).
  respaldo     Respalda en uso la base general y las de las compañías con gbak, verifica
               cada respaldo y conserva los más recientes (inventario-instalar respaldo --help).
  restaurar    Restaura un respaldo en una base nueva, nunca sobre una que exista.

Las órdenes usuario, respaldo y restaurar van primero y tienen sus propias opciones.

Opciones:
  --carpeta DIR         Carpeta de la instalación (obligatoria).
  --ubicacion LOC       Ubicación de las bases: una carpeta local (motor embebido; por
                        omisión la carpeta de la instalación) o servidor/puerto:carpeta de
                        un servidor Firebird. En 'actualizar', 'version' e 'historia' se
                        toma de conexion.cfg cuando no se indica.
  --compania COD        Código de la compañía, 1 a 3 letras o dígitos (por omisión NOR).
  --nombre-compania T   Nombre de la compañía nueva (por omisión, su código).
  --demo                Carga los datos de demostración (usuarios, puntos, artículos,
                        movimientos de las últimas semanas, viajes y mensajes).
  --reemplazar          Elimina y crea de nuevo las bases que ya existan (se pierden sus datos).
  --sin-registrar       No escribe "Directorio" en la configuración del sistema.
  --usuario U           Usuario de Firebird con el que se crean las bases (por omisión SYSDBA).
  --clave-entrada       Lee su clave de la primera línea de la entrada estándar; sin esta
                        opción se toma de la variable ISC_PASSWORD. El motor embebido no
                        la pide. La clave no se escribe en la línea de órdenes: ahí la ven
                        todos los usuarios del equipo en la lista de procesos.
  --movimientos N       'historia': cuántos movimientos (obligatorio).
  --dias N              'historia': días hacia atrás desde hoy que cubre (por omisión 365).
  --semilla N           'historia': semilla del generador (por omisión 1).
  --servicio-chat URL   'crear' y 'chat': dirección https:// del asistente de soporte
                        ("ServicioChat"); el programa le agrega /chatBot/login y
                        /chatBot/gemini.
  --identificador-instalacion ID
                        'crear' y 'chat': identificador de 14 caracteres de la
                        instalación ("IdentificadorInstalacion").
  -h, --help            Muestra esta ayuda.

La configuración del sistema es el archivo VEXA/Tramvel2026.conf de la primera carpeta de
XDG_CONFIG_DIRS (por omisión /etc/xdg).

Códigos de salida: 0 bien, 1 error, 2 uso incorrecto.
)";

/// The first line of `archivo` less its line end (LF or CR LF); blanks belong to it.
QString primeraLinea(FILE *archivo)
{
    // Reads byte by byte and stops at the first LF, so nothing after the first line is taken from
    // the stream by these calls. Input that ends without a line end still returns what was read.
    QByteArray linea;
    for (int c = std::fgetc(archivo); c != EOF && c != '\n'; c = std::fgetc(archivo))
        linea.append(char(c));
    // Only one CR at the very end goes: "abc\r\n" gives "abc", while a CR inside the line stays.
    if (linea.endsWith('\r'))
        linea.chop(1);
    return QString::fromUtf8(linea);
}

// Reports a misuse on the error stream and returns the exit code for it, so that a check can end
// `main` with `return uso(...)`. Standard output stays free for results.
int uso(const QString &mensaje)
{
    QTextStream(stderr) << mensaje << "\n"
                        << "Use inventario-instalar --help para ver las órdenes y opciones.\n";
    return 2;
}

} // namespace

// Works in three steps: hands administration orders over whole, checks the command line, then
// fills `Opciones` and runs the order. The checks that need only the command line come before the
// password is read and before `Instalador` is built, so a mistyped option touches no installation.
// 'historia' checks its own numbers later, inside the `try`, but still before it calls the
// installer.
int main(int argc, char *argv[])
{
    // The zone is set before the application object exists and before 'historia' asks for the
    // current time.
    plataforma::zonaHorariaFija();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"inventario-instalar"_s);
    plataforma::traduccionesQt();
    QTextStream out(stdout);

    // Only the first argument is looked at, because these orders have options of their own that
    // the parser below would reject as unknown.
    if (const QStringList args = app.arguments().mid(1);
        !args.isEmpty() && instalador::esOrdenDeAdministracion(args.first())) {
        QTextStream err(stderr);
        // Wraps standard input as a Qt device for `administrar`. A QFile opened on an existing
        // FILE handle does not close that handle when it is destroyed.
        QFile entrada;
        entrada.open(stdin, QIODevice::ReadOnly);
        return instalador::administrar(args, out, err, entrada);
    }

    QCommandLineParser p;
    // Makes "-carpeta" mean the same as "--carpeta"; by default Qt would read it as a run of
    // one-letter options.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions are left empty here and below because the help shown is `kAyuda`, not the
    // text Qt would build from the options.
    const QCommandLineOption help({u"h"_s, u"help"_s}, {});
    const QCommandLineOption carpeta(u"carpeta"_s, {}, u"DIR"_s);
    const QCommandLineOption ubicacion(u"ubicacion"_s, {}, u"LOC"_s);
    const QCommandLineOption compania(u"compania"_s, {}, u"COD"_s);
    const QCommandLineOption nombre(u"nombre-compania"_s, {}, u"T"_s);
    const QCommandLineOption demo(u"demo"_s);
    const QCommandLineOption reemplazar(u"reemplazar"_s);
    const QCommandLineOption sinRegistrar(u"sin-registrar"_s);
    const QCommandLineOption usuario(u"usuario"_s, {}, u"U"_s);
    // The password never travels on the command line, where the process list shows it to
    // every user: "--clave" is still known only to say so.
    const QCommandLineOption clave(u"clave"_s, {}, u"C"_s);
    const QCommandLineOption claveEntrada(u"clave-entrada"_s);
    const QCommandLineOption movimientos(u"movimientos"_s, {}, u"N"_s);
    const QCommandLineOption dias(u"dias"_s, {}, u"N"_s);
    const QCommandLineOption semilla(u"semilla"_s, {}, u"N"_s);
    const QCommandLineOption servicioChat(u"servicio-chat"_s, {}, u"URL"_s);
    const QCommandLineOption identificador(u"identificador-instalacion"_s, {}, u"ID"_s);
    p.addOptions({help,
                  carpeta,
                  ubicacion,
                  compania,
                  nombre,
                  demo,
                  reemplazar,
                  sinRegistrar,
                  usuario,
                  clave,
                  claveEntrada,
                  movimientos,
                  dias,
                  semilla,
                  servicioChat,
                  identificador});
    // This only describes the argument to Qt; the parser does not enforce it, so the number of
    // orders is checked by hand further down.
    p.addPositionalArgument(u"orden"_s, {});

    // `parse` returns false on an error, where `process` would print its own message and end the
    // program, so the exit code stays 2 as the help says.
    if (!p.parse(app.arguments()))
        return uso(p.errorText());
    // Comes before the checks on order and folder, so that --help works alone.
    if (p.isSet(help)) {
        out << QString::fromUtf8(kAyuda);
        return 0;
    }
    const QStringList pos = p.positionalArguments();
    // Exactly one order is accepted: "crear version" is refused and the message names "version" as
    // the surplus.
    if (pos.size() != 1)
        return uso(pos.isEmpty()
                       ? u"Falta la orden."_s
                       : u"Sobran argumentos: %1"_s.arg(pos.mid(1).join(QLatin1Char(' '))));
    const QString orden = pos.first();
    static const QStringList ordenes = {
        u"crear"_s, u"actualizar"_s, u"version"_s, u"historia"_s, u"chat"_s};
    // Reached when an administration order follows an option, as in "--carpeta DIR respaldo". It
    // must stay ahead of the next check, which would call the order unknown, since `ordenes` does
    // not list it.
    if (instalador::esOrdenDeAdministracion(orden))
        return uso(u"Escriba la orden '%1' antes de sus opciones."_s.arg(orden));
    if (!ordenes.contains(orden))
        return uso(u"Orden desconocida: %1"_s.arg(orden));
    // Checked whenever the option is given, whatever the order. The reviewing functions return the
    // message to show, and an empty one means the value is accepted.
    if (p.isSet(servicioChat))
        if (const QString e = soporte::servicio::revisarDireccion(p.value(servicioChat));
            !e.isEmpty())
            return uso(e);
    if (p.isSet(identificador))
        if (const QString e = soporte::servicio::revisarIdentificador(p.value(identificador));
            !e.isEmpty())
            return uso(e);
    // 'chat' writes only system settings, so it is the one order here that runs without a folder;
    // in exchange it needs at least one of its two values.
    const bool chat = orden == u"chat"_s;
    if (chat && !p.isSet(servicioChat) && !p.isSet(identificador))
        return uso(u"'chat' necesita --servicio-chat o --identificador-instalacion."_s);
    if (!chat && !p.isSet(carpeta))
        return uso(u"Falta --carpeta."_s);
    // The option is declared with a value so that the parser accepts it and this explanation
    // appears instead of an unknown option error. The value itself is not repeated in the message.
    if (p.isSet(clave))
        return uso(u"--clave ya no se acepta: en la línea de órdenes la clave la ven "
                   "todos los usuarios del equipo. Use --clave-entrada (la lee de "
                   "la entrada estándar) o la variable ISC_PASSWORD."_s);

    instalador::Opciones o;
    o.carpeta = p.value(carpeta);
    o.ubicacion = p.value(ubicacion);
    // `value` gives an empty string for an option that was not set, so assigning without this test
    // would wipe the default NOR. The same holds for SYSDBA below.
    if (p.isSet(compania))
        o.compania = p.value(compania);
    o.nombreCompania = p.value(nombre);
    o.demo = p.isSet(demo);
    o.reemplazar = p.isSet(reemplazar);
    o.registrar = !p.isSet(sinRegistrar);
    if (p.isSet(usuario))
        o.usuario = p.value(usuario);
    // The option wins over the variable: with --clave-entrada the environment is not consulted,
    // even when the line read is empty.
    o.clave = p.isSet(claveEntrada) ? primeraLinea(stdin) : qEnvironmentVariable("ISC_PASSWORD");
    o.servicioChat = p.value(servicioChat);
    o.identificadorInstalacion = p.value(identificador);

    // The lambda holds `out` by reference, so the stream must outlive the installer. `Qt::endl`
    // flushes, which lets each progress line appear while the work goes on.
    instalador::Instalador instalador([&out](const QString &linea) { out << linea << Qt::endl; });
    try {
        if (chat) {
            instalador.registrarChat(o);
        } else if (orden == u"crear"_s) {
            instalador.crear(o);
        } else if (orden == u"actualizar"_s) {
            instalador.actualizar(o);
        } else if (orden == u"version"_s) {
            for (const QString &l : instalador.versiones(o))
                out << l << Qt::endl;
        } else {
            // This branch takes whatever is left of `ordenes`, which is only 'historia' today. An
            // order added to that list needs its own branch above, or it would run as a history.
            bool ok = false;
            const qint64 n = p.value(movimientos).toLongLong(&ok);
            // A missing --movimientos arrives as an empty string, which fails the conversion, so
            // this one test covers absent, malformed, zero and negative values.
            if (!ok || n <= 0)
                return uso(u"'historia' necesita --movimientos con un número "
                           "positivo."_s);
            int nDias = 365;
            if (p.isSet(dias)) {
                nDias = p.value(dias).toInt(&ok);
                if (!ok || nDias <= 0)
                    return uso(u"--dias debe ser un número positivo."_s);
            }
            instalador::ParametrosHistoria h;
            h.movimientos = n;
            h.hasta = QDateTime::currentDateTime();
            // The period ends now and goes back whole days: with --dias 30 it starts thirty days
            // ago at this same time of day.
            h.desde = h.hasta.addDays(-nDias);
            if (p.isSet(semilla)) {
                // An unsigned conversion accepts 0 and refuses negatives. Without the option `h`
                // keeps the seed its type starts with.
                h.semilla = p.value(semilla).toUInt(&ok);
                if (!ok)
                    return uso(u"--semilla debe ser un número."_s);
            }
            const auto r = instalador.historia(o, h);
            out << u"%1 movimientos de %2 unidades, %3 viajes"_s.arg(r.movimientos)
                       .arg(r.unidades)
                       .arg(r.viajes)
                << Qt::endl;
        }
    } catch (const instalador::ErrorInstalacion &e) {
        // `ErrorInstalacion` is itself a `std::exception`, so this handler has to stay above the
        // general one, which would otherwise catch it first.
        QTextStream(stderr) << "Error: " << e.texto() << Qt::endl;
        return 1;
    } catch (const bd::ErrorBD &e) {
        QTextStream(stderr) << "Error de la base de datos: " << e.texto() << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        QTextStream(stderr) << "Error: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
