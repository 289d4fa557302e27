/*
 * Feeds two datasets through their providers, the users from the general database and the message
 * history from the company's, and inserts new messages into the latter. Both reads close and
 * reopen their dataset and fetch every row, so the rows held are as fresh as the last call.
 */
#include "mensajes/reglas/conversacion.h"

#include "base/bd/firebird.h"

using namespace Qt::StringLiterals;

namespace mensajes {

Conversacion::Conversacion(bd::Conexion &general, bd::Conexion &compania, QObject *padre)
    : QObject(padre)
    , PUsuarios(u"PUsuarios"_s, this)
    , PHistoria(u"PHistoria"_s, this)
    , CUsuarios(u"CUsuarios"_s, this)
    , CHistoria(u"CHistoria"_s, this)
    , m_compania(compania)
{
    setObjectName(u"conversacion"_s);
    PUsuarios.setConexion(&general);
    PUsuarios.setConsulta(
        u"SELECT USUA_COD USUARIO, USUA_NOMBRE NOMBRE, FECCON FROM USUARIO ORDER BY USUA_COD"_s);
    PHistoria.setConexion(&compania);
    PHistoria.setConsulta(u"SELECT * FROM historia_mensajes(?)"_s);
    CUsuarios.setProveedor(&PUsuarios);
    CHistoria.setProveedor(&PHistoria);
    datos::DefCampo conectado;
    conectado.nombre = u"Conectado"_s;
    conectado.tamano = 1;
    conectado.calculado = true;
    CUsuarios.agregarCampoCalculado(conectado);
    CUsuarios.alCalcularCampos = [](const datos::ConjuntoDatos &c, QVariantList &fila) {
        // A null FECCON gives "N"; one from today gives "S" whatever its time, since only the date
        // is compared.
        const QVariant f = fila.value(c.indiceCampo(u"FECCON"_s));
        fila[c.indiceCampo(u"Conectado"_s)] =
            !f.isNull() && f.toDate() == QDate::currentDate() ? u"S"_s : u"N"_s;
    };
}

void Conversacion::leerUsuarios()
{
    // Reopening loses the cursor, so the current user is remembered by code, not by row number,
    // which may shift when users are added or removed.
    const QString actual = CUsuarios.abierto() && CUsuarios.fila() >= 0
                               ? CUsuarios.valor(u"USUARIO"_s).toString()
                               : QString();
    CUsuarios.cerrar();
    CUsuarios.abrir();
    CUsuarios.traerTodo();
    // With no remembered code the loop does not run; if the user is gone, the cursor stays where
    // opening left it.
    for (int f = 0; !actual.isEmpty() && f < CUsuarios.filas(); ++f)
        if (CUsuarios.valor(f, CUsuarios.indiceCampo(u"USUARIO"_s)).toString() == actual) {
            CUsuarios.irA(f);
            break;
        }
}

void Conversacion::leerHistoria(const QString &usuario)
{
    CHistoria.cerrar();
    // The parameter of historia_mensajes is set while the dataset is closed, so that the opening
    // below runs with it.
    CHistoria.setParametros({usuario});
    CHistoria.abrir();
    CHistoria.traerTodo();
}

void Conversacion::enviar(const Nuevo &m)
{
    // The values are bound in the order of the columns; MENS_ID goes as 0 for the server to
    // number, and the message starts as unread, 'N'.
    m_compania.ejecutar(u"INSERT INTO MENSAJERIA (MENS_ID, MENS_MENSAJE, MENS_FECHA, MENS_HORA, "
                        "MENS_NIVEL, MENS_DESTINO, MENS_LEIDO, MENS_RESPUESTA) VALUES (0, ?, ?, "
                        "?, ?, ?, 'N', ?)"_s,
                        {m.mensaje, m.fecha, m.hora, m.nivel, m.destino, m.respuesta});
}

} // namespace mensajes
