/*
 * Does the arithmetic, parsing and formatting of four-place amounts on a scaled 64-bit integer.
 * Whatever can lose digits (a product, a quotient, a coarser scale) goes through dividirMitadPar,
 * which rounds and checks the range in 128 bits; scaling up is a checked multiplication instead.
 * Doubles and text share one reader, leer, so both round alike. Range failures throw through
 * desbordado, except in leer, which returns nullopt and leaves the decision to its caller.
 */
#include "base/comun/dinero.h"

#include "base/comun/clasefallo.h"

#include <QMetaType>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr int64_t potencia10(int n)
{
    int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

// Truncates first, then steps away from zero when the remainder is over half, or exactly half with
// an odd quotient: 25/10 stays 2, 35/10 becomes 4, -35/10 becomes -4.
int64_t dividirMitadPar(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0)
        r = -r;
    const __int128 doble = 2 * r;
    // The step takes its sign from n, because a small negative quotient has already truncated to
    // 0: -7/10 gives q = 0 and must become -1.
    if (doble > d || (doble == d && (q % 2) != 0))
        q += (n < 0) ? -1 : 1;
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        Dinero::desbordado();
    return int64_t(q);
}

void Dinero::desbordado()
{
    throw FalloTipificado("El valor excede el mayor monto que el programa maneja "
                          "(922,337,203,685,477.5807).",
                          ClaseFallo::Desborde);
}

Dinero Dinero::deDouble(double valor)
{
    if (!std::isfinite(valor))
        throw FalloTipificado("El valor no es un número.", ClaseFallo::Desborde);
    // Fixed notation: never an exponent form ("1e+16") that the text reader would not take.
    const auto d = leer(QString::number(valor, 'f', kDecimales + 2));
    if (!d)
        desbordado();
    return *d;
}

Dinero Dinero::deValor(const QVariant &valor)
{
    if (valor.metaType() == QMetaType::fromType<Dinero>())
        return valor.value<Dinero>();
    if (!valor.isValid() || valor.isNull())
        return {};
    if (valor.typeId() == QMetaType::Int || valor.typeId() == QMetaType::LongLong)
        return unidades(valor.toLongLong());
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return deDouble(valor.toDouble());
    // What leer refuses becomes zero here; code that must tell bad text from a real zero calls
    // leer itself, as datos::convertir does.
    return leer(valor.toString()).value_or(Dinero());
}

Dinero Dinero::deEscala(int64_t valor, int escala)
{
    if (escala <= kDecimales) {
        int64_t v = 0;
        if (__builtin_mul_overflow(valor, potencia10(kDecimales - escala), &v))
            desbordado();
        return Dinero(v);
    }
    return Dinero(dividirMitadPar(valor, potencia10(escala - kDecimales)));
}

int64_t Dinero::aEscala(int escala) const
{
    if (escala >= kDecimales) {
        int64_t v = 0;
        if (__builtin_mul_overflow(m_valor, potencia10(escala - kDecimales), &v))
            desbordado();
        return v;
    }
    return dividirMitadPar(m_valor, potencia10(kDecimales - escala));
}

Dinero Dinero::redondeado(int decimales) const
{
    // 1.2350 to two places: 12350 becomes 124 (a tie, and 123 is odd), then scales back to 12400.
    return deEscala(aEscala(decimales), decimales);
}

Dinero Dinero::operator*(Dinero o) const
{
    // Both factors carry the scale, so the raw product carries it twice and one is divided out:
    // 1.5 × 2 is 15000 × 20000 / 10000 = 30000.
    return Dinero(dividirMitadPar(__int128(m_valor) * o.m_valor, kEscala));
}

Dinero Dinero::operator/(Dinero o) const
{
    if (o.m_valor == 0)
        return Dinero();
    __int128 n = __int128(m_valor) * kEscala;
    __int128 d = o.m_valor;
    // dividirMitadPar needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Dinero(dividirMitadPar(n, d));
}

std::optional<Dinero> Dinero::leer(QStringView texto)
{
    QStringView t = texto.trimmed();
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    __int128 entero = 0;
    int64_t fraccion = 0;
    int decimales = 0;
    bool punto = false, digitos = false;
    // A comma only separates thousands: after one to three digits, then every three. Any
    // other comma ("15,5", a decimal comma) makes the text no number, never a larger one.
    int enGrupo = 0;
    bool miles = false;
    for (QChar c : t) {
        if (c == u',' && !punto) {
            if (enGrupo == 0 || enGrupo > 3 || (miles && enGrupo != 3))
                return std::nullopt;
            miles = true;
            enGrupo = 0;
            continue;
        }
        if (c == u'.' && !punto) {
            if (miles && enGrupo != 3)
                return std::nullopt;
            punto = true;
            continue;
        }
        // isDigit also accepts the digits of other scripts, for which subtracting '0' would give a
        // wrong number.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        digitos = true;
        const int d = c.unicode() - '0';
        if (!punto) {
            ++enGrupo;
            entero = entero * 10 + d;
            if (entero > INT64_MAX / kEscala)
                return std::nullopt;
        } else if (decimales < 9) {
            fraccion = fraccion * 10 + d;
            ++decimales;
        }
    }
    if (!digitos || (miles && !punto && enGrupo != 3))
        return std::nullopt;
    // The rounded fraction may carry into the units: "0.99999" gives 99999 at scale 5, which
    // rounds to 10000, so the result is 1.0000.
    const __int128 v = entero * kEscala + Dinero::deEscala(fraccion, decimales).valorCrudo();
    if (v > std::numeric_limits<int64_t>::max())
        return std::nullopt;
    return Dinero(negativo ? -int64_t(v) : int64_t(v));
}

QString Dinero::texto() const
{
    return formato(kDecimales, false);
}

QString Dinero::formato(int decimales, bool miles) const
{
    decimales = std::clamp(decimales, 0, kDecimales);
    const int64_t v = aEscala(decimales);
    // Negating the smallest int64_t would overflow, so one is added before negating and given back
    // in unsigned arithmetic.
    const uint64_t a = v < 0 ? uint64_t(-(v + 1)) + 1 : uint64_t(v);
    const uint64_t p = uint64_t(potencia10(decimales));
    QString entero = QString::number(a / p);
    if (miles)
        for (qsizetype i = entero.size() - 3; i > 0; i -= 3)
            entero.insert(i, u',');
    // The sign comes from the rounded value, so -0.001 at two places prints "0.00".
    QString r = (v < 0 ? u"-"_s : QString()) + entero;
    if (decimales > 0)
        r += u'.' + QString::number(a % p).rightJustified(decimales, u'0');
    return r;
}
