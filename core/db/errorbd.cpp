#include "core/db/errorbd.h"

namespace bd {

ErrorBD::ErrorBD(const QString &textoBD, const QString &textoDriver, const QString &sentencia)
    : std::runtime_error((textoDriver.isEmpty() ? textoBD : textoDriver + QStringLiteral(": ")
                                                                 + textoBD)
                             .toStdString())
    , m_textoBD(textoBD)
    , m_textoDriver(textoDriver)
    , m_sentencia(sentencia)
{}

ErrorBD::ErrorBD(const QSqlError &error, const QString &sentencia)
    : ErrorBD(error.databaseText(), error.driverText(), sentencia)
{}

QString ErrorBD::texto() const
{
    return QString::fromStdString(what());
}

} // namespace bd
