#include "base/plataforma/sonido.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMediaDevices>
#include <QSaveFile>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QtEndian>

#include <cmath>

using namespace Qt::StringLiterals;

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
    const QString ruta = QDir(carpeta).filePath(u"tono-%1-%2.wav"_s.arg(hercios).arg(milisegundos));
    const QByteArray wav = wavTono(hercios, milisegundos);
    if (QFile f(ruta); f.open(QIODevice::ReadOnly) && f.readAll() == wav)
        return ruta;
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(wav) != wav.size() || !f.commit())
        return {};
    return ruta;
}

/// The tones play in a thread of their own: starting a tone talks to the sound server and
/// waits for its answers (about a millisecond, more when the server is busy), which the
/// window's thread, between two scans, should not wait for.
class Reproductor
{
public:
    Reproductor()
    {
        m_hilo.setObjectName(u"tonos"_s);
        m_contexto.moveToThread(&m_hilo);
        m_hilo.start();
    }

    ~Reproductor()
    {
        // The prepared tones go in their own thread, before it ends.
        QMetaObject::invokeMethod(
            &m_contexto,
            [this] { qDeleteAll(m_contexto.findChildren<QSoundEffect *>()); },
            Qt::BlockingQueuedConnection);
        m_hilo.quit();
        m_hilo.wait();
    }

    /// Hands the tone to the thread: prepared the first time, started over when it sounds.
    void tocar(const QString &ruta)
    {
        QMetaObject::invokeMethod(
            &m_contexto,
            [this, ruta] {
                Tono &t = m_tonos[ruta];
                if (!t.efecto) {
                    t.efecto = new QSoundEffect(&m_contexto);
                    t.efecto->setSource(QUrl::fromLocalFile(ruta));
                }
                // Asked again while it sounds: from the start, not a second one after it.
                // Within a tenth of a second of its start nobody hears the difference, and
                // scans that close together would only keep the sound server busy.
                if (t.efecto->isPlaying() && t.inicio.isValid() && t.inicio.elapsed() < 100)
                    return;
                t.efecto->stop();
                t.efecto->play();
                t.inicio.start();
            },
            Qt::QueuedConnection);
    }

private:
    QThread m_hilo;
    QObject m_contexto;
    struct Tono
    {
        QSoundEffect *efecto = nullptr;
        QElapsedTimer inicio; ///< when it was last started
    };
    QHash<QString, Tono> m_tonos; // used in the thread only
};

Reproductor *reproductor = nullptr;

} // namespace

bool tono(int hercios, int milisegundos)
{
    if (!QCoreApplication::instance())
        return false;
    // Whether there is somewhere to play, and the tone's file, are settled once per tone.
    static QHash<QPair<int, int>, QString> archivos;
    const QPair<int, int> clave{hercios, milisegundos};
    auto it = archivos.constFind(clave);
    if (it == archivos.cend()) {
        if (QMediaDevices::audioOutputs().isEmpty())
            return false;
        it = archivos.insert(clave, archivoTono(hercios, milisegundos));
    }
    if (it->isEmpty())
        return false;
    if (!reproductor) {
        reproductor = new Reproductor;
        // Before the application is gone: the thread and its tones end with it.
        qAddPostRoutine([] {
            delete reproductor;
            reproductor = nullptr;
        });
    }
    reproductor->tocar(*it);
    return true;
}

} // namespace plataforma
