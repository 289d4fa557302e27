/*
 * Keeps one count in memory as a header data set with a linked detail, and stores both through the
 * header's aplicarCambios. A count starts with nuevo, grows through agregar, shrinks through
 * quitar and ends in grabar or descartar. The set m_codigos mirrors the codes of the lines, so
 * whatever adds or removes a line must change both. m_id and m_grabado carry the state of the
 * store between attempts, which lets grabar be called again after a failure.
 */
#include "seguimiento/reglas/conteo.h"

#include "articulos/reglas/dmart.h"
#include "base/bd/firebird.h"
#include "seguimiento/reglas/codigounidad.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace seguimiento {

namespace {

datos::DefCampo descripcion(const QString &nombre)
{
    datos::DefCampo c;
    c.nombre = nombre;
    c.tamano = 300;
    return c;
}

} // namespace

ConteoInventario::ConteoInventario(bd::Conexion &tramvel, TfdmArt &articulos, QObject *padre)
    : QObject(padre)
    , TConteo(u"TConteo"_s, this)
    , TConteodet(u"TConteodet"_s, this)
    , PResumen(u"PResumen"_s, this)
    , CConteo(u"CConteo"_s, this)
    , CConteodet(u"CConteodet"_s, this)
    , CResumen(u"CResumen"_s, this)
    , m_db(tramvel)
    , m_articulos(articulos)
{
    setObjectName(u"conteoInventario"_s);
    for (datos::Proveedor *p : {&TConteo, &TConteodet, &PResumen})
        p->setConexion(&tramvel);
    TConteo.setConsulta(u"SELECT * FROM BODEGA_CONTROL_CONTEO WHERE BCCN_ID = ?"_s);
    TConteodet.setConsulta(
        u"SELECT * FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCN_ID = ? ORDER BY BCCD_ITEM"_s);
    TConteo.setBorrarEnCascada(true);
    PResumen.setConsulta(u"SELECT * FROM RESUMEN_CONTEO(?)"_s);
    CConteo.setProveedor(&TConteo);
    CConteodet.setProveedor(&TConteodet);
    CResumen.setProveedor(&PResumen);
    CConteodet.agregarCampoCalculado(descripcion(u"DesArt"_s));
    // DesArt is not a column of the table: it is worked out from BCCD_ARTICULO through the article
    // module whenever the data set calculates its fields.
    CConteodet.alCalcularCampos = [this](const datos::ConjuntoDatos &c, QVariantList &fila) {
        QString d;
        m_articulos.desc_articulo(fila.value(c.indiceCampo(u"BCCD_ARTICULO"_s)).toString(), d);
        fila[c.indiceCampo(u"DesArt"_s)] = d;
    };
    CConteo.agregarDetalle(&CConteodet, {u"BCCN_ID"_s}, {u"BCCN_ID"_s});
    CResumen.agregarCampoCalculado(descripcion(u"Descrip"_s));
    CResumen.alCalcularCampos = [this](const datos::ConjuntoDatos &c, QVariantList &fila) {
        QString d;
        m_articulos.desc_articulo(fila.value(c.indiceCampo(u"ARTICULO"_s)).toString(), d);
        fila[c.indiceCampo(u"Descrip"_s)] = d;
    };
}

std::optional<int> ConteoInventario::puntoDelOperario(int operario) const
{
    // A null answer covers both an operator without a row and a row whose BODC_COD is null.
    const QVariant punto =
        m_db.valor(u"SELECT BODC_COD FROM BODEGA_OPERARIO WHERE BDOP_ID = ?"_s, {operario});
    if (punto.isNull())
        return std::nullopt;
    return punto.toInt();
}

void ConteoInventario::nuevo(int punto)
{
    // Clearing the id and the stored flag makes the next grabar draw a new id instead of answering
    // with the previous count's.
    m_contador = 0;
    m_id = 0;
    m_grabado = false;
    m_codigos.clear();
    CConteo.cerrar();
    // The header is opened for id 0 and the new row also carries 0 until grabar assigns the real
    // one.
    CConteo.setParametros({0});
    CConteo.abrir();
    CConteo.insertar();
    CConteo.asignar(u"BCCN_ID"_s, 0);
    CConteo.asignar(u"BODC_COD"_s, punto);
    CConteo.asignar(u"BCCN_FECHA"_s, QDate::currentDate());
    CConteo.asignar(u"BCCN_CONFIRMADO"_s, u"N"_s);
    CConteodet.cerrar();
    CConteodet.abrir();
}

QString ConteoInventario::agregar(const QString &codigo)
{
    // The minimum of 12 is the suffix of 11 plus one, so a code that passes leaves an article of
    // at least one character.
    if (codigounidad::largo(codigo) < kLargoMinimo)
        return u"Código incorrecto."_s;
    const QString articulo = codigounidad::articulo(codigo, kSufijo);
    QString desc;
    m_articulos.desc_articulo(articulo, desc);
    // An empty description is the only sign used here that the article cannot be counted.
    if (desc.isEmpty())
        return u"El artículo "_s + articulo + u" no existe o está inactivo."_s;
    // The line is begun (its number used) before the repeat is found, as a line the
    // operator had started and then cancelled.
    const int item = ++m_contador;
    if (m_codigos.contains(codigo))
        return u"El código "_s + codigo + u" ya existe en este conteo."_s;
    CConteodet.agregar();
    CConteodet.asignar(u"BCCN_ID"_s, CConteo.valor(u"BCCN_ID"_s));
    CConteodet.asignar(u"BCCD_ITEM"_s, item);
    CConteodet.asignar(u"BCCD_CODIGO"_s, codigo);
    CConteodet.asignar(u"BCCD_ARTICULO"_s, articulo);
    CConteodet.asignar(u"DesArt"_s, desc);
    CConteodet.publicar();
    m_codigos.insert(codigo);
    return {};
}

void ConteoInventario::quitar(int fila)
{
    if (fila < 0 || fila >= lineas())
        return;
    CConteodet.irA(fila);
    // The code is read from the current row, so this must come after irA and before borrar; were
    // it left in the set, the unit could not be scanned again.
    m_codigos.remove(CConteodet.valor(u"BCCD_CODIGO"_s).toString());
    CConteodet.borrar();
}

void ConteoInventario::setConfirmado(bool confirmado)
{
    CConteo.asignar(u"BCCN_CONFIRMADO"_s, confirmado ? u"S"_s : u"N"_s);
}

int ConteoInventario::grabar()
{
    if (m_grabado)
        return m_id;
    if (lineas() == 0)
        return 0;
    // The id is kept in m_id even when the store fails. A later attempt can therefore ask the
    // server whether that very id arrived, which a freshly drawn id could not tell.
    if (m_id == 0) {
        m_id = m_db.valor(u"EXECUTE PROCEDURE CAMBIE_ID_BODCONT"_s).toInt();
    } else if (!m_db.filas(u"SELECT 1 FROM BODEGA_CONTROL_CONTEO WHERE BCCN_ID = ?"_s, {m_id})
                    .isEmpty()) {
        // The earlier attempt was committed: only its answer got lost. Storing the pending
        // rows again would count every unit twice.
        CConteo.cancelarCambios();
        m_grabado = true;
        return m_id;
    }
    CConteo.asignar(u"BCCN_ID"_s, m_id);
    // A header still being edited is posted first, so that its last assignments are among the
    // changes applied.
    if (CConteo.estado() != datos::ConjuntoDatos::Estado::Navegando)
        CConteo.publicar();
    try {
        // Only a result of zero marks the count as stored; otherwise m_id stays and the caller
        // gets 0.
        m_grabado = CConteo.aplicarCambios(0) == 0;
    } catch (const datos::Abortado &) {
        return 0; // already reported
    }
    return m_grabado ? m_id : 0;
}

void ConteoInventario::descartar()
{
    if (CConteo.abierto()) {
        // First the edit in progress is dropped, then the changes waiting to be applied.
        CConteo.cancelar();
        CConteo.cancelarCambios();
    }
    CConteo.cerrar();
    m_codigos.clear();
    m_id = 0;
    m_grabado = false;
}

void ConteoInventario::resumir(int id)
{
    CResumen.cerrar();
    CResumen.setParametros({id});
    CResumen.abrir();
}

} // namespace seguimiento
