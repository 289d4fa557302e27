#pragma once

// What the article-rules module's files share: the widths it checks typed texts against,
// the casts its statements bind them with, and two small conversions. Not for use outside
// TfdmArt.

#include "base/comun/dinero.h"

#include <QString>

namespace articulos::interno {

inline constexpr int kLargoCodigo = 15;   // ARTICULO.ARTI_COD, and the procedures' article inputs
inline constexpr int kLargoTecleado = 50; // what the validation resolves: code, barcode, reference
inline constexpr int kLargoNit = 20;      // TERCEROS.TERC_NIT

// Every text is bound wider than its column, so that a typed text somewhat longer than a
// code is simply not found.
inline const QString kCodigo = QStringLiteral("CAST(? AS VARCHAR(50))");
inline const QString kBodega = QStringLiteral("CAST(? AS VARCHAR(20))");

/// Whether `texto` fits a column or parameter of `largo` characters. A longer text names
/// nothing there, and bound to a parameter of that width the server would refuse it as
/// truncated: each look-up answers it as it answers an unknown code, without asking.
inline bool cabe(const QString &texto, int largo)
{
    return texto.size() <= largo;
}

/// A number as plain decimal text: no thousands separators, no trailing zeros ("2.5", "10").
inline QString textoSimple(const Dinero &d)
{
    QString t = d.texto();
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

/// An exchange rate that converts: neither 0 (none given) nor 1.
inline bool tasaAplica(const Dinero &tasa)
{
    return !tasa.esCero() && tasa != Dinero::unidades(1);
}

} // namespace articulos::interno
