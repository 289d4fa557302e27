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
/// Every signed-in user (PUBLIC) may read and write what the program's work needs; the
/// server's triggers check the rights of ACCESO_USUARIO on the writes that need one. The
/// administrators' role (ADMINISTRADOR) alone writes users, rights, settings and the schema
/// version. The unit route state is written only by the route's triggers, the trail of
/// deleted movements only by its trigger (read by the role), messages are read only through
/// the views and procedures keyed on the connected user, and a company's users through
/// USUARIO_PUBLICO (without the mail password).

/// Brings the grants of PUBLIC and of the role to the rule above: grants what is missing and
/// takes back what PUBLIC holds beyond it (older installations granted everything).
/// Idempotent. Run it as the owner. Returns how many grant or revoke statements it ran.
int otorgarPermisos(bd::Conexion &db);

/// Grants the administrators' role of `db` to every user the general database marks as an
/// administrator (USUA_ADMIN 'S') who does not hold it yet; `db` may be the general database
/// itself. Run it as the owner. Returns how many it granted.
int otorgarRolAdministradores(bd::Conexion &general, bd::Conexion &db);

/// How the grants differ from the rule, one line each: "TABLE PREFIJOS: SELECT" (missing for
/// PUBLIC), "TABLE USUARIO: INSERT [ADMINISTRADOR]" (missing for the role), "TABLE USUARIO:
/// INSERT de más" (held by PUBLIC beyond the rule); empty when they match.
QStringList permisosFaltantes(bd::Conexion &db);

} // namespace instalador
