#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>

namespace bd {
class Conexion;
}

namespace datos {

class ConjuntoDatos;

/// What a failure handler answers: give up the whole operation (the default of the error
/// path), or go on with the next row.
enum class Respuesta { Abortar, Continuar };

/// A provider: it runs its query on a connection for a client data set and turns the data
/// set's pending changes back into INSERT, UPDATE and DELETE statements on the query's
/// table. UPDATE and DELETE locate a row by all the values it had when it was read, so a
/// row another user changed meanwhile is reported, not overwritten.
class Proveedor : public QObject
{
    Q_OBJECT
public:
    using ManejadorActualizacion =
        std::function<void(Proveedor &, ConjuntoDatos &, const std::exception &, Respuesta &)>;

    Proveedor(const QString &nombre, QObject *duenio = nullptr);

    void setConexion(bd::Conexion *conexion) { m_conexion = conexion; }
    bd::Conexion *conexion() const { return m_conexion; }

    /// The statement of the provider's own query ("SELECT * FROM MOVIMIENTO_INVENTARIO
    /// WHERE MVIN_ID = ?").
    void setConsulta(const QString &sql) { m_consulta = sql; }
    const QString &consulta() const { return m_consulta; }
    /// Component name of the query the provider reads ("TMovimiento"); the error path
    /// names the table after it.
    void setNombreConsulta(const QString &nombre) { m_nombreConsulta = nombre; }
    const QString &nombreConsulta() const { return m_nombreConsulta; }
    /// Lets the client data set supply the statement (its command text).
    void setPermitirComandoCliente(bool si) { m_comandoCliente = si; }
    bool permiteComandoCliente() const { return m_comandoCliente; }
    /// Table that receives the changes; by default the table of the first stored column.
    void setTablaActualizacion(const QString &tabla) { m_tabla = tabla; }
    const QString &tablaActualizacion() const { return m_tabla; }
    /// Deleting a master row deletes its details too.
    void setBorrarEnCascada(bool si) { m_cascada = si; }
    bool borraEnCascada() const { return m_cascada; }

    /// Called for each row whose statement fails while changes are applied.
    ManejadorActualizacion alErrorActualizar;

private:
    bd::Conexion *m_conexion = nullptr;
    QString m_consulta;
    QString m_nombreConsulta;
    QString m_tabla;
    bool m_comandoCliente = false;
    bool m_cascada = false;
};

} // namespace datos
