#pragma once

#include <stdexcept>
#include <string>

/// What a failure means, decided where it is born (the database layer from Firebird's
/// error codes, the client data set from its own checks), so that the error path chooses
/// its message by kind and not by the wording of an English text.
enum class ClaseFallo {
    Otro,
    ClaveDuplicada,         ///< a primary or unique key already holds the value
    ClaveForanea,           ///< a foreign key refuses the insert, update or delete
    CampoRequerido,         ///< a required field is empty
    MaestroConDetalles,     ///< a master row still has detail rows
    RegistroCambiado,       ///< the row was changed or deleted by another user meanwhile
    Bloqueo,                ///< a lock conflict or a deadlock with another transaction
    ConflictoActualizacion, ///< another transaction updated the row first
    Red,                    ///< the server cannot be reached, or the connection was lost
    /// The server of a running session went away (restarted, or the network dropped) and
    /// does not answer yet; the connection attaches again by itself once it does.
    ConexionPerdida,
    Acceso,              ///< the server refused the user name or the password
    ArchivoNoEncontrado, ///< the database file (or its folder) cannot be opened
    /// The database file is there but cannot be read as a database: empty, cut short,
    /// or some other kind of file.
    ArchivoDanado,
    ReglaDelServidor, ///< a rule of the database raised its own exception, worded for the user
    SinPermiso,       ///< the signed-in user lacks a privilege the statement needs
    Desborde,         ///< an amount or quantity beyond what the money type holds
};

/// A failure that knows its kind.
class FalloTipificado : public std::runtime_error
{
public:
    FalloTipificado(const std::string &texto, ClaseFallo clase)
        : std::runtime_error(texto)
        , m_clase(clase)
    {
    }
    ClaseFallo clase() const { return m_clase; }

protected:
    void setClase(ClaseFallo clase) { m_clase = clase; }

private:
    ClaseFallo m_clase;
};
