/*
 * Handles dispatch trips along two paths. The trip being edited lives in CViajes and reaches the
 * server through TViajes, while closing a trip, adding remissions and the pick lists run SQL
 * straight on the connection. nuevo() or editar() has to load CViajes before revisar(),
 * reconstruirRemisiones() or grabar() is called, and descartar() leaves it closed. cerrar() and
 * agregarRemisiones() work by trip id in transactions of their own and do not refresh the data
 * sets, so a caller showing a trip has to reopen them to see the result.
 */
#include "seguimiento/reglas/viajes.h"

#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace seguimiento {

// Only a reference to the connection is kept, so the connection must outlive this object. Each
// provider is tied here to its query and its data set, but no set is opened.
ViajesDespacho::ViajesDespacho(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , TViajes(u"TViajes"_s, this)
    , PAbiertos(u"PAbiertos"_s, this)
    , PRemisiones(u"PRemisiones"_s, this)
    , CViajes(u"CViajes"_s, this)
    , CAbiertos(u"CAbiertos"_s, this)
    , CRemisiones(u"CRemisiones"_s, this)
    , m_db(tramvel)
{
    setObjectName(u"viajesDespacho"_s);
    TViajes.setConexion(&tramvel);
    // The parameter is the trip id, which nuevo() and editar() set just before they open CViajes.
    TViajes.setConsulta(u"SELECT * FROM VIAJES_DESPACHO WHERE VIDE_ID = ?"_s);
    CViajes.setProveedor(&TViajes);
    PAbiertos.setConexion(&tramvel);
    // A trip closed by cerrar() fails the 'S' condition and drops out the next time CAbiertos is
    // opened.
    PAbiertos.setConsulta(
        u"SELECT * FROM VIAJES_DESPACHO WHERE VIDE_ABIERTO = 'S' ORDER BY VIDE_ID DESC"_s);
    CAbiertos.setProveedor(&PAbiertos);
    PRemisiones.setConexion(&tramvel);
    // Takes a trip id as its one parameter; whoever uses CRemisiones sets it and opens the set.
    PRemisiones.setConsulta(u"SELECT * FROM VIAJES_DESPACHO_REMISIONES WHERE VIDE_ID = ? "
                            "ORDER BY VIDR_ITEM"_s);
    CRemisiones.setProveedor(&PRemisiones);
}

void ViajesDespacho::nuevo()
{
    // The id is drawn first because it serves twice: it is the parameter CViajes opens with and
    // the key of the new row, so the row stored is the one this query would read back.
    const QVariant id = m_db.valor(u"EXECUTE PROCEDURE CAMBIE_ID_VIAJED"_s);
    CViajes.cerrar();
    CViajes.setParametros({id});
    CViajes.abrir();
    CViajes.insertar();
    CViajes.asignar(u"VIDE_ID"_s, id);
    CViajes.asignar(u"VIDE_FECHA"_s, QDate::currentDate());
    CViajes.asignar(u"VIDE_ABIERTO"_s, u"S"_s);
    CViajes.asignar(u"VIDE_VIAJE"_s, 1);
    CViajes.asignar(u"VIDE_REMISIONES"_s, QString());
}

void ViajesDespacho::editar(int id)
{
    CViajes.cerrar();
    CViajes.setParametros({id});
    CViajes.abrir();
    // An id that matches no trip leaves the set open and empty, without an error and without
    // entering edit state, so the caller has to look at filas() itself.
    if (CViajes.filas() > 0)
        CViajes.editar();
}

QString ViajesDespacho::revisar() const
{
    // A null vehicle turns into an empty string here, so a trip never given one is stopped by the
    // same test.
    const QString vehiculo = CViajes.valor(u"VIDE_VEHICULO"_s).toString();
    if (vehiculo.isEmpty())
        return u"Seleccione el vehículo del viaje."_s;
    // Eight characters pass and nine are refused: ABC12345 fits, ABC123456 does not.
    if (vehiculo.size() > kLargoVehiculo)
        return u"El código del vehículo %1 tiene más de %2 caracteres y no cabe en el viaje."_s
            .arg(vehiculo)
            .arg(kLargoVehiculo);
    return {};
}

bool ViajesDespacho::grabar()
{
    // A row still in insert or edit state has to be published into the set before applying can
    // send it; in other states there is nothing to publish.
    if (CViajes.estado() == datos::ConjuntoDatos::Estado::Insertando ||
        CViajes.estado() == datos::ConjuntoDatos::Estado::Editando)
        CViajes.publicar();
    try {
        // With no failed row tolerated, any count but zero means the trip was not stored.
        // Exceptions other than Abortado pass on to the caller.
        return CViajes.aplicarCambios(0) == 0;
    } catch (const datos::Abortado &) {
        return false; // already reported
    }
}

void ViajesDespacho::descartar()
{
    // First the row being typed is cancelled, then the changes already published; a closed set has
    // neither.
    if (CViajes.abierto()) {
        CViajes.cancelar();
        CViajes.cancelarCambios();
    }
    CViajes.cerrar();
}

namespace {

// Shared by textoRemisiones() and intentarCierre(), so both give the same text. Prefix FV and
// number 101 give FV101; a null on either side makes the whole entry null, which is listed as an
// empty one. The item order keeps the order in which the remissions were added.
const QString kSqlTextoRemisiones =
    u"SELECT R.PREF_PRE || R.REVT_NUMERO FROM VIAJES_DESPACHO_REMISIONES VR "
    "JOIN REMISIONES_VENTA R ON R.REVT_ID = VR.VIDR_IDREM WHERE VR.VIDE_ID = ? "
    "ORDER BY VR.VIDR_ITEM"_s;

// The cut counts characters, not remissions: 50 numbers of 5 characters take 299 with their
// commas, and a 51st would bring the text to 305, so only its comma fits within the 300.
QString unirRemisiones(const QList<QVariantList> &filas)
{
    QStringList numeros;
    for (const QVariantList &f : filas)
        numeros << f.value(0).toString();
    return numeros.join(u',').left(ViajesDespacho::kLargoRemisiones);
}

/// All rows of a statement run inside `t`.
QList<QVariantList> filasEn(bd::Transaccion &t, const QString &sql, const QVariantList &valores)
{
    // Running in the caller's transaction matters: intentarCierre() needs these reads to follow
    // its own update and its waiting mode. The rows are copied out, so they outlive the statement.
    bd::Sentencia s(t.conexion(), sql);
    s.ejecutar(t, valores);
    QList<QVariantList> r;
    while (s.siguiente())
        r << s.fila();
    return r;
}

} // namespace

QString ViajesDespacho::textoRemisiones(int id)
{
    return unirRemisiones(m_db.filas(kSqlTextoRemisiones, {id}));
}

void ViajesDespacho::reconstruirRemisiones()
{
    // The id comes from the row in CViajes but the numbers come from the server, so remissions
    // must be stored before this is called. The row has to be in insert or edit state to take the
    // value.
    CViajes.asignar(u"VIDE_REMISIONES"_s, textoRemisiones(CViajes.valor(u"VIDE_ID"_s).toInt()));
}

QString ViajesDespacho::articuloConDiferencia(int id)
{
    // This reads outside the closing transaction, so an empty answer is only a preview: an exit
    // stored afterwards can still make cerrar() report a difference.
    const QList<QVariantList> filas =
        m_db.filas(u"SELECT ARTICULO, DIFEREN FROM VALIDE_VIAJE(?) WHERE DIFEREN <> 0"_s, {id});
    return filas.isEmpty() ? QString() : filas.first().value(0).toString();
}

ViajesDespacho::Cierre ViajesDespacho::cerrar(int id)
{
    // An exit being stored on the trip holds its row until it commits; the close waits for
    // it, meets the newer version and starts again, now counting that exit.
    for (int intento = 1;; ++intento) {
        // Each attempt begins a new transaction, which is what lets it see the version the
        // previous one collided with.
        try {
            return intentarCierre(id);
        } catch (const bd::ErrorBD &e) {
            const bool otraVersion = e.tipo() == bd::ErrorBD::Tipo::ConflictoActualizacion ||
                                     e.tipo() == bd::ErrorBD::Tipo::Bloqueo;
            // Only the two collision kinds are retried. Attempts 1 to 19 start over, the 20th
            // failure goes to the caller, and any other error leaves at once.
            if (!otraVersion || intento >= 20)
                throw;
        }
    }
}

// One attempt at closing, repeated by cerrar() when it collides with another transaction. Both
// early returns leave without confirmar(), so the update made here does not survive them.
ViajesDespacho::Cierre ViajesDespacho::intentarCierre(int id)
{
    bd::Transaccion t(m_db, bd::Transaccion::Modo::EscrituraEsperandoPendientes);
    // The close is written first, so the trip row stays ours until the commit (a second
    // close, or an exit on the trip, waits here). The check then reads without record
    // versions: an exit on the trip stored by a transaction still open elsewhere is waited
    // for and counted, not skipped.
    bd::Sentencia marcar(m_db,
                         u"UPDATE VIAJES_DESPACHO SET VIDE_ABIERTO = 'N', VIDE_REMISIONES = ? "
                         "WHERE VIDE_ID = ? AND VIDE_ABIERTO = 'S'"_s);
    marcar.ejecutar(t, {unirRemisiones(filasEn(t, kSqlTextoRemisiones, {id})), id});
    // No row updated means that the trip is already closed or that the id does not exist; both
    // come back as NoAbierto.
    if (marcar.filasAfectadas() == 0)
        return {Cierre::Resultado::NoAbierto, {}};
    // One differing article is enough to refuse the close. No order is asked for, so it is
    // whichever the procedure returns first.
    const QList<QVariantList> diferencias =
        filasEn(t, u"SELECT FIRST 1 ARTICULO FROM VALIDE_VIAJE(?) WHERE DIFEREN <> 0"_s, {id});
    if (!diferencias.isEmpty())
        return {Cierre::Resultado::Diferencia, diferencias.first().value(0).toString()};
    t.confirmar();
    // A default Cierre means Cerrado with no article, so it may be returned only after the commit.
    return {};
}

int ViajesDespacho::numeroViaje(int id)
{
    return m_db.valor(u"SELECT VIDE_VIAJE FROM VIAJES_DESPACHO WHERE VIDE_ID = ?"_s, {id}).toInt();
}

void ViajesDespacho::agregarRemisiones(int id, const QList<int> &lista)
{
    bd::Transaccion t(m_db);
    // What this trip already holds is not added again: a store repeated because its answer
    // never came back finds its own earlier commit here.
    QList<int> remisiones;
    for (const QVariantList &f :
         filasEn(t, u"SELECT VIDR_IDREM FROM VIAJES_DESPACHO_REMISIONES WHERE VIDE_ID = ?"_s, {id}))
        remisiones << f.value(0).toInt();
    // The stored ids head the list so that one contains() test drops both those already on the
    // trip and repeats within `lista`; the head is then cut off. With 7 and 9 stored and 9, 12, 12
    // asked for, the list grows to 7, 9, 12 and only 12 is left to insert.
    const qsizetype yaEstaban = remisiones.size();
    for (int remision : lista)
        if (!remisiones.contains(remision))
            remisiones << remision;
    remisiones.remove(0, yaEstaban);
    if (remisiones.isEmpty())
        return;
    // Numbering goes on after the highest item: if that is 4, two remissions get 5 and 6. A trip
    // without lines starts at 1.
    bd::Sentencia maximo(m_db,
                         u"SELECT COALESCE(MAX(VIDR_ITEM), 0) + 1 FROM "
                         "VIAJES_DESPACHO_REMISIONES WHERE VIDE_ID = ?"_s);
    maximo.ejecutar(t, {id});
    const int primero = maximo.siguiente() ? maximo.valor(0).toInt() : 1;
    maximo.cerrar();
    bd::Sentencia insertar(m_db,
                           u"INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, "
                           "VIDR_IDREM) VALUES (?, ?, ?)"_s);
    // The commit comes after the last insert, so the list goes in whole or not at all. It is
    // inside the try so that a duplicate key reported at that point is explained too.
    try {
        for (int i = 0; i < remisiones.size(); ++i)
            insertar.ejecutar(t, {id, primero + i, remisiones.at(i)});
        t.confirmar();
    } catch (const bd::ErrorBD &e) {
        if (e.tipo() != ClaseFallo::ClaveDuplicada)
            throw;
        // Another dispatcher took one of them first: say which, and on which trip.
        if (t.activa())
            t.deshacer();
        // The failed transaction is undone before this search, which goes through the connection.
        // It stops at the first remission found on a different trip, so the message names one even
        // if several are taken.
        for (int remision : remisiones) {
            const QVariantList f = m_db.primeraFila(
                u"SELECT R.PREF_PRE || R.REVT_NUMERO, V.VIDE_ID, V.VIDE_VEHICULO FROM "
                "VIAJES_DESPACHO_REMISIONES VR JOIN REMISIONES_VENTA R ON R.REVT_ID = "
                "VR.VIDR_IDREM JOIN VIAJES_DESPACHO V ON V.VIDE_ID = VR.VIDE_ID WHERE "
                "VR.VIDR_IDREM = ? AND VR.VIDE_ID <> ?"_s,
                {remision, id});
            if (!f.isEmpty())
                throw bd::ErrorBD(u"La remisión %1 ya va en el viaje %2 del vehículo %3."_s.arg(
                                      f.at(0).toString().trimmed(),
                                      f.at(1).toString(),
                                      f.at(2).toString().trimmed()),
                                  {},
                                  {},
                                  ClaseFallo::ReglaDelServidor);
        }
        // Reached when no other trip holds any of them, for example because the clash was on the
        // item number or the other trip has since released the remission. The original error then
        // goes on unchanged.
        throw;
    }
}

QList<std::pair<QString, QString>> ViajesDespacho::vehiculos()
{
    QList<std::pair<QString, QString>> r;
    for (const QVariantList &f :
         m_db.filas(u"SELECT VEHI_COD, VEHI_DESCRIPCION FROM VEHICULOS ORDER BY VEHI_COD"_s))
        r.append({f.value(0).toString(), f.value(1).toString()});
    return r;
}

QList<std::pair<QString, QString>> ViajesDespacho::conductores()
{
    // Only drivers whose terc_estado is 'S' are offered. Unlike the vehicles, they come in no set
    // order, so a caller that needs one has to sort them.
    QList<std::pair<QString, QString>> r;
    for (const QVariantList &f :
         m_db.filas(u"select terc_nit, terc_nom from terceros where terc_conductor = 'S' and "
                    "terc_estado = 'S'"_s))
        r.append({f.value(0).toString(), f.value(1).toString()});
    return r;
}

} // namespace seguimiento
