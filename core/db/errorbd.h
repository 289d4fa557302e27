#pragma once

#include <QSqlError>
#include <QString>
#include <stdexcept>

namespace bd {

/// A failure raised by our data-access layer. It keeps the database's own text, so that the
/// error path can recognise it ("violation of PRIMARY", "Your user name and password...").
class ErrorBD : public std::runtime_error
{
public:
    ErrorBD(const QString &textoBD, const QString &textoDriver = {}, const QString &sentencia = {});
    explicit ErrorBD(const QSqlError &error, const QString &sentencia = {});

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
};

} // namespace bd
