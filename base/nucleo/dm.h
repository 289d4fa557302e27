#pragma once

#include "base/bd/firebird.h"
#include "base/comun/interlocutor.h"
#include "base/comun/sesion.h"
#include "base/datos/conjuntodatos.h"
#include "base/errores/avisos.h"
#include "base/errores/manejoerrores.h"
#include "base/nucleo/configuracion.h"

#include <QObject>

/// The core data module: the two connections of the signed-in user, the session record,
/// the configuration store, the values windows hand to each other, the wiring of every
/// window's providers and client data sets, and the one error path with its notices.
/// One instance, named `fdm`, lives for the whole program; the program start creates it
/// and hands it to whoever needs it.
class Tfdm : public QObject
{
    Q_OBJECT
public:
    explicit Tfdm(Interlocutor &interlocutor, QObject *padre = nullptr);
    ~Tfdm() override;

    // --- connections and session -------------------------------------------------------
    bd::Conexion ConGeneral; ///< general database: companies and users
    bd::Conexion Tramvel;    ///< company database: everything else
    Sesion sesion;
    QString usuario; ///< user code as the error log and the access checks see it
    int registros_por_paquete = 1000;

    // --- values one window writes and another reads ---------------------------------------
    QString articulo_seleccionado;
    QString articulo_barras;
    QString articulo_existencia;
    bool solo_consulta_busqueda = false;
    QString orden_busqueda;
    QString bodega_seleccionada;
    QString periodo_desde;
    QString periodo_hasta;
    QString mensaje_respondido;
    QString autor_respondido;
    bool contabilizado = false;

    // --- installation ------------------------------------------------------------------
    /// The install folder ("Directorio" of the system settings), read afresh every time;
    /// empty after the message when it is not set.
    QString Diraplicacion() const;
    /// The database location of "conexion.cfg" less its line end, read afresh every time;
    /// empty after the message when the file cannot be read.
    QString ubicaciondb() const;

    // --- users and rights ------------------------------------------------------------------
    /// The user's name in the general database; the error box "Nombre de usuario incorrecto"
    /// and an empty text when there is no such user.
    QString valide_usuario(const QString &codigo);
    /// Whether the user may use an option of a module: always for an administrator (without
    /// a query), otherwise exactly when the company's acceso_usuario row says "S".
    bool valide_acceso(const QString &modulo, int opcion);
    /// After every connection of ConGeneral: the user connected today.
    void ConGeneralAfterConnect();
    /// At exit: clears the connected-today marker, only when it is today's.
    void limpiarMarcaConexion();

    // --- configuration -----------------------------------------------------------------
    void cargue_configuracion();
    QString
    configuracion(const QString &modulo, const QString &categoria, const QString &propiedad) const;
    /// The user-facing name of a field (NOMBRES_CAMPOS), or the field name itself.
    QString nombre_campo(const QString &campo);

    // --- data access -------------------------------------------------------------------
    /// Wires every provider and client data set owned by `duenio`, directly or through
    /// owned objects: providers report failed saves to the error path; client data sets
    /// fetch registros_por_paquete rows at a time with the wait notice, and report failed
    /// edits, posts and deletes to the error path.
    void ConfigurarProviders(QObject *duenio);

    // --- error path and notices ----------------------------------------------------------
    errores::ManejoErrores &manejo() { return *m_manejo; }
    errores::Avisos &avisos() { return *m_avisos; }
    Interlocutor &interlocutor() const { return m_interlocutor; }
    void ENoManejada(const std::exception &e) { m_manejo->ENoManejada(e); }
    void mostrar_advertencia(const QString &mensaje) { m_avisos->mostrar_advertencia(mensaje); }
    void mostrar_alerta(const QString &mensaje) { m_avisos->mostrar_alerta(mensaje); }
    void mostrar_mensaje() { m_avisos->mostrar_mensaje(); }
    void quitar_mensaje() { m_avisos->quitar_mensaje(); }
    void mensaje_error(const QString &mensaje) { m_manejo->mensaje_error(mensaje); }
    void mensaje_FE(const QString &mensaje) { m_manejo->mensaje_FE(mensaje); }

private:
    Interlocutor &m_interlocutor;
    nucleo::Configuracion m_configuracion;
    std::unique_ptr<errores::Avisos> m_avisos;
    std::unique_ptr<errores::ManejoErrores> m_manejo;
};
