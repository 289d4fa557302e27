#include "instalador/respaldo.h"

#include "base/bd/creacion.h"
#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"
#include "base/bd/ubicacion.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace instalador {

namespace {

const QString kSumas = QStringLiteral("SHA256SUMS");

/// The name of a set: the local time it was started, and a suffix when two start in the
/// same second.
const QRegularExpression &nombreDeConjunto()
{
    static const QRegularExpression re(QStringLiteral("^\\d{8}-\\d{6}(-\\d+)?$"));
    return re;
}

QString herramienta(const QString &nombre)
{
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        ruta = QStandardPaths::findExecutable(
            nombre,
            {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0/bin"),
             QStringLiteral("/opt/firebird/bin")});
    if (ruta.isEmpty())
        throw ErrorInstalacion(QStringLiteral("No se encontró %1, la herramienta de Firebird que "
                                              "se necesita: instale el paquete "
                                              "firebird3.0-utils.")
                                   .arg(nombre));
    return ruta;
}

struct Salida
{
    bool bien = false;
    QString texto;
};

/// Runs a Firebird tool. Credentials go through the environment (ISC_USER, ISC_PASSWORD),
/// never the command line, which every user of the machine can read. Standard input is
/// empty: gbak asks there for the next volume of a backup that ends early.
Salida correr(const QString &nombre, const QStringList &args, const QProcessEnvironment &entorno)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(herramienta(nombre), args);
    if (!p.waitForStarted())
        throw ErrorInstalacion(QStringLiteral("No se pudo ejecutar %1.").arg(nombre));
    p.waitForFinished(-1);
    Salida s;
    // gbak asks for the next volume of a file that ends early; the question is no news to
    // whoever reads the failure.
    QStringList lineas;
    for (const QString &l : QString::fromLocal8Bit(p.readAll()).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.contains(QLatin1String("Press return")) &&
            !t.contains(QLatin1String("followed by return")))
            lineas << t;
    }
    s.texto = lineas.join(QLatin1Char(' '));
    s.bien = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return s;
}

QProcessEnvironment entornoDe(const QString &usuario, const QString &clave)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("ISC_USER"), usuario);
    if (clave.isEmpty())
        e.remove(QStringLiteral("ISC_PASSWORD"));
    else
        e.insert(QStringLiteral("ISC_PASSWORD"), clave);
    return e;
}

/// What gbak said, with a Spanish reading of the failure an administrator meets most.
QString explicar(const QString &texto)
{
    if (texto.contains(QLatin1String("already opened with engine instance")) ||
        texto.contains(QLatin1String("Database already opened")))
        return QStringLiteral("la base está abierta por otro proceso del motor embebido (el "
                              "programa): ciérrelo, o ponga las bases en un servidor para "
                              "respaldarlas en uso. ") +
               texto;
    return texto;
}

QByteArray sha256(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorInstalacion(QStringLiteral("No se pudo leer %1.").arg(ruta));
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

/// The digest SHA256SUMS beside `archivo` gives it; empty when there is no such line.
QByteArray sumaAnotada(const QString &archivo)
{
    const QFileInfo fi(archivo);
    QFile f(fi.dir().filePath(kSumas));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray nombre = fi.fileName().toUtf8();
    while (!f.atEnd()) {
        const QByteArray linea = f.readLine().trimmed();
        const qsizetype sep = linea.indexOf("  ");
        if (sep > 0 && linea.mid(sep + 2) == nombre)
            return linea.left(sep);
    }
    return {};
}

void soloDelDuenio(const QString &ruta, bool carpeta)
{
    QFile::setPermissions(ruta,
                          carpeta ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  : QFile::ReadOwner | QFile::WriteOwner);
}

/// Restores `archivo` into `base` (which must not exist) and validates the result.
/// Returns an empty text when both went well, else what failed.
QString
restaurarYValidar(const QString &archivo, const QString &base, const QProcessEnvironment &entorno)
{
    const Salida c = correr(QStringLiteral("gbak"), {QStringLiteral("-c"), archivo, base}, entorno);
    if (!c.bien)
        return c.texto.isEmpty() ? QStringLiteral("gbak terminó con error") : c.texto;
    // gfix says nothing when the database is sound; -n only reads it.
    const Salida v =
        correr(QStringLiteral("gfix"),
               {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"), base},
               entorno);
    if (!v.bien || !v.texto.isEmpty())
        return QStringLiteral("la validación encontró errores: ") + v.texto;
    return {};
}

} // namespace

Respaldo::Respaldo(const Opciones &o, Instalador::Informe informe)
    : m_o(o)
    , m_informe(std::move(informe))
{
}

void Respaldo::decir(const QString &linea) const
{
    if (m_informe)
        m_informe(linea);
}

ResultadoRespaldo Respaldo::respaldar(const QString &destino0, int conservar)
{
    if (conservar < 1)
        throw ErrorInstalacion(QStringLiteral("--conservar debe ser 1 o más."));
    const QString ubicacion = Instalador::ubicacionDe(m_o);
    QString destino = destino0;
    if (destino.isEmpty())
        destino = QDir(m_o.carpeta).filePath(QStringLiteral("respaldos"));
    destino = QDir::cleanPath(QFileInfo(destino).absoluteFilePath());
    if (!QDir().mkpath(destino) || !QFileInfo(destino).isWritable())
        throw ErrorInstalacion(
            QStringLiteral("No se puede escribir en la carpeta de respaldos %1.").arg(destino));

    // One backup at a time per folder (the timer's and one by hand); under the lock, a
    // half-written set can only be left by a run that died, and goes.
    QLockFile cerrojo(QDir(destino).filePath(QStringLiteral(".respaldo.lock")));
    if (!cerrojo.tryLock(0))
        throw ErrorInstalacion(
            QStringLiteral("Otro respaldo está en curso en %1; inténtelo cuando termine.")
                .arg(destino));
    for (const QFileInfo &fi : QDir(destino).entryInfoList(
             {QStringLiteral(".*.parcial")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QDir(fi.filePath()).removeRecursively())
            decir(QStringLiteral("Eliminado el respaldo incompleto %1").arg(fi.filePath()));

    // What to back up. The general database is closed again before gbak runs: the embedded
    // engine lets only one process have a file open.
    QList<QPair<QString, QString>> bases{{QStringLiteral("general"), bd::rutaGeneral(ubicacion)}};
    {
        bd::Conexion general;
        general.conectar({bd::rutaGeneral(ubicacion), m_o.usuario, m_o.clave});
        for (const QVariantList &f :
             general.filas(QStringLiteral("SELECT COMP_COD FROM COMPANIA ORDER BY COMP_COD"))) {
            const QString c = f.at(0).toString().trimmed();
            const QString ruta = bd::rutaCompania(ubicacion, c);
            if (bd::existeBaseDatos(ruta, m_o.usuario, m_o.clave))
                bases.append({c, ruta});
            else
                decir(QStringLiteral("%1 no existe; se omite").arg(ruta));
        }
    }

    QString nombre = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 2; QFileInfo::exists(QDir(destino).filePath(nombre)); ++n)
        nombre = nombre.left(15) + QStringLiteral("-%1").arg(n);
    const QString final = QDir(destino).filePath(nombre);
    // Written under another name until every file is verified, so that a set cut short
    // is never taken for a good one.
    const QString parcial =
        QDir(destino).filePath(QLatin1Char('.') + nombre + QStringLiteral(".parcial"));
    if (!QDir().mkpath(parcial))
        throw ErrorInstalacion(QStringLiteral("No se pudo crear %1.").arg(parcial));
    // Backups hold every row, mail passwords included: for the administrator's eyes only.
    soloDelDuenio(parcial, true);

    ResultadoRespaldo r;
    try {
        QByteArray sumas;
        const QProcessEnvironment entorno = entornoDe(m_o.usuario, m_o.clave);
        for (const auto &[codigo, ruta] : bases) {
            const QString archivo = QDir(parcial).filePath(codigo + QStringLiteral(".fbk"));
            decir(QStringLiteral("Respaldando %1").arg(ruta));
            // -g: no garbage collection on the way, so the backup does not slow the
            // stations down cleaning after them.
            const Salida b = correr(QStringLiteral("gbak"),
                                    {QStringLiteral("-b"), QStringLiteral("-g"), ruta, archivo},
                                    entorno);
            if (!b.bien)
                throw ErrorInstalacion(
                    QStringLiteral("No se pudo respaldar %1: %2").arg(ruta, explicar(b.texto)));
            soloDelDuenio(archivo, false);
            verificar(archivo);
            sumas += sha256(archivo) + "  " + QFileInfo(archivo).fileName().toUtf8() + "\n";
            r.archivos << QDir(final).filePath(QFileInfo(archivo).fileName());
        }
        QFile f(QDir(parcial).filePath(kSumas));
        if (!f.open(QIODevice::WriteOnly) || f.write(sumas) != sumas.size() || !f.flush())
            throw ErrorInstalacion(QStringLiteral("No se pudo escribir %1.").arg(f.fileName()));
        f.close();
        if (!QDir().rename(parcial, final))
            throw ErrorInstalacion(QStringLiteral("No se pudo renombrar %1.").arg(parcial));
    } catch (...) {
        QDir(parcial).removeRecursively();
        throw;
    }
    r.carpeta = final;
    decir(QStringLiteral("Respaldo verificado en %1").arg(final));

    // Retention: only complete sets count, the newest first (their names sort by time).
    QStringList conjuntos;
    for (const QFileInfo &fi : QDir(destino).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (nombreDeConjunto().match(fi.fileName()).hasMatch() &&
            QFileInfo::exists(QDir(fi.filePath()).filePath(kSumas)))
            conjuntos << fi.fileName();
    std::sort(conjuntos.begin(), conjuntos.end(), [](const QString &a, const QString &b) {
        return a.left(15) != b.left(15) ? a > b : a.mid(16).toInt() > b.mid(16).toInt();
    });
    for (qsizetype i = conservar; i < conjuntos.size(); ++i) {
        const QString viejo = QDir(destino).filePath(conjuntos.at(i));
        if (QDir(viejo).removeRecursively()) {
            r.eliminados << viejo;
            decir(QStringLiteral("Eliminado el respaldo antiguo %1").arg(viejo));
        } else {
            decir(QStringLiteral("No se pudo eliminar el respaldo antiguo %1").arg(viejo));
        }
    }
    return r;
}

void Respaldo::verificar(const QString &archivo)
{
    // The scratch database goes beside the backups (it is as large as the database) and
    // has a lock folder of its own: nobody else opens it.
    QTemporaryDir tmp(QFileInfo(archivo).dir().filePath(QStringLiteral(".verificacion-XXXXXX")));
    if (!tmp.isValid())
        throw ErrorInstalacion(
            QStringLiteral("No se pudo crear la carpeta de verificación junto a %1.").arg(archivo));
    QDir().mkpath(tmp.filePath(QStringLiteral("bloqueo")));
    QProcessEnvironment entorno = entornoDe(QStringLiteral("SYSDBA"), {});
    entorno.insert(QStringLiteral("FIREBIRD_LOCK"), tmp.filePath(QStringLiteral("bloqueo")));
    const QString error =
        restaurarYValidar(archivo, tmp.filePath(QStringLiteral("verificacion.fdb")), entorno);
    if (!error.isEmpty())
        throw ErrorInstalacion(
            QStringLiteral("El respaldo %1 no pasó la verificación (restaurarlo y validarlo): %2")
                .arg(archivo, error));
}

void Respaldo::restaurar(const QString &archivo0, const QString &base0)
{
    if (archivo0.isEmpty() || base0.isEmpty())
        throw ErrorInstalacion(QStringLiteral("'restaurar' necesita --respaldo y --base."));
    const QString archivo = QFileInfo(archivo0).absoluteFilePath();
    if (!QFileInfo(archivo).isFile())
        throw ErrorInstalacion(QStringLiteral("No se encontró el respaldo %1.").arg(archivo));
    const bd::Ubicacion ub = bd::Ubicacion::leer(base0);
    const QString base = ub.embebida() ? QFileInfo(base0).absoluteFilePath() : base0;
    if (bd::existeBaseDatos(base, m_o.usuario, m_o.clave))
        throw ErrorInstalacion(QStringLiteral("%1 ya existe: 'restaurar' nunca escribe sobre una "
                                              "base; indique un archivo nuevo.")
                                   .arg(base));
    const QByteArray anotada = sumaAnotada(archivo);
    if (!anotada.isEmpty() && anotada != sha256(archivo))
        throw ErrorInstalacion(QStringLiteral("El respaldo %1 está dañado: no coincide con la "
                                              "suma anotada en %2. No se restauró nada.")
                                   .arg(archivo, kSumas));
    if (ub.embebida() && !QDir().mkpath(QFileInfo(base).path()))
        throw ErrorInstalacion(
            QStringLiteral("No se pudo crear la carpeta %1.").arg(QFileInfo(base).path()));

    decir(QStringLiteral("Restaurando %1 en %2").arg(archivo, base));
    const QString error = restaurarYValidar(archivo, base, entornoDe(m_o.usuario, m_o.clave));
    if (!error.isEmpty()) {
        // Whatever gbak left there is ours: the target did not exist.
        try {
            if (ub.embebida())
                QFile::remove(base);
            else if (bd::existeBaseDatos(base, m_o.usuario, m_o.clave))
                bd::eliminarBaseDatos(base, m_o.usuario, m_o.clave);
        } catch (const bd::ErrorBD &) {
            decir(QStringLiteral("No se pudo eliminar la base a medio restaurar %1").arg(base));
        }
        throw ErrorInstalacion(
            QStringLiteral("El respaldo %1 está dañado o no se puede restaurar: %2. No se "
                           "restauró nada.")
                .arg(archivo, error));
    }
    decir(QStringLiteral("Restaurado y validado en %1").arg(base));
}

} // namespace instalador
