#include "db/guiones.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace db {

namespace {

QString leer(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

QList<Guion> esquema(const QString &base)
{
    static const QRegularExpression nombreValido(QStringLiteral(R"(^(\d{3})_.+\.sql$)"));
    QList<Guion> lista;
    const QDir dir(QStringLiteral(":/db/") + base);
    for (const QString &archivo : dir.entryList(QDir::Files, QDir::Name)) {
        const auto m = nombreValido.match(archivo);
        if (!m.hasMatch())
            continue;
        lista.append({m.captured(1).toInt(), archivo, leer(dir.filePath(archivo))});
    }
    std::stable_sort(lista.begin(), lista.end(), [](const Guion &a, const Guion &b) {
        return a.version != b.version ? a.version < b.version : a.nombre < b.nombre;
    });
    return lista;
}

int versionActual(const QString &base)
{
    const QList<Guion> lista = esquema(base);
    return lista.isEmpty() ? 0 : lista.last().version;
}

QString base(const QString &base)
{
    return leer(QStringLiteral(":/db/base/") + base + QStringLiteral(".sql"));
}

QString demo(const QString &base)
{
    return leer(QStringLiteral(":/db/demo/") + base + QStringLiteral(".sql"));
}

} // namespace db
