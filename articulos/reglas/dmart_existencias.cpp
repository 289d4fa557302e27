// TfdmArt: stock checks of a document line.

#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"
#include "base/nucleo/dm.h"

using namespace Qt::StringLiterals;
using namespace articulos::interno;

namespace {

// For when EXISTENCIAS_UNIDAD_BOD returns no row at all; a row with zero stock is a different
// case.
const QString kNuncaExistencia = u"El artículo nunca ha tenido existencia en la bodega."_s;

QString cantidadTexto(const Dinero &d)
{
    return d.formato(2, true);
}

} // namespace

// True means the line may go on, whatever the name suggests. Physical stock is checked first, then
// reservations, then the minimum; the first check that reacts clears `seguir` and skips the rest,
// so the user gets at most one notice.
bool TfdmArt::existencia_insuficiente(const QString &articulo,
                                      const QString &bodega,
                                      const QDate &fecha,
                                      const Dinero &cantidad,
                                      const QString &unidad,
                                      bool reservas)
{
    // With nothing to look up the line passes silently, before the core module is needed.
    if (articulo.isEmpty() || bodega.isEmpty() || !cabe(articulo, kLargoCodigo))
        return true;
    Tfdm &dm = fdm();
    const QVariantList art = m_movarti.primeraFila(
        u"SELECT ARTI_EXIST, ARTI_ENSAMBLE, GRUP_COD, SUBG_COD, MARC_COD FROM ARTICULO WHERE "
        "ARTI_COD = %1"_s.arg(kCodigo),
        {articulo});
    // An unknown article is not refused here either; no message is shown.
    if (art.isEmpty())
        return true;
    const QString existe = art.value(0).toString();
    // Only articles whose ARTI_ENSAMBLE is exactly "N" go on to be checked; any other value, NULL
    // included, lets the line pass.
    if (existe == u"N"_s || existe == u"T"_s || art.value(1).toString() != u"N"_s)
        return true;
    const auto ajuste = [&dm](const QString &propiedad) {
        return dm.configuracion(u"INVENTARIO"_s, u"EXISTENCIAS"_s, propiedad);
    };
    const QString kPorClase = u"PERMITIR EXISTENCIAS NEGATIVAS CON BASE EN CONFIGURACION DEL "
                              "SUBGRUPO/MARCA DE INVENTARIO"_s;
    // When the setting names neither SUBGRUPO nor MARCA, the check applies whatever the article's
    // class. When it names one, only an "S" in that class keeps the check on; a missing class row
    // or a NULL turns it off.
    bool validar = true;
    if (ajuste(kPorClase) == u"SUBGRUPO"_s)
        validar =
            m_articulo
                .valor(u"SELECT SUBG_VALEX FROM SUBGRUPO WHERE GRUP_COD = ? AND SUBG_COD = ?"_s,
                       {art.value(2), art.value(3)})
                .toString() == u"S"_s;
    else if (ajuste(kPorClase) == u"MARCA"_s)
        validar =
            m_articulo.valor(u"SELECT MARC_VALEX FROM MARCAS WHERE MARC_COD = ?"_s, {art.value(4)})
                .toString() == u"S"_s;
    if (!validar)
        return true;

    // The unit is passed in so that both figures come back in the line's unit and compare with
    // `cantidad` directly. The values must follow the order of the procedure's arguments.
    const QVariantList fila = m_valexistencia.primeraFila(
        u"SELECT EXISTENCIA, RESERVADO FROM EXISTENCIAS_UNIDAD_BOD(%1, ?, CAST(? AS "
        "VARCHAR(20)), %2)"_s.arg(kCodigo, kBodega),
        {articulo, fecha, unidad, bodega});
    // No row refuses the line whatever the configured reactions say, unlike a row with zero stock,
    // which goes through them below.
    if (fila.isEmpty()) {
        dm.interlocutor().informacion(kNuncaExistencia);
        return false;
    }
    const Dinero existencia = Dinero::deValor(fila.value(0)),
                 reservado = Dinero::deValor(fila.value(1));
    const QString modulo = dm.sesion.modulo == u"CARTERA"_s ? u"INVENTARIO"_s : dm.sesion.modulo;
    // A lambda, so the access check runs only when a notice is being built. Without that access
    // the user still gets the notice, but not the figures.
    const auto detalle = [&dm, &modulo] { return dm.valide_acceso(modulo, 4); };
    bool resultado = true, seguir = true;
    // A line equal to the stock passes. With 10 in stock and a line of 12, AVISAR warns and
    // accepts, AVISARG shows a box and accepts, PROHIBIR shows a box and refuses; any other
    // setting falls through to the reservation check.
    if (cantidad > existencia) {
        const QString accion = ajuste(u"ACCION A TOMAR SI LA EXISTENCIA ES INSUFICIENTE"_s);
        const QString corto =
            u"la existencia del artículo %1 es insuficiente en la bodega %2"_s.arg(articulo,
                                                                                   bodega);
        const QString cifras =
            u"Disponible: %1 Mov:%2"_s.arg(cantidadTexto(existencia), cantidadTexto(cantidad));
        if (accion == u"AVISAR"_s) {
            dm.mostrar_advertencia(detalle() ? corto + u". "_s + cifras : corto);
            seguir = false;
        } else if (accion == u"AVISARG"_s || accion == u"PROHIBIR"_s) {
            dm.interlocutor().informacion(detalle() ? corto + u"\r"_s + cifras : corto);
            resultado = accion == u"AVISARG"_s;
            seguir = false;
        }
    }
    // Goes negative when more is reserved than is in stock, and the notice shows it that way.
    const Dinero disponible = existencia - reservado;
    // With 10 in stock, 4 reserved and a line of 8, the first check passes but 8 exceeds the 6
    // available. With a setting other than PROHIBIR or AVISAR, the minimum is still checked.
    if (seguir && reservas && cantidad > disponible) {
        const QString accion = ajuste(u"ACCION A TOMAR SI LA EXISTENCIA ESTA RESERVADA"_s);
        const QString corto = u"La existencia del artículo %1 está reservada."_s.arg(articulo);
        const QString cifras = u"Disponible: "_s + cantidadTexto(disponible);
        if (accion == u"PROHIBIR"_s) {
            dm.interlocutor().informacion(detalle() ? corto + u"\r"_s + cifras : corto);
            resultado = false;
            seguir = false;
        } else if (accion == u"AVISAR"_s) {
            dm.mostrar_advertencia(detalle() ? corto + u" "_s + cifras : corto);
            seguir = false;
        }
    }
    // Reached only when nothing has been reported yet. This last check can warn but never refuses.
    if (seguir) {
        resultado = true;
        if (ajuste(u"AVISAR SI EXISTENCIA BAJO MINIMO"_s) == u"SI"_s) {
            const Dinero minimo = Dinero::deValor(m_minimo.valor(
                u"SELECT MINIMO FROM MINIMO_ARTICULO(%1, ?, %2)"_s.arg(kCodigo, kBodega),
                {articulo, fecha, bodega}));
            // The stock and the line are in the line's unit, the minimum in base units.
            const Dinero f = factor_unidad(articulo, unidad);
            const Dinero queda = existencia - cantidad;
            // With a factor of 12, 10 in stock and a line of 8, 2 units remain, or 24 base units,
            // which is below a minimum of 30. A factor of zero or less leaves the remainder
            // unconverted.
            const Dinero quedaBase = f > Dinero() ? queda * f : queda;
            if (!minimo.esCero() && quedaBase < minimo)
                dm.mostrar_advertencia(u"La existencia quedará bajo el mínimo."_s);
        }
    }
    return resultado;
}

Dinero TfdmArt::existencia_disponible(const QString &articulo,
                                      const QString &bodega,
                                      const QDate &fecha,
                                      const QString &unidad)
{
    if (articulo.isEmpty() || bodega.isEmpty())
        return {};
    // A code that is too long is not sent to the server; it counts as no row and gets the same
    // notice.
    const QVariantList fila =
        !cabe(articulo, kLargoCodigo)
            ? QVariantList()
            : m_valexistencia.primeraFila(u"SELECT EXISTENCIA FROM EXISTENCIAS_UNIDAD_BOD(%1, ?, "
                                          "CAST(? AS VARCHAR(20)), %2)"_s.arg(kCodigo, kBodega),
                                          {articulo, fecha, unidad, bodega});
    if (fila.isEmpty()) {
        fdm().interlocutor().informacion(kNuncaExistencia);
        return {};
    }
    const Dinero e = Dinero::deValor(fila.value(0));
    // Negative stock is reported as 0 here, while existencia_insuficiente compares with the real
    // figure.
    return e > Dinero() ? e : Dinero();
}

Dinero TfdmArt::maximo_articulo(const QString &articulo,
                                const QString &bodega,
                                const QDate &fecha,
                                const Dinero &cantidad)
{
    // A zero quantity returns before any query, so stock already above the maximum is not
    // reported.
    if (articulo.isEmpty() || cantidad.esCero() || !cabe(articulo, kLargoCodigo))
        return {};
    const Dinero exceso = Dinero::deValor(
        m_maximo.valor(u"SELECT EXCESO FROM MAXIMO_ARTICULO(%1, ?, %2, ?)"_s.arg(kCodigo, kBodega),
                       {articulo, fecha, bodega, QVariant::fromValue(cantidad)}));
    // The procedure works out the excess. Zero or a negative result shows nothing but is still
    // returned as it came.
    if (exceso > Dinero())
        fdm().interlocutor().informacion(
            u"El artículo %1 quedará por encima del máximo recomendado en %2 unidades."_s.arg(
                articulo, textoSimple(exceso)));
    return exceso;
}

bool TfdmArt::entrada_ensamble_automatico(const QString &articulo)
{
    // Any setting other than "NO" allows the entry, and the article is then not even queried.
    if (fdm().configuracion(u"INVENTARIO"_s,
                            u"ENSAMBLES"_s,
                            u"PERMITIR HACER INGRESOS AL INVENTARIO DE PRODUCTOS CON ENSAMBLE "
                            "AUTOMATICO"_s) != u"NO"_s ||
        !cabe(articulo, kLargoCodigo))
        return false;
    // An unknown article gives an empty text here, so its entry is not refused.
    return m_movarti
               .valor(u"SELECT ARTI_ENSAMBLE FROM ARTICULO WHERE ARTI_COD = %1"_s.arg(kCodigo),
                      {articulo})
               .toString() == u"S"_s;
}

void TfdmArt::peso_y_volumen(const QString &articulo,
                             const QString &unidad,
                             const Dinero &cantidad,
                             Campo &peso,
                             Campo &volumen)
{
    const QVariantList a = !cabe(articulo, kLargoCodigo)
                               ? QVariantList()
                               : m_pesoart.primeraFila(u"SELECT ARTI_PESO, ARTI_ANCHO, ARTI_LARGO, "
                                                       u"ARTI_ALTO FROM ARTICULO WHERE ARTI_COD = "
                                                       "%1"_s.arg(kCodigo),
                                                       {articulo});
    // Both fields are written even without an article, so the row does not keep the weight and
    // volume of an earlier one.
    if (a.isEmpty()) {
        peso.asignar(0.0);
        volumen.asignar(0.0);
        return;
    }
    // The quantity in base units, since weight and measures are taken per base unit: 2 units with
    // factor 12 give 24.
    const double q = cantidad.aDouble() * factor_unidad(articulo, unidad).aDouble();
    const auto numero = [&a](int i) { return Dinero::deValor(a.value(i)).aDouble(); };
    const auto vacio = [&a](int i) { return a.value(i).isNull(); };
    // An ARTI_PESO of 500 with those 24 base units gives 500 * 24 / 1000 = 12.
    peso.asignar(vacio(0) ? 0.0 : numero(0) * q / 1000.0);
    // One NULL measure is enough to make the volume 0. Measures of 10, 20 and 30 give 6000 / 1000
    // = 6 per base unit, so 144 for 24.
    volumen.asignar(
        vacio(1) || vacio(2) || vacio(3) ? 0.0 : numero(1) * numero(2) * numero(3) / 1000.0 * q);
}
