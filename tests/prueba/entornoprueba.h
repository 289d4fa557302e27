#pragma once

#include "base/bd/firebird.h"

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
    /// with; `demo` adds the demo master data (no movements). Returns its path.
    QString compania(bool demo = false);
    /// A new general database with the current schema. Returns its path.
    QString general();
    /// A new empty database (no schema). Returns its path.
    QString vacia();

    /// Credentials of the owner for a path made here.
    static bd::Credenciales duenio(const QString &ruta)
    {
        return {ruta, QStringLiteral("SYSDBA"), {}};
    }

private:
    QString nueva(const QString &nombre, bd::Conexion &db);
    QTemporaryDir m_dir;
    int m_siguiente = 0;
};

/// The Firebird server that scripts/test.sh starts on 127.0.0.1, when there is one.
struct Servidor
{
    static bool disponible();
    static QString ubicacion(); ///< e.g. 127.0.0.1/3050:/var/tmp/inventario-pruebas/<unique>
    static QString usuario();
    static QString clave();
};

/// A company database made on that server for one test or benchmark, with the current
/// schema and the rows every company starts with; dropped when this goes.
class CompaniaEnServidor
{
public:
    CompaniaEnServidor();
    ~CompaniaEnServidor();
    CompaniaEnServidor(const CompaniaEnServidor &) = delete;
    CompaniaEnServidor &operator=(const CompaniaEnServidor &) = delete;

    bd::Credenciales credenciales() const { return m_credenciales; }
    const QString &ruta() const { return m_credenciales.baseDatos; }

private:
    bd::Credenciales m_credenciales;
};

/// A warehouse '01', control point 1 "Recepción" and `cuantos` entries of units
/// LAV000000001... at that point, one second apart from 2026/03/01 08:00:01, with ids 1...
void movimientosDePrueba(bd::Conexion &db, int cuantos);

/// Points the machine-wide settings at a private folder, so tests never touch /etc/xdg.
/// Call before anything reads settings.
void aislarAjustes(const QString &carpeta);

/// Isolated settings whose install folder ("Directorio") is `carpeta`, so that the error
/// path writes its log there.
void instalarEn(const QString &carpeta);

} // namespace prueba
