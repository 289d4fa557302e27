/*
 * Reads and writes settings through short-lived QSettings objects, one scope for the machine and
 * one for the user, and builds paths in the install folder. Each access goes through a helper that
 * opens the store, runs a lambda on it and closes it on return, so nothing is cached between
 * calls. Both writers sync and check the status before they answer, and report failure as a text
 * instead of throwing.
 */
#include "base/plataforma/ajustesinstalacion.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace plataforma::ajustes {

namespace {

// SystemScope maps to HKLM\Software\VEXA\Tramvel2026 on Windows and to
// $XDG_CONFIG_DIRS/VEXA/Tramvel2026.conf elsewhere. QSettings can be neither copied nor
// moved, so callers get it inside a callback.
template<typename F> auto conAjustes(F &&fn)
{
    QSettings s(QSettings::NativeFormat, QSettings::SystemScope, u"VEXA"_s, u"Tramvel2026"_s);
    return fn(s);
}

} // namespace

QString leer(const QString &clave, bool *encontrado)
{
    return conAjustes([&](QSettings &s) {
        // An absent key and a key stored with an empty text both come back as an empty string;
        // only `encontrado` tells them apart.
        const bool hay = s.contains(clave);
        if (encontrado)
            *encontrado = hay;
        return hay ? s.value(clave).toString() : QString();
    });
}

QString escribir(const QList<QPair<QString, QString>> &valores)
{
    return conAjustes([&](QSettings &s) {
        // Tested before the loop, so that a store that cannot be written is given none of the
        // values.
        if (!s.isWritable())
            return u"No se puede escribir la configuración del sistema en %1."_s.arg(s.fileName());
        for (const auto &[clave, valor] : valores)
            s.setValue(clave, valor);
        // setValue() may stay in memory for a while; sync() writes it out now, so that status()
        // can report a failed write.
        s.sync();
        if (s.status() != QSettings::NoError)
            return u"No se pudo guardar la configuración del sistema en %1."_s.arg(s.fileName());
        // Spelled out as QString because the lambda's return type is deduced: a bare `{}` would
        // not compile here.
        return QString();
    });
}

QString ubicacion()
{
    return conAjustes([](QSettings &s) { return s.fileName(); });
}

QString mensajeFalta(const QString &clave)
{
#ifdef Q_OS_WIN
    return u"No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\VEXA\\Tramvel2026\\"_s + clave;
#else
    return u"No se encontró la clave %1 en el archivo de configuración %2"_s.arg(clave,
                                                                                 ubicacion());
#endif
}

namespace propios {

namespace {

template<typename F> auto conAjustesPropios(F &&fn)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"VEXA"_s, u"Tramvel2026"_s);
    return fn(s);
}

} // namespace

QString leer(const QString &clave)
{
    return conAjustesPropios([&](QSettings &s) { return s.value(clave).toString(); });
}

QString escribir(const QString &clave, const QString &valor)
{
    return conAjustesPropios([&](QSettings &s) {
        if (valor.isEmpty())
            s.remove(clave);
        else
            s.setValue(clave, valor);
        s.sync();
        if (s.status() != QSettings::NoError)
            return u"No se pudo guardar su configuración en %1."_s.arg(s.fileName());
        return QString();
    });
}

} // namespace propios

bool carpetaEscribible(const QString &carpeta)
{
    const QFileInfo info(carpeta.isEmpty() ? QDir::currentPath() : carpeta);
    return info.isDir() && info.isWritable();
}

QString archivoInstalacion(const QString &carpeta, const QString &nombre)
{
    // Only joins the path: the file need not exist yet.
    return QDir(carpeta.isEmpty() ? QDir::currentPath() : carpeta).filePath(nombre);
}

} // namespace plataforma::ajustes
