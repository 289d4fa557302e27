/*
 * Hands a folder to the database server's account, replaces files whole, measures the process's
 * resident memory and blanks argument text. The functions share no state and can be called in any
 * order.
 */
#include "base/plataforma/archivos.h"

#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
#endif

namespace plataforma {

QString entregarAlServidor(const QString &carpeta)
{
#ifdef Q_OS_UNIX
    // Giving a folder to another account takes root, so any other user leaves here with the empty
    // text of success.
    if (geteuid() != 0)
        return {};
    const passwd *pw = getpwnam("firebird");
    if (!pw)
        return {};
    if (chown(QFile::encodeName(carpeta).constData(), pw->pw_uid, pw->pw_gid) != 0)
        return u"No se pudo entregar la carpeta %1 al usuario firebird."_s.arg(carpeta);
#else
    Q_UNUSED(carpeta);
#endif
    return {};
}

QString escribirArchivo(const QString &ruta, const QByteArray &contenido)
{
    QSaveFile f(ruta);
    // QSaveFile writes to a temporary file and commit() puts it in place of `ruta`, so a failed
    // step leaves the old contents.
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size() || !f.commit())
        return u"No se pudo escribir el archivo %1: %2"_s.arg(ruta, f.errorString());
    return {};
}

} // namespace plataforma

namespace plataforma {

qint64 memoriaResidente()
{
#ifdef Q_OS_LINUX
    QFile f(u"/proc/self/statm"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    // The second field of statm counts resident pages: 2500 pages of 4096 bytes give 10,240,000.
    return campos.size() > 1 ? campos.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
#else
    return 0;
#endif
}

void borrarArgumento(char *argumento)
{
    if (!argumento)
        return;
    // Through a volatile pointer: stores that nothing in the program reads again must not
    // be left out.
    for (volatile char *c = argumento; *c != '\0'; ++c)
        *c = '\0';
}

} // namespace plataforma
