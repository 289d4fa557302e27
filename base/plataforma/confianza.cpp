/*
 * Walks from a file up to the root folder and returns, as a text for the user, the first owner or
 * permission that breaks the rule. An empty text means that nothing was refused, which is also the
 * fixed answer on systems other than Unix.
 */
#include "base/plataforma/confianza.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
#endif

namespace plataforma {

#ifdef Q_OS_UNIX

namespace {

QString nombreDeUsuario(uid_t uid)
{
    if (const passwd *p = ::getpwuid(uid))
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

} // namespace

QString motivoDesconfianza(const QString &ruta)
{
    // Empty for a file that does not exist, which ends the check before the walk starts.
    QString actual = QFileInfo(ruta).canonicalFilePath();
    if (actual.isEmpty())
        return {};
    const uid_t yo = ::getuid();
    // Only the first turn looks at the file itself; from then on `actual` is a folder, where the
    // sticky bit counts.
    for (bool archivo = true;; archivo = false) {
        struct stat st = {};
        const QString nombre = QDir::toNativeSeparators(actual);
        if (::stat(QFile::encodeName(actual).constData(), &st) != 0)
            return u"no se pudo revisar %1"_s.arg(nombre);
        if (st.st_uid != 0 && st.st_uid != yo)
            return u"%1 pertenece al usuario %2, que no es el administrador "
                   "(root) ni el usuario que usa el programa"_s.arg(nombre,
                                                                    nombreDeUsuario(st.st_uid));
        const bool pegajosa = !archivo && (st.st_mode & S_ISVTX) != 0;
        // A folder with mode 1777 passes; one with 0775 is refused as writable by its group.
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !pegajosa)
            return u"%1 lo pueden modificar %2 (permisos %3)"_s.arg(
                nombre,
                (st.st_mode & S_IWOTH) != 0 ? u"todos los usuarios"_s
                                            : u"los usuarios de su grupo"_s,
                QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
        if (actual == u"/"_s)
            return {};
        actual = QFileInfo(actual).path();
    }
}

#else

QString motivoDesconfianza(const QString &)
{
    return {};
}

#endif

} // namespace plataforma
