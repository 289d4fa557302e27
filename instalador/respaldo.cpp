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

using namespace Qt::StringLiterals;

namespace instalador {

namespace {

const QString kSumas = u"SHA256SUMS"_s;

/// The name of a set: the local time it was started, and a suffix when two start in the
/// same second.
const QRegularExpression &nombreDeConjunto()
{
    static const QRegularExpression re(u"^\\d{8}-\\d{6}(-\\d+)?$"_s);
    return re;
}

QString herramienta(const QString &nombre)
{
    QString ruta = QStandardPaths::findExecutable(nombre);
    if (ruta.isEmpty())
        ruta = QStandardPaths::findExecutable(
            nombre, {u"/usr/lib/x86_64-linux-gnu/firebird/3.0/bin"_s, u"/opt/firebird/bin"_s});
    if (ruta.isEmpty())
        throw ErrorInstalacion(u"No se encontró %1, la herramienta de Firebird que "
                               "se necesita: instale el paquete "
                               "firebird3.0-utils."_s.arg(nombre));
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
        throw ErrorInstalacion(u"No se pudo ejecutar %1."_s.arg(nombre));
    p.waitForFinished(-1);
    Salida s;
    // gbak asks for the next volume of a file that ends early; the question is no news to
    // whoever reads the failure.
    QStringList lineas;
    for (const QString &l : QString::fromLocal8Bit(p.readAll()).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty() && !t.contains(u"Press return"_s) && !t.contains(u"followed by return"_s))
            lineas << t;
    }
    s.texto = lineas.join(QLatin1Char(' '));
    s.bien = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return s;
}

QProcessEnvironment entornoDe(const QString &usuario, const QString &clave)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"ISC_USER"_s, usuario);
    if (clave.isEmpty())
        e.remove(u"ISC_PASSWORD"_s);
    else
        e.insert(u"ISC_PASSWORD"_s, clave);
    return e;
}

/// What gbak said, with a Spanish reading of the failure an administrator meets most.
QString explicar(const QString &texto)
{
    if (texto.contains(u"already opened with engine instance"_s) ||
        texto.contains(u"Database already opened"_s))
        return u"la base está abierta por otro proceso del motor embebido (el "
               "programa): ciérrelo, o ponga las bases en un servidor para "
               "respaldarlas en uso. "_s +
               texto;
    return texto;
}

QByteArray sha256(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorInstalacion(u"No se pudo leer %1."_s.arg(ruta));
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
    const Salida c = correr(u"gbak"_s, {u"-c"_s, archivo, base}, entorno);
    if (!c.bien)
        return c.texto.isEmpty() ? u"gbak terminó con error"_s : c.texto;
    // gfix says nothing when the database is sound; -n only reads it.
    const Salida v = correr(u"gfix"_s, {u"-v"_s, u"-full"_s, u"-n"_s, base}, entorno);
    if (!v.bien || !v.texto.isEmpty())
        return u"la validación encontró errores: "_s + v.texto;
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
        throw ErrorInstalacion(u"--conservar debe ser 1 o más."_s);
    const QString ubicacion = Instalador::ubicacionDe(m_o);
    QString destino = destino0;
    if (destino.isEmpty())
        destino = QDir(m_o.carpeta).filePath(u"respaldos"_s);
    destino = QDir::cleanPath(QFileInfo(destino).absoluteFilePath());
    if (!QDir().mkpath(destino) || !QFileInfo(destino).isWritable())
        throw ErrorInstalacion(
            u"No se puede escribir en la carpeta de respaldos %1."_s.arg(destino));

    // One backup at a time per folder (the timer's and one by hand); under the lock, a
    // half-written set can only be left by a run that died, and goes.
    QLockFile cerrojo(QDir(destino).filePath(u".respaldo.lock"_s));
    if (!cerrojo.tryLock(0))
        throw ErrorInstalacion(
            u"Otro respaldo está en curso en %1; inténtelo cuando termine."_s.arg(destino));
    for (const QFileInfo &fi : QDir(destino).entryInfoList(
             {u".*.parcial"_s}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (QDir(fi.filePath()).removeRecursively())
            decir(u"Eliminado el respaldo incompleto %1"_s.arg(fi.filePath()));

    // What to back up. The general database is closed again before gbak runs: the embedded
    // engine lets only one process have a file open.
    QList<QPair<QString, QString>> bases{{u"general"_s, bd::rutaGeneral(ubicacion)}};
    {
        bd::Conexion general;
        general.conectar({bd::rutaGeneral(ubicacion), m_o.usuario, m_o.clave});
        for (const QVariantList &f :
             general.filas(u"SELECT COMP_COD FROM COMPANIA ORDER BY COMP_COD"_s)) {
            const QString c = f.at(0).toString().trimmed();
            const QString ruta = bd::rutaCompania(ubicacion, c);
            if (bd::existeBaseDatos(ruta, m_o.usuario, m_o.clave))
                bases.append({c, ruta});
            else
                decir(u"%1 no existe; se omite"_s.arg(ruta));
        }
    }

    QString nombre = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    for (int n = 2; QFileInfo::exists(QDir(destino).filePath(nombre)); ++n)
        nombre = nombre.left(15) + u"-%1"_s.arg(n);
    const QString final = QDir(destino).filePath(nombre);
    // Written under another name until every file is verified, so that a set cut short
    // is never taken for a good one.
    const QString parcial = QDir(destino).filePath(QLatin1Char('.') + nombre + u".parcial"_s);
    if (!QDir().mkpath(parcial))
        throw ErrorInstalacion(u"No se pudo crear %1."_s.arg(parcial));
    // Backups hold every row, mail passwords included: for the administrator's eyes only.
    soloDelDuenio(parcial, true);

    ResultadoRespaldo r;
    try {
        QByteArray sumas;
        const QProcessEnvironment entorno = entornoDe(m_o.usuario, m_o.clave);
        for (const auto &[codigo, ruta] : bases) {
            const QString archivo = QDir(parcial).filePath(codigo + u".fbk"_s);
            decir(u"Respaldando %1"_s.arg(ruta));
            // -g: no garbage collection on the way, so the backup does not slow the
            // stations down cleaning after them.
            const Salida b = correr(u"gbak"_s, {u"-b"_s, u"-g"_s, ruta, archivo}, entorno);
            if (!b.bien)
                throw ErrorInstalacion(
                    u"No se pudo respaldar %1: %2"_s.arg(ruta, explicar(b.texto)));
            soloDelDuenio(archivo, false);
            verificar(archivo);
            sumas += sha256(archivo) + "  " + QFileInfo(archivo).fileName().toUtf8() + "\n";
            r.archivos << QDir(final).filePath(QFileInfo(archivo).fileName());
        }
        QFile f(QDir(parcial).filePath(kSumas));
        if (!f.open(QIODevice::WriteOnly) || f.write(sumas) != sumas.size() || !f.flush())
            throw ErrorInstalacion(u"No se pudo escribir %1."_s.arg(f.fileName()));
        f.close();
        if (!QDir().rename(parcial, final))
            throw ErrorInstalacion(u"No se pudo renombrar %1."_s.arg(parcial));
    } catch (...) {
        QDir(parcial).removeRecursively();
        throw;
    }
    r.carpeta = final;
    decir(u"Respaldo verificado en %1"_s.arg(final));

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
            decir(u"Eliminado el respaldo antiguo %1"_s.arg(viejo));
        } else {
            decir(u"No se pudo eliminar el respaldo antiguo %1"_s.arg(viejo));
        }
    }
    return r;
}

void Respaldo::verificar(const QString &archivo)
{
    // The scratch database goes beside the backups (it is as large as the database) and
    // has a lock folder of its own: nobody else opens it.
    QTemporaryDir tmp(QFileInfo(archivo).dir().filePath(u".verificacion-XXXXXX"_s));
    if (!tmp.isValid())
        throw ErrorInstalacion(
            u"No se pudo crear la carpeta de verificación junto a %1."_s.arg(archivo));
    QDir().mkpath(tmp.filePath(u"bloqueo"_s));
    QProcessEnvironment entorno = entornoDe(u"SYSDBA"_s, {});
    entorno.insert(u"FIREBIRD_LOCK"_s, tmp.filePath(u"bloqueo"_s));
    const QString error = restaurarYValidar(archivo, tmp.filePath(u"verificacion.fdb"_s), entorno);
    if (!error.isEmpty())
        throw ErrorInstalacion(
            u"El respaldo %1 no pasó la verificación (restaurarlo y validarlo): %2"_s.arg(archivo,
                                                                                          error));
}

void Respaldo::restaurar(const QString &archivo0, const QString &base0)
{
    if (archivo0.isEmpty() || base0.isEmpty())
        throw ErrorInstalacion(u"'restaurar' necesita --respaldo y --base."_s);
    const QString archivo = QFileInfo(archivo0).absoluteFilePath();
    if (!QFileInfo(archivo).isFile())
        throw ErrorInstalacion(u"No se encontró el respaldo %1."_s.arg(archivo));
    const bd::Ubicacion ub = bd::Ubicacion::leer(base0);
    const QString base = ub.embebida() ? QFileInfo(base0).absoluteFilePath() : base0;
    if (bd::existeBaseDatos(base, m_o.usuario, m_o.clave))
        throw ErrorInstalacion(u"%1 ya existe: 'restaurar' nunca escribe sobre una "
                               "base; indique un archivo nuevo."_s.arg(base));
    const QByteArray anotada = sumaAnotada(archivo);
    if (!anotada.isEmpty() && anotada != sha256(archivo))
        throw ErrorInstalacion(u"El respaldo %1 está dañado: no coincide con la "
                               "suma anotada en %2. No se restauró nada."_s.arg(archivo, kSumas));
    if (ub.embebida() && !QDir().mkpath(QFileInfo(base).path()))
        throw ErrorInstalacion(u"No se pudo crear la carpeta %1."_s.arg(QFileInfo(base).path()));

    decir(u"Restaurando %1 en %2"_s.arg(archivo, base));
    const QString error = restaurarYValidar(archivo, base, entornoDe(m_o.usuario, m_o.clave));
    if (!error.isEmpty()) {
        // Whatever gbak left there is ours: the target did not exist.
        try {
            if (ub.embebida())
                QFile::remove(base);
            else if (bd::existeBaseDatos(base, m_o.usuario, m_o.clave))
                bd::eliminarBaseDatos(base, m_o.usuario, m_o.clave);
        } catch (const bd::ErrorBD &) {
            decir(u"No se pudo eliminar la base a medio restaurar %1"_s.arg(base));
        }
        throw ErrorInstalacion(u"El respaldo %1 está dañado o no se puede restaurar: %2. No se "
                               "restauró nada."_s.arg(archivo, error));
    }
    decir(u"Restaurado y validado en %1"_s.arg(base));
}

} // namespace instalador
