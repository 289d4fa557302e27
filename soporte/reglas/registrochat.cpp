/*
 * Appends chat exchanges to a log file in the installation's folder. `anotar` takes the path from
 * `ruta` and the bytes from `registro`, which masks the body's secrets, and throws when the record
 * cannot be written.
 */
#include "soporte/reglas/registrochat.h"

#include "base/comun/formatos.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "soporte/reglas/protocolo.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace soporte::registro {

QString ruta(const QString &carpeta)
{
    return plataforma::ajustes::archivoInstalacion(carpeta, QString::fromLatin1(kArchivo));
}

// The body follows on a line of its own, so an empty body leaves a blank line.
QByteArray registro(const QDateTime &momento, const QString &texto, const QByteArray &cuerpo)
{
    const QString cabeza = formatos::fecha(momento.date()) + QLatin1Char(',') +
                           formatos::hora(momento.time()) + QLatin1Char(',') + texto;
    return cabeza.toUtf8() + "\r\n" + ocultarSecretos(cuerpo) + "\r\n";
}

void anotar(const QString &carpeta, const QString &texto, const QByteArray &cuerpo)
{
    QFile archivo(ruta(carpeta));
    const QByteArray datos = registro(QDateTime::currentDateTime(), texto, cuerpo);
    // `write` may only fill QFile's buffer; the explicit `flush` brings a full disk to light here,
    // while the error can still be thrown.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append) ||
        archivo.write(datos) != datos.size() || !archivo.flush()) {
        throw std::runtime_error(
            u"No se pudo escribir en el registro del chat %1: %2"_s
                .arg(QDir::toNativeSeparators(archivo.fileName()), archivo.errorString())
                .toStdString());
    }
}

} // namespace soporte::registro
