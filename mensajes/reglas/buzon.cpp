/*
 * Reads and marks a user's unread messages over a borrowed company connection, and turns one into
 * the rich text of an alert. The data goes from pendientes() through texto() to the screen. A
 * click then gets the id back with idDeTexto() and hands it to marcarLeido(), so the layout of the
 * text is a contract between those two functions.
 */
#include "mensajes/reglas/buzon.h"

#include "base/bd/firebird.h"

#include "base/comun/formatos.h"

using namespace Qt::StringLiterals;

namespace mensajes {

QString Aviso::texto() const
{
    // Author and message are escaped, so markup typed by a user shows as plain characters.
    return QString::number(id) + u"<br><b>"_s + mensaje.toHtmlEscaped() + u"<br>De : "_s +
           autor.toHtmlEscaped() + u"</b><br>Fecha : "_s + formatos::fecha(fecha) +
           QLatin1Char('-') + formatos::hora(hora) + u"<br>Haga clic para marcar como leído."_s;
}

int Aviso::idDeTexto(const QString &texto)
{
    // "57<br><b>Hola" gives "57" and so 57; an empty text gives 0.
    return texto.section(u"<br>"_s, 0, 0).trimmed().toInt();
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

// Defined here because the header only forward-declares Sentencia, and unique_ptr needs the full
// type to delete it.
Buzon::~Buzon() = default;

QList<Aviso> Buzon::pendientes(const QString &usuario)
{
    // Built on the first call and kept for the later ones.
    if (!m_pendientes)
        m_pendientes =
            std::make_unique<bd::Sentencia>(m_db,
                                            u"SELECT ID, AUTOR, MENSAJE, NIVEL, FECHA, HORA "
                                            "FROM MENSAJES_PENDIENTES(CAST(? AS VARCHAR(10)))"_s);
    QList<Aviso> r;
    bd::Transaccion t(m_db, bd::Transaccion::Modo::Lectura);
    // The server answers for the connected user; the code given counts only for the owner.
    m_pendientes->ejecutar(t, {usuario});
    // The value indexes follow the column order of the SELECT; a null level counts as 3, normal.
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
    m_db.ejecutar(u"EXECUTE PROCEDURE MENSAJE_LEIDO(?, ?)"_s, {id, usuario});
}

QString Buzon::autor(int id)
{
    return m_db.valor(u"SELECT MENS_AUTOR FROM MIS_MENSAJES WHERE MENS_ID = ?"_s, {id}).toString();
}

} // namespace mensajes
