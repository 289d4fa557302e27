/*
 * Runs the four queries behind the trip dialogs, pairing each data set with a provider that holds
 * the connection. Three statements are fixed in the constructor, and their methods only change the
 * parameters and reopen. The remissions search builds its statement anew from the filter on each
 * call, so its text and values must be set together while the data set is closed.
 */
#include "seguimiento/reglas/consultasviaje.h"

using namespace Qt::StringLiterals;

namespace seguimiento {

namespace {

void reabrir(datos::ConjuntoDatos &c, const QVariantList &valores)
{
    // The data set is closed first so that opening it runs the query again with the new values.
    c.cerrar();
    c.setParametros(valores);
    c.abrir();
}

} // namespace

ConsultasViaje::ConsultasViaje(bd::Conexion &tramvel, QObject *padre)
    : QObject(padre)
    , PRemisionesSin(u"PRemisionesSin"_s, this)
    , PDetalleRemision(u"PDetalleRemision"_s, this)
    , PValoresViaje(u"PValoresViaje"_s, this)
    , PCodigosViaje(u"PCodigosViaje"_s, this)
    , CRemisionesSin(u"CRemisionesSin"_s, this)
    , CDetalleRemision(u"CDetalleRemision"_s, this)
    , CValoresViaje(u"CValoresViaje"_s, this)
    , CCodigosViaje(u"CCodigosViaje"_s, this)
{
    setObjectName(u"consultasViaje"_s);
    for (datos::Proveedor *p : {&PRemisionesSin, &PDetalleRemision, &PValoresViaje, &PCodigosViaje})
        p->setConexion(&tramvel);
    // buscarRemisiones sends its own statement through the data set, so this provider must accept
    // command text from its client; the other three keep theirs fixed.
    PRemisionesSin.setPermitirComandoCliente(true);
    PDetalleRemision.setConsulta(u"SELECT RVDE_ITEM, ARTI_COD, RVDE_DESC, RVDE_CANT, RVDE_UNIDAD "
                                 "FROM REMISIONES_VENTA_DETALLE WHERE REVT_ID = ? "
                                 "ORDER BY RVDE_ITEM"_s);
    PValoresViaje.setConsulta(u"SELECT * FROM VALIDE_VIAJE(?) ORDER BY ARTICULO"_s);
    PCodigosViaje.setConsulta(u"SELECT MVIN_CODIGO, MVIN_FECHA FROM MOVIMIENTO_INVENTARIO "
                              "WHERE MVIN_VIAJE = ? AND MVIN_ARTICULO = ? ORDER BY MVIN_FECHA"_s);
    CRemisionesSin.setProveedor(&PRemisionesSin);
    CDetalleRemision.setProveedor(&PDetalleRemision);
    CValoresViaje.setProveedor(&PValoresViaje);
    CCodigosViaje.setProveedor(&PCodigosViaje);
}

QString ConsultasViaje::compone_query(const FiltroRemisiones &filtro, QVariantList &valores)
{
    QString sql = u"SELECT * FROM REMISIONES_SIN_DESPACHO(?, ?)"_s;
    // Values bind by position: the two dates fill the procedure's parameters, and the client text,
    // if there is one, follows as the third.
    valores = {filtro.desde.toString(u"yyyy/MM/dd"_s), filtro.hasta.toString(u"yyyy/MM/dd"_s)};
    if (!filtro.cliente.isEmpty()) {
        // The cast gives the bound text a type and length. POSITION finds it anywhere in the name,
        // so % or _ typed by the user are ordinary characters, not wildcards.
        sql += u" WHERE POSITION(UPPER(CAST(? AS VARCHAR(%1))) IN UPPER(CLIENTE)) > 0"_s.arg(
            kLargoCliente);
        valores << filtro.cliente;
    }
    return sql + u" ORDER BY IDREM DESC"_s;
}

void ConsultasViaje::buscarRemisiones(const FiltroRemisiones &filtro)
{
    QVariantList valores;
    CRemisionesSin.cerrar();
    CRemisionesSin.setTextoComando(compone_query(filtro, valores));
    CRemisionesSin.setParametros(valores);
    CRemisionesSin.abrir();
}

void ConsultasViaje::detalleRemision(int id)
{
    reabrir(CDetalleRemision, {id});
}

void ConsultasViaje::validarViaje(int viaje)
{
    reabrir(CValoresViaje, {viaje});
}

void ConsultasViaje::codigosViaje(int viaje, const QString &articulo)
{
    reabrir(CCodigosViaje, {viaje, articulo});
}

} // namespace seguimiento
