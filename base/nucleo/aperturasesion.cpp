/*
 * Signs a user in and fills the session record of the data module, in two steps that must run in
 * order. ingresar() proves the login against the general database and stores user, password and
 * company; abrir() takes them from the record to open the company database and connect again to
 * the general one. Settings can be read only after the company connection is open and loaded, so
 * whatever depends on them comes later. Unknown users come back as a state, while failed
 * connections and bad numbers leave as exceptions.
 */
#include "base/nucleo/aperturasesion.h"

#include "base/bd/firebird.h"
#include "base/bd/ubicacion.h"
#include "base/errores/fallo.h"
#include "base/nucleo/dm.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace nucleo {

namespace {

// Blanks around the number are accepted, so " 30 " gives 30; an empty text or "3.5" throws, with
// the text and the setting's name in the message.
int entero(const QString &texto, const QString &que)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            u"'%1' no es un valor entero válido (%2)."_s.arg(texto, que).toStdString());
    return n;
}

} // namespace

// The connection is kept as a plain pointer and not owned, so it must outlive this object; null
// switches the look-ups in another company off.
AperturaSesion::AperturaSesion(Tfdm &fdm, bd::Conexion *existencias)
    : m_fdm(fdm)
    , m_existencias(existencias)
{
}

QString AperturaSesion::ingresar(const Ingreso &ingreso)
{
    bd::Conexion &general = m_fdm.ConGeneral;
    general.desconectar();
    // Must come before the record is touched: if it throws, the session still holds its former
    // values.
    general.conectar({bd::rutaGeneral(ingreso.servidor, true), ingreso.usuario, ingreso.clave});
    m_fdm.ConGeneralAfterConnect();

    Sesion &s = m_fdm.sesion;
    s.servidor = ingreso.servidor;
    // From the dialog, "ana" connects here as typed but is recorded as "ANA"; abrir() then
    // connects and queries with the recorded form. A launcher's code is recorded unchanged.
    s.usuario =
        ingreso.origen == Ingreso::Origen::Dialogo ? ingreso.usuario.toUpper() : ingreso.usuario;
    s.clave = ingreso.clave;
    s.compania = ingreso.compania;
    return general.valor(u"SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?"_s, {s.compania})
        .toString();
}

ResultadoApertura AperturaSesion::abrir()
{
    Sesion &s = m_fdm.sesion;
    ResultadoApertura r;

    // Company database: the location always comes from conexion.cfg. Without one (the
    // file is missing or damaged, and the user has been told) there is nothing to open.
    const QString ubicacion = m_fdm.ubicaciondb();
    // The exception carries no message of its own because ubicaciondb() has already shown one.
    if (ubicacion.isEmpty())
        throw errores::AbortoSilencioso();
    m_fdm.Tramvel.desconectar();
    m_fdm.Tramvel.conectar({bd::rutaCompania(ubicacion, s.compania), s.usuario, s.clave});
    // Reads through the connection just opened, and every configuracion() call below needs it
    // done.
    m_fdm.cargue_configuracion();
    r.revision = m_fdm.Tramvel.valor(u"select revi_fecha from revision"_s).toDate();

    // The location in the configuration may differ from the one typed at sign-in, so the user and
    // company rows below are read from this one.
    m_fdm.ConGeneral.desconectar();
    m_fdm.ConGeneral.conectar({bd::rutaGeneral(ubicacion), s.usuario, s.clave});
    m_fdm.ConGeneralAfterConnect();

    // Only an exact "S" makes an administrator; a missing row or a NULL gives false.
    s.es_administrador =
        m_fdm.ConGeneral.valor(u"SELECT usua_admin FROM usuario WHERE usua_cod = ?"_s, {s.usuario})
            .toString() == u"S"_s;
    s.nombre_usuario = m_fdm.valide_usuario(s.usuario);

    const QList<QVariantList> compania = m_fdm.ConGeneral.filas(
        u"SELECT COMP_NIT, COM_NOMBRE, COMP_DIR, COMP_TELS, COMP_ENCABEZADO, COMP_LOGO "
        "FROM COMPANIA WHERE COMP_COD = ?"_s,
        {s.compania});
    // Cleared first, so that a company without a row does not keep the data of the one opened
    // before.
    s.datos_compania = {};
    if (!compania.isEmpty()) {
        const QVariantList &c = compania.first();
        s.datos_compania = {c.at(0).toString(),
                            c.at(1).toString(),
                            c.at(2).toString(),
                            c.at(3).toString(),
                            c.at(4).toString(),
                            c.at(5).toByteArray()};
    }

    // The setting is multiplied by 1000: "30" is kept as 30000. A missing or non-numeric setting
    // throws and ends the opening here.
    s.duracion_busquedas =
        entero(m_fdm.configuracion(u"GENERAL"_s, u"GENERAL"_s, u"DURACION DE LAS BUSQUEDAS"_s),
               u"DURACION DE LAS BUSQUEDAS"_s) *
        1000;

    abrirConsultaExistencias(ubicacion);

    s.color_final_ventana =
        m_fdm.configuracion(u"INVENTARIO"_s, u"GENERAL"_s, u"COLOR FINAL VENTANA PRINCIPAL"_s);
    s.color_ventana =
        m_fdm.configuracion(u"INVENTARIO"_s, u"GENERAL"_s, u"COLOR VENTANA PRINCIPAL"_s);

    // The error handling of the data module reads this field for the user, so it is set before the
    // checks that may return early.
    m_fdm.usuario = s.usuario;

    // The name was looked up above, but the verdict waits until here; by now the connections are
    // open and the record is partly filled, so the caller must look at the state.
    if (s.nombre_usuario.isEmpty()) {
        m_fdm.interlocutor().error(u"Usuario no registrado."_s);
        r.estado = ResultadoApertura::Estado::UsuarioNoRegistrado;
        return r;
    }
    const QList<QVariantList> usuario = m_fdm.Tramvel.filas(
        u"SELECT SUCU_ID, VEND_COD, PTVT_ID FROM USUARIO_PUBLICO WHERE USER_COD = ?"_s,
        {s.usuario});
    if (usuario.isEmpty()) {
        m_fdm.interlocutor().error(u"Usuario no registrado en la compañía."_s);
        r.estado = ResultadoApertura::Estado::SinCompania;
        return r;
    }
    const QVariantList &u = usuario.first();
    // A NULL branch is kept as 0, which the test further down takes as no branch, leaving the
    // branch text empty.
    s.agencia = u.at(0).isNull() ? 0 : u.at(0).toInt();
    if (!u.at(1).isNull())
        s.vendedor = u.at(1).toInt();
    s.punto_venta = u.at(2).isNull() ? 0 : u.at(2).toInt();
    r.nombreCompania = m_fdm.configuracion(u"GENERAL"_s, u"GENERAL"_s, u"NOMBRE COMPANIA"_s);
    if (s.agencia != 0) {
        const QVariant sucursal = m_fdm.Tramvel.valor(
            u"SELECT SUCU_NOMBRE FROM SUCURSALES WHERE SUCU_ID = ?"_s, {s.agencia});
        // Branch 3 named NORTE reads "3-NORTE".
        r.sucursal = QString::number(s.agencia) + QLatin1Char('-') + sucursal.toString();
    }
    return r;
}

void AperturaSesion::abrirConsultaExistencias(const QString &ubicacion)
{
    // Stock look-ups in another company: a company code, or a whole location with ":".
    const QString otra = m_fdm.configuracion(
        u"INVENTARIO"_s, u"EXISTENCIAS"_s, u"CODIGO COMPANIA CONSULTA EXISTENCIAS"_s);
    if (otra.isEmpty() || m_existencias == nullptr)
        return;
    // Closed before the path is worked out, so a rejected value leaves no connection to the former
    // company.
    m_existencias->desconectar();
    QString ruta;
    try {
        ruta = bd::rutaConsultaExistencias(otra, ubicacion);
    } catch (const std::invalid_argument &e) {
        // A value that would send the user's login to another server: said and logged,
        // and the session goes on without those look-ups, as with no value at all.
        m_fdm.ENoManejada(e);
    }
    // The path is still empty after a rejected value, which skips the connection. The look-ups use
    // the same login as the session.
    if (!ruta.isEmpty())
        m_existencias->conectar({ruta, m_fdm.sesion.usuario, m_fdm.sesion.clave});
}

void conexionesAlCuidadoDelPrograma()
{
    bd::conexionesAlCuidadoDelPrograma();
}

} // namespace nucleo
