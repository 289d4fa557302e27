#include "base/plataforma/sonido.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>

#ifdef Q_OS_WIN
#include <thread>
#include <windows.h>
#endif

namespace plataforma {

namespace {

/// A 16-bit mono WAV of the tone, written once per frequency and length.
QString archivoTono(int hercios, int milisegundos)
{
    const QString ruta = QDir::temp().filePath(
        QStringLiteral("inventario-tono-%1-%2.wav").arg(hercios).arg(milisegundos));
    if (QFile::exists(ruta))
        return ruta;
    constexpr int kMuestreo = 22050;
    const int muestras = kMuestreo * milisegundos / 1000;
    QByteArray datos(muestras * 2, Qt::Uninitialized);
    for (int i = 0; i < muestras; ++i) {
        const auto v = qint16(std::lround(8000.0 * std::sin(2.0 * M_PI * hercios * i / kMuestreo)));
        qToLittleEndian(v, datos.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(quint32(36 + datos.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(kMuestreo);
    u32(kMuestreo * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(datos.size()));
    wav.append(datos);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size())
        return {};
    return ruta;
}

bool hayDispositivo()
{
    QFile tarjetas(QStringLiteral("/proc/asound/cards"));
    if (!tarjetas.open(QIODevice::ReadOnly))
        return false;
    const QByteArray t = tarjetas.readAll();
    return !t.trimmed().isEmpty() && !t.contains("no soundcards");
}

} // namespace

bool tono(int hercios, int milisegundos)
{
#ifdef Q_OS_WIN
    std::thread([=] { Beep(DWORD(hercios), DWORD(milisegundos)); }).detach();
    return true;
#else
    static const bool dispositivo = hayDispositivo();
    static const QString reproductor = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (!dispositivo || reproductor.isEmpty())
        return false;
    const QString wav = archivoTono(hercios, milisegundos);
    return !wav.isEmpty() && QProcess::startDetached(reproductor, {QStringLiteral("-q"), wav});
#endif
}

} // namespace plataforma
