#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace prueba {

/// Databases made for one test run in a temporary folder, with the schema this program
/// ships, on the embedded engine. Each test asks for fresh ones; nothing is shared.
class Bases
{
public:
    Bases();
    ~Bases();

    QString carpeta() const { return m_dir.path(); }

    /// A new company database with the current schema and the rows every company starts
    /// with; `demo` adds the demo master data (no movements). Opened as `conexion`.
    QSqlDatabase compania(const QString &conexion, bool demo = false);
    /// A new general database with the current schema, opened as `conexion`.
    QSqlDatabase general(const QString &conexion);
    /// A new empty database (no schema), opened as `conexion`.
    QSqlDatabase vacia(const QString &conexion, const QString &archivo);

private:
    QTemporaryDir m_dir;
    QStringList m_conexiones;
    int m_siguiente = 0;
};

/// The Firebird server that scripts/test.sh starts on 127.0.0.1, when there is one.
struct Servidor
{
    static bool disponible();
    static QString ubicacion();  ///< e.g. 127.0.0.1/3050:/var/tmp/inventario-pruebas/<unique>
    static QString usuario();
    static QString clave();
};

/// Points the machine-wide settings at a private folder, so tests never touch /etc/xdg.
/// Call before anything reads settings.
void aislarAjustes(const QString &carpeta);

} // namespace prueba
