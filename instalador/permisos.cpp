/*
 * Compares the privileges recorded in Firebird's system tables with a fixed rule per object, and
 * runs the GRANT and REVOKE statements that close the gap. The rule sits in small static tables,
 * and `diferencias` sets it against the database for PUBLIC and, where it exists, the
 * administrators' role. Both `otorgarPermisos`, which applies the differences, and
 * `permisosFaltantes`, which only describes them, work from that one list, so the report and the
 * repair agree. Membership of the role is handled apart, by `otorgarRolAdministradores`, which
 * reads the administrators from the general database.
 */
#include "instalador/permisos.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace instalador {

namespace {

/// Kinds of object as RDB$USER_PRIVILEGES numbers them (views are relations there too).
enum Tipo : int {
    Relacion = 0,
    Procedimiento = 5,
    Excepcion = 7,
    Secuencia = 14,
    Funcion = 15,
    Paquete = 18,
};

// Spelled in capitals as the system tables store it, since it is compared there as a value and
// also written into statements.
const QString &rolAdministrador()
{
    static const QString r = u"ADMINISTRADOR"_s;
    return r;
}

/// Internal to the route's triggers: granted to them in the schema, never to users.
const QSet<QString> &internos()
{
    static const QSet<QString> s{u"RUTA_BLOQUEE"_s, u"RUTA_RECALCULE"_s};
    return s;
}

/// Used only by the triggers that keep the trail of deleted movements.
const QSet<QString> &secuenciasInternas()
{
    static const QSet<QString> s{u"GEN_BORR_ID"_s};
    return s;
}

// An object of the schema; the name is as stored, without padding or quotes, and `identificador`
// quotes it when it goes into SQL.
struct Objeto
{
    Tipo tipo;
    QString nombre;
};

// Pairs the letter the system table records with the word a GRANT needs: comparisons use the
// first, statements and reports the second.
struct Privilegio
{
    char codigo; ///< RDB$PRIVILEGE
    const char *nombre;
};

// Lists the objects the schema defines, kind by kind and by name, so that statements and report
// lines come out in a stable order. A null system flag counts as a user object.
QList<Objeto> objetos(bd::Conexion &db)
{
    QList<Objeto> lista;
    const auto leer = [&](Tipo tipo, const QString &sql) {
        // System names can come padded with blanks, which would spoil the comparisons with the
        // rule.
        for (const QVariantList &f : db.filas(sql))
            lista.append({tipo, f.at(0).toString().trimmed()});
    };
    leer(Relacion,
         u"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"_s);
    // Procedures inside a package are left out because Firebird grants EXECUTE on the package as a
    // whole; the same goes for functions below.
    leer(Procedimiento,
         u"SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
         "ORDER BY 1"_s);
    leer(Excepcion,
         u"SELECT RDB$EXCEPTION_NAME FROM RDB$EXCEPTIONS "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"_s);
    leer(Secuencia,
         u"SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"_s);
    leer(Funcion,
         u"SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
         "ORDER BY 1"_s);
    leer(Paquete,
         u"SELECT RDB$PACKAGE_NAME FROM RDB$PACKAGES "
         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"_s);
    return lista;
}

const QList<Privilegio> &tablaCompleta()
{
    static const QList<Privilegio> t{
        {'S', "SELECT"}, {'I', "INSERT"}, {'U', "UPDATE"}, {'D', "DELETE"}};
    return t;
}

// Turns letters into privileges in the order of `tablaCompleta`, not of the argument: "SID" gives
// SELECT, INSERT, DELETE. An empty string gives none, and a letter outside the four is ignored.
QList<Privilegio> de(const char *letras)
{
    QList<Privilegio> r;
    for (const Privilegio &p : tablaCompleta())
        if (std::strchr(letras, p.codigo) != nullptr)
            r << p;
    return r;
}

/// What PUBLIC (every signed-in user) and the administrators' role hold on a table or view.
/// Writes that need a right of ACCESO_USUARIO are granted to all and checked by the
/// table's triggers; the tables that hold users, rights, settings and the schema version
/// are written by the role only.
struct Regla
{
    const char *publico;
    const char *administrador;
};

Regla reglaDe(const QString &relacion, bool general)
{
    // Members of the role also hold what PUBLIC has, so the two strings add up: on
    // MOVIMIENTO_INVENTARIO everyone has "SID", the role adds "U", and an administrator can do all
    // four.
    static const QHash<QString, Regla> reglas{
        {u"ACCESO_USUARIO"_s, {"S", "SIUD"}},
        {u"CONFIGURACION"_s, {"S", "SIUD"}},
        {u"REVISION"_s, {"S", "SIUD"}},
        {u"VERSION_ESQUEMA"_s, {"S", "SIUD"}},
        {u"COMPANIA"_s, {"S", "SIUD"}},
        {u"UNIDAD_RUTA"_s, {"S", ""}},
        {u"MOVIMIENTO_INVENTARIO"_s, {"SID", "U"}},
        {u"MOVIMIENTO_INVENTARIO_BORRADO"_s, {"", "S"}},
        {u"MENSAJERIA"_s, {"I", ""}},
        {u"MENSAJERIA_PENDIENTE"_s, {"", ""}},
        {u"USUARIO_PUBLICO"_s, {"S", ""}},
        {u"MIS_MENSAJES"_s, {"S", ""}},
    };
    if (relacion == u"USUARIO"_s)
        // A company's users carry their mail password: others read them through
        // USUARIO_PUBLICO, and the role reads the table because an UPDATE ... WHERE needs
        // SELECT. In the general database each user notes his own connection day (FECCON,
        // granted by column).
        return general ? Regla{"S", "SIUD"} : Regla{"", "SIUD"};
    // A table or view not listed is open to every user, and the role needs nothing of its own. A
    // new table that must be restricted therefore needs an entry above.
    return reglas.value(relacion, Regla{"SIUD", ""});
}

/// Columns PUBLIC may UPDATE beyond its table grants, as (table, column).
QList<QPair<QString, QString>> columnasPublicas(bool general)
{
    if (general)
        return {{u"USUARIO"_s, u"FECCON"_s}};
    return {};
}

/// What every user (or the role) needs on an object.
QList<Privilegio> necesarios(const Objeto &o, bool general, bool rol)
{
    // For anything but a relation the role gets an empty list, because its members already use
    // these objects through the grant to PUBLIC.
    switch (o.tipo) {
    case Relacion: {
        const Regla r = reglaDe(o.nombre, general);
        return de(rol ? r.administrador : r.publico);
    }
    case Procedimiento:
        return rol || internos().contains(o.nombre) ? QList<Privilegio>{}
                                                    : QList<Privilegio>{{'X', "EXECUTE"}};
    case Funcion:
    case Paquete:
        return rol ? QList<Privilegio>{} : QList<Privilegio>{{'X', "EXECUTE"}};
    case Excepcion:
        return rol ? QList<Privilegio>{} : QList<Privilegio>{{'G', "USAGE"}};
    case Secuencia:
        return rol || secuenciasInternas().contains(o.nombre) ? QList<Privilegio>{}
                                                              : QList<Privilegio>{{'G', "USAGE"}};
    }
    return {};
}

// Serves both as the keyword in a statement and as the label in a report; views are shown as
// TABLE.
const char *nombreTipo(Tipo t)
{
    switch (t) {
    case Relacion:
        return "TABLE";
    case Procedimiento:
        return "PROCEDURE";
    case Excepcion:
        return "EXCEPTION";
    case Secuencia:
        return "SEQUENCE";
    case Funcion:
        return "FUNCTION";
    case Paquete:
        return "PACKAGE";
    }
    return "";
}

// Builds the text by which a held privilege and a required one are matched: SELECT on USUARIO is
// "0/USUARIO/S". The kind is part of it so that a procedure and a table of the same name stay
// apart.
QString clave(int tipo, const QString &nombre, char privilegio)
{
    // Grants on a view are recorded as on a relation or as on a view, by version.
    const int t = tipo == 1 ? int(Relacion) : tipo;
    return u"%1/%2/%3"_s.arg(t).arg(nombre).arg(QLatin1Char(privilegio));
}

/// The privileges a grantee holds on whole objects (not single columns).
QSet<QString> otorgados(bd::Conexion &db, const QString &quien)
{
    // RDB$RELATION_NAME holds the object's name for every kind, not only for tables. Column grants
    // are filtered out so that UPDATE on one column is not taken for UPDATE on the whole table.
    // The set also merges repeated rows for the same privilege.
    QSet<QString> s;
    for (const QVariantList &f :
         db.filas(u"SELECT RDB$OBJECT_TYPE, RDB$RELATION_NAME, RDB$PRIVILEGE FROM "
                  "RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND RDB$FIELD_NAME IS NULL"_s,
                  {quien})) {
        const QString privilegio = f.at(2).toString().trimmed();
        if (!privilegio.isEmpty())
            s.insert(
                clave(f.at(0).toInt(), f.at(1).toString().trimmed(), privilegio.at(0).toLatin1()));
    }
    return s;
}

// The query must return a count as its first value.
bool hay(bd::Conexion &db, const QString &sql, const QVariantList &valores)
{
    return db.valor(sql, valores).toInt() > 0;
}

// A database counts as general when it has a COMPANIA relation, so a company's schema must not
// gain one of that name: the rule for USUARIO would change with it.
bool esGeneral(bd::Conexion &db)
{
    return hay(
        db, u"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"_s, {u"COMPANIA"_s});
}

bool hayRol(bd::Conexion &db)
{
    return hay(
        db, u"SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = ?"_s, {rolAdministrador()});
}

enum class Cambio { Otorgar, Revocar };

// Becomes one statement, or one line of the report: a single grantee, a single object and the
// privileges to add or take.
struct Diferencia
{
    Cambio cambio;
    QString quien; ///< PUBLIC or the role
    Objeto objeto;
    QStringList privilegios;
    QString columna; ///< a column grant, empty for the whole object
};

// Quotes a name and doubles the quotes inside it, so A"B becomes "A""B". Quoted names are case
// sensitive in Firebird, so the caller must pass the exact stored spelling.
QString identificador(const QString &nombre)
{
    QString n = nombre;
    n.replace(QLatin1Char('"'), u"\"\""_s);
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QList<Diferencia> diferencias(bd::Conexion &db)
{
    const bool general = esGeneral(db);
    QList<Diferencia> lista;
    QStringList quienes{u"PUBLIC"_s};
    // Without the role in the database nothing is asked for it, since a grant to it would have no
    // grantee.
    if (hayRol(db))
        quienes << rolAdministrador();
    const QList<Objeto> todos = objetos(db);
    for (const QString &quien : quienes) {
        const bool rol = quien != u"PUBLIC"_s;
        const QSet<QString> tiene = otorgados(db, quien);
        for (const Objeto &o : todos) {
            const QList<Privilegio> debe = necesarios(o, general, rol);
            QStringList falta, sobra;
            for (const Privilegio &p : debe)
                if (!tiene.contains(clave(o.tipo, o.nombre, p.codigo)))
                    falta << QString::fromLatin1(p.nombre);
            // Surplus is looked for on relations only. If PUBLIC holds SELECT and INSERT on
            // ACCESO_USUARIO, where the rule says "S", `sobra` ends up with INSERT. The role is
            // trimmed in the same way.
            if (o.tipo == Relacion)
                for (const Privilegio &p : tablaCompleta()) {
                    const bool debeTener = std::any_of(
                        debe.begin(), debe.end(), [&](auto &d) { return d.codigo == p.codigo; });
                    if (!debeTener && tiene.contains(clave(o.tipo, o.nombre, p.codigo)))
                        sobra << QString::fromLatin1(p.nombre);
                }
            // `falta` holds only privileges not held and `sobra` only held ones, so the two
            // statements for an object cannot undo each other.
            if (!sobra.isEmpty())
                lista.append({Cambio::Revocar, quien, o, sobra, {}});
            if (!falta.isEmpty())
                lista.append({Cambio::Otorgar, quien, o, falta, {}});
        }
    }
    for (const auto &[tabla, columna] : columnasPublicas(general)) {
        // A database whose schema lacks the table or column is passed over, because the grant
        // would fail there.
        if (!hay(db,
                 u"SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                 "RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?"_s,
                 {tabla, columna}))
            continue;
        if (!hay(db,
                 u"SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = "
                 "'PUBLIC' AND RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ? AND "
                 "RDB$PRIVILEGE = 'U'"_s,
                 {tabla, columna}))
            lista.append({Cambio::Otorgar, u"PUBLIC"_s, {Relacion, tabla}, {u"UPDATE"_s}, columna});
    }
    return lista;
}

// A relation needs no keyword after ON, while the other kinds must name theirs, as in PROCEDURE
// "X".
QString objetoSql(const Objeto &o)
{
    return o.tipo == Relacion ? identificador(o.nombre)
                              : QString::fromLatin1(nombreTipo(o.tipo)) + QLatin1Char(' ') +
                                    identificador(o.nombre);
}

} // namespace

int otorgarPermisos(bd::Conexion &db)
{
    const QList<Diferencia> lista = diferencias(db);
    // Once the grants match the rule, a further run stops here without opening a transaction.
    if (lista.isEmpty())
        return 0;
    // All the statements share one transaction, confirmed only after the last has run.
    bd::Transaccion t(db);
    for (const Diferencia &d : lista) {
        QString privilegios = d.privilegios.join(u", "_s);
        // The column goes after the privilege, which gives GRANT UPDATE ("FECCON") ON "USUARIO" TO
        // PUBLIC.
        if (!d.columna.isEmpty())
            privilegios += u" (%1)"_s.arg(identificador(d.columna));
        // The grantee is left unquoted because PUBLIC is a keyword here. Passing the three texts
        // to one `arg` call fills them in together, so a percent sign in a name is not taken for a
        // placeholder.
        const QString sql =
            d.cambio == Cambio::Otorgar
                ? u"GRANT %1 ON %2 TO %3"_s.arg(privilegios, objetoSql(d.objeto), d.quien)
                : u"REVOKE %1 ON %2 FROM %3"_s.arg(privilegios, objetoSql(d.objeto), d.quien);
        bd::Sentencia(db, sql).ejecutar(t);
    }
    t.confirmar();
    return int(lista.size());
}

int otorgarRolAdministradores(bd::Conexion &general, bd::Conexion &db)
{
    // Also the answer for a database whose schema has no such role yet.
    if (!hayRol(db))
        return 0;
    int n = 0;
    // The marks are read from `general` while the membership is checked and granted in `db`. This
    // only adds: a user who is no longer marked keeps the role as far as this function goes.
    for (const QVariantList &f :
         general.filas(u"SELECT USUA_COD FROM USUARIO WHERE USUA_ADMIN = 'S' ORDER BY 1"_s)) {
        // Firebird knows a login by its name in capitals.
        const QString usuario = f.at(0).toString().trimmed().toUpper();
        // Skips blank codes and users who already belong; privilege 'M' is how Firebird records
        // membership of a role.
        if (usuario.isEmpty() ||
            hay(db,
                u"SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND "
                "RDB$RELATION_NAME = ? AND RDB$PRIVILEGE = 'M'"_s,
                {usuario, rolAdministrador()}))
            continue;
        // The capitals matter because the name is quoted: a code "ana" must be granted as "ANA".
        // TO USER makes Firebird read the name as a user, not as a role.
        db.ejecutar(u"GRANT %1 TO USER %2"_s.arg(identificador(rolAdministrador()),
                                                 identificador(usuario)));
        ++n;
    }
    return n;
}

QStringList permisosFaltantes(bd::Conexion &db)
{
    QStringList lineas;
    for (const Diferencia &d : diferencias(db)) {
        // The parts are added in a fixed order: column, role, then the surplus mark, so a surplus
        // of the role ends in "[ADMINISTRADOR] de más".
        QString linea = u"%1 %2: %3"_s.arg(QString::fromLatin1(nombreTipo(d.objeto.tipo)),
                                           d.objeto.nombre,
                                           d.privilegios.join(u", "_s));
        if (!d.columna.isEmpty())
            linea += u" (%1)"_s.arg(d.columna);
        if (d.quien != u"PUBLIC"_s)
            linea += u" [%1]"_s.arg(d.quien);
        if (d.cambio == Cambio::Revocar)
            linea += u" de más"_s;
        lineas << linea;
    }
    return lineas;
}

} // namespace instalador
