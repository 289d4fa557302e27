#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QObject>

namespace bd {
class Conexion;
}

namespace seguimiento {

/// The dispatch trips of a vehicle point, without widgets: a trip (vehicle, driver, date,
/// number within the day) is opened, takes the exits scanned while it is current and the
/// sales remissions it delivers, and closes only when what left matches what was
/// remissioned (procedure VALIDE_VIAJE). A closed trip (VIDE_ABIERTO 'N') leaves the open
/// list and takes nothing more; the server refuses it too.
class ViajesDespacho : public QObject
{
    Q_OBJECT
public:
    /// Longest vehicle code a trip and a movement can hold.
    static constexpr int kLargoVehiculo = 8;
    /// The remission list text of a trip is cut at this length.
    static constexpr int kLargoRemisiones = 300;

    explicit ViajesDespacho(bd::Conexion &tramvel, QObject *padre = nullptr);

    /// A new trip in CViajes: its id drawn from the server (CAMBIE_ID_VIAJED), today, open,
    /// number 1 of the day, no remissions.
    void nuevo();
    /// Opens the trip `id` in CViajes for editing.
    void editar(int id);
    /// Why the trip in CViajes cannot be stored as it is; empty when it can.
    QString revisar() const;
    /// Stores the trip in CViajes (no error tolerated); false when the store was refused
    /// (reported by the error path) and the changes stay pending.
    bool grabar();
    /// Drops the trip's pending changes and closes it.
    void descartar();

    /// The trip's remission numbers (prefix joined to number), comma-separated, cut at 300.
    QString textoRemisiones(int id);
    /// Puts textoRemisiones() into the trip in CViajes.
    void reconstruirRemisiones();
    /// The first article whose dispatched units differ from its remissioned ones; empty
    /// when the trip matches.
    QString articuloConDiferencia(int id);

    /// What closing a trip came to.
    struct Cierre
    {
        enum class Resultado { Cerrado, Diferencia, NoAbierto };
        Resultado resultado = Resultado::Cerrado;
        QString articulo; ///< with Diferencia: the first article that differs
    };
    /// Closes trip `id` (its remission text and VIDE_ABIERTO 'N') only when what left
    /// matches what was remissioned. Check and close are one transaction that holds the
    /// trip row and waits for exits on it still in flight elsewhere, so nothing stored
    /// meanwhile escapes the check. On a difference or a trip no longer open nothing changes.
    Cierre cerrar(int id);
    /// The trip's number within its day (VIDE_VIAJE); 0 when there is no such trip.
    int numeroViaje(int id);
    /// Adds remissions to a trip after its highest item, in one transaction. Those already on
    /// this trip are left as they are, so a store repeated after its answer was lost adds
    /// nothing twice; one on another trip refuses the whole list, naming that trip.
    void agregarRemisiones(int id, const QList<int> &remisiones);

    /// Vehicles (code, description) and drivers (tax id, name) to choose from.
    QList<std::pair<QString, QString>> vehiculos();
    QList<std::pair<QString, QString>> conductores();

    datos::Proveedor TViajes, PAbiertos, PRemisiones;
    datos::ConjuntoDatos CViajes;     ///< the trip being opened or closed
    datos::ConjuntoDatos CAbiertos;   ///< the open trips, newest first
    datos::ConjuntoDatos CRemisiones; ///< the remission lines of a trip

private:
    Cierre intentarCierre(int id);
    bd::Conexion &m_db;
};

} // namespace seguimiento
