#pragma once

#include "base/bd/firebird.h"

#include <QString>
#include <QStringList>

namespace bd {

/// One statement of a script and the line it starts on (for messages).
struct SentenciaGuion
{
    QString texto;
    int linea = 0;
};

/// Splits a script as isql does: statements end with the current terminator (";" at
/// first), "SET TERM <new> <old>" changes it, and terminators inside quotes or comments
/// do not count. Comments are kept inside statements; blank statements are dropped.
QList<SentenciaGuion> dividirGuion(const QString &guion);

/// Runs every statement of a script, each in a transaction of its own, since Firebird
/// only lets later statements use an object once the transaction that created it has
/// committed. Stops at the first failure with ErrorBD naming the script and line.
void ejecutarGuion(bd::Conexion &db, const QString &guion, const QString &nombre);

} // namespace bd
