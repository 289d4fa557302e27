// The station's journal of scans not yet stored: what it keeps across a reopen, a torn
// write and a kill, how an unreadable one is kept aside, and the replay through the
// server's route rule in scan order, once each.

#include "base/bd/firebird.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/diario.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QDateTime momento(int i)
{
    return QDateTime(QDate(2026, 3, 2), QTime(8, 0)).addSecs(60 * i);
}

QHash<QString, QVariant> entradaEn(int punto)
{
    return {{u"BODC_COD"_s, punto},
            {u"MVIN_ENTRADA"_s, u"S"_s},
            {u"MVIN_ARTICULO"_s, u"LAV"_s},
            {u"MVIN_NRODOC"_s, QVariant(QMetaType::fromType<QString>())}};
}

QStringList codigos(const QList<seguimiento::LecturaPendiente> &l)
{
    QStringList r;
    for (const auto &x : l)
        r << x.codigo;
    return r;
}

/// The child of the kill test: takes scans as fast as it can and says each one once the
/// journal holds it, until it is killed.
int escribirHastaMorir(const QString &ruta)
{
    seguimiento::DiarioEstacion d(ruta);
    for (int i = 1;; ++i) {
        d.anotar(momento(i), u"LAV%1"_s.arg(i, 9, 10, QLatin1Char('0')), entradaEn(1));
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}

} // namespace

class TstDiario : public QObject
{
    Q_OBJECT
private slots:
    void guardaYReabre();
    void escrituraCortadaYArchivoDanado();
    void muertoDeGolpeNoPierdeNada();
    void reproduceEnOrdenUnaVez();
};

void TstDiario::guardaYReabre()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"p.jsonl"_s);
    {
        seguimiento::DiarioEstacion d(ruta);
        d.anotar(momento(1), u"LAV000000001"_s, entradaEn(1));
        const qint64 b = d.anotar(momento(2), u"LAV000000002"_s, entradaEn(1));
        d.anotar(momento(3), u"LAV000000003"_s, entradaEn(2));
        d.anotar(momento(4), u"LAV000000004"_s, entradaEn(2));
        d.identificar(b, 77);
        d.grabada(1);
        d.rechazada(3, u"El código LAV000000003 ya tiene una entrada en la bodega."_s);
        d.descartada(4, u"SUPERVISOR"_s);
    }
    seguimiento::DiarioEstacion d(ruta);
    QCOMPARE(d.apartado(), QString());
    QCOMPARE(codigos(d.pendientes()), QStringList{u"LAV000000002"_s});
    QCOMPARE(codigos(d.rechazadas()), QStringList{u"LAV000000003"_s});
    const auto p = d.pendientes().first();
    QCOMPARE(p.momento, momento(2));
    QCOMPARE(p.campos.value(u"MVIN_ID"_s).toLongLong(), 77);
    QCOMPARE(p.campos.value(u"BODC_COD"_s), QVariant(1));
    QVERIFY(p.campos.value(u"MVIN_NRODOC"_s).isNull());
    QVERIFY(d.pendiente(u"LAV000000002"_s));
    QVERIFY(!d.pendiente(u"LAV000000003"_s));
    // Numbers go on after a reopen.
    QCOMPARE(d.anotar(momento(5), u"LAV000000005"_s, entradaEn(1)), 5);
}

void TstDiario::escrituraCortadaYArchivoDanado()
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"p.jsonl"_s);
    {
        seguimiento::DiarioEstacion d(ruta);
        d.anotar(momento(1), u"LAV000000001"_s, entradaEn(1));
    }
    // A write cut short by a kill: never acknowledged, dropped.
    {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::Append));
        f.write(R"({"n":2,"op":"lectura","t":"2026-03-02T08:0)");
    }
    {
        seguimiento::DiarioEstacion d(ruta);
        QCOMPARE(d.apartado(), QString());
        QCOMPARE(codigos(d.pendientes()), QStringList{u"LAV000000001"_s});
        d.anotar(momento(2), u"LAV000000002"_s, entradaEn(1));
    }
    {
        seguimiento::DiarioEstacion d(ruta);
        QCOMPARE(codigos(d.pendientes()), (QStringList{u"LAV000000001"_s, u"LAV000000002"_s}));
    }
    // A line in the middle that cannot be read: the whole file is kept aside, untouched.
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray contenido = f.readAll();
    f.close();
    contenido.replace("\"op\":\"lectura\"", "\"op\":\"?\"");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenido);
    f.close();
    seguimiento::DiarioEstacion d(ruta);
    QVERIFY(!d.apartado().isEmpty());
    QVERIFY(d.pendientes().isEmpty());
    QFile aparte(d.apartado());
    QVERIFY(aparte.open(QIODevice::ReadOnly));
    QCOMPARE(aparte.readAll(), contenido);
}

void TstDiario::muertoDeGolpeNoPierdeNada()
{
    // Killed at a random moment, five times: every scan it said was taken is there, in
    // order, and the journal opens.
    QTemporaryDir dir;
    for (int vez = 0; vez < 5; ++vez) {
        const QString ruta = dir.filePath(u"k%1.jsonl"_s.arg(vez));
        QProcess hijo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DIARIO_HIJO"_s, ruta);
        hijo.setProcessEnvironment(env);
        hijo.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(hijo.waitForStarted());
        QTRY_VERIFY(hijo.bytesAvailable() > 0 || hijo.state() != QProcess::Running);
        QTest::qWait(50 + QRandomGenerator::global()->bounded(300));
        ::kill(pid_t(hijo.processId()), SIGKILL);
        QVERIFY(hijo.waitForFinished());
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);
        const QList<QByteArray> dichas = hijo.readAllStandardOutput().split('\n');
        int ultima = 0;
        for (const QByteArray &l : dichas)
            if (!l.trimmed().isEmpty())
                ultima = l.trimmed().toInt();
        QVERIFY(ultima > 0);
        seguimiento::DiarioEstacion d(ruta);
        QCOMPARE(d.apartado(), QString());
        const auto p = d.pendientes();
        QVERIFY2(p.size() >= ultima, qPrintable(u"%1 < %2"_s.arg(p.size()).arg(ultima)));
        for (int i = 0; i < p.size(); ++i)
            QCOMPARE(p.at(i).codigo, u"LAV%1"_s.arg(i + 1, 9, 10, QLatin1Char('0')));
    }
}

void TstDiario::reproduceEnOrdenUnaVez()
{
    prueba::Bases bases;
    const QString compania = bases.compania();
    {
        bd::Conexion admin;
        admin.conectar(prueba::Bases::como(compania, prueba::personas::administrador));
        admin.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'P')"_s);
        for (int p = 1; p <= 3; ++p)
            admin.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, "
                           "BODC_NOMBRE, BODC_ENTRADA, BODE_SALIDA) VALUES (?, '01', ?, ?, 'S', "
                           "'S')"_s,
                           {p, p, u"Punto %1"_s.arg(p)});
        admin.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"_s);
    }
    bd::Conexion db;
    db.conectar(prueba::Bases::como(compania, prueba::personas::operario));
    QTemporaryDir dir;
    seguimiento::DiarioEstacion d(dir.filePath(u"p.jsonl"_s));
    const QString a = u"LAV000000001"_s, b = u"LAV000000002"_s, c = u"LAV000000003"_s;
    d.anotar(momento(1), a, entradaEn(1));
    d.anotar(momento(2), b, entradaEn(1));
    d.anotar(momento(3), a, entradaEn(2)); // needs the one before it stored first
    d.anotar(momento(4), b, entradaEn(1)); // a repeat: the route refuses it
    // Its store reached the server, but the answer was lost before the journal heard it.
    const qint64 perdida = d.anotar(momento(5), c, entradaEn(1));
    const int id = db.primeraFila(u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s).value(0).toInt();
    d.identificar(perdida, id);
    db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, 1, ?, ?, 'LAV', 'S')"_s,
                {id, momento(5), c});
    // Whatever the file says, only the table's columns reach the statement.
    auto raro = entradaEn(2);
    raro.insert(u"MVIN_ID) VALUES (1); --"_s, 1);
    d.anotar(momento(6), c, raro);

    const seguimiento::ResultadoReproduccion r = seguimiento::reproducir(d, db);
    QCOMPARE(r.sinServidor, false);
    QCOMPARE(r.grabadas, 5);
    QCOMPARE(r.rechazadas, 1);
    QCOMPARE(r.motivos,
             QStringList{b + u": El código "_s + b + u" ya tiene una entrada en la bodega."_s});
    QVERIFY(d.pendientes().isEmpty());
    QCOMPARE(codigos(d.rechazadas()), QStringList{b});
    // Stored in scan order, at the moment of each scan, once each.
    QCOMPARE(db.filas(u"SELECT MVIN_CODIGO, BODC_COD, MVIN_FECHA FROM MOVIMIENTO_INVENTARIO "
                      "ORDER BY MVIN_FECHA"_s),
             (QList<QVariantList>{{a, 1, momento(1)},
                                  {b, 1, momento(2)},
                                  {a, 2, momento(3)},
                                  {c, 1, momento(5)},
                                  {c, 2, momento(6)}}));
    // A second replay finds nothing to do.
    QCOMPARE(seguimiento::reproducir(d, db).grabadas, 0);
}

int main(int argc, char **argv)
{
    if (const QByteArray hijo = qgetenv("DIARIO_HIJO"); !hijo.isEmpty()) {
        QCoreApplication app(argc, argv);
        return escribirHastaMorir(QString::fromLocal8Bit(hijo));
    }
    QCoreApplication app(argc, argv);
    TstDiario t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_diario.moc"
