#pragma once

#include <QString>
#include <QVariant>

namespace rejilla {

/// One condition of a grid's filter row, as the user types it over a column:
///
/// - "abc": the cell's text contains "abc", in any letter case;
/// - "=x", "<>x", ">x", ">=x", "<x", "<=x": compares with x. Numbers compare as numbers
///   ("1,234.5" is read too) and dates as dates ("yyyy/mm/dd", "yyyy-mm-dd" or
///   "dd/mm/yyyy"; a timestamp compares by its day), when both the cell and x are of that
///   kind; anything else compares as text, ignoring letter case. An empty cell only passes
///   "<>x";
/// - empty text: no condition.
class CondicionFiltro
{
public:
    enum class Operador { Contiene, Igual, Distinto, Mayor, MayorIgual, Menor, MenorIgual };

    CondicionFiltro() = default;
    static CondicionFiltro leer(const QString &texto);

    bool vacia() const { return m_operador == Operador::Contiene && m_operando.isEmpty(); }
    Operador operador() const { return m_operador; }
    const QString &operando() const { return m_operando; }

    /// `valor` is the cell's typed value, `texto` what the grid shows for it.
    bool cumple(const QVariant &valor, const QString &texto) const;

private:
    bool compara(int comparacion) const;

    Operador m_operador = Operador::Contiene;
    QString m_operando;
};

} // namespace rejilla
