#pragma once

#include "db/guiones.h"

#include "core/db/firebird.h"

namespace instalacion {

/// Schema version recorded in a database (its VERSION_ESQUEMA table), 0 for an empty one.
int versionInstalada(fb::Conexion &db);

/// Brings a database from its recorded version up to the last of `guiones`, running each
/// newer version's scripts and recording the version once they all ran. Returns the
/// versions applied. Throws bd::ErrorBD; versions recorded before the failure stay.
QList<int> actualizarEsquema(fb::Conexion &db, const QList<guiones::Guion> &guiones);

} // namespace instalacion
