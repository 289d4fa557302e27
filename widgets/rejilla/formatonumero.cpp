/*
 * Renders amounts through a pattern by counting its "0" and "#" signs on either side of the point,
 * and converts cell values to amounts.
 */
#include "widgets/rejilla/formatonumero.h"

namespace rejilla {

QString formatoNumero(const Dinero &valor, const QString &patron)
{
    if (patron.isEmpty())
        return valor.formato(Dinero::kDecimales, false);
    const qsizetype punto = patron.indexOf(u'.');
    const QString entera = punto < 0 ? patron : patron.left(punto);
    const QString decimal = punto < 0 ? QString() : patron.mid(punto + 1);
    const bool miles = entera.contains(u',');
    const int minEnteros = int(entera.count(u'0'));
    const int minDecimales = int(decimal.count(u'0'));
    const int maxDecimales =
        std::min(int(decimal.count(u'0') + decimal.count(u'#')), Dinero::kDecimales);

    // Rounding comes before the sign is taken: -0.4 with "#,##0" becomes zero and prints "0", not
    // "-0".
    const Dinero redondeado = valor.redondeado(maxDecimales);
    const bool negativo = redondeado < Dinero();
    const QString texto = (negativo ? -redondeado : redondeado).formato(maxDecimales, miles);
    QString parteEntera = texto.section(u'.', 0, 0);
    QString parteDecimal = texto.section(u'.', 1, 1);
    // Drops the zeros that only a "#" stands for: with "0.0#", 1.50 gives "1.5" and 2.00 gives
    // "2.0".
    while (parteDecimal.size() > minDecimales && parteDecimal.endsWith(u'0'))
        parteDecimal.chop(1);
    if (parteEntera == u"0" && minEnteros == 0)
        parteEntera.clear();
    else
        while (parteEntera.size() < minEnteros)
            parteEntera.prepend(u'0');
    QString r = parteEntera;
    if (!parteDecimal.isEmpty())
        r += u'.' + parteDecimal;
    // An empty result stays empty, without a lone minus sign.
    if (negativo && !r.isEmpty())
        r.prepend(u'-');
    return r;
}

std::optional<Dinero> comoDinero(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Dinero>())
        return v.value<Dinero>();
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return Dinero::unidades(v.toLongLong());
    // Reals pass through fixed-point text, which limits them to the decimals an amount has.
    if (v.typeId() == QMetaType::Double)
        return Dinero::leer(QString::number(v.toDouble(), 'f', Dinero::kDecimales));
    return std::nullopt;
}

} // namespace rejilla
