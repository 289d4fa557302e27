#pragma once

#include <QStringList>

class QFile;
class QTextStream;

namespace instalador {

/// The administration orders of inventario-instalar (`usuario`, `respaldo`, `restaurar`)
/// read their own options: they name people and backup files, and take passwords only
/// from the environment or the standard input.
bool esOrdenDeAdministracion(const QString &orden);

/// Runs one administration order; `argumentos` starts with the order. Passwords:
/// the owner's from the first line of `entrada` with --clave-entrada, else from ISC_PASSWORD,
/// else (databases on a server) from the first line of `entrada`;
/// a person's new one from INVENTARIO_CLAVE_USUARIO, else the next line of `entrada`.
/// Returns the exit code: 0 done, 1 refused or failed, 2 wrong usage.
int administrar(const QStringList &argumentos, QTextStream &out, QTextStream &err, QFile &entrada);

} // namespace instalador
