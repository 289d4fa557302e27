#pragma once

#include "base/bd/errorbd.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace bd {

/// Where and as whom to attach.
struct Credenciales
{
    QString baseDatos; ///< embedded file path, or host/port:path on a server
    QString usuario;
    QString clave;
    /// Role asked for on attach. The server gives it only to users granted it (anyone else
    /// attaches with no role), so every connection may ask for the administrator's role.
    QString rol = QStringLiteral("ADMINISTRADOR");
};

/// One attachment to a Firebird database with the program's fixed settings: dialect 3,
/// ISO8859_1 as the connection character set (texts are converted here, and a character
/// Latin-1 cannot hold is refused before it reaches the server), read-committed
/// transactions that wait on locks.
///
/// Values cross this layer as QVariant: null, int, qlonglong, double, QString, QDate,
/// QTime, QDateTime, QByteArray (binary), bool, and Dinero for every scaled NUMERIC.
class Conexion
{
public:
    Conexion();
    ~Conexion();
    Conexion(const Conexion &) = delete;
    Conexion &operator=(const Conexion &) = delete;

    /// Attaches (after detaching from any earlier database). Throws bd::ErrorBD with the
    /// server's text; the connection then stays closed.
    void conectar(const Credenciales &c);
    void desconectar();
    /// Attached, or lost its server and waiting to attach again.
    bool conectada() const;
    /// The server went away under this connection (it restarted, or the network dropped):
    /// the next transaction attaches again with the same credentials, and statements
    /// prepared before are prepared again when they next run. Until the server answers,
    /// every attempt fails with ErrorBD::Tipo::ConexionPerdida.
    bool cortada() const;
    /// Attaches again now when the connection lost its server; nothing otherwise.
    void reanudar();
    const Credenciales &credenciales() const;
    /// Changes with every attach: statements prepared under an earlier one are void.
    quint64 generacion() const;

    /// Runs one statement in a transaction of its own and commits it. Returns the rows it
    /// changed (0 for DDL).
    int ejecutar(const QString &sql, const QVariantList &valores = {});
    /// First column of the first row, or an invalid QVariant when there is none.
    QVariant valor(const QString &sql, const QVariantList &valores = {});
    /// The first row of a statement that may write (a selectable procedure that posts),
    /// in a read-write transaction of its own that is committed; empty when there is none.
    QVariantList primeraFila(const QString &sql, const QVariantList &valores = {});
    /// All rows of a query, each a list of column values (for small results).
    QList<QVariantList> filas(const QString &sql, const QVariantList &valores = {});

    struct Privado;
    Privado *privado() const { return m_d.get(); }

private:
    std::unique_ptr<Privado> m_d;
};

/// The Firebird client library ends every attachment of the process by itself when SIGINT
/// or SIGTERM arrives, before the program can do anything. A program that answers those
/// signals itself (closing its windows, clearing what it marked in the database) calls this
/// once, and the library leaves its attachments alone.
void conexionesAlCuidadoDelPrograma();

/// For tests of what a client does when a commit reached the server but its answer never
/// came back: the next commit of a read-write transaction of `c` is kept by the server, then the
/// attachment is dropped and the commit fails as a lost connection does
/// (ErrorBD::Tipo::ConexionPerdida). The connection attaches again on its next transaction, as
/// after a real loss.
void perderRespuestaDelProximoCommit(Conexion &c);

/// A transaction of a connection. Rolled back on destruction unless committed.
class Transaccion
{
public:
    enum class Modo {
        Escritura,
        Lectura,
        /// Writes, and each read waits for rows that other transactions changed or added
        /// and have not committed yet, then reads what they left: a check that must count
        /// work still in flight elsewhere.
        EscrituraEsperandoPendientes,
    };
    explicit Transaccion(Conexion &c, Modo modo = Modo::Escritura);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    void confirmar(); ///< commit; throws bd::ErrorBD, and the transaction is then rolled back
    void deshacer();  ///< rollback
    bool activa() const;
    Conexion &conexion() const { return m_conexion; }

    struct Privado;
    Privado *privado() const { return m_d.get(); }

private:
    Conexion &m_conexion;
    std::unique_ptr<Privado> m_d;
};

/// Description of one result column.
struct Columna
{
    QString nombre;   ///< alias as the statement names it
    QString tabla;    ///< table it comes from, empty for expressions
    QString campo;    ///< column of that table
    QMetaType tipo;   ///< type of the values this layer returns
    int longitud = 0; ///< characters, for texts
    int escala = 0;   ///< decimal places, for scaled numbers
    bool anulable = true;
    bool blob = false; ///< a BLOB column: it cannot be compared to locate a row
};

/// A prepared statement. It may run again in any transaction of its connection.
class Sentencia
{
public:
    Sentencia(Conexion &c, const QString &sql);
    ~Sentencia();
    Sentencia(const Sentencia &) = delete;
    Sentencia &operator=(const Sentencia &) = delete;

    const QString &sql() const { return m_sql; }
    const std::vector<Columna> &columnas() const { return m_columnas; }
    int parametros() const;
    bool esSelect() const;

    /// Executes with the values bound in order. A SELECT opens its cursor (read with
    /// siguiente()); EXECUTE PROCEDURE leaves its one output row ready for siguiente().
    void ejecutar(Transaccion &t, const QVariantList &valores = {});
    /// Moves to the next row; false at the end (the cursor is then closed).
    bool siguiente();
    QVariant valor(int columna) const;
    QVariantList fila() const;
    int indice(const QString &nombreColumna) const; ///< -1 when absent (case-insensitive)
    /// Rows changed by the last INSERT, UPDATE or DELETE.
    int filasAfectadas() const;
    /// Closes an open cursor early.
    void cerrar();

    struct Privado;

private:
    void preparar();

    Conexion &m_conexion;
    QString m_sql;
    std::vector<Columna> m_columnas;
    std::unique_ptr<Privado> m_d;
};

} // namespace bd
