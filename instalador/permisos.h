#pragma once

#include "base/bd/firebird.h"

#include <QStringList>

namespace instalador {

/// What the signed-in users of the program may do with the objects of a database. Firebird
/// checks every privilege for anyone but the database owner, and the program's users are
/// never the owner: every table, view, procedure, exception and sequence the program or a
/// trigger reaches must be granted, in every schema version. The grants live here, in one
/// place, instead of at the end of each schema script: a script that adds an object gets its
/// grant from `otorgarPermisos`, which the installer runs after every creation and upgrade.
///
/// Today every user gets what the program used to get as the owner, with two exceptions the
/// schema itself declares: the unit route state is read by everyone and written only by the
/// route's triggers, and the two procedures those triggers lock and recompute it with are
/// theirs alone.

/// Grants to PUBLIC whatever the rule above gives and the database does not grant yet.
/// Idempotent: an installation that already has every grant is left as it is. Run it as the
/// owner. Returns how many grants it added.
int otorgarPermisos(bd::Conexion &db);

/// The objects an ordinary user cannot use as the program needs, one line each
/// ("TABLE PREFIJOS: SELECT", "EXCEPTION VIAJE_CERRADO: USAGE"); empty when every object has
/// its grant.
QStringList permisosFaltantes(bd::Conexion &db);

} // namespace instalador
