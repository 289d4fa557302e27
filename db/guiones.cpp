#include "db/guiones.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace db {

namespace {

QString leer(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Adds a version script to `lista`, with each routine file it names on an
// "INPUT 'rutinas/NAME.sql';" line run in that place as a script of its own. The pieces of
// the version script keep their line numbers (blank lines stand for what came before), so
// a failure names the right file and line. A routine file that is missing leaves its INPUT
// line to the server, which refuses it at that line.
void agregarVersion(QList<Guion> &lista, const QDir &dir, int version, const QString &archivo)
{
    static const QRegularExpression entrada(uR"(^\s*INPUT\s+'([^']+)'\s*;\s*$)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QStringList lineas = leer(dir.filePath(archivo)).split(QLatin1Char('\n'));
    QString trozo;
    qsizetype inicio = 0; // line of the file where `trozo` starts
    const auto cerrar = [&](qsizetype siguiente) {
        if (!trozo.trimmed().isEmpty())
            lista.append({version, archivo, QString(inicio, QLatin1Char('\n')) + trozo});
        trozo.clear();
        inicio = siguiente;
    };
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const auto m = entrada.match(lineas.at(i));
        const QString ruta = m.hasMatch() ? dir.filePath(m.captured(1)) : QString();
        if (m.hasMatch() && QFile::exists(ruta)) {
            cerrar(i + 1);
            lista.append({version, m.captured(1), leer(ruta)});
            continue;
        }
        trozo += lineas.at(i);
        trozo += QLatin1Char('\n');
    }
    cerrar(lineas.size());
}

} // namespace

QList<Guion> esquema(const QString &base)
{
    static const QRegularExpression nombreValido(uR"(^(\d{3})_.+\.sql$)"_s);
    QList<Guion> lista;
    const QDir dir(u":/db/"_s + base);
    // Name order is version order (three digits), then the order of a version's files.
    QStringList archivos = dir.entryList(QDir::Files);
    archivos.sort();
    for (const QString &archivo : std::as_const(archivos)) {
        const auto m = nombreValido.match(archivo);
        if (m.hasMatch())
            agregarVersion(lista, dir, m.captured(1).toInt(), archivo);
    }
    return lista;
}

int versionActual(const QString &base)
{
    const QList<Guion> lista = esquema(base);
    return lista.isEmpty() ? 0 : lista.last().version;
}

QString base(const QString &base)
{
    return leer(u":/db/base/"_s + base + u".sql"_s);
}

QString demo(const QString &base)
{
    return leer(u":/db/demo/"_s + base + u".sql"_s);
}

} // namespace db
