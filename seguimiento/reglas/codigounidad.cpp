/*
 * Measures and cuts unit codes as UTF-32 characters, so a surrogate pair counts as one character
 * in both functions.
 */
#include "seguimiento/reglas/codigounidad.h"

#include <QList>

namespace seguimiento::codigounidad {

int largo(const QString &codigo)
{
    return int(codigo.toUcs4().size());
}

QString articulo(const QString &codigo, int sufijo)
{
    const QList<uint> puntos = codigo.toUcs4();
    // With suffix 11, an 11-character code already gives an empty article.
    if (puntos.size() <= sufijo)
        return {};
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(puntos.constData()),
                             puntos.size() - sufijo);
}

} // namespace seguimiento::codigounidad
