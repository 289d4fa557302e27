#pragma once

#include <QDate>
#include <QString>

class Tfdm;

namespace bd {
class Conexion;
}

namespace nucleo {

/// What a person gives to sign in: from the login dialog or from the launcher's command line.
struct Ingreso
{
    enum class Origen {
        /// The launcher's values as given: the user code keeps its letter case.
        LineaDeComandos,
        /// The login dialog: the session keeps the user code in upper case, as it shows it.
        Dialogo,
    };
    QString servidor; ///< database location as typed or remembered
    QString usuario;  ///< user code, as typed; the connections use it so
    QString clave;
    QString compania; ///< company code
    Origen origen = Origen::Dialogo;
};

/// How an opened session stands.
struct ResultadoApertura
{
    enum class Estado {
        Abierta,
        /// The general database has no such user ("Usuario no registrado." was shown).
        UsuarioNoRegistrado,
        /// The user is not a user of the company ("Usuario no registrado en la compañía.").
        SinCompania,
    };
    Estado estado = Estado::Abierta;
    QDate revision;         ///< date of the company database's revision; null when none
    QString nombreCompania; ///< "NOMBRE COMPANIA" of the company's settings
    QString sucursal;       ///< "<id>-<name>" of the user's branch; empty without one
};

/// Opens the session of the core data module without any window: the sign-in to the general
/// database, then the company database, its settings, the session record, and the second
/// company of the stock look-ups. The login dialog and a command-line start only bind their
/// boxes to it and show what it answers. Connection failures throw (bd::ErrorBD, with the
/// server's text) to the error path, as a setting that is not a number does.
class AperturaSesion
{
public:
    /// `existencias`, when given, is the connection of the stock look-ups in another company.
    explicit AperturaSesion(Tfdm &fdm, bd::Conexion *existencias = nullptr);

    /// Signs in to the general database of the location given (the first connection of a
    /// start), marks the user connected today and keeps what was given in the session
    /// record. Returns the company's name as the general database knows it (empty when it
    /// has no such company). Throws, leaving the session record as it was, when the server
    /// refuses the user or cannot be reached.
    QString ingresar(const Ingreso &ingreso);

    /// After a sign-in: opens the company database of the location in conexion.cfg, loads its
    /// settings, signs in again to the general database of that location and fills the
    /// session record. A user the databases do not know is told so (through the core
    /// module's Interlocutor) and answered in the state; the session is then not usable.
    /// Throws errores::AbortoSilencioso when there is no location (the user has been told).
    ResultadoApertura abrir();

private:
    void abrirConsultaExistencias(const QString &ubicacion);

    Tfdm &m_fdm;
    bd::Conexion *m_existencias;
};

/// For a program that answers SIGINT and SIGTERM itself (closing its windows, clearing what
/// it marked in the database): the database client then leaves the session's connections
/// alone when the signal comes, instead of ending them before the program can act.
void conexionesAlCuidadoDelPrograma();

} // namespace nucleo
