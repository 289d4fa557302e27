#include "mensajes/reglas/conversacion.h"

#include "base/bd/firebird.h"

namespace mensajes {

Conversacion::Conversacion(bd::Conexion &general, bd::Conexion &compania, QObject *padre)
    : QObject(padre)
    , PUsuarios(QStringLiteral("PUsuarios"), this)
    , PHistoria(QStringLiteral("PHistoria"), this)
    , CUsuarios(QStringLiteral("CUsuarios"), this)
    , CHistoria(QStringLiteral("CHistoria"), this)
    , m_compania(compania)
{
    setObjectName(QStringLiteral("conversacion"));
    PUsuarios.setConexion(&general);
    PUsuarios.setConsulta(QStringLiteral(
        "SELECT USUA_COD USUARIO, USUA_NOMBRE NOMBRE, FECCON FROM USUARIO ORDER BY USUA_COD"));
    PHistoria.setConexion(&compania);
    PHistoria.setConsulta(QStringLiteral("SELECT * FROM historia_mensajes(?)"));
    CUsuarios.setProveedor(&PUsuarios);
    CHistoria.setProveedor(&PHistoria);
    datos::DefCampo conectado;
    conectado.nombre = QStringLiteral("Conectado");
    conectado.tamano = 1;
    conectado.calculado = true;
    CUsuarios.agregarCampoCalculado(conectado);
    CUsuarios.alCalcularCampos = [](const datos::ConjuntoDatos &c, QVariantList &fila) {
        const QVariant f = fila.value(c.indiceCampo(QStringLiteral("FECCON")));
        fila[c.indiceCampo(QStringLiteral("Conectado"))] =
            !f.isNull() && f.toDate() == QDate::currentDate() ? QStringLiteral("S")
                                                              : QStringLiteral("N");
    };
}

void Conversacion::leerUsuarios()
{
    const QString actual = CUsuarios.abierto() && CUsuarios.fila() >= 0
                               ? CUsuarios.valor(QStringLiteral("USUARIO")).toString()
                               : QString();
    CUsuarios.cerrar();
    CUsuarios.abrir();
    CUsuarios.traerTodo();
    for (int f = 0; !actual.isEmpty() && f < CUsuarios.filas(); ++f)
        if (CUsuarios.valor(f, CUsuarios.indiceCampo(QStringLiteral("USUARIO"))).toString() ==
            actual) {
            CUsuarios.irA(f);
            break;
        }
}

void Conversacion::leerHistoria(const QString &usuario)
{
    CHistoria.cerrar();
    CHistoria.setParametros({usuario});
    CHistoria.abrir();
    CHistoria.traerTodo();
}

void Conversacion::enviar(const Nuevo &m)
{
    m_compania.ejecutar(
        QStringLiteral("INSERT INTO MENSAJERIA (MENS_ID, MENS_MENSAJE, MENS_FECHA, MENS_HORA, "
                       "MENS_NIVEL, MENS_DESTINO, MENS_LEIDO, MENS_RESPUESTA) VALUES (0, ?, ?, "
                       "?, ?, ?, 'N', ?)"),
        {m.mensaje, m.fecha, m.hora, m.nivel, m.destino, m.respuesta});
}

} // namespace mensajes
