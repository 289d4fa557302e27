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

    /// Credentials of the owner for a path made here: for the installer's own steps and
    /// for what only the owner may do (changing the schema, revoking a grant).
    static bd::Credenciales duenio(const QString &ruta)
    {
        return {ruta, QStringLiteral("SYSDBA"), {}};
    }

    /// Credentials of a person who uses the program (embedded: no password). Every company
    /// made here knows the four people of `personas`, with their rights.
    static bd::Credenciales como(const QString &ruta, const QString &usuario)
    {
        return {ruta, usuario, {}};
    }

private:
    QString nueva(const QString &nombre, bd::Conexion &db);
    QTemporaryDir m_dir;
    int m_siguiente = 0;
};

/// The people the tests sign in as, as an installation has them: ordinary Firebird users
/// who hold only their rights, never the database owner. OPERARIO works at the reception
/// point (entries and counts), DESPACHO at the vehicle point (exits and dispatches),
/// SUPERVISOR deletes movements, returns units and counts, ADMIN is the program's
/// administrator (every option, and still not the owner).
namespace personas {
inline const QString operario = QStringLiteral("OPERARIO");
inline const QString despacho = QStringLiteral("DESPACHO");
inline const QString supervisor = QStringLiteral("SUPERVISOR");
inline const QString administrador = QStringLiteral("ADMIN");

/// Registers in a company database those of the four it does not know yet (the demo knows
/// them all), with the demo's rights. Every company made by `Bases` has them.
void registrar(bd::Conexion &compania);
/// The same in a general database (ADMIN as the administrator).
void registrarEnGeneral(bd::Conexion &general);
/// Grants ADMIN the administrators' role of a database that has it (run as the owner).
void otorgarRol(bd::Conexion &db);
} // namespace personas

/// The Firebird server that scripts/test.sh starts on 127.0.0.1, when there is one.
struct Servidor
{
    static bool disponible();
    static QString ubicacion(); ///< e.g. 127.0.0.1/3050:/var/tmp/inventario-pruebas/<unique>
    static QString usuario();   ///< its owner, for creating and dropping databases
    static QString clave();
    /// A person of `personas` on that server: scripts/fbserver.sh makes their logins.
    static bd::Credenciales como(const QString &baseDatos, const QString &usuario);
    /// Installs a station in `carpeta` whose databases the installer makes at `ubicacion`
    /// (one of ubicacion()'s), as the server's owner (the installer's own step), without
    /// registering the program.
    static void instalarEn(const QString &carpeta, const QString &ubicacion, bool demo = false);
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

    /// The owner's credentials: for setting up and dropping the database.
    bd::Credenciales credenciales() const { return m_credenciales; }
    /// A person of `personas` signed in to this database.
    bd::Credenciales como(const QString &usuario) const
    {
        return Servidor::como(m_credenciales.baseDatos, usuario);
    }
    const QString &ruta() const { return m_credenciales.baseDatos; }

private:
    bd::Credenciales m_credenciales;
};

/// A warehouse '01', control point 1 "Recepción" and `cuantos` entries of units
/// LAV000000001... at that point, one second apart from 2026/03/01 08:00:01, with ids 1...
void movimientosDePrueba(bd::Conexion &db, int cuantos);

/// A change of the schema a test makes (an exception and a trigger that refuse something, a
/// grant taken back): run as the owner, then, unless `otorgar` is false, granted as the
/// installer grants after an upgrade.
void cambiarEsquema(const QString &ruta, const QStringList &sentencias, bool otorgar = true);

/// Runs one statement as the owner of an embedded database made by `Bases`: for what a test
/// prepares that no user of the program may do (emptying the movements between cases,
/// dating one back, renumbering a point). Returns the rows it changed.
int comoDuenio(const QString &ruta, const QString &sql, const QVariantList &valores = {});

/// Points the machine-wide settings at a private folder, and the user's own settings at its
/// subfolder "usuario", so tests never touch /etc/xdg nor the settings of whoever runs them.
/// Call before anything reads settings.
void aislarAjustes(const QString &carpeta);

/// Isolated settings whose install folder ("Directorio") is `carpeta`, so that the error
/// path writes its log there.
void instalarEn(const QString &carpeta);

} // namespace prueba
