/*
 * Splits what the user types over a column into an operator and an operand, and tests cells
 * against them. leer() parses the text once; cumple() then tries the comparisons in turn, as
 * numbers, as dates and last as text, and reduces the one that fits to a sign, which compara()
 * matches to the operator. A side that does not convert is no error: the test falls through to the
 * next kind.
 */
#include "widgets/rejilla/condicionfiltro.h"

#include "base/comun/dinero.h"

#include <QDateTime>

#include <optional>

using namespace Qt::StringLiterals;

namespace rejilla {

namespace {

std::optional<Dinero> comoNumero(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Dinero>())
        return v.value<Dinero>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Dinero::unidades(v.toLongLong());
    case QMetaType::Double:
        return Dinero::leer(QString::number(v.toDouble(), 'f', Dinero::kDecimales));
    default:
        return std::nullopt;
    }
}

std::optional<QDate> comoFecha(const QString &texto)
{
    // "5/3/2024" fails both year-first patterns and is read by the last one, day first, as 5
    // March.
    for (const QString &formato : {u"yyyy/M/d"_s, u"yyyy-M-d"_s, u"d/M/yyyy"_s}) {
        const QDate d = QDate::fromString(texto, formato);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

template<typename T> int comparar(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

CondicionFiltro CondicionFiltro::leer(const QString &texto)
{
    // The two-character signs must come first: if "<" were tried before "<>", "<>5" would become
    // "less than" with the operand ">5".
    static const std::pair<const char *, Operador> kOperadores[] = {
        {"<>", Operador::Distinto},
        {">=", Operador::MayorIgual},
        {"<=", Operador::MenorIgual},
        {"=", Operador::Igual},
        {">", Operador::Mayor},
        {"<", Operador::Menor},
    };
    CondicionFiltro c;
    const QString t = texto.trimmed();
    for (const auto &[signo, operador] : kOperadores) {
        if (t.startsWith(QLatin1String(signo))) {
            c.m_operador = operador;
            c.m_operando = t.mid(qsizetype(qstrlen(signo))).trimmed();
            return c;
        }
    }
    c.m_operando = t;
    return c;
}

bool CondicionFiltro::cumple(const QVariant &valor, const QString &texto) const
{
    if (vacia())
        return true;
    if (m_operador == Operador::Contiene)
        return texto.contains(m_operando, Qt::CaseInsensitive) ||
               valor.toString().contains(m_operando, Qt::CaseInsensitive);
    // This must precede the conversions: a null integer would read as 0 and pass "<5".
    if (valor.isNull() || !valor.isValid())
        return m_operador == Operador::Distinto;

    if (const auto numero = comoNumero(valor)) {
        if (const auto otro = Dinero::leer(m_operando))
            return compara(comparar(*numero, *otro));
    }
    if (valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime) {
        if (const auto fecha = comoFecha(m_operando)) {
            const QDate dia =
                valor.typeId() == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
            return compara(comparar(dia, *fecha));
        }
    }
    // The text on display is preferred, so the user compares with what they see.
    const QString propio = texto.isEmpty() ? valor.toString() : texto;
    return compara(QString::compare(propio, m_operando, Qt::CaseInsensitive));
}

// Looks just at the sign of the comparison, so numbers, dates and QString::compare() can share it.
bool CondicionFiltro::compara(int comparacion) const
{
    switch (m_operador) {
    case Operador::Igual:
        return comparacion == 0;
    case Operador::Distinto:
        return comparacion != 0;
    case Operador::Mayor:
        return comparacion > 0;
    case Operador::MayorIgual:
        return comparacion >= 0;
    case Operador::Menor:
        return comparacion < 0;
    case Operador::MenorIgual:
        return comparacion <= 0;
    case Operador::Contiene:
        break;
    }
    return true;
}

} // namespace rejilla
