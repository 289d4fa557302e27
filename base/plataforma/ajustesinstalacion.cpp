#include "base/plataforma/ajustesinstalacion.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace plataforma::ajustes {

namespace {

// SystemScope maps to HKLM\Software\VEXA\Tramvel2026 on Windows and to
// $XDG_CONFIG_DIRS/VEXA/Tramvel2026.conf elsewhere. QSettings can be neither copied nor
// moved, so callers get it inside a callback.
template<typename F> auto conAjustes(F &&fn)
{
    QSettings s(QSettings::NativeFormat,
                QSettings::SystemScope,
                QStringLiteral("VEXA"),
                QStringLiteral("Tramvel2026"));
    return fn(s);
}

} // namespace

QString leer(const QString &clave, bool *encontrado)
{
    return conAjustes([&](QSettings &s) {
        const bool hay = s.contains(clave);
        if (encontrado)
            *encontrado = hay;
        return hay ? s.value(clave).toString() : QString();
    });
}

QString escribir(const QList<QPair<QString, QString>> &valores)
{
    return conAjustes([&](QSettings &s) {
        if (!s.isWritable())
            return QStringLiteral("No se puede escribir la configuración del sistema en %1.")
                .arg(s.fileName());
        for (const auto &[clave, valor] : valores)
            s.setValue(clave, valor);
        s.sync();
        if (s.status() != QSettings::NoError)
            return QStringLiteral("No se pudo guardar la configuración del sistema en %1.")
                .arg(s.fileName());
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
    return QStringLiteral(
               "No se encontró la Clave HKEY_LOCAL_MACHINE\\Software\\VEXA\\Tramvel2026\\") +
           clave;
#else
    return QStringLiteral("No se encontró la clave %1 en el archivo de configuración %2")
        .arg(clave, ubicacion());
#endif
}

namespace propios {

namespace {

template<typename F> auto conAjustesPropios(F &&fn)
{
    QSettings s(QSettings::NativeFormat,
                QSettings::UserScope,
                QStringLiteral("VEXA"),
                QStringLiteral("Tramvel2026"));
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
            return QStringLiteral("No se pudo guardar su configuración en %1.").arg(s.fileName());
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
    return QDir(carpeta.isEmpty() ? QDir::currentPath() : carpeta).filePath(nombre);
}

} // namespace plataforma::ajustes
