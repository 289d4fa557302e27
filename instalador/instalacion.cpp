/*
 * Creates, updates and inspects an installation: one general database that lists the companies,
 * plus one database for each company. A location, given directly or read back from the connection
 * file in the install folder, is turned into database paths, and the work on them goes through the
 * schema updater. Creation validates, makes folders, drops what is being replaced, builds the
 * general database before the company's, and writes the connection file and the settings last.
 * Updating and version listing open the general database first, because the companies to visit
 * come from it. Failures found here are thrown as ErrorInstalacion.
 */
#include "instalador/instalacion.h"
#include "instalador/permisos.h"

#include "base/bd/creacion.h"
#include "base/bd/errorbd.h"
#include "base/bd/guionsql.h"
#include "base/bd/ubicacion.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "base/plataforma/archivos.h"
#include "db/guiones.h"
#include "instalador/esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace instalador {

namespace {

// Holds a single location and is rewritten by each creation, while the servers file below gathers
// one location per line.
const QString kArchivoConexion = u"conexion.cfg"_s;
const QString kArchivoServidores = u"SERVIDORES.cfg"_s;

// Must run before the code becomes part of a database path. Lower case passes, and callers convert
// it to upper case afterwards, so "a1" and "A1" name the same company.
void validarCompania(const QString &compania)
{
    static const QRegularExpression re(u"^[A-Za-z0-9]{1,3}$"_s);
    if (!re.match(compania).hasMatch())
        throw ErrorInstalacion(
            u"El código de compañía \"%1\" no es válido: debe tener de 1 a 3 letras o dígitos."_s
                .arg(compania));
}

// Relative folders are resolved against the working directory, and "." or ".." parts are removed.
// Blank text is refused first, so a forgotten option never turns into a path.
QString carpetaAbsoluta(const QString &carpeta)
{
    if (carpeta.trimmed().isEmpty())
        throw ErrorInstalacion(u"Falta la carpeta de la instalación (--carpeta)."_s);
    return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
}

/// Makes a folder (and its parents) and checks that we can write in it.
void prepararCarpeta(const QString &carpeta)
{
    const QFileInfo fi(carpeta);
    if (fi.exists() && !fi.isDir())
        throw ErrorInstalacion(u"%1 existe y no es una carpeta."_s.arg(carpeta));
    // mkpath also succeeds when the folder is already there, so this can be repeated on an
    // existing installation.
    if (!QDir().mkpath(carpeta))
        throw ErrorInstalacion(u"No se pudo crear la carpeta %1."_s.arg(carpeta));
    if (!QFileInfo(carpeta).isWritable())
        throw ErrorInstalacion(u"No se puede escribir en la carpeta %1."_s.arg(carpeta));
}

/// The install folder's own files that the program reads and an administrator may edit:
/// written when missing, never over the administrator's copy.
void instalarArchivos(const QString &carpeta)
{
    const QString destino = QDir(carpeta).filePath(u"Inventario/Reportes/seriales.mds"_s);
    if (QFileInfo::exists(destino))
        return;
    QFile origen(u":/instalacion/seriales.mds"_s);
    // The order matters: the destination folder is only made once the embedded resource has
    // opened.
    if (!origen.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(destino).path()))
        throw ErrorInstalacion(u"No se pudo crear %1."_s.arg(destino));
    const QString error = plataforma::escribirArchivo(destino, origen.readAll());
    if (!error.isEmpty())
        throw ErrorInstalacion(error);
}

QString leerConexion(const QString &carpeta)
{
    QFile f(QDir(carpeta).filePath(kArchivoConexion));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorInstalacion(
            u"No se encontró %1: la carpeta no es una instalación (o indique --ubicacion)."_s.arg(
                f.fileName()));
    QString texto = QString::fromUtf8(f.readAll());
    // Only line ends at the end of the text are dropped: "/srv/inv\r\n" gives "/srv/inv". Spaces
    // are kept as part of the location.
    while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r')))
        texto.chop(1);
    return texto;
}

/// Adds the location to SERVIDORES.cfg unless a line already names it.
void anotarServidor(const QString &carpeta, const QString &ubicacion)
{
    const QString ruta = QDir(carpeta).filePath(kArchivoServidores);
    QByteArray contenido;
    QFile f(ruta);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw ErrorInstalacion(u"No se pudo leer %1."_s.arg(ruta));
        contenido = f.readAll();
        f.close();
        // "\r\n" comes first in the pattern so that a Windows line end counts as one break. The
        // comparison is exact, so the same place spelled differently gets a line of its own.
        const auto lineas = QString::fromUtf8(contenido).split(QRegularExpression("\r\n|\r|\n"));
        if (lineas.contains(ubicacion))
            return;
        // An edited file may lack its last line end; without this the new location would be glued
        // to the previous one.
        if (!contenido.isEmpty() && !contenido.endsWith('\n') && !contenido.endsWith('\r'))
            contenido += "\r\n";
    }
    contenido += ubicacion.toUtf8() + "\r\n";
    const QString error = plataforma::escribirArchivo(ruta, contenido);
    if (!error.isEmpty())
        throw ErrorInstalacion(error);
}

void conectar(bd::Conexion &db, const QString &ruta, const Opciones &o)
{
    db.conectar({ruta, o.usuario, o.clave});
}

// The codes come from the COMPANIA table and not from the files on disk, so a listed company may
// have no database. Callers check for that before connecting.
QStringList companias(bd::Conexion &general)
{
    QStringList codigos;
    for (const QVariantList &f :
         general.filas(u"SELECT COMP_COD FROM COMPANIA ORDER BY COMP_COD"_s))
        codigos.append(f.at(0).toString());
    return codigos;
}

} // namespace

Instalador::Instalador(Informe informe)
    : m_informe(std::move(informe))
{
}

// The callback is optional; without one, messages are dropped and the work goes on.
void Instalador::decir(const QString &linea) const
{
    if (m_informe)
        m_informe(linea);
}

// An explicit location wins, and the connection file is then not read at all.
QString Instalador::ubicacionDe(const Opciones &o)
{
    if (!o.ubicacion.isEmpty())
        return o.ubicacion;
    return leerConexion(carpetaAbsoluta(o.carpeta));
}

// Creates a company database, and the general one when it is missing or being replaced. There is
// no overall rollback: a failure midway leaves the folders and databases made so far.
void Instalador::crear(const Opciones &o)
{
    // Everything that can be checked is checked before anything is written.
    const QString carpeta = carpetaAbsoluta(o.carpeta);
    validarCompania(o.compania);
    const QString compania = o.compania.toUpper();
    const QString ubicacion = o.ubicacion.isEmpty() ? carpeta : o.ubicacion;
    const bd::Ubicacion ub = bd::Ubicacion::leer(ubicacion);
    // A relative path would point to a different place depending on the directory the program is
    // started from.
    if (ub.embebida() && QDir::isRelativePath(ub.carpeta))
        throw ErrorInstalacion(u"La ubicación %1 debe ser una ruta absoluta."_s.arg(ub.carpeta));
    if (o.registrar) {
        // Called with no values, just for its error: missing permission to write the settings
        // shows up here and not after the databases have been built.
        const QString error = plataforma::ajustes::escribir({});
        if (!error.isEmpty())
            throw ErrorInstalacion(
                error +
                u" Ejecute como administrador, defina XDG_CONFIG_DIRS o use --sin-registrar."_s);
    }
    prepararCarpeta(carpeta);

    // The database folders: ours for the embedded engine; for a server on this machine,
    // made here and handed to the server's account.
    if (ub.embebida() || ub.hostLocal()) {
        const QString datos = QDir(ub.carpeta).filePath(u"datos"_s);
        // Parents come before children, since each folder is handed over right after it is made.
        // On a local server, adding company B to an installation that has A only makes and hands
        // over datos/B; existing folders keep their owner.
        for (const QString &c : {ub.carpeta, datos, QDir(datos).filePath(compania)}) {
            if (!ub.embebida() && QFileInfo::exists(c))
                continue;
            prepararCarpeta(c);
            if (!ub.embebida()) {
                const QString error = plataforma::entregarAlServidor(c);
                if (!error.isEmpty())
                    throw ErrorInstalacion(error);
            }
        }
    }

    const QString rutaGeneral = bd::rutaGeneral(ubicacion);
    const QString rutaCompania = bd::rutaCompania(ubicacion, compania);
    // Both databases are looked up before either is dropped, so a refusal here leaves the existing
    // data as it was.
    const bool hayCompania = bd::existeBaseDatos(rutaCompania, o.usuario, o.clave);
    if (hayCompania && !o.reemplazar)
        throw ErrorInstalacion(
            u"La base de datos %1 ya existe. Use 'actualizar' para llevarla a la "
            "versión de este "
            "programa, o --reemplazar para crearla de nuevo (se pierden sus datos)."_s.arg(
                rutaCompania));
    bool hayGeneral = bd::existeBaseDatos(rutaGeneral, o.usuario, o.clave);

    // --reemplazar drops the general database, with its companies and users, even when the
    // company's own database does not exist. Clearing the flag makes the steps below create it
    // again and load its demonstration data.
    if (hayGeneral && o.reemplazar) {
        decir(u"Eliminando %1"_s.arg(rutaGeneral));
        bd::eliminarBaseDatos(rutaGeneral, o.usuario, o.clave);
        hayGeneral = false;
    }
    // Reaching this point with an existing company database means --reemplazar was given, as the
    // check above throws otherwise.
    if (hayCompania) {
        decir(u"Eliminando %1"_s.arg(rutaCompania));
        bd::eliminarBaseDatos(rutaCompania, o.usuario, o.clave);
    }

    // General database: companies and users of the installation.
    if (!hayGeneral) {
        decir(u"Creando %1"_s.arg(rutaGeneral));
        bd::crearBaseDatos(rutaGeneral, o.usuario, o.clave);
    }
    bd::Conexion general;
    conectar(general, rutaGeneral, o);
    // Also runs on a general database that was already there, so adding a company brings an older
    // one up to this program's version.
    actualizarEsquema(general, db::esquema(u"general"_s));
    // The demonstration rows go only into a general database created in this run; an existing one
    // keeps just its own data.
    if (o.demo && !hayGeneral) {
        decir(u"Cargando la demostración en la base general"_s);
        bd::ejecutarGuion(general, db::demo(u"general"_s), "demo/general.sql");
    }
    // The row may already exist, from an earlier run or a script, and is then left alone, name
    // included. A new company without a name gets its code as the name.
    if (general.valor(u"SELECT COUNT(*) FROM COMPANIA WHERE COMP_COD = ?"_s, {compania}).toInt() ==
        0) {
        general.ejecutar(u"INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE) VALUES (?, ?)"_s,
                         {compania, o.nombreCompania.isEmpty() ? compania : o.nombreCompania});
    }

    // Company database.
    decir(u"Creando %1"_s.arg(rutaCompania));
    bd::crearBaseDatos(rutaCompania, o.usuario, o.clave);
    bd::Conexion empresa;
    conectar(empresa, rutaCompania, o);
    actualizarEsquema(empresa, db::esquema(u"compania"_s));
    // Initial data needs the tables made by the schema scripts. It is loaded only on creation;
    // actualizar does not run it.
    bd::ejecutarGuion(empresa, db::base(u"compania"_s), "base/compania.sql");
    otorgarRolAdministradores(general, general);
    otorgarRolAdministradores(general, empresa);
    if (o.demo) {
        decir(u"Cargando la demostración en la compañía %1"_s.arg(compania));
        bd::ejecutarGuion(empresa, db::demo(u"compania"_s), "demo/compania.sql");
        bd::ejecutarGuion(
            empresa, db::demo(u"compania_comercial"_s), "demo/compania_comercial.sql");
        // The generator reads control points and articles from the database and throws without
        // them, so it follows the demonstration scripts. The period is the 28 days up to now: the
        // fixed seed repeats the random draws while the dates move with the clock.
        ParametrosHistoria p;
        p.hasta = QDateTime::currentDateTime();
        p.desde = p.hasta.addDays(-28);
        p.movimientos = 4000;
        p.semilla = 2024;
        const ResultadoHistoria r = generarHistoria(empresa, p);
        decir(u"Historia de demostración: %1 movimientos de %2 unidades, %3 viajes"_s
                  .arg(r.movimientos)
                  .arg(r.unidades)
                  .arg(r.viajes));
    }

    // The installation's own files, and where the program finds them.
    const QString error = plataforma::escribirArchivo(QDir(carpeta).filePath(kArchivoConexion),
                                                      ubicacion.toUtf8() + "\r\n");
    if (!error.isEmpty())
        throw ErrorInstalacion(error);
    anotarServidor(carpeta, ubicacion);
    instalarArchivos(carpeta);
    // Registration comes last, so the settings do not point to a folder whose creation failed
    // earlier.
    if (o.registrar) {
        const QString e =
            plataforma::ajustes::escribir({{QString::fromLatin1(plataforma::ajustes::kDirectorio),
                                            QDir::toNativeSeparators(carpeta)}});
        if (!e.isEmpty())
            throw ErrorInstalacion(e);
        decir(u"Directorio registrado en %1"_s.arg(plataforma::ajustes::ubicacion()));
        registrarChat(o);
    }
    decir(u"Instalación lista en %1 (bases en %2)"_s.arg(carpeta, ubicacion));
}

// Empty options are left out instead of being written as blanks; with neither given, nothing is
// written or reported.
void Instalador::registrarChat(const Opciones &o)
{
    QList<QPair<QString, QString>> valores;
    if (!o.servicioChat.isEmpty())
        valores.append({QString::fromLatin1(plataforma::ajustes::kServicioChat), o.servicioChat});
    if (!o.identificadorInstalacion.isEmpty())
        valores.append({QString::fromLatin1(plataforma::ajustes::kIdentificadorInstalacion),
                        o.identificadorInstalacion});
    if (valores.isEmpty())
        return;
    const QString e = plataforma::ajustes::escribir(valores);
    if (!e.isEmpty())
        throw ErrorInstalacion(e);
    decir(u"Servicio de chat registrado en %1"_s.arg(plataforma::ajustes::ubicacion()));
}

// Each database is updated on its own: an exception stops the loop, but the databases already done
// stay updated, and a new run reports them as up to date.
void Instalador::actualizar(const Opciones &o)
{
    const QString ubicacion = ubicacionDe(o);
    bd::Conexion general;
    conectar(general, bd::rutaGeneral(ubicacion), o);
    auto informar = [&](const QString &ruta, const QList<int> &aplicadas) {
        // With versions 4 and 5 applied, the last one, 5, is reported; last() needs the empty case
        // ruled out first.
        decir(aplicadas.isEmpty()
                  ? u"%1 ya está al día"_s.arg(ruta)
                  : u"%1 actualizada a la versión %2"_s.arg(ruta).arg(aplicadas.last()));
    };
    informar(bd::rutaGeneral(ubicacion), actualizarEsquema(general, db::esquema(u"general"_s)));
    otorgarRolAdministradores(general, general);
    for (const QString &c : companias(general)) {
        const QString ruta = bd::rutaCompania(ubicacion, c);
        // One missing database must not keep the remaining companies from being updated.
        if (!bd::existeBaseDatos(ruta, o.usuario, o.clave)) {
            decir(u"%1 no existe; se omite"_s.arg(ruta));
            continue;
        }
        bd::Conexion empresa;
        conectar(empresa, ruta, o);
        informar(ruta, actualizarEsquema(empresa, db::esquema(u"compania"_s)));
        otorgarRolAdministradores(general, empresa);
    }
    instalarArchivos(carpetaAbsoluta(o.carpeta));
}

// Puts the recorded version beside the one this program carries and changes neither; a missing
// company database gets a line instead of an error.
QStringList Instalador::versiones(const Opciones &o)
{
    const QString ubicacion = ubicacionDe(o);
    QStringList lineas;
    bd::Conexion general;
    conectar(general, bd::rutaGeneral(ubicacion), o);
    lineas << u"%1: versión %2 (programa: %3)"_s.arg(bd::rutaGeneral(ubicacion))
                  .arg(versionInstalada(general))
                  .arg(db::versionActual(u"general"_s));
    for (const QString &c : companias(general)) {
        const QString ruta = bd::rutaCompania(ubicacion, c);
        if (!bd::existeBaseDatos(ruta, o.usuario, o.clave)) {
            lineas << u"%1: no existe"_s.arg(ruta);
            continue;
        }
        bd::Conexion empresa;
        conectar(empresa, ruta, o);
        lineas << u"%1: versión %2 (programa: %3)"_s.arg(ruta)
                      .arg(versionInstalada(empresa))
                      .arg(db::versionActual(u"compania"_s));
    }
    return lineas;
}

ResultadoHistoria Instalador::historia(const Opciones &o, const ParametrosHistoria &p)
{
    validarCompania(o.compania);
    const QString ruta = bd::rutaCompania(ubicacionDe(o), o.compania.toUpper());
    bd::Conexion empresa;
    conectar(empresa, ruta, o);
    // The versions must be equal, so a database newer than the program is refused as well as an
    // older one.
    if (versionInstalada(empresa) != db::versionActual(u"compania"_s))
        throw ErrorInstalacion(
            u"%1 no está en la versión de este programa: use 'actualizar' antes."_s.arg(ruta));
    decir(u"Generando %1 movimientos en %2"_s.arg(p.movimientos).arg(ruta));
    return generarHistoria(empresa, p);
}

} // namespace instalador
