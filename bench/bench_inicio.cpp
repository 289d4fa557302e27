// Time from process start to the main window ready after its set-up, against a process
// that only opens the two database connections of a session, both on the demo
// installation of a temporary folder.
//
//   bench_inicio <inventario> <inventario-instalar>

#include "base/bd/firebird.h"
#include "base/bd/ubicacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

double correr(const QString &programa, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    p.waitForFinished(60'000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (p.exitCode() != 0)
        QTextStream(stderr) << programa << " falló: " << p.readAllStandardError() << "\n";
    return ms;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList a = app.arguments();
    // Our own executable doubles as the baseline: with "--conexiones" it opens the two
    // connections of a session and leaves.
    if (a.value(1) == u"--conexiones"_s) {
        bd::Conexion general, compania;
        general.conectar({bd::rutaGeneral(a.value(2), true), u"ADMIN"_s, u"demo"_s});
        compania.conectar({bd::rutaCompania(a.value(2), u"NOR"_s), u"ADMIN"_s, u"demo"_s});
        return 0;
    }
    if (a.size() < 3) {
        out << "uso: bench_inicio <inventario> <inventario-instalar>\n";
        return 2;
    }
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_CONFIG_DIRS"_s, dir.filePath(u"xdg"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"INVENTARIO_SALIR_AL_ESTAR_LISTO"_s, u"1"_s);
    const QString demo = dir.filePath(u"demo"_s);
    correr(a.at(2), {u"crear"_s, u"--carpeta"_s, demo, u"--demo"_s}, env);

    std::vector<double> programa, conexiones;
    for (int i = 0; i < 11; ++i) {
        programa.push_back(correr(a.at(1), {demo, u"ADMIN"_s, u"demo"_s, u"NOR"_s}, env));
        conexiones.push_back(correr(a.at(0), {u"--conexiones"_s, demo}, env));
    }
    const double mp = mediana(programa), mc = mediana(conexiones);
    out << u"inicio hasta la ventana principal lista: %1 ms (mediana de 11)\n"_s.arg(mp, 0, 'f', 1);
    out << u"proceso que solo abre las dos conexiones: %1 ms\n"_s.arg(mc, 0, 'f', 1);
    out << u"razón inicio/conexiones = %1\n"_s.arg(mp / mc, 0, 'f', 2);
    return 0;
}
