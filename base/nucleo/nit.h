#pragma once

#include <QString>

namespace nucleo {

/// Every NIT is bound wider than its column, so that a text somewhat longer than a NIT is
/// simply not found.
inline const QString kNit = QString::fromLatin1("CAST(? AS VARCHAR(50))");

inline constexpr int kLargoNit = 20; // TERCEROS.TERC_NIT, CRM_CLIENTES.CRCL_NIT

/// Whether `texto` fits a column of `largo` characters. A longer text names nothing, and
/// bound to a parameter of its width the server would refuse it as truncated: each
/// look-up answers it as it answers an unknown NIT, without asking.
inline bool cabe(const QString &texto, int largo)
{
    return texto.size() <= largo;
}

} // namespace nucleo
