#include "mensajes/reglas/buzon.h"

#include "base/bd/firebird.h"

#include "base/comun/formatos.h"

namespace mensajes {

QString Aviso::texto() const
{
    return QString::number(id) + QStringLiteral("<br><b>") + mensaje.toHtmlEscaped() +
           QStringLiteral("<br>De : ") + autor.toHtmlEscaped() +
           QStringLiteral("</b><br>Fecha : ") + formatos::fecha(fecha) + QLatin1Char('-') +
           formatos::hora(hora) + QStringLiteral("<br>Haga clic para marcar como leído.");
}

int Aviso::idDeTexto(const QString &texto)
{
    return texto.section(QStringLiteral("<br>"), 0, 0).trimmed().toInt();
}

int Aviso::color(int nivel)
{
    switch (nivel) {
    case 1:
        return 0xFF80FF;
    case 2:
        return 0xFFFF80;
    case 3:
        return 0x80FFFF;
    default:
        return -1;
    }
}

Buzon::Buzon(bd::Conexion &compania)
    : m_db(compania)
{
}

Buzon::~Buzon() = default;

QList<Aviso> Buzon::pendientes(const QString &usuario)
{
    if (!m_pendientes)
        m_pendientes = std::make_unique<bd::Sentencia>(
            m_db,
            QStringLiteral(
                "SELECT MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_NIVEL, MENS_FECHA, MENS_HORA "
                "FROM MENSAJERIA WHERE MENS_DESTINO IN (CAST(? AS VARCHAR(10)), "
                "UPPER(CAST(? AS VARCHAR(10)))) AND MENS_LEIDO = 'N' "
                "UNION ALL "
                "SELECT M.MENS_ID, M.MENS_AUTOR, M.MENS_MENSAJE, M.MENS_NIVEL, M.MENS_FECHA, "
                "M.MENS_HORA FROM MENSAJERIA_PENDIENTE P JOIN MENSAJERIA M ON M.MENS_ID = "
                "P.MENS_ID WHERE P.USER_COD = UPPER(CAST(? AS VARCHAR(10))) "
                "ORDER BY 1"));
    QList<Aviso> r;
    bd::Transaccion t(m_db, bd::Transaccion::Modo::Lectura);
    // Addressed as the user was registered, or as the server holds user names (upper case):
    // a code typed in lower case at sign-in still gets its messages.
    m_pendientes->ejecutar(t, {usuario, usuario, usuario});
    while (m_pendientes->siguiente())
        r << Aviso{m_pendientes->valor(0).toInt(),
                   m_pendientes->valor(1).toString(),
                   m_pendientes->valor(2).toString(),
                   m_pendientes->valor(3).isNull() ? 3 : m_pendientes->valor(3).toInt(),
                   m_pendientes->valor(4).toDate(),
                   m_pendientes->valor(5).toTime()};
    return r;
}

void Buzon::marcarLeido(int id, const QString &usuario)
{
    m_db.ejecutar(QStringLiteral("EXECUTE PROCEDURE MENSAJE_LEIDO(?, ?)"), {id, usuario});
}

QString Buzon::autor(int id)
{
    return m_db.valor(QStringLiteral("SELECT MENS_AUTOR FROM MENSAJERIA WHERE MENS_ID = ?"), {id})
        .toString();
}

} // namespace mensajes
