#pragma once

#include "instalador/instalacion.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

namespace instalador {

/// A person's data for the order `usuario`. What is left empty stays as it is (on creation:
/// nothing, no point, no operator, no rights).
struct Persona
{
    QString codigo; ///< the program's user code and the Firebird login: 1 to 10 of A-Z 0-9 _
    std::optional<QString> nombre;
    std::optional<QString> apellido;
    /// The companies whose database gets or changes the person's row; empty: every company
    /// of the installation (on a change: every company that already has him).
    QStringList companias;
    /// Per module, the options the person holds; the module's other options he had are
    /// taken away. An empty list takes the whole module away.
    QMap<QString, QList<int>> derechos;
    std::optional<int> punto;    ///< assigned control point (PTVT_ID); 0 = none
    std::optional<int> operador; ///< operator of the point (VEND_COD); 0 = none
    std::optional<bool> administrador;
};

/// The people of an installation: the Firebird login of each (on a server; the embedded
/// engine checks no passwords), the rows in the general database and in the company
/// databases, the rights by option, and the administrator's role. Runs as the databases'
/// owner. Everything that can be checked is checked before anything is written, and every
/// value reaches the databases bound or quoted, never as typed.
class Usuarios
{
public:
    Usuarios(const Opciones &o, Instalador::Informe informe = {});
    ~Usuarios();
    Usuarios(const Usuarios &) = delete;
    Usuarios &operator=(const Usuarios &) = delete;

    /// Whether the databases are on a server, where each person needs a login with a password.
    bool conServidor() const;
    /// Whether the server already has a Firebird login of that name (never embedded).
    bool tieneLogin(const QString &codigo);

    /// A new person. `clave` is his password (on a server; ignored embedded).
    void crear(const Persona &p, const QString &clave);
    /// Changes what `p` names of an existing person; a company he is not in yet gets him.
    void cambiar(const Persona &p);
    /// A new password for an existing login (on a server).
    void cambiarClave(const QString &codigo, const QString &clave);
    /// Takes the person away: his rows and rights in every database, the role, the login.
    void eliminar(const QString &codigo);

    /// The user code in upper case, or throws ErrorInstalacion saying what is wrong.
    static QString codigoValido(const QString &codigo);
    /// Throws ErrorInstalacion when the password cannot serve.
    static void revisarClave(const QString &clave);
    /// Reads "MODULO:op,op,..." into `derechos` (a repeated module is refused).
    static void leerDerechos(const QString &texto, QMap<QString, QList<int>> &derechos);

private:
    struct Privado;
    std::unique_ptr<Privado> m_d;
};

} // namespace instalador
