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

namespace instalador {

namespace {

const QString kArchivoConexion = QStringLiteral("conexion.cfg");
const QString kArchivoServidores = QStringLiteral("SERVIDORES.cfg");

void validarCompania(const QString &compania)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    if (!re.match(compania).hasMatch())
        throw ErrorInstalacion(
            QStringLiteral(
                "El código de compañía \"%1\" no es válido: debe tener de 1 a 3 letras o dígitos.")
                .arg(compania));
}

QString carpetaAbsoluta(const QString &carpeta)
{
    if (carpeta.trimmed().isEmpty())
        throw ErrorInstalacion(QStringLiteral("Falta la carpeta de la instalación (--carpeta)."));
    return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath());
}

/// Makes a folder (and its parents) and checks that we can write in it.
void prepararCarpeta(const QString &carpeta)
{
    const QFileInfo fi(carpeta);
    if (fi.exists() && !fi.isDir())
        throw ErrorInstalacion(QStringLiteral("%1 existe y no es una carpeta.").arg(carpeta));
    if (!QDir().mkpath(carpeta))
        throw ErrorInstalacion(QStringLiteral("No se pudo crear la carpeta %1.").arg(carpeta));
    if (!QFileInfo(carpeta).isWritable())
        throw ErrorInstalacion(
            QStringLiteral("No se puede escribir en la carpeta %1.").arg(carpeta));
}

/// The install folder's own files that the program reads and an administrator may edit:
/// written when missing, never over the administrator's copy.
void instalarArchivos(const QString &carpeta)
{
    const QString destino =
        QDir(carpeta).filePath(QStringLiteral("Inventario/Reportes/seriales.mds"));
    if (QFileInfo::exists(destino))
        return;
    QFile origen(QStringLiteral(":/instalacion/seriales.mds"));
    if (!origen.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(destino).path()))
        throw ErrorInstalacion(QStringLiteral("No se pudo crear %1.").arg(destino));
    const QString error = plataforma::escribirArchivo(destino, origen.readAll());
    if (!error.isEmpty())
        throw ErrorInstalacion(error);
}

QString leerConexion(const QString &carpeta)
{
    QFile f(QDir(carpeta).filePath(kArchivoConexion));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorInstalacion(
            QStringLiteral(
                "No se encontró %1: la carpeta no es una instalación (o indique --ubicacion).")
                .arg(f.fileName()));
    QString texto = QString::fromUtf8(f.readAll());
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
            throw ErrorInstalacion(QStringLiteral("No se pudo leer %1.").arg(ruta));
        contenido = f.readAll();
        f.close();
        const auto lineas = QString::fromUtf8(contenido).split(QRegularExpression("\r\n|\r|\n"));
        if (lineas.contains(ubicacion))
            return;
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

QStringList companias(bd::Conexion &general)
{
    QStringList codigos;
    for (const QVariantList &f :
         general.filas(QStringLiteral("SELECT COMP_COD FROM COMPANIA ORDER BY COMP_COD")))
        codigos.append(f.at(0).toString());
    return codigos;
}

} // namespace

Instalador::Instalador(Informe informe)
    : m_informe(std::move(informe))
{
}

void Instalador::decir(const QString &linea) const
{
    if (m_informe)
        m_informe(linea);
}

QString Instalador::ubicacionDe(const Opciones &o)
{
    if (!o.ubicacion.isEmpty())
        return o.ubicacion;
    return leerConexion(carpetaAbsoluta(o.carpeta));
}

void Instalador::crear(const Opciones &o)
{
    // Everything that can be checked is checked before anything is written.
    const QString carpeta = carpetaAbsoluta(o.carpeta);
    validarCompania(o.compania);
    const QString compania = o.compania.toUpper();
    const QString ubicacion = o.ubicacion.isEmpty() ? carpeta : o.ubicacion;
    const bd::Ubicacion ub = bd::Ubicacion::leer(ubicacion);
    if (ub.embebida() && QDir::isRelativePath(ub.carpeta))
        throw ErrorInstalacion(
            QStringLiteral("La ubicación %1 debe ser una ruta absoluta.").arg(ub.carpeta));
    if (o.registrar) {
        const QString error = plataforma::ajustes::escribir({});
        if (!error.isEmpty())
            throw ErrorInstalacion(
                error +
                QStringLiteral(
                    " Ejecute como administrador, defina XDG_CONFIG_DIRS o use --sin-registrar."));
    }
    prepararCarpeta(carpeta);

    // The database folders: ours for the embedded engine; for a server on this machine,
    // made here and handed to the server's account.
    if (ub.embebida() || ub.hostLocal()) {
        const QString datos = QDir(ub.carpeta).filePath(QStringLiteral("datos"));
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
    const bool hayCompania = bd::existeBaseDatos(rutaCompania, o.usuario, o.clave);
    if (hayCompania && !o.reemplazar)
        throw ErrorInstalacion(
            QStringLiteral("La base de datos %1 ya existe. Use 'actualizar' para llevarla a la "
                           "versión de este "
                           "programa, o --reemplazar para crearla de nuevo (se pierden sus datos).")
                .arg(rutaCompania));
    bool hayGeneral = bd::existeBaseDatos(rutaGeneral, o.usuario, o.clave);

    if (hayGeneral && o.reemplazar) {
        decir(QStringLiteral("Eliminando %1").arg(rutaGeneral));
        bd::eliminarBaseDatos(rutaGeneral, o.usuario, o.clave);
        hayGeneral = false;
    }
    if (hayCompania) {
        decir(QStringLiteral("Eliminando %1").arg(rutaCompania));
        bd::eliminarBaseDatos(rutaCompania, o.usuario, o.clave);
    }

    // General database: companies and users of the installation.
    if (!hayGeneral) {
        decir(QStringLiteral("Creando %1").arg(rutaGeneral));
        bd::crearBaseDatos(rutaGeneral, o.usuario, o.clave);
    }
    bd::Conexion general;
    conectar(general, rutaGeneral, o);
    actualizarEsquema(general, db::esquema(QStringLiteral("general")));
    if (o.demo && !hayGeneral) {
        decir(QStringLiteral("Cargando la demostración en la base general"));
        bd::ejecutarGuion(general, db::demo(QStringLiteral("general")), "demo/general.sql");
    }
    if (general
            .valor(QStringLiteral("SELECT COUNT(*) FROM COMPANIA WHERE COMP_COD = ?"), {compania})
            .toInt() == 0) {
        general.ejecutar(
            QStringLiteral("INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE) VALUES (?, ?)"),
            {compania, o.nombreCompania.isEmpty() ? compania : o.nombreCompania});
    }

    // Company database.
    decir(QStringLiteral("Creando %1").arg(rutaCompania));
    bd::crearBaseDatos(rutaCompania, o.usuario, o.clave);
    bd::Conexion empresa;
    conectar(empresa, rutaCompania, o);
    actualizarEsquema(empresa, db::esquema(QStringLiteral("compania")));
    bd::ejecutarGuion(empresa, db::base(QStringLiteral("compania")), "base/compania.sql");
    otorgarRolAdministradores(general, general);
    otorgarRolAdministradores(general, empresa);
    if (o.demo) {
        decir(QStringLiteral("Cargando la demostración en la compañía %1").arg(compania));
        bd::ejecutarGuion(empresa, db::demo(QStringLiteral("compania")), "demo/compania.sql");
        bd::ejecutarGuion(
            empresa, db::demo(QStringLiteral("compania_comercial")), "demo/compania_comercial.sql");
        ParametrosHistoria p;
        p.hasta = QDateTime::currentDateTime();
        p.desde = p.hasta.addDays(-28);
        p.movimientos = 4000;
        p.semilla = 2024;
        const ResultadoHistoria r = generarHistoria(empresa, p);
        decir(QStringLiteral("Historia de demostración: %1 movimientos de %2 unidades, %3 viajes")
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
    if (o.registrar) {
        const QString e =
            plataforma::ajustes::escribir({{QString::fromLatin1(plataforma::ajustes::kDirectorio),
                                            QDir::toNativeSeparators(carpeta)}});
        if (!e.isEmpty())
            throw ErrorInstalacion(e);
        decir(QStringLiteral("Directorio registrado en %1").arg(plataforma::ajustes::ubicacion()));
        registrarChat(o);
    }
    decir(QStringLiteral("Instalación lista en %1 (bases en %2)").arg(carpeta, ubicacion));
}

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
    decir(
        QStringLiteral("Servicio de chat registrado en %1").arg(plataforma::ajustes::ubicacion()));
}

void Instalador::actualizar(const Opciones &o)
{
    const QString ubicacion = ubicacionDe(o);
    bd::Conexion general;
    conectar(general, bd::rutaGeneral(ubicacion), o);
    auto informar = [&](const QString &ruta, const QList<int> &aplicadas) {
        decir(
            aplicadas.isEmpty()
                ? QStringLiteral("%1 ya está al día").arg(ruta)
                : QStringLiteral("%1 actualizada a la versión %2").arg(ruta).arg(aplicadas.last()));
    };
    informar(bd::rutaGeneral(ubicacion),
             actualizarEsquema(general, db::esquema(QStringLiteral("general"))));
    otorgarRolAdministradores(general, general);
    for (const QString &c : companias(general)) {
        const QString ruta = bd::rutaCompania(ubicacion, c);
        if (!bd::existeBaseDatos(ruta, o.usuario, o.clave)) {
            decir(QStringLiteral("%1 no existe; se omite").arg(ruta));
            continue;
        }
        bd::Conexion empresa;
        conectar(empresa, ruta, o);
        informar(ruta, actualizarEsquema(empresa, db::esquema(QStringLiteral("compania"))));
        otorgarRolAdministradores(general, empresa);
    }
    instalarArchivos(carpetaAbsoluta(o.carpeta));
}

QStringList Instalador::versiones(const Opciones &o)
{
    const QString ubicacion = ubicacionDe(o);
    QStringList lineas;
    bd::Conexion general;
    conectar(general, bd::rutaGeneral(ubicacion), o);
    lineas << QStringLiteral("%1: versión %2 (programa: %3)")
                  .arg(bd::rutaGeneral(ubicacion))
                  .arg(versionInstalada(general))
                  .arg(db::versionActual(QStringLiteral("general")));
    for (const QString &c : companias(general)) {
        const QString ruta = bd::rutaCompania(ubicacion, c);
        if (!bd::existeBaseDatos(ruta, o.usuario, o.clave)) {
            lineas << QStringLiteral("%1: no existe").arg(ruta);
            continue;
        }
        bd::Conexion empresa;
        conectar(empresa, ruta, o);
        lineas << QStringLiteral("%1: versión %2 (programa: %3)")
                      .arg(ruta)
                      .arg(versionInstalada(empresa))
                      .arg(db::versionActual(QStringLiteral("compania")));
    }
    return lineas;
}

ResultadoHistoria Instalador::historia(const Opciones &o, const ParametrosHistoria &p)
{
    validarCompania(o.compania);
    const QString ruta = bd::rutaCompania(ubicacionDe(o), o.compania.toUpper());
    bd::Conexion empresa;
    conectar(empresa, ruta, o);
    if (versionInstalada(empresa) != db::versionActual(QStringLiteral("compania")))
        throw ErrorInstalacion(
            QStringLiteral("%1 no está en la versión de este programa: use 'actualizar' antes.")
                .arg(ruta));
    decir(QStringLiteral("Generando %1 movimientos en %2").arg(p.movimientos).arg(ruta));
    return generarHistoria(empresa, p);
}

} // namespace instalador
