#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

/// Money and quantities: a fixed-point decimal with four places, held as a 64-bit integer
/// scaled by 10 000. Sums are exact; products and quotients are formed in 128-bit integers
/// and rounded to four places, half to even. Never a double on the way. A result beyond
/// about ±9.22 × 10^14 raises FalloTipificado (ClaseFallo::Desborde) instead of wrapping.
class Dinero
{
public:
    static constexpr int64_t kEscala = 10'000;
    static constexpr int kDecimales = 4;

    constexpr Dinero() = default;
    /// A whole number of units.
    static constexpr Dinero unidades(int64_t n)
    {
        int64_t v = 0;
        if (__builtin_mul_overflow(n, kEscala, &v))
            desbordado();
        return Dinero(v);
    }
    /// From the raw scaled value (1.5 is 15000).
    static constexpr Dinero crudo(int64_t valor) { return Dinero(valor); }
    /// From a value with another scale (a NUMERIC(15,2) read as 12345 with escala 2 is
    /// 123.45), rounding half to even when it has more than four places.
    static Dinero deEscala(int64_t valor, int escala);
    /// Parses "1234.5", "-0.0001", "1,234.56" (a comma only between groups of three digits
    /// before the point); nullopt for anything else ("15,5", "1.5.2") or for a value out of
    /// range.
    static std::optional<Dinero> leer(QStringView texto);
    /// An amount or quantity as the database or a field gave it: a Dinero, an integer, a
    /// double (exponent forms too) or a decimal text; 0 for NULL, an invalid value or a
    /// text that is not a number. A NaN or infinite double, or one out of range, raises
    /// FalloTipificado.
    static Dinero deValor(const QVariant &valor);
    /// A double with its four places, half to even; raises FalloTipificado for NaN,
    /// infinity or a value out of range.
    static Dinero deDouble(double valor);

    constexpr int64_t valorCrudo() const { return m_valor; }
    /// The value at another scale (e.g. 2 for the database's money columns), half to even.
    int64_t aEscala(int escala) const;
    double aDouble() const { return double(m_valor) / double(kEscala); }
    /// "1234.5000" style: all four places, "." as decimal separator.
    QString texto() const;
    /// With `decimales` places (0 to 4, rounded half to even), thousands separated by ","
    /// when `miles` is set: the process-wide number format.
    QString formato(int decimales, bool miles = true) const;

    Dinero redondeado(int decimales) const;

    constexpr Dinero operator+(Dinero o) const
    {
        int64_t v = 0;
        if (__builtin_add_overflow(m_valor, o.m_valor, &v))
            desbordado();
        return Dinero(v);
    }
    constexpr Dinero operator-(Dinero o) const
    {
        int64_t v = 0;
        if (__builtin_sub_overflow(m_valor, o.m_valor, &v))
            desbordado();
        return Dinero(v);
    }
    constexpr Dinero operator-() const { return Dinero() - *this; }
    Dinero operator*(Dinero o) const;
    /// Division by zero gives zero; callers that must refuse it check first.
    Dinero operator/(Dinero o) const;
    Dinero &operator+=(Dinero o) { return *this = *this + o; }
    Dinero &operator-=(Dinero o) { return *this = *this - o; }
    constexpr auto operator<=>(const Dinero &) const = default;
    constexpr bool esCero() const { return m_valor == 0; }

    /// Raises the failure of a value beyond the type's range.
    [[noreturn]] static void desbordado();

private:
    constexpr explicit Dinero(int64_t v)
        : m_valor(v)
    {
    }
    int64_t m_valor = 0;
};

Q_DECLARE_METATYPE(Dinero)

/// Rounds n / d to the nearest integer, ties to even (d > 0); a quotient beyond 64 bits
/// raises as Dinero::desbordado() does.
int64_t dividirMitadPar(__int128 n, __int128 d);
