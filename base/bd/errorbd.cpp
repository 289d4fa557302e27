/*
 * Builds the layer's exception: the message is the driver's text and the database's joined by a
 * colon, or the latter alone, and the parts stay available separately.
 */
#include "base/bd/errorbd.h"

using namespace Qt::StringLiterals;

namespace bd {

ErrorBD::ErrorBD(const QString &textoBD,
                 const QString &textoDriver,
                 const QString &sentencia,
                 Tipo tipo)
    : FalloTipificado(
          (textoDriver.isEmpty() ? textoBD : textoDriver + u": "_s + textoBD).toStdString(), tipo)
    , m_textoBD(textoBD)
    , m_textoDriver(textoDriver)
    , m_sentencia(sentencia)
{
}

// Passes no driver text, so what() is the server's message alone; the codes are filled in
// afterwards.
ErrorBD ErrorBD::deFirebird(
    const QString &texto, long codigo, int sqlcode, const QString &sentencia, Tipo tipo)
{
    ErrorBD e(texto, {}, sentencia, tipo);
    e.m_codigo = codigo;
    e.m_sqlcode = sqlcode;
    return e;
}

QString ErrorBD::texto() const
{
    return QString::fromStdString(what());
}

} // namespace bd
