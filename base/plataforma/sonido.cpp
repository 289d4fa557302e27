#include "base/plataforma/sonido.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QSaveFile>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>
#include <QtEndian>

#include <cmath>

namespace plataforma {

namespace {

/// A 16-bit mono WAV of the tone.
QByteArray wavTono(int hercios, int milisegundos)
{
    constexpr int kMuestreo = 22050;
    const int muestras = kMuestreo * milisegundos / 1000;
    QByteArray datos(qsizetype(muestras) * 2, Qt::Uninitialized);
    for (int i = 0; i < muestras; ++i) {
        const auto v = qint16(std::lround(8000.0 * std::sin(2.0 * M_PI * hercios * i / kMuestreo)));
        qToLittleEndian(v, datos.data() + qsizetype(2) * i);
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
    return wav;
}

/// The tone's file, in the user's own cache folder (not a folder other users write in);
/// written once, and again only when it is not the expected tone.
QString archivoTono(int hercios, int milisegundos)
{
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta))
        return {};
    const QString ruta =
        QDir(carpeta).filePath(QStringLiteral("tono-%1-%2.wav").arg(hercios).arg(milisegundos));
    const QByteArray wav = wavTono(hercios, milisegundos);
    if (QFile f(ruta); f.open(QIODevice::ReadOnly) && f.readAll() == wav)
        return ruta;
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size() || !f.commit())
        return {};
    return ruta;
}

} // namespace

bool tono(int hercios, int milisegundos)
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Prepared tones belong to the application and go with it.
    static QHash<QPair<int, int>, QPointer<QSoundEffect>> preparados;
    QPointer<QSoundEffect> &efecto = preparados[{hercios, milisegundos}];
    if (!efecto) {
        if (QMediaDevices::audioOutputs().isEmpty())
            return false;
        const QString ruta = archivoTono(hercios, milisegundos);
        if (ruta.isEmpty())
            return false;
        efecto = new QSoundEffect(app);
        efecto->setSource(QUrl::fromLocalFile(ruta));
    }
    if (efecto->status() == QSoundEffect::Error)
        return false;
    // Asked again while it sounds: from the start, not a second one after it.
    efecto->stop();
    efecto->play();
    return true;
}

} // namespace plataforma
