/*
 * Runs the command-line orders that manage users, back up the databases and restore one.
 * administrar parses and checks the arguments first, then fills Opciones and, for users, a
 * Persona, then obtains the owner's password, and only then calls Respaldo or Usuarios. Both
 * passwords may come from the same input stream, so the order of reading matters: the owner's line
 * first, the person's new one after it. Usage errors return 2, failures during the work return 1,
 * and success or help returns 0.
 */
#include "instalador/administracion.h"

#include "base/bd/errorbd.h"
#include "base/bd/ubicacion.h"
#include "base/plataforma/entradaclave.h"
#include "instalador/respaldo.h"
#include "instalador/usuarios.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

#include <optional>

using namespace Qt::StringLiterals;

namespace instalador {

namespace {

// The password section describes the reading order that administrar follows, so a change in either
// place has to be made in both.
const char *const kAyudaUsuario = R"(Uso:
  inventario-instalar usuario crear CODIGO --carpeta DIR [opciones]
  inventario-instalar usuario cambiar CODIGO --carpeta DIR [opciones]
  inventario-instalar usuario clave CODIGO --carpeta DIR
  inventario-instalar usuario eliminar CODIGO --carpeta DIR

Administra las personas que usan el programa: su usuario de Firebird (en un servidor), su
fila en la base general y en las compañías, sus derechos por opción y el rol de
administrador. CODIGO: de 1 a 10 letras sin tilde, dígitos o '_' (se guarda en mayúsculas).

  crear      Registra a la persona en las compañías elegidas (por omisión, en todas) y, en
             un servidor, le crea el usuario de Firebird con la clave nueva (si el servidor
             ya lo tiene, lo usa sin cambiar su clave).
  cambiar    Cambia lo que indiquen las opciones; una compañía nombrada con --compania en
             la que aún no está la recibe.
  clave      Cambia la clave de su usuario de Firebird en el servidor (lo crea si falta).
  eliminar   Quita sus filas y derechos de todas las bases, el rol y el usuario de Firebird.

Opciones:
  --carpeta DIR          Carpeta de la instalación (obligatoria).
  --ubicacion LOC        Ubicación de las bases; por omisión la de conexion.cfg.
  --usuario U            Dueño de las bases con el que se trabaja (por omisión SYSDBA).
  --clave-entrada        Lee la clave del dueño de la primera línea de la entrada estándar.
  --nombre T             Nombre de la persona.
  --apellido T           Apellidos de la persona.
  --compania COD         Compañía (se repite, o varias separadas por comas).
  --derechos MOD:N,N     Las opciones del módulo MOD que puede usar; las demás de ese
                         módulo se le quitan. Se repite por módulo. MOD: sin opciones se
                         las quita todas. Ejemplo: --derechos INVENTARIO:0,10,40
  --punto N              Punto de control asignado (0: ninguno).
  --operador N           Operario del punto (0: ninguno).
  --administrador        Lo hace administrador: USUA_ADMIN = 'S' y el rol ADMINISTRADOR en
                         la base general y en todas las compañías.
  --no-administrador     Le quita lo anterior.

Claves (nunca en la línea de órdenes):
  la del dueño, de la primera línea de la entrada estándar con --clave-entrada; si no, de
  la variable ISC_PASSWORD; si tampoco existe y las bases están en un servidor, de la
  primera línea de la entrada estándar;
  la nueva de la persona, de la variable INVENTARIO_CLAVE_USUARIO; si no existe, de la
  línea siguiente de la entrada estándar. De 1 a 64 caracteres ASCII visibles o espacios.
  El motor embebido no comprueba claves: allí no se pide ninguna.
)";

// Shown for both respaldo and restaurar. The default of 7 sets is repeated as the starting value
// of conservados in administrar; keep the two equal.
const char *const kAyudaRespaldo = R"(Uso:
  inventario-instalar respaldo --carpeta DIR [--destino DIR] [--conservar N]
  inventario-instalar restaurar --respaldo ARCHIVO.fbk --base RUTA

  respaldo   Respalda con gbak, en uso, la base general y la de cada compañía en una
             carpeta nueva AAAAMMDD-HHMMSS dentro de --destino (por omisión
             <carpeta>/respaldos), con un archivo .fbk por base y SHA256SUMS. Cada respaldo
             se verifica restaurándolo en una base de prueba y validándola (gfix -v -full);
             si alguno falla no queda nada del juego. Luego conserva solo los --conservar
             juegos más recientes (por omisión 7).
  restaurar  Restaura un archivo .fbk en una base NUEVA (--base: un archivo local o
             servidor/puerto:ruta); nunca escribe sobre una base que exista. Un respaldo
             dañado (su suma no coincide con SHA256SUMS, gbak lo rechaza o la validación
             falla) se informa y no se restaura.

Opciones:
  --carpeta DIR     Carpeta de la instalación ('respaldo').
  --ubicacion LOC   Ubicación de las bases; por omisión la de conexion.cfg.
  --usuario U       Dueño de las bases (por omisión SYSDBA); su clave, de ISC_PASSWORD o,
                    con --clave-entrada o si no existe y las bases están en un servidor,
                    de la primera línea de la entrada estándar.
  --clave-entrada   Lee la clave del dueño de la primera línea de la entrada estándar.
  --destino DIR     Carpeta de los juegos de respaldo.
  --conservar N     Cuántos juegos completos se conservan (1 o más).
  --respaldo F      'restaurar': el archivo .fbk.
  --base RUTA       'restaurar': la base nueva.
)";

// Returns the exit code so that callers can report and leave in one statement. The code 2 sets a
// badly written order apart from one that failed while running, which gives 1.
int uso(QTextStream &err, const QString &mensaje, const QString &orden)
{
    err << mensaje << "\n"
        << "Use inventario-instalar " << orden << " --help para ver sus opciones.\n";
    return 2;
}

// Reads a number of 0 or more, taking "ninguno" in any letter case as 0. The output is written
// even when the answer is false: "-3" leaves -3 and "7x" leaves 0, so use it only after a true
// result.
bool entero(const QString &texto, int &valor)
{
    if (texto.trimmed().compare(u"ninguno"_s, Qt::CaseInsensitive) == 0) {
        valor = 0;
        return true;
    }
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok && valor >= 0;
}

} // namespace

// administrar relies on this set: whatever is neither respaldo nor restaurar is handled as usuario
// towards its end, so a new order needs its own branch there as well.
bool esOrdenDeAdministracion(const QString &orden)
{
    return orden == u"usuario"_s || orden == u"respaldo"_s || orden == u"restaurar"_s;
}

int administrar(const QStringList &argumentos, QTextStream &out, QTextStream &err, QFile &entrada)
{
    // The first argument is the order itself, not a program name; an empty list gives an empty
    // order.
    const QString orden = argumentos.value(0);
    // Done before parsing, because the parser would only report an unknown option and not explain
    // where passwords belong. The comparison is exact, or up to the equals sign, so
    // "--clave-entrada" passes while "--clave" and "--clave=x" are refused.
    for (const QString &a : argumentos)
        if (a == u"--clave"_s || a.startsWith(u"--clave="_s))
            return uso(err,
                       u"Las claves no se dan en la línea de órdenes (cualquier "
                       "usuario del equipo la vería en la lista de procesos): "
                       "use ISC_PASSWORD, INVENTARIO_CLAVE_USUARIO o la entrada "
                       "estándar."_s,
                       orden);

    QCommandLineParser p;
    // Makes "-punto 3" mean "--punto 3" and not a bundle of the one-letter options p, u, n, t and
    // o.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto opcion = [](const char *nombre, const char *valor = nullptr) {
        return valor
                   ? QCommandLineOption(QString::fromLatin1(nombre), {}, QString::fromLatin1(valor))
                   : QCommandLineOption(QString::fromLatin1(nombre));
    };
    // An ordinary option and not Qt's built-in help, so that this function chooses the text and
    // returns normally to its caller.
    const QCommandLineOption help({u"h"_s, u"help"_s}, {});
    const auto carpeta = opcion("carpeta", "DIR"), ubicacion = opcion("ubicacion", "LOC"),
               duenio = opcion("usuario", "U"), nombre = opcion("nombre", "T"),
               apellido = opcion("apellido", "T"), compania = opcion("compania", "COD"),
               derechos = opcion("derechos", "MOD:N"), punto = opcion("punto", "N"),
               operador = opcion("operador", "N"), administrador = opcion("administrador"),
               noAdministrador = opcion("no-administrador"), claveEntrada = opcion("clave-entrada"),
               destino = opcion("destino", "DIR"), conservar = opcion("conservar", "N"),
               respaldo = opcion("respaldo", "F"), base = opcion("base", "RUTA");
    p.addOptions({help,
                  carpeta,
                  ubicacion,
                  duenio,
                  nombre,
                  apellido,
                  compania,
                  derechos,
                  punto,
                  operador,
                  administrador,
                  noAdministrador,
                  claveEntrada,
                  destino,
                  conservar,
                  respaldo,
                  base});
    // The parser skips the first argument, the program's name; here the order stands there.
    if (!p.parse(argumentos))
        return uso(err, p.errorText(), orden);
    // Answered before the checks on required arguments, so "usuario --help" works with no action,
    // code or folder.
    if (p.isSet(help)) {
        out << QString::fromUtf8(orden == u"usuario"_s ? kAyudaUsuario : kAyudaRespaldo);
        return 0;
    }
    const QStringList pos = p.positionalArguments();
    const bool esUsuario = orden == u"usuario"_s;
    static const QStringList acciones{u"crear"_s, u"cambiar"_s, u"clave"_s, u"eliminar"_s};
    // The size is tested first, which keeps first() off an empty list. Passing this check is also
    // what makes pos.first() and pos.at(1) valid further down.
    if (esUsuario && (pos.size() != 2 || !acciones.contains(pos.first())))
        return uso(err,
                   u"'usuario' necesita una acción (crear, cambiar, clave o "
                   "eliminar) y el código de la persona."_s,
                   orden);
    if (!esUsuario && !pos.isEmpty())
        return uso(err, u"Sobran argumentos: %1"_s.arg(pos.join(QLatin1Char(' '))), orden);
    const bool restaurar = orden == u"restaurar"_s;
    // Restoring names its target with --base and its source with --respaldo, so it needs no
    // installation folder.
    if (!restaurar && !p.isSet(carpeta))
        return uso(err, u"Falta --carpeta."_s, orden);
    if (restaurar && (!p.isSet(respaldo) || !p.isSet(base)))
        return uso(err, u"'restaurar' necesita --respaldo y --base."_s, orden);
    if (p.isSet(administrador) && p.isSet(noAdministrador))
        return uso(err, u"--administrador y --no-administrador se excluyen."_s, orden);

    // Numbers are checked before any password is asked for.
    int conservados = 7;
    // entero accepts 0 and "ninguno", so the lower limit of 1 is tested separately. When the
    // option is absent the 7 stays.
    if (p.isSet(conservar) && (!entero(p.value(conservar), conservados) || conservados < 1))
        return uso(err, u"--conservar debe ser un número de 1 o más."_s, orden);
    // An empty optional means the option was not given, which must stay distinct from 0, the value
    // the help defines as none.
    std::optional<int> puntoAsignado, operadorAsignado;
    int n = 0;
    if (p.isSet(punto)) {
        if (!entero(p.value(punto), n))
            return uso(err, u"--punto debe ser un número (0: ninguno)."_s, orden);
        puntoAsignado = n;
    }
    if (p.isSet(operador)) {
        if (!entero(p.value(operador), n))
            return uso(err, u"--operador debe ser un número (0: ninguno)."_s, orden);
        operadorAsignado = n;
    }

    Opciones o;
    o.carpeta = p.value(carpeta);
    o.ubicacion = p.value(ubicacion);
    // Assigned only when given, so that the default user in Opciones survives.
    if (p.isSet(duenio))
        o.usuario = p.value(duenio);
    // Qt::endl flushes after each line, so progress shows while a long backup or restore is still
    // running.
    const auto decir = [&out](const QString &linea) { out << linea << Qt::endl; };

    try {
        // The person's data too.
        Persona persona;
        if (esUsuario) {
            // Checked inside the try, so an exception it throws is reported like the others, and
            // before any password is read. From here on the code uses the returned value, not the
            // raw argument.
            persona.codigo = Usuarios::codigoValido(pos.at(1));
            if (p.isSet(nombre))
                persona.nombre = p.value(nombre).trimmed();
            if (p.isSet(apellido))
                persona.apellido = p.value(apellido).trimmed();
            // Repeated options and comma lists add up: "--compania 01,02 --compania 03" gives 01,
            // 02 and 03. Empty pieces are dropped, but spaces around a code are kept.
            for (const QString &v : p.values(compania))
                persona.companias << v.split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Every occurrence is read into the same persona.derechos, one module at a time.
            for (const QString &v : p.values(derechos))
                Usuarios::leerDerechos(v, persona.derechos);
            persona.punto = puntoAsignado;
            persona.operador = operadorAsignado;
            // Set only when one of the two flags is present. They exclude each other, so testing
            // --administrador is enough: with --no-administrador it yields false.
            if (p.isSet(administrador) || p.isSet(noAdministrador))
                persona.administrador = p.isSet(administrador);
        }

        // The owner's password is asked for only where a server will check it.
        const QString lugar = restaurar ? p.value(base) : Instalador::ubicacionDe(o);
        // An explicit --clave-entrada wins over ISC_PASSWORD, and even reads a line when the
        // engine is embedded. The variable wins over asking. An embedded location with neither
        // leaves o.clave untouched.
        if (p.isSet(claveEntrada))
            o.clave = plataforma::leerLineaDeClave(entrada, u"Clave de %1: "_s.arg(o.usuario));
        else if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
            o.clave = qEnvironmentVariable("ISC_PASSWORD");
        else if (!bd::Ubicacion::leer(lugar).embebida())
            o.clave = plataforma::leerLineaDeClave(
                entrada, u"Clave de %1 en el servidor: "_s.arg(o.usuario));

        if (orden == u"respaldo"_s) {
            Respaldo(o, decir).respaldar(p.value(destino), conservados);
            return 0;
        }
        if (restaurar) {
            Respaldo(o, decir).restaurar(p.value(respaldo), p.value(base));
            return 0;
        }

        // Only usuario gets this far, since the other two orders have returned.
        const QString accion = pos.first();
        Usuarios usuarios(o, decir);
        // A lambda so that nothing is read from the input until an action really needs the new
        // password. A variable that is set but empty counts as an answer and is returned as it is.
        const auto claveNueva = [&] {
            if (qEnvironmentVariableIsSet("INVENTARIO_CLAVE_USUARIO"))
                return qEnvironmentVariable("INVENTARIO_CLAVE_USUARIO");
            return plataforma::leerLineaDeClave(entrada,
                                                u"Clave nueva de %1: "_s.arg(persona.codigo));
        };
        if (accion == u"crear"_s) {
            // The password is asked for only when a server is in use and the login is missing. The
            // first test comes first so that an embedded engine is never asked about logins. In
            // the other cases crear receives an empty string.
            const bool pideClave = usuarios.conServidor() && !usuarios.tieneLogin(persona.codigo);
            usuarios.crear(persona, pideClave ? claveNueva() : QString());
        } else if (accion == u"cambiar"_s) {
            usuarios.cambiar(persona);
        } else if (accion == u"clave"_s) {
            // The embedded engine checks no passwords, so there the call is made without asking
            // for one.
            usuarios.cambiarClave(persona.codigo,
                                  usuarios.conServidor() ? claveNueva() : QString());
        } else {
            // This branch stands for eliminar only because acciones limits the words accepted
            // above. An action added to that list without a branch here would delete the person.
            usuarios.eliminar(persona.codigo);
        }
    } catch (const ErrorInstalacion &e) {
        err << "Error: " << e.texto() << Qt::endl;
        return 1;
    } catch (const bd::ErrorBD &e) {
        // This handler has to stay ahead of the std::exception one: ErrorBD derives from
        // std::runtime_error and would otherwise lose its database prefix.
        err << "Error de la base de datos: " << e.texto() << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        // what() holds plain bytes, decoded here as UTF-8, the encoding QString::toStdString
        // produces.
        err << "Error: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace instalador
