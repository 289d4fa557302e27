/*
 * Creates, changes and removes a user in the places an installation knows him: the general
 * database, the company databases and, on a server, Firebird's own logins. The constructor opens
 * the connections once, and the public methods share them through the private state. Each
 * operation first puts the code in its canonical form and makes its checks, and only then writes,
 * because no transaction spans the databases. A company's row and rights are committed together,
 * company by company. Administrator status is both a flag in the general database and a role
 * granted in each open database.
 */
#include "instalador/usuarios.h"

#include "base/bd/creacion.h"
#include "base/bd/firebird.h"
#include "base/bd/ubicacion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace instalador {

namespace {

// Goes unquoted into GRANT and REVOKE but is also compared with the name stored in the system
// tables, so it must stay a plain upper-case identifier.
const QString kRol = u"ADMINISTRADOR"_s;

/// A name the schema and the server already give a meaning to.
const QSet<QString> &reservados()
{
    // Entries must be upper case: codigoValido looks a code up only after converting it.
    static const QSet<QString> s{u"SYSDBA"_s, u"PUBLIC"_s, u"NONE"_s, kRol};
    return s;
}

/// DDL takes no parameters: the names below are checked by codigoValido and quoted all
/// the same.
QString identificador(const QString &nombre)
{
    // A quote inside the name is doubled, so A"B becomes "A""B". Quoted names are case-sensitive
    // in Firebird, so the caller must pass the exact stored form: codigoValido's result for a
    // user, the system table's text for an object.
    QString n = nombre;
    n.replace(QLatin1Char('"'), u"\"\""_s);
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Same doubling for a string constant: it's becomes 'it''s'. Needed for the password, which CREATE
// USER and ALTER USER take only as text in the statement.
QString literal(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), u"''"_s);
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Zero stands for "none assigned" and is stored as NULL: 0 gives NULL, 7 gives 7.
// revisarPuntoYOperador skips zero for the same reason.
QVariant nuloSiCero(int valor)
{
    return valor == 0 ? QVariant() : QVariant(valor);
}

// The query must yield a count as its value; a null result converts to 0 and so reads as false.
bool hay(bd::Conexion &db, const QString &sql, const QVariantList &valores)
{
    return db.valor(sql, valores).toInt() > 0;
}

// Privilege 'M' is membership of a role, and in such rows RDB$RELATION_NAME holds the role's name
// instead of a table's.
bool tieneRol(bd::Conexion &db, const QString &codigo)
{
    return hay(db,
               u"SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = "
               "? AND RDB$USER = ? AND RDB$PRIVILEGE = 'M'"_s,
               {kRol, codigo});
}

/// The statement that takes back one privilege row of RDB$USER_PRIVILEGES; empty for a kind
/// this program never grants.
QString revocacion(const QString &privilegio,
                   int tipo,
                   const QString &objeto,
                   const QString &campo,
                   const QString &usuario)
{
    // Membership ('M') is left out because its REVOKE has no ON clause; it is handled on its own
    // below. Tables and views are left out of the second map because they are named without a
    // class word.
    static const QHash<QString, QString> nombres{{u"S"_s, u"SELECT"_s},
                                                 {u"I"_s, u"INSERT"_s},
                                                 {u"U"_s, u"UPDATE"_s},
                                                 {u"D"_s, u"DELETE"_s},
                                                 {u"R"_s, u"REFERENCES"_s},
                                                 {u"X"_s, u"EXECUTE"_s},
                                                 {u"G"_s, u"USAGE"_s}};
    // RDB$OBJECT_TYPE: 0 table, 1 view, 5 procedure, 7 exception, 13 role, 14 sequence,
    // 15 function, 18 package.
    static const QHash<int, QString> clases{{5, u"PROCEDURE "_s},
                                            {7, u"EXCEPTION "_s},
                                            {14, u"SEQUENCE "_s},
                                            {15, u"FUNCTION "_s},
                                            {18, u"PACKAGE "_s}};
    // Worked example: S, type 0, CLIENTES, no field, user ANA gives REVOKE SELECT ON "CLIENTES"
    // FROM USER "ANA". With X, type 5 and CALCULAR it gives REVOKE EXECUTE ON PROCEDURE "CALCULAR"
    // FROM USER "ANA".
    const QString de = u" FROM USER "_s + identificador(usuario);
    if (privilegio == u"M"_s && tipo == 13)
        return u"REVOKE "_s + identificador(objeto) + de;
    // The empty text is a signal, not a statement: revocarTodo reports the privilege instead of
    // running it.
    if (!nombres.contains(privilegio))
        return {};
    QString que = nombres.value(privilegio);
    // A privilege granted on a single column has to be revoked on that column: U with field PRECIO
    // becomes UPDATE ("PRECIO").
    if (!campo.isEmpty())
        que += u" ("_s + identificador(campo) + QLatin1Char(')');
    if (tipo == 0 || tipo == 1)
        return u"REVOKE %1 ON %2"_s.arg(que, identificador(objeto)) + de;
    if (!clases.contains(tipo))
        return {};
    return u"REVOKE %1 ON %2%3"_s.arg(que, clases.value(tipo), identificador(objeto)) + de;
}

/// Takes back every privilege granted to the user by name, one by one: REVOKE ALL ON ALL
/// would also open the server's security database, which the embedded engine cannot (and
/// has no business to) while a server on the machine has it open.
void revocarTodo(bd::Conexion &db, const QString &codigo, const Instalador::Informe &informe)
{
    // The system columns are blank-padded, so without TRIM the letters would not match the keys in
    // revocacion. User type 8 keeps to grants made to a user, leaving out a role or other object
    // of the same name. DISTINCT merges rows that differ only in columns not read here, such as
    // the grantor.
    for (const QVariantList &f :
         db.filas(u"SELECT DISTINCT TRIM(RDB$PRIVILEGE), RDB$OBJECT_TYPE, "
                  "TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) "
                  "FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND RDB$USER_TYPE = 8"_s,
                  {codigo})) {
        const QString sql = revocacion(
            f.at(0).toString(), f.at(1).toInt(), f.at(2).toString(), f.at(3).toString(), codigo);
        // A privilege that cannot be translated does not stop the removal; it is reported, if
        // there is a listener, and the loop goes on.
        if (!sql.isEmpty())
            db.ejecutar(sql);
        else if (informe)
            informe(u"No se quitó a %1 el privilegio %2 sobre %3"_s.arg(
                codigo, f.at(0).toString(), f.at(2).toString()));
    }
}

} // namespace

// State shared by the public methods. elegir hands out pointers to elements of the company list,
// which hold only because the list grows in the constructor and nowhere else.
struct Usuarios::Privado
{
    struct Compania
    {
        QString codigo;
        QString ruta;
        // Held by pointer so that an entry can move when the vector grows while the connection
        // itself stays at one address.
        std::unique_ptr<bd::Conexion> db;
    };

    Opciones o;
    Instalador::Informe informe;
    QString ubicacion;
    // False with the embedded engine, where no logins are looked up, created, altered or dropped.
    bool servidor = false;
    bd::Conexion general;
    // Holds only companies whose database was found at construction, in order of code.
    std::vector<Compania> companias;

    void decir(const QString &linea) const
    {
        if (informe)
            informe(linea);
    }

    // Expects a code already passed through codigoValido. The key column is USUA_COD here, but
    // USER_COD in the company databases.
    bool existe(const QString &codigo)
    {
        return hay(general, u"SELECT COUNT(*) FROM USUARIO WHERE USUA_COD = ?"_s, {codigo});
    }

    bool tieneLogin(const QString &codigo)
    {
        // The test on the left must come first: it keeps the embedded engine from querying
        // SEC$USERS, which reads the security database.
        return servidor &&
               hay(general, u"SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = ?"_s, {codigo});
    }

    static bool registrado(Compania &c, const QString &codigo)
    {
        return hay(*c.db, u"SELECT COUNT(*) FROM USUARIO WHERE USER_COD = ?"_s, {codigo});
    }

    /// The companies named, or every company (only those that have him, when `suyas`).
    std::vector<Compania *> elegir(const QStringList &nombres, const QString &codigo, bool suyas)
    {
        // May come back empty when no names are given. crear treats that as an error, while
        // cambiar goes on and updates only the general database.
        std::vector<Compania *> lista;
        if (nombres.isEmpty()) {
            for (Compania &c : companias)
                if (!suyas || registrado(c, codigo))
                    lista.push_back(&c);
            return lista;
        }
        // The `suyas` filter does not apply to companies given by name, so cambiar can add a user
        // to a company that did not have him: escribirEnCompania inserts the missing row.
        for (const QString &n : nombres) {
            const QString cod = n.trimmed().toUpper();
            auto it = std::find_if(companias.begin(), companias.end(), [&](const Compania &c) {
                return c.codigo == cod;
            });
            if (it == companias.end())
                throw ErrorInstalacion(
                    u"La compañía \"%1\" no está en esta instalación (o su base no "
                    "existe)."_s.arg(n.trimmed()));
            // A company named twice, as in "A1, a1", is taken once; otherwise it would be written
            // and reported twice.
            if (std::find(lista.begin(), lista.end(), &*it) == lista.end())
                lista.push_back(&*it);
        }
        return lista;
    }

    /// The assigned point and operator must exist in every company that gets them.
    static void revisarPuntoYOperador(const Persona &p, const std::vector<Compania *> &destino)
    {
        // An absent value means "leave as it is" and zero means "clear it", so neither is looked
        // up. Callers run this over all the destinations before writing to the first.
        for (Compania *c : destino) {
            if (p.punto && *p.punto != 0 &&
                !hay(*c->db,
                     u"SELECT COUNT(*) FROM BODEGA_CONTROL WHERE BODC_COD = ?"_s,
                     {*p.punto}))
                throw ErrorInstalacion(
                    u"La compañía %1 no tiene el punto de control %2."_s.arg(c->codigo).arg(
                        *p.punto));
            if (p.operador && *p.operador != 0 &&
                !hay(*c->db,
                     u"SELECT COUNT(*) FROM BODEGA_OPERARIO WHERE BDOP_ID = ?"_s,
                     {*p.operador}))
                throw ErrorInstalacion(
                    u"La compañía %1 no tiene el operario %2."_s.arg(c->codigo).arg(*p.operador));
        }
    }

    /// The role is in the schema from general version 2 and company version 21.
    void revisarRol()
    {
        // Covers every open company and not just the chosen ones, because rolEnTodas grants the
        // role in all of them.
        const auto revisar = [](bd::Conexion &db, const QString &ruta) {
            if (!hay(db, u"SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = ?"_s, {kRol}))
                throw ErrorInstalacion(
                    u"%1 no tiene el rol %2: use 'actualizar' antes."_s.arg(ruta, kRol));
        };
        revisar(general, bd::rutaGeneral(ubicacion));
        for (Compania &c : companias)
            revisar(*c.db, c.ruta);
    }

    /// Grants or takes away the role in the general database and in every company.
    void rolEnTodas(const QString &codigo, bool dar)
    {
        const auto aplicar = [&](bd::Conexion &db) {
            // Nothing to do where the role is already as asked. This makes the call repeatable,
            // and lets a revocation pass through a database that lacks the role altogether.
            if (tieneRol(db, codigo) == dar)
                return;
            db.ejecutar(dar ? u"GRANT %1 TO USER %2"_s.arg(kRol, identificador(codigo))
                            : u"REVOKE %1 FROM USER %2"_s.arg(kRol, identificador(codigo)));
        };
        aplicar(general);
        for (Compania &c : companias)
            aplicar(*c.db);
    }

    /// The person's row and rights in one company, in one transaction.
    static void escribirEnCompania(Compania &c, const Persona &p, const QString &codigo)
    {
        bd::Transaccion t(*c.db);
        // A new user is inserted with his key alone, so the updates below serve new and existing
        // rows alike. The row must also precede the rights, whose foreign key refers to it.
        const bool nuevo = !registrado(c, codigo);
        if (nuevo)
            bd::Sentencia(*c.db, u"INSERT INTO USUARIO (USER_COD) VALUES (?)"_s)
                .ejecutar(t, {codigo});
        // The column name is spliced into the statement, so pass only literals from this function;
        // the value and the code travel as parameters.
        const auto poner = [&](const char *campo, const QVariant &valor) {
            bd::Sentencia(
                *c.db, u"UPDATE USUARIO SET %1 = ? WHERE USER_COD = ?"_s.arg(QLatin1String(campo)))
                .ejecutar(t, {valor, codigo});
        };
        if (p.nombre)
            poner("USER_NOMBRE", *p.nombre);
        if (p.apellido)
            poner("USER_APELLIDO", *p.apellido);
        if (p.punto)
            poner("PTVT_ID", nuloSiCero(*p.punto));
        if (p.operador)
            poner("VEND_COD", nuloSiCero(*p.operador));
        // Rights given for a module replace the old ones: all go to 'N', then the listed ones to
        // 'S'. With 0 and 10 held and 10,40 given, 0 ends as 'N', 10 returns to 'S' and 40 is
        // added. An empty list leaves them all at 'N', and modules not mentioned are untouched.
        bd::Sentencia quitar(*c.db,
                             u"UPDATE ACCESO_USUARIO SET ACUS_SI = 'N' "
                             "WHERE USER_COD = ? AND ACUS_MODULO = ?"_s);
        bd::Sentencia dar(*c.db,
                          u"UPDATE OR INSERT INTO ACCESO_USUARIO (USER_COD, "
                          "ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES (?, ?, ?, "
                          "'S') MATCHING (USER_COD, ACUS_MODULO, ACUS_OPCION)"_s);
        for (auto it = p.derechos.cbegin(); it != p.derechos.cend(); ++it) {
            quitar.ejecutar(t, {codigo, it.key()});
            for (int opcion : it.value())
                dar.ejecutar(t, {codigo, it.key(), opcion});
        }
        // The only commit: reached once the row, its fields and the rights have all been written.
        t.confirmar();
    }
};

Usuarios::Usuarios(const Opciones &o, Instalador::Informe informe)
    : m_d(std::make_unique<Privado>())
{
    m_d->o = o;
    m_d->informe = std::move(informe);
    m_d->ubicacion = Instalador::ubicacionDe(o);
    m_d->servidor = !bd::Ubicacion::leer(m_d->ubicacion).embebida();
    // Must be open before the loop, which reads the list of companies from it.
    m_d->general.conectar({bd::rutaGeneral(m_d->ubicacion), o.usuario, o.clave});
    for (const QVariantList &f :
         m_d->general.filas(u"SELECT COMP_COD FROM COMPANIA ORDER BY COMP_COD"_s)) {
        const QString codigo = f.at(0).toString().trimmed();
        const QString ruta = bd::rutaCompania(m_d->ubicacion, codigo);
        // A listed company without a database is reported and left out for the life of this
        // object; asking for it by name then makes elegir throw.
        if (!bd::existeBaseDatos(ruta, o.usuario, o.clave)) {
            m_d->decir(u"%1 no existe; se omite"_s.arg(ruta));
            continue;
        }
        auto db = std::make_unique<bd::Conexion>();
        db->conectar({ruta, o.usuario, o.clave});
        m_d->companias.push_back({codigo, ruta, std::move(db)});
    }
}

// Defined here because destroying the unique_ptr needs the complete Privado, which the header only
// declares.
Usuarios::~Usuarios() = default;

bool Usuarios::conServidor() const
{
    return m_d->servidor;
}

bool Usuarios::tieneLogin(const QString &codigo)
{
    // The lookup uses the canonical code, so "ana" finds the login ANA; an invalid code throws
    // instead of returning false.
    return m_d->tieneLogin(codigoValido(codigo));
}

QString Usuarios::codigoValido(const QString &codigo)
{
    static const QRegularExpression re(u"^[A-Za-z0-9_]{1,10}$"_s);
    if (!re.match(codigo).hasMatch())
        throw ErrorInstalacion(u"El código de usuario \"%1\" no es válido: debe tener de 1 a 10 "
                               "letras sin tilde, dígitos o '_'."_s.arg(codigo));
    // Upper case comes before the reserved check so that "sysdba" is caught too. Callers must go
    // on with the returned form, not with what was typed, since queries and quoted names compare
    // exactly.
    const QString c = codigo.toUpper();
    if (reservados().contains(c))
        throw ErrorInstalacion(
            u"%1 es un nombre reservado de la base de datos: elija otro código."_s.arg(c));
    return c;
}

void Usuarios::revisarClave(const QString &clave)
{
    if (clave.isEmpty())
        throw ErrorInstalacion(u"La clave está vacía."_s);
    // 64 characters pass and 65 do not. An apostrophe is accepted by the loop below, and literal
    // doubles it when the statement is built.
    if (clave.size() > 64)
        throw ErrorInstalacion(u"La clave tiene más de 64 caracteres."_s);
    // The program sends the password as UTF-8 and the statement that sets it travels in
    // Latin-1: only ASCII is the same in both.
    for (QChar ch : clave)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7E)
            throw ErrorInstalacion(
                u"La clave solo puede tener letras sin tilde, dígitos, espacios y "
                "signos del teclado inglés (ni ñ, ni tildes, ni caracteres de "
                "control)."_s);
}

// Adds one module per call to a map the caller accumulates. "inventario:0,10,,10" gives INVENTARIO
// with 0 and 10: empty parts are skipped and repeats dropped.
void Usuarios::leerDerechos(const QString &texto, QMap<QString, QList<int>> &derechos)
{
    static const QRegularExpression re(u"^([A-Za-z_]{1,20}):([0-9, ]*)$"_s);
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch())
        throw ErrorInstalacion(u"Derechos no válidos: \"%1\". Escríbalos como "
                               "MODULO:opción,opción (por ejemplo "
                               "INVENTARIO:0,10,40; INVENTARIO: los quita todos)."_s.arg(texto));
    const QString modulo = m.captured(1).toUpper();
    // Inserting again would silently replace the first list.
    if (derechos.contains(modulo))
        throw ErrorInstalacion(u"El módulo %1 aparece dos veces en --derechos."_s.arg(modulo));
    QList<int> opciones;
    for (const QString &parte : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int opcion = parte.trimmed().toInt(&ok);
        // The pattern lets no sign through, so only the upper limit is tested. `ok` is false for a
        // number too big for int, for digits split by a space ("1 0") and for a blank between
        // commas ("0, ,10").
        if (!ok || opcion > 99999)
            throw ErrorInstalacion(u"La opción \"%1\" del módulo %2 no es un "
                                   "número de 0 a 99999."_s.arg(parte.trimmed(), modulo));
        if (!opciones.contains(opcion))
            opciones.append(opcion);
    }
    // An empty list is stored as well: it is what tells escribirEnCompania to take away all the
    // module's rights.
    derechos.insert(modulo, opciones);
}

void Usuarios::crear(const Persona &p, const QString &clave)
{
    const QString codigo = codigoValido(p.codigo);
    if (m_d->existe(codigo))
        throw ErrorInstalacion(u"El usuario %1 ya existe: use 'usuario cambiar'."_s.arg(codigo));
    const auto destino = m_d->elegir(p.companias, codigo, false);
    if (destino.empty())
        throw ErrorInstalacion(u"La instalación no tiene ninguna compañía."_s);
    // Such a row can be left by a creation that stopped between the companies and the general
    // database. eliminar accepts that user, because it also looks in the companies.
    for (Privado::Compania *c : destino)
        if (Privado::registrado(*c, codigo))
            throw ErrorInstalacion(
                u"La compañía %1 ya tiene un usuario %2 (sin fila en la base "
                "general): use 'usuario eliminar' antes."_s.arg(c->codigo, codigo));
    Privado::revisarPuntoYOperador(p, destino);
    if (p.administrador.value_or(false))
        m_d->revisarRol();
    // The password matters only when a login will be created, and it is checked here so that a bad
    // one stops the operation before anything is written. With an existing login it is ignored.
    const bool login = m_d->servidor && !m_d->tieneLogin(codigo);
    if (login)
        revisarClave(clave);

    for (Privado::Compania *c : destino) {
        Privado::escribirEnCompania(*c, p, codigo);
        m_d->decir(u"%1: %2 registrado"_s.arg(c->codigo, codigo));
    }
    // The general database keeps one joined name: "Ana" and "Ruiz" give "Ana Ruiz", a surname
    // alone is trimmed to "Ruiz", and neither gives NULL.
    QString nombre = p.nombre.value_or(QString());
    if (p.apellido)
        nombre = (nombre + QLatin1Char(' ') + *p.apellido).trimmed();
    m_d->general.ejecutar(u"INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE, USUA_ADMIN) "
                          "VALUES (?, ?, ?)"_s,
                          {codigo,
                           nombre.isEmpty() ? QVariant() : QVariant(nombre),
                           p.administrador.value_or(false) ? u"S"_s : u"N"_s});
    if (p.administrador.value_or(false)) {
        // Grants in every open company, including those where he was not registered.
        m_d->rolEnTodas(codigo, true);
        m_d->decir(u"%1 es administrador"_s.arg(codigo));
    }
    if (login) {
        m_d->general.ejecutar(
            u"CREATE USER %1 PASSWORD %2"_s.arg(identificador(codigo), literal(clave)));
        m_d->decir(u"Usuario de Firebird %1 creado en el servidor"_s.arg(codigo));
    } else if (m_d->servidor) {
        m_d->decir(u"El servidor ya tenía el usuario de Firebird %1: su clave no "
                   "cambia"_s.arg(codigo));
    } else {
        m_d->decir(u"Motor embebido: no comprueba claves, no se crea usuario de "
                   "Firebird"_s);
    }
}

void Usuarios::cambiar(const Persona &p)
{
    const QString codigo = codigoValido(p.codigo);
    if (!m_d->existe(codigo))
        throw ErrorInstalacion(u"El usuario %1 no existe: use 'usuario crear'."_s.arg(codigo));
    // With no companies named, only those that already have him are changed.
    const auto destino = m_d->elegir(p.companias, codigo, true);
    Privado::revisarPuntoYOperador(p, destino);
    // Only granting needs the role to exist; revoking skips databases where he does not hold it.
    if (p.administrador.value_or(false))
        m_d->revisarRol();

    for (Privado::Compania *c : destino) {
        Privado::escribirEnCompania(*c, p, codigo);
        m_d->decir(u"%1: %2 actualizado"_s.arg(c->codigo, codigo));
    }
    if (p.nombre) {
        QString nombre = *p.nombre;
        if (p.apellido)
            nombre = (nombre + QLatin1Char(' ') + *p.apellido).trimmed();
        m_d->general.ejecutar(u"UPDATE USUARIO SET USUA_NOMBRE = ? WHERE USUA_COD = ?"_s,
                              {nombre, codigo});
    }
    // Absent leaves flag and role alone, while an explicit false revokes. Both are changed here so
    // that they agree.
    if (p.administrador) {
        m_d->general.ejecutar(u"UPDATE USUARIO SET USUA_ADMIN = ? WHERE USUA_COD = ?"_s,
                              {*p.administrador ? u"S"_s : u"N"_s, codigo});
        m_d->rolEnTodas(codigo, *p.administrador);
        m_d->decir(*p.administrador ? u"%1 es administrador"_s.arg(codigo)
                                    : u"%1 ya no es administrador"_s.arg(codigo));
    }
}

void Usuarios::cambiarClave(const QString &codigo0, const QString &clave)
{
    const QString codigo = codigoValido(codigo0);
    if (!m_d->existe(codigo))
        throw ErrorInstalacion(u"El usuario %1 no existe."_s.arg(codigo));
    // Returns before the password is checked, so with the embedded engine even an unacceptable one
    // only produces this notice.
    if (!m_d->servidor) {
        m_d->decir(u"Motor embebido: no comprueba claves; no hay clave que cambiar"_s);
        return;
    }
    revisarClave(clave);
    // A user registered in the general database may have no login on this server yet; he gets one
    // here with CREATE instead of ALTER.
    m_d->general.ejecutar(u"%1 USER %2 PASSWORD %3"_s.arg(
        m_d->tieneLogin(codigo) ? u"ALTER"_s : u"CREATE"_s, identificador(codigo), literal(clave)));
    m_d->decir(u"Clave de %1 cambiada en el servidor"_s.arg(codigo));
}

void Usuarios::eliminar(const QString &codigo0)
{
    const QString codigo = codigoValido(codigo0);
    // Compared without regard to case because the connecting name is kept as it was given, while
    // the code is upper case by now.
    if (QString::compare(codigo, m_d->o.usuario, Qt::CaseInsensitive) == 0)
        throw ErrorInstalacion(u"%1 es el usuario con el que se ejecuta esta orden."_s.arg(codigo));
    // The three places are looked at separately so that a partly created or partly removed user
    // can still be removed: one company row is enough to go on.
    const bool enGeneral = m_d->existe(codigo);
    const bool login = m_d->tieneLogin(codigo);
    int companias = 0;
    for (Privado::Compania &c : m_d->companias)
        companias += Privado::registrado(c, codigo) ? 1 : 0;
    if (!enGeneral && !login && companias == 0)
        throw ErrorInstalacion(u"El usuario %1 no existe."_s.arg(codigo));

    // The role first, so that a person half taken away holds no more than before.
    m_d->rolEnTodas(codigo, false);
    // And whatever was granted to him by name, so that nobody who gets the code later
    // inherits it.
    revocarTodo(m_d->general, codigo, m_d->informe);
    // Privileges are recorded in each database, so each connection has to revoke its own.
    for (Privado::Compania &c : m_d->companias)
        revocarTodo(*c.db, codigo, m_d->informe);
    for (Privado::Compania &c : m_d->companias) {
        // His rights go with the row (the foreign key cascades).
        if (c.db->ejecutar(u"DELETE FROM USUARIO WHERE USER_COD = ?"_s, {codigo}) > 0)
            m_d->decir(u"%1: %2 eliminado"_s.arg(c.codigo, codigo));
    }
    // If a run stops halfway it can be repeated: roles already revoked are skipped and deleting an
    // absent row affects nothing.
    m_d->general.ejecutar(u"DELETE FROM USUARIO WHERE USUA_COD = ?"_s, {codigo});
    // Uses the answer taken before the deletions; DROP USER fails for a login that does not exist.
    if (login) {
        m_d->general.ejecutar(u"DROP USER %1"_s.arg(identificador(codigo)));
        m_d->decir(u"Usuario de Firebird %1 eliminado del servidor"_s.arg(codigo));
    }
    m_d->decir(u"%1 eliminado"_s.arg(codigo));
}

} // namespace instalador
