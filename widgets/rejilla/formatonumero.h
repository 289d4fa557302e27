#pragma once

#include "base/comun/dinero.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace rejilla {

/// Formats a number with a display pattern of the kind grids and reports use for footers:
/// "#,###", "#,##0.00", "#,###.0000"... A "0" is a digit always shown, a "#" one shown only
/// when significant, a "," anywhere in the integer part asks for thousands separators, and
/// the decimals are rounded half to even. As with such patterns, "#,###" shows nothing for
/// zero and "#,###.00" shows ".50" for one half. "." and "," are the program's separators
/// whatever the user's regional settings. An empty pattern gives the plain value.
QString formatoNumero(const Dinero &valor, const QString &patron);

/// A cell's value as money (money, whole numbers, reals); nothing for other values.
std::optional<Dinero> comoDinero(const QVariant &valor);

} // namespace rejilla
