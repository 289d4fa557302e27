#pragma once

#include "instalador/historia.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace instalador {

/// A refusal of the installer: bad input or a state it will not touch. The text is for
/// the user, in Spanish.
class ErrorInstalacion : public std::runtime_error
{
public:
    explicit ErrorInstalacion(const QString &texto)
        : std::runtime_error(texto.toStdString())
    {
    }
    QString texto() const { return QString::fromStdString(what()); }
};

struct Opciones
{
    QString carpeta;   ///< install folder: conexion.cfg, SERVIDORES.cfg, the logs
    QString ubicacion; ///< database location; empty = the install folder (embedded)
    QString compania = QStringLiteral("NOR");
    QString nombreCompania;
    bool demo = false;
    bool reemplazar = false;
    bool registrar = true; ///< write "Directorio" into the system settings
    QString usuario = QStringLiteral("SYSDBA");
    QString clave;
    /// The support chat's settings, written with "Directorio" when not empty.
    QString servicioChat;
    QString identificadorInstalacion;
};

/// Creates, upgrades and fills installations. Progress goes to `informe`, one line each.
class Instalador
{
public:
    using Informe = std::function<void(const QString &)>;
    explicit Instalador(Informe informe = {});

    /// A new installation, or a new company in an existing one. Checks everything it can
    /// before it writes anything; an existing company database is replaced only with
    /// `reemplazar`.
    void crear(const Opciones &o);
    /// Brings the general database and every company database of an installation to the
    /// schema version of this program, keeping their rows.
    void actualizar(const Opciones &o);
    /// One line per database: path and schema version.
    QStringList versiones(const Opciones &o);
    /// Adds a generated movement history to a company database.
    ResultadoHistoria historia(const Opciones &o, const ParametrosHistoria &p);

    /// Writes the support chat's settings of `o` (those not empty) into the system settings.
    void registrarChat(const Opciones &o);

    /// The location an installation's conexion.cfg names, or `o.ubicacion` when given.
    static QString ubicacionDe(const Opciones &o);

private:
    void decir(const QString &linea) const;
    Informe m_informe;
};

} // namespace instalador
