// inventario-instalar, run as a user runs it: a demo installation, its refusals, upgrades,
// a generated history, and an installation on a Firebird server.

#include "articulos/reglas/dmart.h"
#include "base/bd/creacion.h"
#include "base/bd/errorbd.h"
#include "base/bd/guionsql.h"
#include "base/bd/ubicacion.h"
#include "db/guiones.h"
#include "instalador/esquema.h"
#include "instalador/permisos.h"
#include "prueba/entornoprueba.h"
#include "seguimiento/reglas/registromovimiento.h"
#include "seguimiento/reglas/reglasruta.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The result of one run, as the checks read it: the exit code, then a search in the text. The rows
// below expect 2 for a command line that cannot be used and 1 for an order that was refused or
// failed.
struct Salida
{
    // Stays at -1 when the tool timed out, did not start or crashed, a value that none of the
    // checks accept.
    int codigo = -1;
    QString texto; // stdout and stderr together
};

/// Runs the tool with `entrada` on its standard input and, when given, `clave` in
/// ISC_PASSWORD (else that variable is not set).
Salida instalar(const QStringList &args,
                const QString &xdg,
                const QByteArray &entrada = {},
                const std::optional<QString> &clave = std::nullopt)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set on every run, because "crear" writes the installation's folder into the settings found
    // there, and the settings of the machine must not be touched or read instead.
    env.insert(u"XDG_CONFIG_DIRS"_s, xdg);
    env.remove(u"ISC_PASSWORD"_s);
    // A variable that is absent and one that is present but empty are different things for the
    // tool, hence the optional instead of an empty text.
    if (clave)
        env.insert(u"ISC_PASSWORD"_s, *clave);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromUtf8(INSTALADOR_EXE), args);
    p.write(entrada);
    // The tool then finds the end of the input after the password line, or at once when entrada is
    // empty, instead of waiting for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(600'000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

/// One scan as a station stores it (the route rules, then the movement data set), signed in
/// as whoever `db` is. Empty when stored, else the refusal or the server's error.
QString escanear(bd::Conexion &db, const QString &codigo, int punto, seguimiento::Movimiento m)
{
    // Follows the order of a real scan: the rules decide first, and nothing is written when they
    // refuse. A later failure in the database comes out as its text, so a caller comparing with
    // QString() sees the reason when the check fails.
    try {
        TfdmArt articulos(db);
        seguimiento::ReglasRuta reglas(db, articulos);
        seguimiento::RegistroMovimiento registro(db);
        const seguimiento::Revision r = reglas.revisar(codigo, {}, punto, m);
        if (!r.aceptado())
            return r.mensaje;
        // Opens the new record that the following assignments fill; grabar then stores it.
        registro.nuevo();
        auto &c = registro.CActivo;
        c.asignar(u"BODC_COD"_s, punto);
        c.asignar(u"MVIN_ENTRADA"_s, m == seguimiento::Movimiento::Salida ? u"N"_s : u"S"_s);
        c.asignar(u"MVIN_CODIGO"_s, codigo);
        // The article is the one the rules derived from the unit's code, not something the caller
        // supplies, so the code and the article stored agree.
        c.asignar(u"MVIN_ARTICULO"_s, r.articulo);
        // A false from grabar raises no exception. Without this text it would look like a stored
        // movement.
        return registro.grabar() ? QString() : u"no grabado"_s;
    } catch (const bd::ErrorBD &e) {
        return e.textoBD();
    }
}

// The bytes as they are, without translating line ends, since the callers check for "\r\n". A
// missing file gives an empty array, which fails against the texts they expect.
QByteArray leerArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Replays the route rules of the scanning windows over every stored movement, in time
/// order, and returns the first violation (empty when the history obeys them).
/// What a database's schema is made of, one line per object or grant, sorted: tables and
/// views with their columns, keys and indexes, procedures, functions and triggers with their
/// bodies, exceptions, sequences, roles and every privilege. Two databases with the same
/// lines have the same schema.
QStringList huellaEsquema(bd::Conexion &db)
{
    // Blanks are trimmed and runs of them, line breaks included, become a single one. Padded
    // catalogue names and bodies laid out differently therefore compare equal, and only the words
    // of a routine count.
    const auto campo = [](const QVariant &v) { return v.toString().simplified(); };
    QStringList l;
    // Starts every line with the kind of object, so that a table and a procedure of the same name
    // stay different lines after the sort, and so that a difference shows what it is about.
    const auto agregar = [&](const QString &tipo, const QString &sql) {
        for (const QVariantList &f : db.filas(sql)) {
            QStringList partes{tipo};
            for (const QVariant &v : f)
                partes << campo(v);
            l << partes.join(u" | "_s);
        }
    };
    agregar(u"relation"_s,
            u"SELECT RDB$RELATION_NAME, RDB$VIEW_SOURCE FROM RDB$RELATIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    // The position is part of the line: a column added at the end by an upgrade, where a new
    // installation has it in the middle, counts as a difference.
    agregar(
        u"column"_s,
        u"SELECT R.RDB$RELATION_NAME, R.RDB$FIELD_NAME, R.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, "
        "F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, "
        "F.RDB$CHARACTER_SET_ID, R.RDB$NULL_FLAG, R.RDB$DEFAULT_SOURCE "
        "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"_s);
    // NOT NULL constraints are left out because the column lines already carry RDB$NULL_FLAG.
    // Firebird gives unnamed constraints numbered names, which depend on the order of creation and
    // would differ between two equal schemas.
    agregar(u"constraint"_s,
            u"SELECT C.RDB$RELATION_NAME, C.RDB$CONSTRAINT_NAME, C.RDB$CONSTRAINT_TYPE, "
            "C.RDB$INDEX_NAME, F.RDB$UPDATE_RULE, F.RDB$DELETE_RULE "
            "FROM RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$REF_CONSTRAINTS F "
            "ON F.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
            "WHERE C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'"_s);
    // The columns of an index are joined into one field. The inner query sorts them by position
    // first, because an index on (A, B) is not the same as one on (B, A).
    agregar(u"index"_s,
            u"SELECT I.RDB$RELATION_NAME, I.RDB$INDEX_NAME, I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE, "
            "I.RDB$INDEX_INACTIVE, I.RDB$FOREIGN_KEY, "
            "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT RDB$FIELD_NAME FROM "
            "RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "ORDER BY RDB$FIELD_POSITION) S) "
            "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0"_s);
    agregar(u"procedure"_s,
            u"SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    // Parameters come apart from the procedure's body, as RDB$PROCEDURE_SOURCE does not include
    // the heading with their names and types.
    agregar(u"parameter"_s,
            u"SELECT P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME, P.RDB$PARAMETER_TYPE, "
            "P.RDB$PARAMETER_NUMBER, F.RDB$FIELD_TYPE, F.RDB$FIELD_LENGTH, F.RDB$FIELD_SCALE "
            "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F "
            "ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0"_s);
    agregar(u"function"_s,
            u"SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    // Includes the sequence and whether the trigger is inactive: a trigger with the right body
    // that is switched off, or fires in another order, is a different schema.
    agregar(u"trigger"_s,
            u"SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
            "RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    agregar(u"exception"_s,
            u"SELECT RDB$EXCEPTION_NAME, RDB$MESSAGE FROM RDB$EXCEPTIONS "
            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    // Names alone. The current value of a sequence belongs to the data and changes with use.
    agregar(
        u"sequence"_s,
        u"SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    agregar(u"role"_s,
            u"SELECT RDB$ROLE_NAME FROM RDB$ROLES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    // RDB$RELATION_NAME holds the name of whatever was granted, procedures and roles included, so
    // these conditions drop the grants on system objects and keep the rest. Grants to single users
    // are in the list too, so two databases compare equal only with the same people registered.
    agregar(u"grant"_s,
            u"SELECT RDB$USER, RDB$USER_TYPE, RDB$PRIVILEGE, RDB$GRANT_OPTION, RDB$RELATION_NAME, "
            "RDB$FIELD_NAME, RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES "
            "WHERE RDB$RELATION_NAME NOT STARTING WITH 'RDB$' "
            "AND RDB$RELATION_NAME NOT STARTING WITH 'MON$' "
            "AND RDB$RELATION_NAME NOT STARTING WITH 'SEC$'"_s);
    // The queries ask for no order, so the lines are put into one here and a printed difference
    // comes out in a steady order.
    l.sort();
    return l;
}

/// The lines of `a` that `b` lacks, marked "-", and those of `b` that `a` lacks, "+".
QStringList diferencias(const QStringList &a, const QStringList &b)
{
    // From {A, B} and {B, C} comes {"- A", "+ C"}. An empty result means that neither list has a
    // line the other lacks; the order and repeated lines do not matter.
    QStringList d;
    for (const QString &x : a)
        if (!b.contains(x))
            d << u"- "_s + x;
    for (const QString &x : b)
        if (!a.contains(x))
            d << u"+ "_s + x;
    return d;
}

// Walks through the stored movements in time order, keeping for each unit how far it has come, and
// stops at the first one the route does not allow. It returns the unit's code with the reason, or
// an empty text. It works from the tables alone and does not call ReglasRuta, so it checks the
// generated history independently.
QString violacionRuta(bd::Conexion &db)
{
    // Point to its order in the route, and below it the reverse. Movements name the point while
    // the rules speak of neighbours, so both directions are needed. value() gives 0 for a point
    // that is not there.
    QHash<int, int> orden;
    QHash<int, int> puntoDeOrden;
    QSet<int> vehiculo;
    for (const QVariantList &b :
         db.filas(u"SELECT BODC_COD, BODC_ORDEN, BODC_VEHICULO FROM BODEGA_CONTROL"_s)) {
        orden[b.at(0).toInt()] = b.at(1).toInt();
        puntoDeOrden[b.at(1).toInt()] = b.at(0).toInt();
        if (b.at(2).toString() == u"S"_s)
            vehiculo.insert(b.at(0).toInt());
    }
    // How far one unit has come. maximo and maxSalida hold point codes, not orders, and 0 in them
    // means "none yet".
    struct Estado
    {
        int maximo = 0;
        int maxSalida = 0;
        QSet<int> entradas;
    };
    QHash<QString, Estado> unidades;
    bd::Transaccion t(db, bd::Transaccion::Modo::Lectura);
    // The date decides and the MVIN_ID settles movements with the same time. Without the second
    // column an entry and an exit in the same instant could come out reversed and be reported as a
    // violation.
    bd::Sentencia q(db,
                    u"SELECT MVIN_CODIGO, BODC_COD, MVIN_ENTRADA, MVIN_MOTIVODEV, MVIN_VIAJE, "
                    "MVIN_VEHICULO, MVIN_ARTICULO FROM MOVIMIENTO_INVENTARIO "
                    "ORDER BY MVIN_FECHA, MVIN_ID"_s);
    q.ejecutar(t);
    while (q.siguiente()) {
        const QString c = q.valor(0).toString();
        const int p = q.valor(1).toInt();
        const bool entrada = q.valor(2).toString() == u"S"_s;
        const bool devolucion = !q.valor(3).isNull();
        // The first movement of a unit creates its state with everything at zero, which the rules
        // below read as "not on the route yet".
        Estado &e = unidades[c];
        // A unit's code is its article followed by nine characters: LAV000000001 has 3 + 9 = 12,
        // and any other length or beginning is reported.
        if (!c.startsWith(q.valor(6).toString()) || c.size() != q.valor(6).toString().size() + 9)
            return c + u": artículo mal derivado"_s;
        if (devolucion) {
            // A return goes back exactly one step from the furthest point reached: a unit that got
            // to order 3 may be returned at order 2 and nowhere else.
            if (orden.value(e.maximo) != orden.value(p) + 1)
                return c + u": devolución fuera de su punto"_s;
        } else if (entrada) {
            // The first entry must be at the start of the route. After that, each entry is exactly
            // one step beyond the furthest point: from order 2 to order 3, not to 4 and not to 2
            // again.
            const bool ok =
                e.maximo == 0 ? orden.value(p) < 2 : orden.value(p) - orden.value(e.maximo) == 1;
            if (!ok)
                return c + u": entrada no permitida en %1"_s.arg(p);
            e.entradas.insert(p);
        } else {
            const int n = orden.value(p);
            if (n <= 1)
                return c + u": salida en el primer punto"_s;
            // The first exit needs an earlier entry at the same point. Later ones need the last
            // exit to have been at the point before: after leaving order 2 a unit may leave order
            // 3, but not order 4.
            const int previo = puntoDeOrden.value(n - 1);
            const bool ok = e.maxSalida ? e.maxSalida == previo : e.entradas.contains(p);
            if (!ok)
                return c + u": salida no permitida en %1"_s.arg(p);
            // Checked after the order of the route, so a movement wrong in both ways is reported
            // for its place in the route.
            if (vehiculo.contains(p) && (q.valor(4).isNull() || q.valor(5).toString().isEmpty()))
                return c + u": salida en punto de vehículo sin viaje"_s;
            e.maxSalida = p;
        }
        // Runs for entries, exits and returns alike. A return happens at an earlier point and so
        // leaves the furthest one as it was.
        e.maximo = std::max(e.maximo, p);
    }
    return {};
}

} // namespace

// The slots run in the order declared. Those on the demo share the one made in initTestCase and
// its two open connections; agregaCompaniaYActualiza, historia, servidor and servicioChat make
// their own folders, and actualizaCadaVersion its own databases.
class TstInstalador : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void demo();
    void rutaDeLaDemo();
    void viajesDeLaDemo();
    void rechazos_data();
    void rechazos();
    void noReemplazaSinPermiso();
    void agregaCompaniaYActualiza();
    void actualizaCadaVersion_data();
    void actualizaCadaVersion();
    void historia();
    void servidor();
    void servicioChat();

private:
    QTemporaryDir m_tmp;
    QString m_xdg, m_demo;
    // Open from initTestCase to cleanupTestCase. The embedded engine lets one process hold a file,
    // so during that time the tool can be run on the demo only to see it refuse.
    bd::Conexion m_c, m_g; // the demo's company and general databases, as ADMIN
};

void TstInstalador::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    m_xdg = m_tmp.filePath(u"xdg"_s);
    QDir().mkpath(m_xdg);
    m_demo = m_tmp.filePath(u"demo"_s);
    // Without --sin-registrar, unlike the other installations here: demo() checks the settings
    // that this run writes under m_xdg.
    const Salida s = instalar({u"crear"_s, u"--carpeta"_s, m_demo, u"--demo"_s}, m_xdg);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    // The connection waits until the tool has ended and been checked, since it then keeps the file
    // for this process.
    m_c.conectar({bd::rutaCompania(m_demo, u"NOR"_s), u"ADMIN"_s, u"demo"_s});
    m_g.conectar({bd::rutaGeneral(m_demo), u"ADMIN"_s, u"demo"_s});
}

// Releases the files while their folder still exists; m_tmp deletes it when the object is
// destroyed.
void TstInstalador::cleanupTestCase()
{
    m_c.desconectar();
    m_g.desconectar();
}

void TstInstalador::demo()
{
    // The installation's files, with the line ends the program's readers expect.
    QCOMPARE(leerArchivo(QDir(m_demo).filePath(u"conexion.cfg"_s)), m_demo.toUtf8() + "\r\n");
    QCOMPARE(leerArchivo(QDir(m_demo).filePath(u"SERVIDORES.cfg"_s)), m_demo.toUtf8() + "\r\n");
    // Opened by its full path and with a fixed format, so it is the file the tool wrote and not
    // the settings QSettings would choose for this process.
    QSettings ajustes(QDir(m_xdg).filePath(u"VEXA/Tramvel2026.conf"_s), QSettings::IniFormat);
    QCOMPARE(ajustes.value(u"Directorio"_s).toString(), m_demo);
    // The layout of the serials pivot, which an administrator may edit.
    QVERIFY(leerArchivo(QDir(m_demo).filePath(u"Inventario/Reportes/seriales.mds"_s))
                .contains("filas: BODCOD, BODNOM"));

    // Connected as a demo user, not as the owner: the grants let it work.
    bd::Conexion &g = m_g, &c = m_c;
    QCOMPARE(g.valor(u"SELECT USUA_ADMIN FROM USUARIO WHERE USUA_COD = 'ADMIN'"_s).toString(),
             u"S"_s);
    QCOMPARE(g.valor(u"SELECT COUNT(*) FROM COMPANIA WHERE COMP_COD = 'NOR'"_s).toInt(), 1);
    // One user per check, with the code as the message, so a failure says who is missing.
    for (const char *u : {"ADMIN", "OPERARIO", "DESPACHO", "SUPERVISOR"})
        QVERIFY2(
            c.valor(u"SELECT COUNT(*) FROM USUARIO WHERE USER_COD = ?"_s, {QString::fromLatin1(u)})
                    .toInt() == 1,
            u);
    QVERIFY(c.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL"_s).toInt() >= 4);
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 4000);
    QVERIFY(c.valor(u"SELECT COUNT(*) FROM MIS_MENSAJES WHERE MENS_LEIDO = 'N'"_s).toInt() > 0);
    // Movements reach up to today, so the browsers show a living system.
    QCOMPARE(c.valor(u"SELECT CAST(MAX(MVIN_FECHA) AS DATE) FROM MOVIMIENTO_INVENTARIO"_s)
                     .toDate()
                     .daysTo(QDate::currentDate()) <= 1,
             true);
    // The author is not given. The next check expects ADMIN, the user of this connection, so the
    // database has to supply it.
    c.ejecutar(u"INSERT INTO MENSAJERIA (MENS_ID, MENS_MENSAJE, MENS_DESTINO, MENS_LEIDO) "
               "VALUES (0, 'Hola', 'OPERARIO', 'N')"_s);
    QCOMPARE(c.valor(u"SELECT MENS_AUTOR FROM MIS_MENSAJES WHERE MENS_MENSAJE = 'Hola'"_s)
                 .toString()
                 .trimmed(),
             u"ADMIN"_s);
}

void TstInstalador::rutaDeLaDemo()
{
    bd::Conexion &c = m_c;
    // Compared with an empty text rather than tested for emptiness, so that a failure prints the
    // unit and the rule it broke.
    QCOMPARE(violacionRuta(c), QString());
}

void TstInstalador::viajesDeLaDemo()
{
    bd::Conexion &c = m_c;
    int abiertos = 0, cerrados = 0;
    for (const QVariantList &v :
         c.filas(u"SELECT VIDE_ID, VIDE_ABIERTO FROM VIAJES_DESPACHO ORDER BY VIDE_ID"_s)) {
        const int viaje = v.at(0).toInt();
        // Counts the rows of VALIDE_VIAJE with a difference, so zero means that the whole trip
        // agrees with its remission.
        const int diferencias =
            c.valor(u"SELECT COUNT(*) FROM VALIDE_VIAJE(?) WHERE DIFEREN <> 0"_s, {viaje}).toInt();
        if (v.at(1).toString() == u"S"_s) {
            ++abiertos;
            QVERIFY2(diferencias > 0, "the open trip is still short of its remission");
        } else {
            ++cerrados;
            QCOMPARE(diferencias, 0);
        }
    }
    // The loop alone would pass with no trips at all. These two lines demand one open trip and at
    // least one closed, so that both branches have run.
    QCOMPARE(abiertos, 1);
    QVERIFY(cerrados >= 1);
}

void TstInstalador::rechazos_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");

    QTest::newRow("opcion desconocida")
        << QStringList{u"crear"_s, u"--carpeta"_s, u"x"_s, u"--nada"_s} << 2 << u"nada"_s;
    // An empty list of arguments: the tool called with nothing after its name.
    QTest::newRow("sin orden") << QStringList{} << 2 << u"Falta la orden"_s;
    QTest::newRow("orden desconocida")
        << QStringList{u"borrar"_s, u"--carpeta"_s, u"x"_s} << 2 << u"Orden desconocida"_s;
    QTest::newRow("sin carpeta") << QStringList{u"crear"_s} << 2 << u"--carpeta"_s;
    // A password on the command line is in the process list for every user to read.
    QTest::newRow("clave en la linea de ordenes")
        << QStringList{u"crear"_s, u"--carpeta"_s, u"x"_s, u"--clave"_s, u"secreta"_s} << 2
        << u"--clave ya no se acepta: en la línea de órdenes la clave la ven todos los usuarios "
           "del equipo. Use --clave-entrada"_s;
    // Five letters where one to three are allowed. The folder lies under @TMP@ so that rechazos
    // can look for files created before the refusal.
    QTest::newRow("compania invalida")
        << QStringList{u"crear"_s, u"--carpeta"_s, u"@TMP@/c"_s, u"--compania"_s, u"NORTE"_s} << 1
        << u"1 a 3"_s;
    // /etc/passwd is a file, so no folder can be made below it, whatever the rights of the user
    // running the tests.
    QTest::newRow("carpeta imposible")
        << QStringList{u"crear"_s, u"--carpeta"_s, u"/etc/passwd/inv"_s} << 1 << u"/etc/passwd"_s;
    // The folder exists but is empty; the message has to name the file that was looked for.
    QTest::newRow("carpeta sin instalacion")
        << QStringList{u"actualizar"_s, u"--carpeta"_s, u"@TMP@"_s} << 1 << u"conexion.cfg"_s;
    QTest::newRow("chat sin https")
        << QStringList{u"chat"_s, u"--servicio-chat"_s, u"http://soporte.example/api"_s} << 2
        << u"https://"_s;
    // Five characters instead of fourteen. The identifier accepted in servicioChat,
    // NOR-0000000042, has 4 + 10 = 14.
    QTest::newRow("identificador corto")
        << QStringList{u"chat"_s, u"--identificador-instalacion"_s, u"NOR-1"_s} << 2
        << u"14 caracteres"_s;
    QTest::newRow("chat sin ajustes") << QStringList{u"chat"_s} << 2 << u"--servicio-chat"_s;
    QTest::newRow("historia sin numero")
        << QStringList{u"historia"_s, u"--carpeta"_s, u"@TMP@"_s, u"--movimientos"_s, u"abc"_s} << 2
        << u"--movimientos"_s;
}

void TstInstalador::rechazos()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    // A new empty folder for each row, put in place of @TMP@, so nothing that one row creates can
    // be seen by another.
    QTemporaryDir vacia;
    for (QString &a : args)
        a.replace(u"@TMP@"_s, vacia.path());
    const Salida s = instalar(args, m_xdg);
    QCOMPARE(s.codigo, codigo);
    QVERIFY2(s.texto.contains(mensaje), qPrintable(s.texto));
    // The company's code has to be checked before any database is made: the row with the invalid
    // one would leave this file behind otherwise.
    QVERIFY(!QFile::exists(QDir(vacia.path()).filePath(u"c/datos/general.fdb"_s)));

    const Salida ayuda = instalar({u"--help"_s}, m_xdg);
    QCOMPARE(ayuda.codigo, 0);
    for (const char *orden :
         {"crear", "actualizar", "version", "historia", "chat", "--servicio-chat", "--reemplazar"})
        QVERIFY(ayuda.texto.contains(QLatin1String(orden)));
}

void TstInstalador::noReemplazaSinPermiso()
{
    bd::Conexion &c = m_c;
    // Read through the connection kept open since initTestCase, and again after the refusal. The
    // tool must stop at "ya existe" without having touched the database.
    const int antes = c.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt();
    const Salida s = instalar({u"crear"_s, u"--carpeta"_s, m_demo, u"--demo"_s}, m_xdg);
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.texto.contains(u"ya existe"_s), qPrintable(s.texto));
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), antes);
}

void TstInstalador::agregaCompaniaYActualiza()
{
    QTemporaryDir dir;
    const QString inst = dir.filePath(u"i"_s);
    Salida s = instalar({u"crear"_s, u"--carpeta"_s, inst, u"--sin-registrar"_s}, m_xdg);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    // A second "crear" on the same folder with another company adds it to the installation instead
    // of being refused. The code is given in small letters and must come out as SUR in the folder
    // and in the table.
    s = instalar({u"crear"_s,
                  u"--carpeta"_s,
                  inst,
                  u"--compania"_s,
                  u"sur"_s,
                  u"--nombre-compania"_s,
                  u"Comercial del Sur"_s,
                  u"--sin-registrar"_s},
                 m_xdg);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QVERIFY(QFile::exists(QDir(inst).filePath(u"datos/SUR/tramvel.fdb"_s)));
    {
        // The block closes the connection before "actualizar" needs the same file. The embedded
        // engine asks for no password, hence the empty one.
        bd::Conexion g;
        g.conectar({bd::rutaGeneral(inst), u"SYSDBA"_s, {}});
        QCOMPARE(g.valor(u"SELECT COUNT(*) FROM COMPANIA"_s).toInt(), 2);
        QCOMPARE(g.valor(u"SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = 'SUR'"_s).toString(),
                 u"Comercial del Sur"_s);
    }
    s = instalar({u"actualizar"_s, u"--carpeta"_s, inst}, m_xdg);
    // Three databases answer, the general one and one for each of the two companies. Any other
    // count means that one was skipped or was not up to date.
    QVERIFY2(s.codigo == 0 && s.texto.count(u"ya está al día"_s) == 3, qPrintable(s.texto));
    s = instalar({u"version"_s, u"--carpeta"_s, inst}, m_xdg);
    QVERIFY2(s.codigo == 0 && s.texto.count(u"versión"_s) == 3, qPrintable(s.texto));
}

void TstInstalador::actualizaCadaVersion_data()
{
    QTest::addColumn<int>("version");
    // One row for every version before the current one. If the current version were 4, the rows
    // would be 1, 2 and 3.
    for (int v = 1; v < db::versionActual(u"compania"_s); ++v)
        QTest::addRow("desde la versión %d", v) << v;
}

void TstInstalador::actualizaCadaVersion()
{
    // An installation made by an earlier program, upgraded by this one: it ends with the
    // schema of a new installation, every routine with its current body, and its operators
    // scan with their own users, as on the first day.
    QFETCH(int, version);
    prueba::Bases bases;
    const QString ruta = bases.vacia();
    // Built once, on the first row, and used by the rest, as a new installation is the same for
    // all of them. The lambda does not run again, so the reference it takes to that row's bases is
    // not used after the row ends.
    static const QStringList nueva = [&bases] {
        bd::Conexion duenio;
        duenio.conectar(prueba::Bases::duenio(bases.compania()));
        return huellaEsquema(duenio);
    }();
    {
        // The installer's own steps, as the owner.
        bd::Conexion duenio;
        duenio.conectar(prueba::Bases::duenio(ruta));
        QList<db::Guion> antes = db::esquema(u"compania"_s);
        // Leaves the scripts up to the version under test, which are those an earlier program had.
        // For version 2 the scripts 1 and 2 stay and the later ones go.
        antes.removeIf([version](const db::Guion &g) { return g.version > version; });
        // Brings the empty database to the old version. The next call receives the full list and
        // has to apply what is missing on top of it, as an upgrade does.
        instalador::actualizarEsquema(duenio, antes);
        instalador::actualizarEsquema(duenio, db::esquema(u"compania"_s));
        QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
        // Its people: the administrator with the role, each operator with his rights.
        prueba::personas::registrar(duenio);
        // Taken once the people are registered, because their grants are part of the lines
        // compared.
        const QStringList d = diferencias(nueva, huellaEsquema(duenio));
        QVERIFY2(d.isEmpty(), qPrintable(d.join(u'\n')));
    }
    bd::Conexion admin;
    admin.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    // The least a route needs: a warehouse, two consecutive points and an article. The warehouse
    // comes first because both points name it.
    for (const char *sql :
         {"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
          "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
          "BODE_SALIDA) VALUES (1, '01', 1, 'Recepción', 'S', 'N')",
          "INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE, BODC_ENTRADA, "
          "BODE_SALIDA) VALUES (2, '01', 2, 'Calidad', 'S', 'S')",
          "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"})
        admin.ejecutar(QString::fromUtf8(sql));
    bd::Conexion operario;
    operario.conectar(prueba::Bases::como(ruta, prueba::personas::operario));
    // The scans follow the route, entry at 1, entry at 2 and exit from 2. An empty text from each
    // means that the rules accepted it and that the user's own grants were enough to store it.
    QCOMPARE(escanear(operario, u"LAV000000001"_s, 1, seguimiento::Movimiento::Entrada), QString());
    QCOMPARE(escanear(operario, u"LAV000000001"_s, 2, seguimiento::Movimiento::Entrada), QString());
    bd::Conexion despacho;
    despacho.conectar(prueba::Bases::como(ruta, prueba::personas::despacho));
    QCOMPARE(escanear(despacho, u"LAV000000001"_s, 2, seguimiento::Movimiento::Salida), QString());
    // One row for each of the three scans, so none was reported as stored without being so.
    QCOMPARE(operario.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 3);
}

void TstInstalador::historia()
{
    QTemporaryDir dir;
    const QString inst = dir.filePath(u"h"_s);
    Salida s =
        instalar({u"crear"_s, u"--carpeta"_s, inst, u"--demo"_s, u"--sin-registrar"_s}, m_xdg);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    // Adds to the demo's history instead of replacing it, which the count below relies on.
    s = instalar({u"historia"_s,
                  u"--carpeta"_s,
                  inst,
                  u"--movimientos"_s,
                  u"6000"_s,
                  u"--dias"_s,
                  u"90"_s,
                  u"--semilla"_s,
                  u"7"_s},
                 m_xdg);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    {
        bd::Conexion c;
        c.conectar({bd::rutaCompania(inst, u"NOR"_s), u"SYSDBA"_s, {}});
        // The demo's 4000 and the 6000 just generated.
        QCOMPARE(c.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 10000);
        // The rules run over both histories together, so a generated unit that continued one of
        // the demo's in the wrong place would be found.
        QCOMPARE(violacionRuta(c), QString());
        // Unit codes never repeat across two generated histories.
        QCOMPARE(c.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO M WHERE MVIN_ENTRADA = 'S' "
                         "AND MVIN_MOTIVODEV IS NULL AND EXISTS (SELECT 1 FROM "
                         "MOVIMIENTO_INVENTARIO N WHERE N.MVIN_CODIGO = M.MVIN_CODIGO AND "
                         "N.BODC_COD = M.BODC_COD AND N.MVIN_ENTRADA = 'S' AND "
                         "N.MVIN_MOTIVODEV IS NULL AND N.MVIN_ID <> M.MVIN_ID)"_s)
                     .toInt(),
                 0);
    }
}

void TstInstalador::servidor()
{
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    QTemporaryDir dir;
    const QString ubicacion = prueba::Servidor::ubicacion();
    const QString inst = dir.filePath(u"cliente"_s);
    // ISC_PASSWORD holds a wrong password while the right one comes through the standard input, so
    // success proves that --clave-entrada wins. The line ends in "\r\n", and the carriage return
    // must not become part of the password.
    const Salida s = instalar({u"crear"_s,
                               u"--carpeta"_s,
                               inst,
                               u"--ubicacion"_s,
                               ubicacion,
                               u"--usuario"_s,
                               prueba::Servidor::usuario(),
                               u"--clave-entrada"_s,
                               u"--demo"_s,
                               u"--sin-registrar"_s},
                              m_xdg,
                              prueba::Servidor::clave().toUtf8() + "\r\n",
                              u"no es esta"_s);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    // The client's folder points to the server's location here, where an embedded installation
    // names its own folder.
    QCOMPARE(leerArchivo(QDir(inst).filePath(u"conexion.cfg"_s)), ubicacion.toUtf8() + "\r\n");
    {
        bd::Conexion c;
        c.conectar({bd::rutaCompania(ubicacion, u"NOR"_s),
                    prueba::Servidor::usuario(),
                    prueba::Servidor::clave()});
        QCOMPARE(c.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 4000);
    }
    {
        // The server checks every privilege of the demo's operator, with his own login.
        bd::Conexion operario;
        operario.conectar(prueba::Servidor::como(bd::rutaCompania(ubicacion, u"NOR"_s),
                                                 prueba::personas::operario));
        // A first entry at point 1, where the route begins, for a unit with no earlier movement.
        // The refusal, if any, would be the server's for lack of a privilege.
        QCOMPARE(escanear(operario, u"LAV999000001"_s, 1, seguimiento::Movimiento::Entrada),
                 QString());
    }
    // The server checks passwords: a wrong one is refused with the server's own text, from
    // ISC_PASSWORD or from the standard input alike; the right one in ISC_PASSWORD works.
    const QStringList version{
        u"version"_s, u"--carpeta"_s, inst, u"--usuario"_s, prueba::Servidor::usuario()};
    // Both runs are made while the list is built, before the first check. The first takes the
    // wrong password from ISC_PASSWORD and the second from the standard input; the answers must be
    // alike.
    for (const Salida &mala :
         {instalar(version, m_xdg, {}, u"incorrecta"_s),
          instalar(version + QStringList{u"--clave-entrada"_s}, m_xdg, "incorrecta\n")}) {
        QCOMPARE(mala.codigo, 1);
        // Part of the text Firebird gives for a failed login. Finding it shows that the password
        // got as far as the server and was refused there.
        QVERIFY2(mala.texto.contains(u"user name and password"_s), qPrintable(mala.texto));
    }
    const Salida buena = instalar(version, m_xdg, {}, prueba::Servidor::clave());
    QVERIFY2(buena.codigo == 0, qPrintable(buena.texto));
}

void TstInstalador::servicioChat()
{
    // Written beside "Directorio" without touching it; the order needs no installation.
    QTemporaryDir xdg;
    // Runs with a settings folder of its own: the one in m_xdg already has the demo's
    // "Directorio", and the last check needs to see that this order does not write it.
    const Salida s = instalar({u"chat"_s,
                               u"--servicio-chat"_s,
                               u"https://soporte.example:8443/api"_s,
                               u"--identificador-instalacion"_s,
                               u"NOR-0000000042"_s},
                              xdg.path());
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QSettings ajustes(QDir(xdg.path()).filePath(u"VEXA/Tramvel2026.conf"_s), QSettings::IniFormat);
    QCOMPARE(ajustes.value(u"ServicioChat"_s).toString(), u"https://soporte.example:8443/api"_s);
    QCOMPARE(ajustes.value(u"IdentificadorInstalacion"_s).toString(), u"NOR-0000000042"_s);
    QVERIFY(!ajustes.contains(u"Directorio"_s));
}

// Provides main() with a QCoreApplication, so the tests run without a display. The .moc included
// after it holds the code that Qt needs for a Q_OBJECT class declared in a .cpp.
QTEST_GUILESS_MAIN(TstInstalador)
#include "tst_instalador.moc"
