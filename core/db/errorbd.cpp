/*
 * Builds the exception's message once, as UTF-8 in the base class, and keeps its parts apart for
 * callers that need the server's text alone.
 */
#include "core/db/errorbd.h"

namespace bd {

ErrorBD::ErrorBD(const QString &textoBD, const QString &textoDriver, const QString &sentencia)
    : std::runtime_error(
          (textoDriver.isEmpty() ? textoBD : textoDriver + QStringLiteral(": ") + textoBD)
              .toStdString())
    , m_textoBD(textoBD)
    , m_textoDriver(textoDriver)
    , m_sentencia(sentencia)
{
}

ErrorBD ErrorBD::deFirebird(
    const QString &texto, long codigo, int sqlcode, const QString &sentencia, Tipo tipo)
{
    // With an empty driver text, what() is the server's text with no prefix.
    ErrorBD e(texto, {}, sentencia);
    e.m_codigo = codigo;
    e.m_sqlcode = sqlcode;
    e.m_tipo = tipo;
    return e;
}

QString ErrorBD::texto() const
{
    return QString::fromStdString(what());
}

} // namespace bd
