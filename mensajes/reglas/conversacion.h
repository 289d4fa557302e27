#pragma once

#include "base/datos/conjuntodatos.h"
#include "base/datos/proveedor.h"

#include <QDate>
#include <QTime>

namespace bd {
class Conexion;
}

namespace mensajes {

/// What the message window works with: the company's users (general database) with
/// whether each is connected today, the history of the user's messages, and the store of
/// a new message.
class Conversacion : public QObject
{
    Q_OBJECT
public:
    Conversacion(bd::Conexion &general, bd::Conexion &compania, QObject *padre = nullptr);

    /// Reads the users again (`USUARIO`, `NOMBRE`, `FECCON`, and `Conectado` "S" when
    /// `FECCON` is today), keeping the current one when it is still there.
    void leerUsuarios();
    /// Reads the history of `usuario`'s messages (received "E" and sent "S").
    void leerHistoria(const QString &usuario);

    struct Nuevo
    {
        QString destino;
        QString mensaje;
        int nivel = 3;
        QDate fecha;
        QTime hora;
        int respuesta = 0;
    };
    /// Stores a message; the server numbers it and signs it with the connected user.
    void enviar(const Nuevo &m);

    datos::Proveedor PUsuarios, PHistoria;
    datos::ConjuntoDatos CUsuarios, CHistoria;

private:
    bd::Conexion &m_compania;
};

} // namespace mensajes
