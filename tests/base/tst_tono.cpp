// The tone of a stored scan, against a real sound server (PulseAudio with a sink that
// discards what it gets) and against none.

#include "base/plataforma/sonido.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QStringList tonosEnTemporal()
{
    return QDir::temp().entryList({u"*tono*.wav"_s}, QDir::Files);
}

} // namespace

class TstTono : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sinServidorDeSonido();
    void unSoloTonoQueVuelveAEmpezar();

private:
    QTemporaryDir m_dir;
    QProcess m_servidor;
    bool m_conServidor = false;
};

void TstTono::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Everything of the sound server and of this user's cache lives in the test's folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.filePath(u"run"_s)));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(u"cache"_s)));
    qunsetenv("PULSE_SERVER");
    QDir().mkpath(m_dir.filePath(u"run"_s));
    const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_s);
    if (pulseaudio.isEmpty())
        return;
    m_servidor.setProgram(pulseaudio);
    m_servidor.setArguments({u"-n"_s,
                             u"--daemonize=no"_s,
                             u"--exit-idle-time=-1"_s,
                             u"--load=module-null-sink sink_name=nula"_s,
                             u"--load=module-native-protocol-unix"_s});
    m_servidor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_servidor.start();
    QVERIFY(m_servidor.waitForStarted());
    const QString enchufe = m_dir.filePath(u"run/pulse/native"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(enchufe), 10000);
    m_conServidor = true;
}

void TstTono::cleanupTestCase()
{
    if (m_servidor.state() != QProcess::NotRunning) {
        m_servidor.terminate();
        if (!m_servidor.waitForFinished(5000))
            m_servidor.kill();
    }
}

// A machine with no sound at all: the tone is skipped at once and quietly, and nothing is
// written anywhere. Its own process, since a process finds its sound server only once.
void TstTono::sinServidorDeSonido()
{
    QTemporaryDir vacio;
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"XDG_RUNTIME_DIR"_s, vacio.path());
    entorno.insert(u"XDG_CACHE_HOME"_s, vacio.filePath(u"cache"_s));
    hijo.setProcessEnvironment(entorno);
    const QStringList antes = tonosEnTemporal();
    QElapsedTimer t;
    t.start();
    hijo.start(QCoreApplication::applicationFilePath(), {u"--un-tono"_s});
    QVERIFY(hijo.waitForFinished(10000));
    QCOMPARE(hijo.exitCode(), 0);
    QCOMPARE(hijo.readAllStandardOutput().trimmed(), QByteArray("0"));
    QVERIFY(t.elapsed() < 5000);
    QVERIFY(!QDir(vacio.filePath(u"cache"_s)).exists() ||
            QDir(vacio.filePath(u"cache"_s)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    QCOMPARE(tonosEnTemporal(), antes);
}

// With a sound server: one prepared tone for the life of the program, and scans faster than
// the tone keep one stream on the server instead of piling players up; its file is in the
// user's cache, not in the shared temporary folder.
void TstTono::unSoloTonoQueVuelveAEmpezar()
{
    if (!m_conServidor)
        QSKIP("pulseaudio no está instalado (scripts/setup.sh --pruebas lo instala)");
    // The streams the server is playing.
    auto flujos = [] {
        QProcess pactl;
        pactl.start(u"pactl"_s, {u"list"_s, u"short"_s, u"sink-inputs"_s});
        if (!pactl.waitForFinished(10000))
            return -1;
        const QByteArray lineas = pactl.readAllStandardOutput().trimmed();
        return lineas.isEmpty() ? 0 : int(lineas.count('\n')) + 1;
    };
    const QStringList antes = tonosEnTemporal();
    QCOMPARE(flujos(), 0);
    QVERIFY(plataforma::tono(440, 1000));
    QTRY_COMPARE_WITH_TIMEOUT(flujos(), 1, 5000);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(plataforma::tono(440, 1000));
        QTest::qWait(50);
    }
    QCOMPARE(flujos(), 1);
    QVERIFY(QFile::exists(m_dir.filePath(u"cache"_s) + u"/tst_tono/tono-440-1000.wav"_s));
    QCOMPARE(tonosEnTemporal(), antes);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == u"--un-tono"_s) {
        std::printf("%d\n", int(plataforma::tono(440, 1000)));
        return 0;
    }
    TstTono prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_tono.moc"
