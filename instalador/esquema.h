#pragma once

#include "db/guiones.h"

#include "base/bd/firebird.h"

namespace instalador {

/// Schema version recorded in a database (its VERSION_ESQUEMA table), 0 for an empty one.
int versionInstalada(bd::Conexion &db);

/// Brings a database from its recorded version up to the last of `guiones`, running each
/// newer version's scripts and recording the version once they all ran. Returns the
/// versions applied. Then grants the program's users what they need on every object
/// (permisos.h), whether or not a version was applied. Throws bd::ErrorBD; versions recorded before
/// the failure stay.
QList<int> actualizarEsquema(bd::Conexion &db, const QList<db::Guion> &guiones);

} // namespace instalador
