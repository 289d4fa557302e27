#pragma once

#include "base/comun/interlocutor.h"
#include "base/comun/sesion.h"
#include "base/datos/camposalida.h"
#include "base/datos/conjuntodatos.h"
#include "base/errores/avisos.h"
#include "base/errores/manejoerrores.h"
#include "base/nucleo/configuracion.h"
#include "base/nucleo/documentos.h"

#include <QDate>
#include <QObject>

#include <memory>
#include <optional>

namespace bd {
class Conexion;
}

/// The core data module: the two connections of the signed-in user, the session record,
/// the configuration store, the values windows hand to each other, the wiring of every
/// window's providers and client data sets, and the one error path with its notices.
/// One instance, named `fdm`, lives for the whole program; the program start creates it
/// and hands it to whoever needs it.
class Tfdm : public QObject
{
    Q_OBJECT
    // The connections themselves; windows hold them only as references they hand to the
    // rules, whose libraries alone see the database layer.
    std::unique_ptr<bd::Conexion> m_general;
    std::unique_ptr<bd::Conexion> m_compania;

public:
    explicit Tfdm(Interlocutor &interlocutor, QObject *padre = nullptr);
    ~Tfdm() override;

    // --- connections and session -------------------------------------------------------
    bd::Conexion &ConGeneral; ///< general database: companies and users
    bd::Conexion &Tramvel;    ///< company database: everything else
    Sesion sesion;
    QString usuario; ///< user code as the error log and the access checks see it
    int registros_por_paquete = 1000;

    // --- the company connection as a window may see it ---------------------------------
    /// Attached, or lost its server and waiting to attach again.
    bool companiaConectada() const;
    /// Its server went away: the next transaction attaches again by itself.
    bool companiaCortada() const;
    /// The user code the company connection signed in with, as given.
    QString usuarioCompania() const;

    // --- values one window writes and another reads ---------------------------------------
    QString articulo_seleccionado;
    QString articulo_barras;
    QString articulo_existencia;
    bool solo_consulta_busqueda = false;
    QString orden_busqueda;
    /// Control point code; none when no point was chosen.
    std::optional<int> bodega_seleccionada;
    /// First and last day of the month of a browser's date.
    QDate periodo_desde;
    QDate periodo_hasta;
    /// Id of the message being answered; 0 when none.
    int mensaje_respondido = 0;
    QString autor_respondido;
    bool contabilizado = false;

    // --- installation ------------------------------------------------------------------
    /// The install folder ("Directorio" of the system settings), read afresh every time;
    /// empty after the message when it is not set.
    QString Diraplicacion() const;
    /// The database location the login dialog kept in the user's own settings (where the
    /// user could not write the install folder), else that of "conexion.cfg" less its line
    /// end; read afresh every time; empty after the message when the file cannot be read.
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
    /// An integer setting; throws std::invalid_argument (to the error path) when the text
    /// is not an integer, also when the setting is missing.
    int configuracionEntera(const QString &modulo,
                            const QString &categoria,
                            const QString &propiedad) const;
    /// The user-facing name of a field (NOMBRES_CAMPOS), or the field name itself.
    QString nombre_campo(const QString &campo);

    // --- data access -------------------------------------------------------------------
    /// Wires every provider and client data set owned by `duenio`, directly or through
    /// owned objects: providers report failed saves to the error path; client data sets
    /// fetch registros_por_paquete rows at a time with the wait notice, and report failed
    /// edits, posts and deletes to the error path.
    void ConfigurarProviders(QObject *duenio);

    // --- document numbering (registry in documentos.h) ---------------------------------
    /// Prefix followed by number of the document `id` of a type; empty when there is none.
    QString num_documento(int tipo, int id);
    /// Fills two fields of `datos` with the prefix and number of the document `id`; below
    /// type 11 both are emptied; with no such document both keep their values.
    void numero_documento(int tipo,
                          int id,
                          datos::ConjuntoDatos &datos,
                          const QString &campo_prefijo,
                          const QString &campo_numero);
    /// Whether a document of the type with that prefix and number exists (true for an
    /// empty number); the identifier found is kept as the type's last found one.
    bool existe_numero(int tipo, const QString &prefijo, const QString &numero);
    /// Validates the number typed in `campo` of `datos`; true means "go on". A proposed
    /// number taken meanwhile moves on to the next free one without asking; a typed number
    /// that is taken asks whether to open that document.
    bool valide_numero(int tipo,
                       const QString &prefijo,
                       datos::ConjuntoDatos &datos,
                       const QString &campo,
                       const QString &numero_sugerido);
    /// Makes sure the default prefix "0000" of the type exists and is active; a station
    /// registering the same prefix at the same moment is no failure (its row is kept).
    void registre_prefijo(int tipo);
    /// Short name of the type; empty when it does not exist.
    QString nombre_tipo(int tipo);
    /// The identifier existe_numero found last for a type (shared by the pairs of types one
    /// module keeps together); empty when none.
    QString ultimoEncontrado(int tipo) const;
    static QString complete_numero(const QString &texto);
    static QString complete_numero_n(const QString &texto, int ancho);
    static QString complete_cadena(const QString &texto, int ancho);
    static QString complete_cadena_r(const QString &texto, int ancho);

    // --- shared utilities (utilidades.cpp) -------------------------------------------
    /// The amount, rounded to cents, in upper-case Spanish words followed by the currency
    /// word, the cents and the closing text of the settings; empty when it is not above
    /// zero. Throws std::out_of_range from 10^12 on, which has no words here.
    QString numero_a_letras(const Dinero &valor) const;
    /// `valor` rounded to a multiple of 10^digito in double arithmetic, as the suite has
    /// always rounded: a product that is exactly a half goes up.
    static double Redondear(int digito, double valor);
    /// Moves the date in `campo` (a QDate; nothing when empty) out of the periods closed by
    /// the administrative and the accounting lock dates, and back to today when it is too
    /// far in the future, telling the user why each time. A corrected date is checked
    /// again, so the result is never inside either lock.
    void valide_fecha(datos::CampoSalida &campo);
    /// As valide_acceso for another user code: always for a signed-in administrator.
    bool acceso_editacomproba(const QString &usuario, const QString &modulo, int opcion);
    /// The printer assigned to a document or report in "impresoras.cfg" of the install
    /// folder; empty when none (after a message when the file cannot be opened).
    QString nombre_impresora(const QString &nombre);
    /// Why and by whom a document was voided, from its latest voiding in the audit trail.
    QString razon_anulacion(int tipo, int id);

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
    /// The registry row of a type an operation serves; throws for any other type.
    const nucleo::TipoDocumento &tipoQueSirve(int tipo, int operacion, const char *nombre);
    Interlocutor &m_interlocutor;
    QHash<int, QString> m_encontrados; // last found identifiers, by variableEncontrado()
    nucleo::Configuracion m_configuracion;
    std::unique_ptr<errores::Avisos> m_avisos;
    std::unique_ptr<errores::ManejoErrores> m_manejo;
};
