#pragma once

#include "base/comun/clasefallo.h"

#include <QString>

namespace bd {

/// A failure raised by our data-access layer. It keeps the database's own text, so that the
/// error path can recognise it ("violation of PRIMARY", "Your user name and password...").
class ErrorBD : public FalloTipificado
{
public:
    using Tipo = ClaseFallo;

    ErrorBD(const QString &textoBD,
            const QString &textoDriver = {},
            const QString &sentencia = {},
            Tipo tipo = Tipo::Otro);
    /// A failure reported by the Firebird client library, with its status codes.
    static ErrorBD deFirebird(const QString &texto,
                              long codigo,
                              int sqlcode,
                              const QString &sentencia = {},
                              Tipo tipo = Tipo::Otro);

    /// Firebird's error code (isc_... of the status vector), 0 when unknown.
    long codigo() const { return m_codigo; }
    /// The SQLCODE of that error, 0 when unknown.
    int sqlcode() const { return m_sqlcode; }
    Tipo tipo() const { return clase(); }

    /// The database server's (or client library's) message.
    const QString &textoBD() const { return m_textoBD; }
    /// What the driver says it was doing ("Could not prepare statement", ...).
    const QString &textoDriver() const { return m_textoDriver; }
    /// The statement that failed, when there was one.
    const QString &sentencia() const { return m_sentencia; }
    /// Driver and database texts together, as a log line would show them.
    QString texto() const;

private:
    QString m_textoBD;
    QString m_textoDriver;
    QString m_sentencia;
    long m_codigo = 0;
    int m_sqlcode = 0;
};

} // namespace bd
