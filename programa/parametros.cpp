/*
 * Settles the start-up parameters, replacing the password in third place when it comes from
 * standard input or the environment.
 */
#include "programa/parametros.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

QStringList parametrosDeInicio(QStringList parametros,
                               QIODevice &entrada,
                               const std::optional<QString> &entorno)
{
    // An empty company counts as a missing one, so the login dialog will ask.
    if (parametros.size() < 4 || parametros.at(3).isEmpty())
        return parametros;
    QString &clave = parametros[2];
    if (clave == u"-"_s) {
        // One line; only its line end goes, blanks may be part of a password.
        QByteArray linea = entrada.readLine();
        // LF goes before CR: "abc\n" and "abc\r\n" both leave "abc".
        if (linea.endsWith('\n'))
            linea.chop(1);
        if (linea.endsWith('\r'))
            linea.chop(1);
        clave = QString::fromUtf8(linea);
    } else if (clave.isEmpty() && entorno) {
        clave = *entorno;
    }
    return parametros;
}
