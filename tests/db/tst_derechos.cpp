// What the server itself lets each person do, whatever client he attaches with: every case
// signs in with the client library as an ordinary user (no program in between), tries a
// write or read the program would never offer him, and the owner reads back that nothing
// changed. Runs on the 127.0.0.1 server when scripts/test.sh started one, else embedded
// (Firebird checks privileges there too).

#include "prueba/entornoprueba.h"

#include "base/bd/creacion.h"
#include "base/bd/firebird.h"
#include "base/bd/guionsql.h"
#include "db/guiones.h"
#include "instalador/esquema.h"

#include <QtTest>

using namespace Qt::StringLiterals;
namespace personas = prueba::personas;

namespace {

/// A general and a demo company database, embedded or on the test server.
class Instalacion
{
public:
    // With a server, both databases are created empty here and then filled. Embedded, m_bases
    // hands over a company database ready to use, and the general one still passes through
    // llenarGeneral() to get its people.
    Instalacion()
    {
        if (prueba::Servidor::disponible()) {
            // Both paths come from the same call, so the fixture counts on ubicacion() giving a
            // new location each time; with equal paths the second creation would meet the first
            // database.
            m_compania = prueba::Servidor::ubicacion() + u".fdb"_s;
            m_general = prueba::Servidor::ubicacion() + u".fdb"_s;
            // The files must exist before llenarCompania() and llenarGeneral() connect to them as
            // owner.
            for (const QString &ruta : {m_compania, m_general})
                bd::crearBaseDatos(ruta, prueba::Servidor::usuario(), prueba::Servidor::clave());
            llenarCompania();
            llenarGeneral();
        } else {
            m_compania = m_bases.compania(true);
            m_general = m_bases.general();
            llenarGeneral();
        }
    }
    // Drops only what the constructor created on the server; embedded databases are left to
    // m_bases. The catch sits inside the loop so that a failed drop neither escapes the
    // destructor, which would end the process, nor keeps the other database from being dropped.
    ~Instalacion()
    {
        if (!prueba::Servidor::disponible())
            return;
        for (const QString &ruta : {m_compania, m_general}) {
            try {
                bd::eliminarBaseDatos(ruta, prueba::Servidor::usuario(), prueba::Servidor::clave());
            } catch (const std::exception &) {
                // the next run's clean-up takes it
            }
        }
    }
    // A copy would hold the same two paths, and its destructor would drop the same databases a
    // second time.
    Instalacion(const Instalacion &) = delete;
    Instalacion &operator=(const Instalacion &) = delete;

    // The flag chooses the database here and in como() alike, so the owner reads back the very
    // database in which the user made his attempt.
    bd::Credenciales duenio(bool general) const
    {
        const QString &ruta = general ? m_general : m_compania;
        return prueba::Servidor::disponible()
                   ? bd::Credenciales{ruta, prueba::Servidor::usuario(), prueba::Servidor::clave()}
                   : prueba::Bases::duenio(ruta);
    }
    // The user's own credentials on the same path the owner uses: what is then refused or accepted
    // depends on the rights of that user, not on those of the owner who built the tables.
    bd::Credenciales como(const QString &usuario, bool general) const
    {
        const QString &ruta = general ? m_general : m_compania;
        return prueba::Servidor::disponible() ? prueba::Servidor::como(ruta, usuario)
                                              : prueba::Bases::como(ruta, usuario);
    }

private:
    // Server only. The order matters: the scripts of rows need the tables the schema makes, and
    // the people are registered last, in a database that is already complete.
    void llenarCompania()
    {
        bd::Conexion db;
        db.conectar(duenio(false));
        instalador::actualizarEsquema(db, db::esquema(u"compania"_s));
        bd::ejecutarGuion(db, db::base(u"compania"_s), u"base"_s);
        bd::ejecutarGuion(db, db::demo(u"compania"_s), u"demo"_s);
        personas::registrar(db);
    }
    // Runs in both modes. Embedded, m_bases.general() already brings its schema, so only the
    // people are added; on the server the database is still empty and the schema has to go in
    // first.
    void llenarGeneral()
    {
        bd::Conexion db;
        db.conectar(duenio(true));
        if (prueba::Servidor::disponible())
            instalador::actualizarEsquema(db, db::esquema(u"general"_s));
        personas::registrarEnGeneral(db);
    }

    // Kept as a member because the embedded paths below come from it and must stay usable as long
    // as the fixture lives.
    prueba::Bases m_bases;
    QString m_compania;
    QString m_general;
};

// An invalid value becomes a visible marker instead of an empty string, so a row that vanished
// cannot compare equal to a row holding an empty text.
QString texto(const QVariant &v)
{
    return v.isValid() ? v.toString() : u"<sin fila>"_s;
}

} // namespace

// Qt Test calls initTestCase() once and then the other slots in the order declared, all on the
// same two databases. The refused cases must therefore leave no trace: permitidos() later expects
// exactly one row in the deletion trail.
class TstDerechos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rechazados_data();
    void rechazados();
    void permitidos();
    void mensajesPrivados();

private:
    // Declared before the two connections on purpose: members are destroyed in reverse order, so
    // the owner's connections go first and the server databases are no longer held by them when
    // ~Instalacion() drops them.
    std::unique_ptr<Instalacion> m_inst;
    bd::Conexion m_duenio;
    bd::Conexion m_duenioGeneral;
};

// Prepares the rows the refused cases aim at: without a stored movement or a closed trip, an
// UPDATE or DELETE could find nothing to act on and raise no refusal at all.
void TstDerechos::initTestCase()
{
    m_inst = std::make_unique<Instalacion>();
    m_duenio.conectar(m_inst->duenio(false));
    m_duenioGeneral.conectar(m_inst->duenio(true));
    // A unit received at point 1, a closed trip with one remission.
    m_duenio.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                      "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR "
                      "GEN_MVIN_ID, 1, TIMESTAMP '2026-03-01 08:00:00', 'LAV000000901', 'LAV', "
                      "'S')"_s);
    // The trip starts open because a closed one takes no more remissions, as the refused cases
    // show. Hence three steps: open it, add the remission, close it.
    m_duenio.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, "
                      "VIDE_FECHA, VIDE_ABIERTO, VIDE_REMISIONES) VALUES (900, 'TRK01', 1, "
                      "DATE '2026-03-01', 'S', '')"_s);
    m_duenio.ejecutar(u"INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, "
                      "VIDR_IDREM) VALUES (900, 1, 1)"_s);
    m_duenio.ejecutar(u"UPDATE VIAJES_DESPACHO SET VIDE_ABIERTO = 'N' WHERE VIDE_ID = 900"_s);
}

// Each row is one attempt: who signs in, in which database, the statement, the owner's query that
// would reveal a change, and a fragment expected in the error.
void TstDerechos::rechazados_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("general");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("comprobar"); // read by the owner before and after
    QTest::addColumn<QString>("motivo");    // a piece of the server's refusal

    const QString op = personas::operario, de = personas::despacho, su = personas::supervisor,
                  ad = personas::administrador;
    // LIST joins option and answer of each right into one text, so a changed answer and an added
    // row both show: a new option 99 set to S would add "99S".
    const QString derechos =
        u"SELECT LIST(ACUS_OPCION || ACUS_SI) FROM ACCESO_USUARIO WHERE USER_COD = 'OPERARIO'"_s;
    // The count reveals an insert or a delete and the maximum a shift of dates: taking 30 days off
    // 2026-03-01 gives 2026-01-30. On an emptied table MAX is NULL and turns the whole text NULL,
    // which also differs from the value read before.
    const QString movimientos =
        u"SELECT COUNT(*) || '/' || MAX(MVIN_FECHA) FROM MOVIMIENTO_INVENTARIO"_s;
    // Flag, remission text and number of lines in one value. Reopening turns the N into S, and
    // adding or removing a line moves the final 1 to 2 or 0. COALESCE is needed because one NULL
    // would make the whole concatenation NULL and hide the rest.
    const QString viaje =
        u"SELECT VIDE_ABIERTO || COALESCE(VIDE_REMISIONES, '') || (SELECT COUNT(*) FROM "
        "VIAJES_DESPACHO_REMISIONES R WHERE R.VIDE_ID = 900) FROM VIAJES_DESPACHO "
        "WHERE VIDE_ID = 900"_s;
    // Includes the read mark and the text besides id and author, so the same query serves the
    // cases that mark, delete or rewrite a message.
    const QString mensajes =
        u"SELECT LIST(MENS_ID || MENS_AUTOR || MENS_LEIDO || MENS_MENSAJE) FROM MENSAJERIA"_s;

    // The members follow the order of the initialisers below, while the columns are filled by name
    // order in the last loop; a new member needs its column, its << and its QFETCH. The name stays
    // a const char * because newRow() takes one.
    struct Caso
    {
        const char *nombre;
        QString usuario;
        bool general;
        QString sql, comprobar, motivo;
    };
    // "no permission" is the server's own privilege refusal. The Spanish fragments are not, so
    // those cases also prove which rule of the schema stopped the statement. An empty fragment
    // accepts any error text, as for the GRANT, whose check counts role memberships (privilege M).
    const QList<Caso> casos{
        // Rights, users and settings are the administrators'.
        {"se da un derecho",
         op,
         false,
         u"UPDATE ACCESO_USUARIO SET ACUS_SI = 'S' WHERE USER_COD = 'OPERARIO'"_s,
         derechos,
         u"no permission"_s},
        {"se agrega un derecho",
         op,
         false,
         u"INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES "
         "('OPERARIO', 'INVENTARIO', 99, 'S')"_s,
         derechos,
         u"no permission"_s},
        {"cambia su punto",
         op,
         false,
         u"UPDATE USUARIO SET PTVT_ID = 4 WHERE USER_COD = 'OPERARIO'"_s,
         u"SELECT PTVT_ID FROM USUARIO WHERE USER_COD = 'OPERARIO'"_s,
         u"no permission"_s},
        {"lee claves de correo",
         op,
         false,
         u"SELECT USER_MAILPASS FROM USUARIO"_s,
         u"SELECT COUNT(*) FROM USUARIO"_s,
         u"no permission"_s},
        {"cambia la configuración",
         op,
         false,
         u"UPDATE CONFIGURACION SET CONF_VALOR = 'x'"_s,
         u"SELECT LIST(CONF_VALOR) FROM CONFIGURACION"_s,
         u"no permission"_s},
        {"borra la versión del esquema",
         op,
         false,
         u"DELETE FROM VERSION_ESQUEMA"_s,
         u"SELECT COUNT(*) FROM VERSION_ESQUEMA"_s,
         u"no permission"_s},
        {"se hace administrador",
         op,
         false,
         u"GRANT ADMINISTRADOR TO OPERARIO"_s,
         u"SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'OPERARIO' AND "
         "RDB$PRIVILEGE = 'M'"_s,
         u""_s},
        // The movement history.
        {"borra sin el derecho",
         op,
         false,
         u"DELETE FROM MOVIMIENTO_INVENTARIO"_s,
         movimientos,
         u"borrar movimientos"_s},
        {"cambia la fecha",
         su,
         false,
         u"UPDATE MOVIMIENTO_INVENTARIO SET MVIN_FECHA = MVIN_FECHA - 30"_s,
         movimientos,
         u"no permission"_s},
        {"el administrador cambia el punto",
         ad,
         false,
         u"UPDATE MOVIMIENTO_INVENTARIO SET BODC_COD = 2"_s,
         u"SELECT LIST(BODC_COD) FROM MOVIMIENTO_INVENTARIO"_s,
         u"no cambia de unidad"_s},
        {"registra en otro punto",
         op,
         false,
         u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
         "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 2, "
         "LOCALTIMESTAMP, 'LAV000000902', 'LAV', 'S')"_s,
         movimientos,
         u"solo en su punto"_s},
        {"registra una salida sin el derecho",
         op,
         false,
         u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
         "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 1, "
         "LOCALTIMESTAMP, 'LAV000000901', 'LAV', 'N')"_s,
         movimientos,
         u"registrar salidas"_s},
        {"fecha adelantada",
         op,
         false,
         u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
         "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 1, "
         "DATEADD(1 HOUR TO LOCALTIMESTAMP), 'LAV000000903', 'LAV', 'S')"_s,
         movimientos,
         u"posterior a la del servidor"_s},
        {"toca el registro de borrados",
         ad,
         false,
         u"DELETE FROM MOVIMIENTO_INVENTARIO_BORRADO"_s,
         u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO_BORRADO"_s,
         u"no permission"_s},
        // Trips.
        {"reabre un viaje cerrado",
         de,
         false,
         u"UPDATE VIAJES_DESPACHO SET VIDE_ABIERTO = 'S' WHERE VIDE_ID = 900"_s,
         viaje,
         u"está cerrado"_s},
        {"agrega una remisión a un viaje cerrado",
         de,
         false,
         u"INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, VIDR_IDREM) VALUES "
         "(900, 2, 2)"_s,
         viaje,
         u"está cerrado"_s},
        {"quita una remisión de un viaje cerrado",
         de,
         false,
         u"DELETE FROM VIAJES_DESPACHO_REMISIONES WHERE VIDE_ID = 900"_s,
         viaje,
         u"está cerrado"_s},
        {"abre un viaje sin el derecho",
         op,
         false,
         u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_ABIERTO) "
         "VALUES (901, 'TRK01', 2, 'S')"_s,
         u"SELECT COUNT(*) FROM VIAJES_DESPACHO"_s,
         u"despachar viajes"_s},
        // Control points are kept by users without an assigned point.
        {"cambia un punto de control",
         op,
         false,
         u"UPDATE BODEGA_CONTROL SET BODC_NOMBRE = 'x' WHERE BODC_COD = 1"_s,
         u"SELECT BODC_NOMBRE FROM BODEGA_CONTROL WHERE BODC_COD = 1"_s,
         u"sin punto de control asignado"_s},
        // Messages.
        {"lee los mensajes de todos",
         op,
         false,
         u"SELECT COUNT(*) FROM MENSAJERIA"_s,
         mensajes,
         u"no permission"_s},
        {"marca leído un mensaje ajeno",
         op,
         false,
         u"UPDATE MENSAJERIA SET MENS_LEIDO = 'S'"_s,
         mensajes,
         u"no permission"_s},
        {"borra un mensaje ajeno",
         op,
         false,
         u"DELETE FROM MENSAJERIA WHERE MENS_AUTOR = 'SUPERVISOR'"_s,
         mensajes,
         u"no permission"_s},
        {"cambia el texto de su mensaje",
         de,
         false,
         u"UPDATE MENSAJERIA SET MENS_MENSAJE = 'otro' WHERE MENS_AUTOR = 'DESPACHO'"_s,
         mensajes,
         u"no permission"_s},
        // The general database.
        {"se marca administrador",
         op,
         true,
         u"UPDATE USUARIO SET USUA_ADMIN = 'S' WHERE USUA_COD = 'OPERARIO'"_s,
         u"SELECT USUA_ADMIN FROM USUARIO WHERE USUA_COD = 'OPERARIO'"_s,
         u"no permission"_s},
        {"anota la conexión de otro",
         op,
         true,
         u"UPDATE USUARIO SET FECCON = CURRENT_DATE WHERE USUA_COD = 'SUPERVISOR'"_s,
         u"SELECT COALESCE(FECCON, 'nula') FROM USUARIO WHERE USUA_COD = 'SUPERVISOR'"_s,
         u"su propia conexión"_s},
        {"agrega una compañía",
         op,
         true,
         u"INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE) VALUES ('XXX', 'x')"_s,
         u"SELECT COUNT(*) FROM COMPANIA"_s,
         u"no permission"_s},
    };
    // The values are streamed in the order of the addColumn() calls; QTest matches them by
    // position and type, so two swapped texts would go unnoticed here.
    for (const Caso &c : casos)
        QTest::newRow(c.nombre) << c.usuario << c.general << c.sql << c.comprobar << c.motivo;
}

// Three steps per row: the owner reads the value, the user tries the statement on a connection of
// his own, and the owner reads again.
void TstDerechos::rechazados()
{
    QFETCH(QString, usuario);
    QFETCH(bool, general);
    QFETCH(QString, sql);
    QFETCH(QString, comprobar);
    QFETCH(QString, motivo);
    // Must follow the same flag as the user's connection, or the read-back would look at a
    // database nobody touched.
    bd::Conexion &duenio = general ? m_duenioGeneral : m_duenio;
    const QString antes = texto(duenio.valor(comprobar));
    bd::Conexion db;
    db.conectar(m_inst->como(usuario, general));
    try {
        // Reads go through filas() and the rest through ejecutar(). The test is case-sensitive and
        // allows no leading blanks, so a reading case must begin with exactly "SELECT".
        if (sql.startsWith(u"SELECT"_s))
            db.filas(sql);
        else
            db.ejecutar(sql);
        // Reached only when nothing was thrown. QFAIL records the failure and leaves the function,
        // so the final comparison runs for refused statements alone.
        QFAIL("the server let it through");
    } catch (const bd::ErrorBD &e) {
        // Both texts of the exception are joined, so the fragment is found whichever of the two
        // carries the server's words.
        const QString t = e.textoBD() + u' ' + e.what();
        QVERIFY2(motivo.isEmpty() || t.contains(motivo), qPrintable(t));
    }
    // An error alone is not enough: the stored value must also be the one read before the attempt.
    QCOMPARE(texto(duenio.valor(comprobar)), antes);
}

// The counterpart of rechazados(), in dependent steps: the operator stores unit LAV000000904, the
// supervisor deletes it, and the owner and the administrator then look at the trail of that
// deletion.
void TstDerechos::permitidos()
{
    // Each person still does his own work.
    bd::Conexion op;
    op.conectar(m_inst->como(personas::operario, false));
    op.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 1, "
                "LOCALTIMESTAMP, 'LAV000000904', 'LAV', 'S')"_s);
    // The operator wrote only the movement; the route row appears as a result of it, with the
    // point (1) at which the unit was registered.
    QCOMPARE(op.valor(u"SELECT URUT_PUNTO FROM UNIDAD_RUTA WHERE MVIN_CODIGO = 'LAV000000904'"_s)
                 .toInt(),
             1);
    // The operator's assigned point, readable through USUARIO_PUBLICO. It is the same column a
    // refused case tries to set to 4.
    QCOMPARE(op.valor(u"SELECT PTVT_ID FROM USUARIO_PUBLICO WHERE USER_COD = 'OPERARIO'"_s).toInt(),
             1);
    bd::Conexion opGeneral;
    opGeneral.conectar(m_inst->como(personas::operario, true));
    // ejecutar() gives the number of rows changed. Comparing it matters, because an UPDATE that
    // finds no row raises no error and would look like a permitted one.
    QCOMPARE(opGeneral.ejecutar(
                 u"UPDATE USUARIO SET FECCON = CURRENT_DATE WHERE USUA_COD = 'OPERARIO'"_s),
             1);

    bd::Conexion de;
    de.conectar(m_inst->como(personas::despacho, false));
    // Opened first, so that the remission can go in before the closing. Id 902 keeps it apart from
    // the closed trip 900 and from the refused 901.
    de.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_ABIERTO) "
                "VALUES (902, 'TRK01', 3, 'S')"_s);
    de.ejecutar(u"INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, VIDR_IDREM) VALUES "
                "(902, 1, 3)"_s);
    QCOMPARE(de.ejecutar(u"UPDATE VIAJES_DESPACHO SET VIDE_ABIERTO = 'N' WHERE VIDE_ID = 902"_s),
             1);

    // A deletion with the right leaves its trail, written by the server.
    bd::Conexion su;
    su.conectar(m_inst->como(personas::supervisor, false));
    QCOMPARE(su.ejecutar(u"DELETE FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = 'LAV000000904'"_s),
             1);
    // value(0) gives an empty row if the trail is empty, so the comparisons below fail instead of
    // reading out of range. The query has no order and relies on this being the only deletion so
    // far.
    const QVariantList rastro =
        m_duenio
            .filas(
                u"SELECT BORR_USUARIO, MVIN_CODIGO, BODC_COD, MVIN_ENTRADA, "
                "DATEDIFF(SECOND FROM BORR_FECHA TO LOCALTIMESTAMP) FROM MOVIMIENTO_INVENTARIO_BORRADO"_s)
            .value(0);
    // Trimmed in case the column pads the name with blanks.
    QCOMPARE(rastro.value(0).toString().trimmed(), personas::supervisor);
    QCOMPARE(rastro.value(1).toString(), u"LAV000000904"_s);
    QCOMPARE(rastro.value(2).toInt(), 1);
    // The absolute value allows the difference to have either sign, within two minutes. A missing
    // row would read as 0 here, but the comparisons above have already failed by then.
    QVERIFY(qAbs(rastro.value(4).toLongLong()) < 120);
    // Deleting the unit's only movement must also take away the route row checked after the
    // insert.
    QCOMPARE(
        m_duenio.valor(u"SELECT COUNT(*) FROM UNIDAD_RUTA WHERE MVIN_CODIGO = 'LAV000000904'"_s)
            .toInt(),
        0);

    // The administrator keeps rights and reads the trail.
    bd::Conexion ad;
    ad.conectar(m_inst->como(personas::administrador, false));
    // This changes the operator's rights for the rest of the run, so it has to come after the
    // refused cases, which already ran with the original ones.
    QCOMPARE(ad.ejecutar(u"UPDATE ACCESO_USUARIO SET ACUS_SI = 'S' WHERE USER_COD = 'OPERARIO' "
                         "AND ACUS_OPCION = 30"_s),
             1);
    // He can read the trail, although one of the refused cases shows that he cannot delete from
    // it.
    QCOMPARE(ad.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO_BORRADO"_s).toInt(), 1);
    bd::Conexion adGeneral;
    adGeneral.conectar(m_inst->como(personas::administrador, true));
    QCOMPARE(adGeneral.ejecutar(
                 u"UPDATE USUARIO SET USUA_NOMBRE = 'Luis' WHERE USUA_COD = 'OPERARIO'"_s),
             1);
}

// The owner's unrestricted query gives the expected ids; the operator's view and procedures must
// agree with it even when they are called with another user's name.
void TstDerechos::mensajesPrivados()
{
    // Asked for somebody else, the server still answers for the one who is connected.
    bd::Conexion op;
    op.conectar(m_inst->como(personas::operario, false));
    // Joins the first column of all rows into one text, such as "3,7,12". Two results compare
    // equal only if both queries sort alike; no rows give an empty text.
    const auto ids = [](bd::Conexion &db, const QString &sql) {
        QStringList r;
        for (const QVariantList &f : db.filas(sql))
            r << f.value(0).toString();
        return r.join(u',');
    };
    const QString propios = ids(m_duenio,
                                u"SELECT MENS_ID FROM MENSAJERIA WHERE MENS_DESTINO IN "
                                "('OPERARIO', 'Todos') OR MENS_AUTOR = 'OPERARIO' ORDER BY 1"_s);
    // Without this guard two empty lists would compare equal and the checks below would prove
    // nothing.
    QVERIFY(!propios.isEmpty());
    QCOMPARE(ids(op, u"SELECT MENS_ID FROM MIS_MENSAJES ORDER BY 1"_s), propios);
    QCOMPARE(ids(op, u"SELECT ID FROM HISTORIA_MENSAJES('ADMIN') ORDER BY 1"_s), propios);
    QVERIFY(!ids(op, u"SELECT ID FROM MENSAJES_PENDIENTES('ADMIN')"_s).isEmpty());
    // MIN gives one id at most. If there were no such message the text would be empty, toInt()
    // would give 0, and the read mark compared below would not be N.
    const QString ajeno = ids(m_duenio,
                              u"SELECT MIN(MENS_ID) FROM MENSAJERIA WHERE MENS_DESTINO "
                              "= 'ADMIN'"_s);
    // The call raises no error for another user's message; it simply has no effect, which only the
    // owner's reading of the mark can show.
    op.ejecutar(u"EXECUTE PROCEDURE MENSAJE_LEIDO(?, 'ADMIN')"_s, {ajeno.toInt()});
    QCOMPARE(
        m_duenio.valor(u"SELECT MENS_LEIDO FROM MENSAJERIA WHERE MENS_ID = ?"_s, {ajeno.toInt()})
            .toString(),
        u"N"_s);
    // The author is the one connected, and a sent message stays as sent.
    op.ejecutar(u"INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_DESTINO) "
                "VALUES (0, 'ADMIN', 'hola', 'SUPERVISOR')"_s);
    // The insert named ADMIN as author, yet the stored row must name the operator: the server sets
    // the connected user over whatever the client sends.
    QCOMPARE(m_duenio.valor(u"SELECT MENS_AUTOR FROM MENSAJERIA WHERE MENS_MENSAJE = 'hola'"_s)
                 .toString(),
             personas::operario);
}

// Needs no GUI. The moc output is included after it because the Q_OBJECT class is defined in this
// .cpp and not in a header.
QTEST_GUILESS_MAIN(TstDerechos)
#include "tst_derechos.moc"
