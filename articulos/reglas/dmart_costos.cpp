// TfdmArt: unit costs of an article.

#include "articulos/reglas/dmart.h"

#include "articulos/reglas/dmart_interno.h"

using namespace Qt::StringLiterals;
using namespace articulos::interno;

Dinero TfdmArt::costo(const char *procedimiento,
                      const char *columna,
                      const QString &articulo,
                      const QString &unidad,
                      const QDate &fecha)
{
    if (articulo.isEmpty() || unidad.isEmpty() || !cabe(articulo, kLargoCodigo))
        return {};
    datos::ConsultaLibre &c = QByteArray(columna) == "UCOSTO" ? m_ultcosto : m_costoprom;
    // A cost in the line's unit is a money amount of two places (half to even), as the
    // documents and the gross profit take it; the procedures answer four.
    return Dinero::deValor(
               c.valor(u"SELECT %1 FROM %2(%3, ?, CAST(? AS VARCHAR(20)))"_s.arg(
                           QLatin1String(columna), QLatin1String(procedimiento), kCodigo),
                       {articulo, fecha, unidad}))
        .redondeado(2);
}

Dinero TfdmArt::costoBase(const char *columna,
                          const QString &articulo,
                          const QString &unidad,
                          const QDate &fecha)
{
    if (articulo.isEmpty() || unidad.isEmpty() || !cabe(articulo, kLargoCodigo))
        return {};
    // The base-unit cost is read with all its four decimals: rounded to two first, the
    // error would grow with the unit's factor.
    datos::ConsultaLibre &c = QByteArray(columna) == "UCOSTO" ? m_ultcosto : m_costoprom;
    const Dinero base = Dinero::deValor(c.valor(
        u"SELECT %1 FROM COSTO_NEG_PROMEDIO_Y_ULTIMO(%2, ?)"_s.arg(QLatin1String(columna), kCodigo),
        {articulo, fecha}));
    return base * factor_unidad(articulo, unidad);
}

Dinero TfdmArt::ultimo_costo(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("ULTIMO_COSTO", "UCOSTO", articulo, unidad, fecha);
}

Dinero
TfdmArt::ultimo_costo_niif(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("ULTIMO_COSTO_NIIF", "UCOSTO", articulo, unidad, fecha);
}

Dinero TfdmArt::costo_promedio(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("COSTO_PROMEDIO_UNIDAD", "COSTO", articulo, unidad, fecha);
}

Dinero
TfdmArt::costo_promedio_niif(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costo("COSTO_PROMEDIO_UNIDAD_NIIF", "COSTO", articulo, unidad, fecha);
}

Dinero TfdmArt::ultimo_costo_neg(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costoBase("UCOSTO", articulo, unidad, fecha);
}

Dinero
TfdmArt::costo_promedio_neg(const QString &articulo, const QString &unidad, const QDate &fecha)
{
    return costoBase("COSTOP", articulo, unidad, fecha);
}
