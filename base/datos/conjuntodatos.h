#pragma once

#include "base/datos/campo.h"
#include "base/datos/proveedor.h"
#include "base/errores/fallo.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace bd {
struct Columna;
class Sentencia;
class Transaccion;
} // namespace bd

namespace datos {

/// A failure the client data set raises itself, with the texts the error path recognises:
/// "Field 'X' must have a value", "Key violation.", "Cannot delete master record with
/// details".
class ErrorConjunto : public FalloTipificado
{
public:
    explicit ErrorConjunto(const char *texto, ClaseFallo clase = ClaseFallo::Otro)
        : FalloTipificado(texto, clase)
    {
    }
    explicit ErrorConjunto(const std::string &texto, ClaseFallo clase = ClaseFallo::Otro)
        : FalloTipificado(texto, clase)
    {
    }
};

/// Raised after a failure handler chose to abort: the operation stops without a further
/// message (the handler already reported it), and the error path stays silent about it.
using Abortado = errores::AbortoSilencioso;

/// The in-memory table a window edits: rows fetched from its provider in packets, a cursor,
/// one row in edit or insert mode at a time, and a log of pending changes that
/// aplicarCambios() sends to the database in one transaction.
class ConjuntoDatos : public QObject
{
    Q_OBJECT
public:
    enum class Estado { Inactivo, Navegando, Editando, Insertando };
    using ManejadorCliente =
        std::function<void(ConjuntoDatos &, const std::exception &, Respuesta &)>;

    explicit ConjuntoDatos(const QString &nombre, QObject *duenio = nullptr);
    ~ConjuntoDatos() override;

    // --- configuration -------------------------------------------------------------------
    void setProveedor(Proveedor *proveedor) { m_proveedor = proveedor; }
    Proveedor *proveedor() const { return m_proveedor; }
    /// Statement of the data set itself (its provider must allow it); empty = the
    /// provider's query.
    void setTextoComando(const QString &sql) { m_comando = sql; }
    const QString &textoComando() const { return m_comando; }
    /// Values bound to the statement, in order.
    void setParametros(const QVariantList &valores) { m_parametros = valores; }
    const QVariantList &parametros() const { return m_parametros; }
    /// Rows per fetch; -1 fetches everything at once.
    void setTamanoPaquete(int filas) { m_paquete = filas; }
    int tamanoPaquete() const { return m_paquete; }
    /// Adds a display-only field (before opening).
    void agregarCampoCalculado(const DefCampo &campo);
    /// Links a detail data set: its rows belong to the current row of this one, its
    /// statement takes the values of `camposMaestro` as parameters, and its changes are
    /// applied together with this data set's, in the same transaction, with the master's
    /// values copied into `camposDetalle` first.
    void agregarDetalle(ConjuntoDatos *detalle,
                        const QStringList &camposMaestro,
                        const QStringList &camposDetalle);

    // --- events ----------------------------------------------------------------------
    std::function<void(ConjuntoDatos &)> antesDeTraer;
    std::function<void(ConjuntoDatos &)> despuesDeTraer;
    std::function<void(ConjuntoDatos &)> despuesDeInsertar;
    std::function<void(ConjuntoDatos &, QString campo)> alCambiarCampo;
    /// Asked before a row is posted; false cancels the row (an insert is dropped, an edit
    /// undone) and the post ends without an error.
    std::function<bool(ConjuntoDatos &)> antesDePublicar;
    /// Fills the calculated fields of a row as it is fetched: `fila` holds the row's values
    /// in field order (indiceCampo()), the calculated ones last.
    std::function<void(const ConjuntoDatos &, QVariantList &fila)> alCalcularCampos;
    ManejadorCliente alErrorEditar;
    ManejadorCliente alErrorPublicar;
    ManejadorCliente alErrorBorrar;

    // --- opening and fetching ------------------------------------------------------------
    void abrir();
    void cerrar();
    bool abierto() const { return m_estado != Estado::Inactivo; }
    Estado estado() const { return m_estado; }
    /// Rows remain on the server.
    bool hayMas() const;
    /// Fetches the next packet; returns how many rows came.
    int traerPaquete();
    void traerTodo();

    // --- cursor ----------------------------------------------------------------------
    int filas() const { return int(m_filas.size()); }
    bool vacio() const { return m_filas.empty(); }
    int fila() const { return m_actual; }
    void irA(int fila);
    void primero();
    void ultimo();
    /// Moves on, fetching the next packet at the end of the loaded rows; false at the end.
    bool siguiente();
    bool anterior();
    /// Moves to the first row whose fields hold the values (fetching as needed).
    bool localizar(const QStringList &campos, const QVariantList &valores);

    // --- fields ------------------------------------------------------------------------
    const std::vector<DefCampo> &campos() const { return m_campos; }
    int indiceCampo(const QString &nombre) const;
    const DefCampo &campo(const QString &nombre) const;
    QVariant valor(const QString &campo) const;
    QVariant valor(int fila, int columna) const;
    bool esNulo(const QString &campo) const { return valor(campo).isNull(); }
    /// Sets a field of the current row, entering edit mode when browsing; fires
    /// alCambiarCampo when the value changes.
    void asignar(const QString &campo, const QVariant &valor);
    /// Sets a field of a given row (grid editing).
    void asignarEn(int fila, int columna, const QVariant &valor);

    // --- editing (conjuntodatos_editar.cpp) --------------------------------------------
    /// A new row before the current one, in insert mode.
    void insertar();
    /// A new row after the last one, in insert mode.
    void agregar();
    void editar();
    void publicar();
    void cancelar();
    void borrar();

    // --- change log (conjuntodatos_grabar.cpp) ------------------------------------------
    bool hayCambios() const;
    int cambiosPendientes() const;
    /// ApplyUpdates: applies every pending change (and the details') in one transaction.
    /// A row that fails goes to the provider's alErrorActualizar; with the answer Abortar, or
    /// once more than `maxErrores` rows failed (-1: no limit), everything is rolled back and
    /// the changes stay pending. Returns the number of rows that failed.
    int aplicarCambios(int maxErrores);
    /// Discards the pending changes.
    void cancelarCambios();

    /// What the error path needs to name the fields of the current row.
    errores::DatosConjunto datosError() const;

signals:
    void antesDeReiniciar();
    void reiniciado();
    void antesDeAgregarFilas(int primera, int ultima);
    void filasAgregadas();
    void antesDeQuitarFila(int fila);
    void filaQuitada();
    void filaCambiada(int fila);
    void filaActualCambiada(int fila);

private:
    struct Registro;
    struct Cursor;
    struct Detalle;

    // Fields, fetching and the cursor (conjuntodatos.cpp).
    void definirCampos(const std::vector<bd::Columna> &columnas, const QStringList &claves);
    QStringList clavesDe(const QString &tabla);
    void moverA(int fila);
    /// The statement of this text, prepared once per connection, for fetching and saving.
    std::shared_ptr<bd::Sentencia> preparada(const QString &sql);

    // Editing (conjuntodatos_editar.cpp).
    void insertarEn(int posicion);
    void llamar(const ManejadorCliente &manejador, const std::exception &e);
    void validarPublicacion(const Registro &r, int fila);
    /// The rows changed other than through the row being posted: the key index is built
    /// again at the next post.
    void olvidarClaves();
    void recargarDetalles();

    // Saving (conjuntodatos_grabar.cpp).
    /// State of one aplicarCambios() across the data set and its details.
    struct Aplicacion
    {
        bd::Transaccion &t;
        int maxErrores;
        int errores;
    };
    bool aplicarBorrados(Aplicacion &a);
    bool aplicarAltas(Aplicacion &a);
    bool intentar(const Registro *r, const std::function<void()> &paso, Aplicacion &a);
    void
    ejecutarCambio(Aplicacion &a, const QString &sql, const QVariantList &valores, bool unaFila);
    QString condicion(const Registro &r, QVariantList &valores) const;
    void confirmarLog();
    void olvidarFallos();

    QString m_comando;
    QVariantList m_parametros;
    Proveedor *m_proveedor = nullptr;
    int m_paquete = -1;
    Estado m_estado = Estado::Inactivo;
    std::vector<DefCampo> m_campos;
    std::vector<DefCampo> m_calculados;
    std::vector<std::unique_ptr<Registro>> m_filas;
    std::vector<std::unique_ptr<Registro>> m_borrados;
    int m_actual = -1;
    std::unique_ptr<Registro> m_respaldo; // values of the row being edited, for cancelar()
    std::unique_ptr<Cursor> m_cursor;
    std::vector<Detalle> m_detalles;
    ConjuntoDatos *m_maestro = nullptr;
    QString m_tabla;
    std::set<const Registro *> m_fallidos; // rows whose statement failed in the running save
    // The primary key index of publicar(): every row by the text of its key (equal keys give
    // equal texts), except the row being edited or inserted, which may be missing or still
    // filed under the key it had; m_claveDe is the text each row is filed under. Only the
    // current row changes without olvidarClaves(), and it is filed again when posted.
    QMultiHash<QString, const Registro *> m_porClave;
    QHash<const Registro *, QString> m_claveDe;
    bool m_clavesAlDia = false;
    QHash<QString, std::shared_ptr<bd::Sentencia>> m_preparadas;
    quint64 m_generacion = 0;
};

} // namespace datos
