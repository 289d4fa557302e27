/*
 * Builds the lines of the error log and appends them to its file. The writing function takes its
 * path and its bytes from two helpers, and the conversion to Latin-1 comes last, so the user code
 * and the message go through it together. Nothing is kept between calls: the file is opened,
 * written and closed each time, and a failure at any of those steps before closing becomes one
 * exception.
 */
#include "base/errores/registroerrores.h"

#include "base/plataforma/ajustesinstalacion.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace errores::registro {

namespace {

QByteArray latin1(const QString &texto)
{
    QByteArray r;
    r.reserve(texto.size());
    // By code point, so that a character outside the BMP becomes one '?' and not two.
    for (const char32_t c : texto.toUcs4())
        r.append(c <= 0xFF ? char(c) : '?');
    return r;
}

} // namespace

QString ruta(const QString &carpeta)
{
    return plataforma::ajustes::archivoInstalacion(carpeta, QString::fromLatin1(kArchivo));
}

QByteArray linea(const QDateTime &momento, const QString &usuario, const QString &mensaje)
{
    const QString texto = momento.toString(u"yyyy/MM/dd"_s) + QLatin1Char(',') +
                          momento.toString(u"HH:mm:ss"_s) + QLatin1Char(',') + usuario +
                          QLatin1Char(',') + mensaje;
    return latin1(texto) + "\r\n";
}

void anotar(const QString &carpeta, const QString &usuario, const QString &mensaje)
{
    QFile archivo(ruta(carpeta));
    const QByteArray datos = linea(QDateTime::currentDateTime(), usuario, mensaje);
    // The flush belongs to the test because QFile buffers what it writes, so a full disk may show
    // only there.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append) ||
        archivo.write(datos) != datos.size() || !archivo.flush()) {
        throw std::runtime_error(
            u"No se pudo escribir en el archivo de errores "
            "%1: %2"_s.arg(QDir::toNativeSeparators(archivo.fileName()), archivo.errorString())
                .toStdString());
    }
}

QString carpetaPropia()
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(carpeta);
    return carpeta;
}

} // namespace errores::registro
