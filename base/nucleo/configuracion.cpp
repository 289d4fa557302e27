/*
 * Keeps the settings table in a hash keyed by module, category and property, filled in one query
 * by cargar() and read by valor() without touching the database.
 */
#include "base/nucleo/configuracion.h"

#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"
#include "base/comun/interlocutor.h"

using namespace Qt::StringLiterals;

namespace nucleo {

Configuracion::Configuracion(Interlocutor &interlocutor)
    : m_interlocutor(interlocutor)
{
}

void Configuracion::cargar(bd::Conexion &conexion)
{
    // Filled apart and moved in at the end, so a failing query leaves the former settings whole.
    // If a key came twice, the later row would win.
    QHash<Clave, QString> valores;
    for (
        const QVariantList &f : conexion.filas(
            u"SELECT CONF_MODULO, CONF_CATEGORIA, CONF_PROPIEDAD, CONF_VALOR FROM CONFIGURACION"_s))
        valores.insert({f.at(0).toString(), f.at(1).toString(), f.at(2).toString()},
                       f.at(3).toString());
    m_valores = std::move(valores);
    m_cargada = true;
}

QString Configuracion::valor(const QString &modulo,
                             const QString &categoria,
                             const QString &propiedad) const
{
    if (!m_cargada)
        throw bd::ErrorBD(u"CConfiguracion: Cannot perform this operation on a "
                          "closed dataset"_s);
    const auto it = m_valores.constFind(Clave{modulo, categoria, propiedad});
    // An absent key is reported, while a NULL value was loaded as an empty text and returns
    // silently; callers get an empty text in both cases.
    if (it == m_valores.constEnd()) {
        m_interlocutor.error(u"No se encontró la configuración "_s + modulo + QLatin1Char('-') +
                             categoria + QLatin1Char('-') + propiedad);
        return {};
    }
    return *it;
}

} // namespace nucleo
