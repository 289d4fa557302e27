#pragma once

#include <QString>

/// A unit code is the article code followed by a serial suffix of fixed length. Scanners
/// and keyboards may deliver characters outside the Basic Multilingual Plane, so lengths
/// and cuts count characters (code points), never UTF-16 units.
namespace seguimiento::codigounidad {

/// Characters of a code.
int largo(const QString &codigo);
/// The article code: the unit code without its last `sufijo` characters (empty when the
/// code is not longer than the suffix).
QString articulo(const QString &codigo, int sufijo);

} // namespace seguimiento::codigounidad
