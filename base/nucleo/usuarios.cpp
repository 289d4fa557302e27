// Users and rights of the core data module.

#include "base/nucleo/dm.h"

#include "base/bd/firebird.h"

#include <QDate>

using namespace Qt::StringLiterals;

QString Tfdm::valide_usuario(const QString &codigo)
{
    const QVariant nombre =
        ConGeneral.valor(u"SELECT usua_nombre FROM usuario WHERE usua_cod = ?"_s, {codigo});
    if (!nombre.isValid()) {
        m_interlocutor.error(u"Nombre de usuario incorrecto"_s);
        return {};
    }
    return nombre.toString();
}

bool Tfdm::valide_acceso(const QString &modulo, int opcion)
{
    // Same check for the signed-in user's own code, so both entry points share one rule.
    return acceso_editacomproba(usuario, modulo, opcion);
}

bool Tfdm::acceso_editacomproba(const QString &codigo, const QString &modulo, int opcion)
{
    if (sesion.es_administrador)
        return true;
    const QVariant si =
        Tramvel.valor(u"SELECT acus_si FROM acceso_usuario WHERE user_cod = ? AND acus_modulo = ? "
                      "AND acus_opcion = ?"_s,
                      {codigo, modulo, opcion});
    // The comparison is exact: a missing row, an empty value or a lower-case "s" all deny access.
    return si.toString() == u"S"_s;
}

void Tfdm::ConGeneralAfterConnect()
{
    // The connection's user name exactly as given, whatever its letter case.
    ConGeneral.ejecutar(u"UPDATE usuario SET FECCON = ? WHERE USUA_COD = ?"_s,
                        {QDate::currentDate(), ConGeneral.credenciales().usuario});
}

// Has to run while the general connection is still open, since it takes the user code from that
// connection and writes through it.
void Tfdm::limpiarMarcaConexion()
{
    // Without a connection there is nothing to write through, so the marker stays as it was.
    if (!ConGeneral.conectada())
        return;
    const QString u = ConGeneral.credenciales().usuario;
    const QDate hoy = QDate::currentDate();
    const int n = ConGeneral
                      .valor(u"SELECT COUNT(*) FROM usuario WHERE FECCON = ? AND "
                             "USUA_COD = ?"_s,
                             {hoy, u})
                      .toInt();
    // The count is 1 only when this user's row carries today's date. A marker from another day
    // gives 0 and is kept.
    if (n == 1)
        ConGeneral.ejecutar(u"UPDATE usuario SET FECCON = NULL WHERE USUA_COD = ?"_s, {u});
}
