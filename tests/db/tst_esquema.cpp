// The schema scripts: they load into new databases, embedded and on a server, an upgrade
// keeps what an installation already holds, and every object is usable by the program's
// users. Loading scripts is the installer's step, so those cases connect as the owner.

#include "base/bd/creacion.h"
#include "base/bd/errorbd.h"
#include "base/bd/guionsql.h"
#include "base/errores/manejoerrores.h"
#include "db/guiones.h"
#include "instalador/esquema.h"
#include "instalador/permisos.h"
#include "prueba/entornoprueba.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// First column of each row, trimmed and in capitals, because system tables can pad names with
// blanks and contains() compares exactly.
QStringList nombres(bd::Conexion &db, const QString &sql)
{
    QStringList l;
    for (const QVariantList &f : db.filas(sql))
        l << f.at(0).toString().trimmed().toUpper();
    return l;
}

// RDB$RELATIONS lists views as well as tables. The flag goes through COALESCE because it may be
// NULL for user objects, which a plain "= 0" would leave out.
QStringList tablas(bd::Conexion &db)
{
    return nombres(db,
                   u"SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
}

QStringList procedimientos(bd::Conexion &db)
{
    return nombres(db,
                   u"SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
}

// A missing or NULL value converts to 0, so "no row" and "count of zero" look alike to the caller.
int contar(bd::Conexion &db, const QString &sql)
{
    return db.valor(sql).toInt();
}

/// Text with every run of blanks made one space, to compare a body as stored with its file.
QString compacto(const QString &t)
{
    // simplified() also strips both ends, so the line break before a stored body does not hinder
    // the search in its file.
    return t.simplified();
}

/// The routine a statement defines (its name), or empty for any other statement.
QString rutinaDefinida(QString sentencia)
{
    // Past the comments that lead the statement.
    for (;;) {
        sentencia = sentencia.trimmed();
        if (sentencia.startsWith(u"--"_s))
            sentencia = sentencia.section(u'\n', 1);
        else if (sentencia.startsWith(u"/*"_s))
            sentencia = sentencia.section(u"*/"_s, 1);
        else
            break;
    }
    // Anchored at the start, so a CREATE inside a body does not count. The quote stays outside the
    // captured name, and the result is in capitals: create or alter procedure "valide_viaje" gives
    // VALIDE_VIAJE.
    static const QRegularExpression re(u"^(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE|ALTER)\\s+"
                                       "(?:PROCEDURE|FUNCTION|TRIGGER)\\s+\"?(\\w+)"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sentencia);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

} // namespace

// The slots do not depend on one another: each test, and each row of a data-driven one, creates
// its own databases.
class TstEsquema : public QObject
{
    Q_OBJECT
private slots:
    void companiaEmbebida();
    void generalEmbebida();
    void actualizarConservaFilas();
    void versionFallidaNoSeRegistra();
    void numeroRepetido_data();
    void numeroRepetido();
    void actualizarConNumerosRepetidos();
    void enServidor();
    void cadaRutinaEnUnArchivo_data();
    void cadaRutinaEnUnArchivo();
    void permisosDeLosUsuarios();
    void faltaUnPermiso();
};

// Checks a new company database from several sides: version, a list of tables and procedures that
// must be there, the settings rows, and the procedures that give out ids.
void TstEsquema::companiaEmbebida()
{
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.compania()));
    QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"compania"_s));
    // Keeps the comparison above from passing as 0 equal to 0 if no script had been found.
    QVERIFY(db::versionActual(u"compania"_s) >= 1);

    const QStringList t = tablas(db);
    // Only presence is asked for, so a later version may add tables without touching this list.
    // The name is passed as the message, to tell which one is missing.
    for (const char *tabla : {"USUARIO",
                              "SUCURSALES",
                              "REVISION",
                              "CONFIGURACION",
                              "NOMBRES_CAMPOS",
                              "ACCESO_USUARIO",
                              "ARTICULO",
                              "GRUPO",
                              "SUBGRUPO",
                              "MARCAS",
                              "FABRICANTES",
                              "TARIFA_IVA",
                              "BARRAS_ARTICULO",
                              "ARTICULO_ALERTAS",
                              "ARTICULOS_SUCURSAL",
                              "STANDS",
                              "BODEGA",
                              "BODEGA_GRUPOS",
                              "MOVIMIENTO_ARTICULO",
                              "BODEGA_CONTROL",
                              "BODEGA_OPERARIO",
                              "MOVIMIENTO_INVENTARIO",
                              "VIAJES_DESPACHO",
                              "VIAJES_DESPACHO_REMISIONES",
                              "VEHICULOS",
                              "TERCEROS",
                              "REMISIONES_VENTA",
                              "REMISIONES_VENTA_DETALLE",
                              "BODEGA_CONTROL_CONTEO",
                              "BODEGA_CONTROL_CONTEO_DET",
                              "MENSAJERIA",
                              "VERSION_ESQUEMA"})
        QVERIFY2(t.contains(QLatin1String(tabla)), tabla);

    const QStringList p = procedimientos(db);
    for (const char *proc : {"CAMBIE_ID_MOVINV",
                             "CAMBIE_ID_VIAJED",
                             "CAMBIE_ID_BODCONT",
                             "MOVIMIENTO_CONTROL",
                             "MOVIMIENTO_RESUMEN_CONTROL",
                             "MOVIMIENTO_DASHBOARD",
                             "INVENTARIO_CONTROL",
                             "INVENTARIO_CONTROL_DET",
                             "RESUMEN_CONTEO",
                             "VALIDE_VIAJE",
                             "REMISIONES_SIN_DESPACHO",
                             "HISTORIA_MENSAJES"})
        QVERIFY2(p.contains(QLatin1String(proc)), proc);

    // Every configuration key the program reads has a row in a new company.
    QVERIFY(contar(db, u"SELECT COUNT(*) FROM CONFIGURACION"_s) >= 36);
    // A missing row also reads as an empty text, so this fails both when the setting is absent and
    // when it has no value.
    QCOMPARE(
        db.valor(u"SELECT CONF_VALOR FROM CONFIGURACION WHERE CONF_MODULO = 'INVENTARIO' "
                 "AND CONF_CATEGORIA = 'GENERAL' AND CONF_PROPIEDAD = 'COLOR VENTANA PRINCIPAL'"_s)
            .toString()
            .isEmpty(),
        false);
    // The id procedures hand out a new key at every call.
    const int a = db.valor(u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s).toInt();
    // Only growth is required, not a step of one: a sequence may leave gaps.
    const int b = db.valor(u"EXECUTE PROCEDURE CAMBIE_ID_MOVINV"_s).toInt();
    QVERIFY(b > a);
}

// Besides version and tables, follows one row with non-ASCII text in its key and its name through
// storing, searching and a refused change.
void TstEsquema::generalEmbebida()
{
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.general()));
    const QStringList t = tablas(db);
    QVERIFY(t.contains(u"USUARIO"_s));
    QVERIFY(t.contains(u"COMPANIA"_s));
    QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"general"_s));
    // Spanish text round-trips through the ISO8859_1 columns.
    db.ejecutar(u"INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE) VALUES (?, ?)"_s,
                {u"ÑAN"_s, u"Compañía Añil Ltda."_s});
    // The accented key is also the search value here, so parameters must be converted in the WHERE
    // as well as in the stored columns.
    QCOMPARE(
        db.valor(u"SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?"_s, {u"ÑAN"_s}).toString(),
        u"Compañía Añil Ltda."_s);
    // A character Latin-1 cannot hold is refused with a clear message, and nothing is stored.
    try {
        db.ejecutar(u"UPDATE COMPANIA SET COM_NOMBRE = ? WHERE COMP_COD = ?"_s,
                    {u"Precios en €"_s, u"ÑAN"_s});
        QFAIL("the euro sign must be refused");
    } catch (const bd::ErrorBD &e) {
        // The message must show the very character that could not be stored, so that the user can
        // find it in his text.
        QVERIFY2(e.textoBD().contains(u"€"_s), qPrintable(e.texto()));
    }
    // The old name must still be there whole; a version with the character replaced or cut off
    // would differ.
    QCOMPARE(
        db.valor(u"SELECT COM_NOMBRE FROM COMPANIA WHERE COMP_COD = ?"_s, {u"ÑAN"_s}).toString(),
        u"Compañía Añil Ltda."_s);
}

// actualizarEsquema() returns the versions it applied, so the three calls must give 1, then 2,
// then nothing.
void TstEsquema::actualizarConservaFilas()
{
    // An installation made by version 1 holds rows; a later version changes a table that
    // holds them.
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.vacia()));
    QList<db::Guion> v1 = db::esquema(u"compania"_s);
    // Leaves only the scripts of version 1, which makes the database look like an early
    // installation whatever versions have been added since.
    v1.removeIf([](const db::Guion &g) { return g.version > 1; });
    QCOMPARE(instalador::actualizarEsquema(db, v1), QList<int>{1});
    // The warehouse goes in before the control point that refers to it by its code '01'.
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
                "VALUES (1, '01', 1, 'Recepción')"_s);

    // An invented version 2, independent of the real one. Its second statement uses the column
    // added by the first, so the upgrade must make the new column usable before it goes on within
    // the same script.
    QList<db::Guion> v2 = v1;
    v2.append({2,
               u"002_prueba.sql"_s,
               u"ALTER TABLE BODEGA_CONTROL ADD BODC_ZONA VARCHAR(20);\n"
               "UPDATE BODEGA_CONTROL SET BODC_ZONA = 'Norte';"_s});
    QCOMPARE(instalador::actualizarEsquema(db, v2), QList<int>{2});
    QCOMPARE(instalador::versionInstalada(db), 2);
    // One value proves both halves: the old name survived and the new column was filled. A zone
    // left NULL would make the whole concatenation NULL.
    QCOMPARE(db.valor(u"SELECT BODC_NOMBRE || '/' || BODC_ZONA FROM BODEGA_CONTROL"_s).toString(),
             u"Recepción/Norte"_s);
    // Nothing left to do the second time.
    QCOMPARE(instalador::actualizarEsquema(db, v2), QList<int>{});
}

// A script that breaks halfway must raise an error that points to its place, and its version must
// not count as installed.
void TstEsquema::versionFallidaNoSeRegistra()
{
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(bases.vacia()));
    QList<db::Guion> v = db::esquema(u"compania"_s);
    v.append(
        {90, u"090_malo.sql"_s, u"CREATE TABLE NUEVA (X INTEGER);\nSELECT * FROM NO_EXISTE;"_s});
    try {
        instalador::actualizarEsquema(db, v);
        QFAIL("a failing script must raise");
    } catch (const bd::ErrorBD &e) {
        QVERIFY(e.textoDriver().contains(u"090_malo.sql, línea 2"_s));
        QVERIFY(e.textoBD().contains(u"NO_EXISTE"_s));
    }
    // The versions applied earlier in the same call keep their record; only version 90 is left
    // out.
    QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"compania"_s));
}

// Pairs of headers with different ids, so that only the document number can clash. The expected
// message doubles as the verdict: a text means the second is refused.
void TstEsquema::numeroRepetido_data()
{
    // Two headers in one statement: the second is refused, and the first goes with it.
    QTest::addColumn<QString>("primero");
    QTest::addColumn<QString>("segundo");
    QTest::addColumn<QString>("mensaje"); ///< empty: the second is accepted
    // The document is written as prefix, space, number, as in "0000 000001", or as the number
    // alone where there is no prefix.
    const auto repetido = [](const QString &documento) {
        return u"El documento %1 ya fue registrado por otro usuario."_s.arg(documento);
    };
    QTest::newRow("entrada")
        << u"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (1, '0000', '000001')"_s
        << u"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (2, '0000', '000001')"_s
        << repetido(u"0000 000001"_s);
    // The number repeats under another prefix and is accepted: the two together identify the
    // document.
    QTest::newRow("entrada de otro prefijo")
        << u"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (1, '0000', '000001')"_s
        << u"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (2, 'A1', '000001')"_s
        << QString();
    QTest::newRow("factura, prefijo en otra columna")
        << u"INSERT INTO IMPORTACION (IMPO_ID, IMPO_PREF, IMPO_NUMERO) VALUES (1, 'IM', '000007')"_s
        << u"INSERT INTO IMPORTACION (IMPO_ID, IMPO_PREF, IMPO_NUMERO) VALUES (2, 'IM', '000007')"_s
        << repetido(u"IM 000007"_s);
    QTest::newRow("rutero de los dos tipos")
        << u"INSERT INTO RUTERO (RUTE_ID, PREF_PRE, RUTE_NUMERO) VALUES (1, '0000', '000003')"_s
        << u"INSERT INTO RUTERO (RUTE_ID, PREF_PRE, RUTE_NUMERO) VALUES (2, '0000', '000003')"_s
        << repetido(u"0000 000003"_s);
    QTest::newRow("remesa del mismo tipo")
        << u"INSERT INTO CARGA_REMESA (CGRM_ID, CGRM_PREF, CGRM_NUMERO, TIDO_COD) "
           "VALUES (1, '0000', '000005', 85)"_s
        << u"INSERT INTO CARGA_REMESA (CGRM_ID, CGRM_PREF, CGRM_NUMERO, TIDO_COD) "
           "VALUES (2, '0000', '000005', 85)"_s
        << repetido(u"0000 000005"_s);
    // Same prefix and number as the row above, but type 87 instead of 85: for this table the type
    // is part of what must be unique.
    QTest::newRow("remesa del otro tipo")
        << u"INSERT INTO CARGA_REMESA (CGRM_ID, CGRM_PREF, CGRM_NUMERO, TIDO_COD) "
           "VALUES (1, '0000', '000005', 85)"_s
        << u"INSERT INTO CARGA_REMESA (CGRM_ID, CGRM_PREF, CGRM_NUMERO, TIDO_COD) "
           "VALUES (2, '0000', '000005', 87)"_s
        << QString();
    QTest::newRow("contrato, sin prefijo")
        << u"INSERT INTO CONTRATOS_COLEGIOS (CNCL_ID, CNCL_NUMERO) VALUES (1, '000009')"_s
        << u"INSERT INTO CONTRATOS_COLEGIOS (CNCL_ID, CNCL_NUMERO) VALUES (2, '000009')"_s
        << repetido(u"000009"_s);
    // Year and period may repeat, so both rows are stored; NOMINA keeps a plain index, as
    // actualizarConNumerosRepetidos() checks.
    QTest::newRow("nomina del mismo periodo")
        << u"INSERT INTO NOMINA (NOMI_ID, NOMI_ANO, NOMI_PERIODO) VALUES (1, 2026, 3)"_s
        << u"INSERT INTO NOMINA (NOMI_ID, NOMI_ANO, NOMI_PERIODO) VALUES (2, 2026, 3)"_s
        << QString();
}

// Stores both headers as a signed-in user and not as the owner, so the refusal and its message are
// those a user of the program would get.
void TstEsquema::numeroRepetido()
{
    QFETCH(QString, primero);
    QFETCH(QString, segundo);
    QFETCH(QString, mensaje);
    prueba::Bases bases;
    const QString ruta = bases.compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    db.ejecutar(primero);
    try {
        db.ejecutar(segundo);
        // Reached only when the second insert went through, which is right just for the rows with
        // an empty message.
        QVERIFY2(mensaje.isEmpty(), "the second header should have been refused");
    } catch (const bd::ErrorBD &e) {
        // The opposite case: a refusal where none was expected fails with the server's text.
        QVERIFY2(!mensaje.isEmpty(), qPrintable(e.texto()));
        // The class of failure is checked before the message, to tell an error recognised wrongly
        // from one that is only worded wrongly.
        QCOMPARE(e.tipo(), ClaseFallo::ClaveDuplicada);
        QCOMPARE(errores::mensajeAplicacion(errores::Fallo::de(e)), mensaje);
    }
    // The third word of "INSERT INTO ENTRADAS (...)", counting from 0, is the table. This needs
    // single spaces between the first words of each statement above.
    const QString tabla = primero.section(u' ', 2, 2);
    // The first header was stored by a call of its own and survives the refusal of the second: one
    // row then, two when both are accepted.
    QCOMPARE(contar(db, u"SELECT COUNT(*) FROM "_s + tabla), mensaje.isEmpty() ? 2 : 1);
}

void TstEsquema::actualizarConNumerosRepetidos()
{
    // An installation of version 19 where two stations stored one entry number: the upgrade
    // goes through, the entries keep their plain index, every other table gets its key.
    prueba::Bases bases;
    const QString ruta = bases.vacia();
    bd::Conexion duenio;
    duenio.conectar(prueba::Bases::duenio(ruta));
    QList<db::Guion> v19 = db::esquema(u"compania"_s);
    // Keeps versions 1 to 19, the state before the upgrade to version 20 that is under test.
    v19.removeIf([](const db::Guion &g) { return g.version > 19; });
    instalador::actualizarEsquema(duenio, v19);
    // The tables must exist before the people are registered, and the people before one of them
    // signs in below.
    prueba::personas::registrar(duenio);
    {
        // The inner block ends this connection before the owner's upgrade, so that it holds
        // nothing on the tables that are about to change.
        bd::Conexion db;
        db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
        // Only the two entries truly repeat. The SALIDAS rows differ in prefix and the
        // CARGA_REMESA rows in type, so these tables can still take a unique key.
        for (const char *sql :
             {"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (1, '0000', '000001')",
              "INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (2, '0000', '000001')",
              "INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO) VALUES (1, '0000', '000001')",
              "INSERT INTO SALIDAS (SALI_ID, PREF_PRE, SALI_NUMERO) VALUES (2, '0001', '000001')",
              "INSERT INTO CARGA_REMESA (CGRM_ID, CGRM_PREF, CGRM_NUMERO, TIDO_COD) "
              "VALUES (1, '0000', '000001', 85)",
              "INSERT INTO CARGA_REMESA (CGRM_ID, CGRM_PREF, CGRM_NUMERO, TIDO_COD) "
              "VALUES (2, '0000', '000001', 87)"})
            db.ejecutar(QString::fromLatin1(sql));
    }
    const QList<int> aplicadas = instalador::actualizarEsquema(duenio, db::esquema(u"compania"_s));
    // Asks only that 20 is among the versions applied, since later ones run in the same call.
    QVERIFY(aplicadas.contains(20));
    QCOMPARE(instalador::versionInstalada(duenio), db::versionActual(u"compania"_s));

    // The indexes on a table's document number, "unico" when unique.
    const auto indices = [&duenio](const QString &tabla) {
        // CONTAINING has no wildcards, so the underscore in '_NUM' is literal. Comparing the whole
        // list also shows that no plain index is left beside a unique one.
        QStringList l;
        for (const QVariantList &f :
             duenio.filas(u"SELECT TRIM(RDB$INDEX_NAME), COALESCE(RDB$UNIQUE_FLAG, 0) FROM "
                          "RDB$INDICES WHERE RDB$RELATION_NAME = ? AND RDB$INDEX_NAME "
                          "CONTAINING '_NUM' ORDER BY 1"_s,
                          {tabla}))
            l << f.at(0).toString() + (f.at(1).toInt() ? u" unico"_s : QString());
        return l;
    };
    // The repeated number would make a unique key impossible, so this table keeps the plain index
    // and the upgrade still goes through.
    QCOMPARE(indices(u"ENTRADAS"_s), QStringList{u"IX_ENTRADAS_NUM"_s});
    QCOMPARE(indices(u"SALIDAS"_s), QStringList{u"UQ_SALIDAS_NUM unico"_s});
    QCOMPARE(indices(u"CARGA_REMESA"_s), QStringList{u"UQ_CARGA_REMESA_NUM unico"_s});
    // These two keep a plain index although this test stored nothing in them: their numbers may
    // repeat by design, as the payroll row of numeroRepetido_data() shows.
    QCOMPARE(indices(u"NOMINA"_s), QStringList{u"IX_NOMINA_NUM"_s});
    QCOMPARE(indices(u"LIQUIDACION"_s), QStringList{u"IX_LIQUIDACION_NUM"_s});
    // Every other header of the registry gets its key (68 of the 71 plain indexes), the
    // longest names too; the receivables' own key is the 69th.
    QCOMPARE(contar(duenio,
                    u"SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = "
                    "'UNIQUE' AND TRIM(RDB$CONSTRAINT_NAME) LIKE 'UQ\\_%\\_NUM' ESCAPE '\\'"_s),
             69);
    // The 24 characters of the table name are cut to 23, which gives a key name of 30. The
    // shortened name must still be found under its own table.
    QCOMPARE(indices(u"LIQUIDACION_RUTA_COLEGIO"_s),
             QStringList{u"UQ_LIQUIDACION_RUTA_COLEGI_NUM unico"_s});
    // The remainder of the count above, 71 - 68 = 3: ENTRADAS, NOMINA and LIQUIDACION. The escaped
    // underscores matter because a bare one in LIKE matches any character.
    QCOMPARE(contar(duenio,
                    u"SELECT COUNT(*) FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) LIKE "
                    "'IX\\_%\\_NUM' ESCAPE '\\'"_s),
             3);
    // The stored documents are all there, and ordinary users still reach every object.
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    QCOMPARE(contar(db, u"SELECT COUNT(*) FROM ENTRADAS"_s), 2);
    QCOMPARE(contar(db, u"SELECT COUNT(*) FROM CARGA_REMESA"_s), 2);
    // Objects created by an upgrade need their grants as much as those of a new database; an empty
    // list means none was forgotten.
    QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
}

void TstEsquema::enServidor()
{
    // Without a server this is reported as skipped, not as passed; the embedded cases still cover
    // the scripts.
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const QString ruta = prueba::Servidor::ubicacion() + u".fdb"_s;
    const QString usuario = prueba::Servidor::usuario(), clave = prueba::Servidor::clave();
    bd::crearBaseDatos(ruta, usuario, clave);
    {
        // Confined to a block so that the connection is gone before the database is dropped; a
        // database still in use could not be removed.
        bd::Conexion db;
        db.conectar({ruta, usuario, clave});
        instalador::actualizarEsquema(db, db::esquema(u"compania"_s));
        QCOMPARE(instalador::versionInstalada(db), db::versionActual(u"compania"_s));
        QVERIFY(procedimientos(db).contains(u"VALIDE_VIAJE"_s));
    }
    bd::eliminarBaseDatos(ruta, usuario, clave);
    // Confirms that the drop really removed the database and did not merely return without an
    // error.
    QVERIFY(!bd::existeBaseDatos(ruta, usuario, clave));
}

void TstEsquema::cadaRutinaEnUnArchivo_data()
{
    QTest::addColumn<QString>("base");
    // The value is both the name given to db::esquema() and the folder under ":/db/" from which
    // the files are read.
    QTest::newRow("compania") << u"compania"_s;
    QTest::newRow("general") << u"general"_s;
}

void TstEsquema::cadaRutinaEnUnArchivo()
{
    // Each procedure, function and trigger has its current body in rutinas/NAME.sql and
    // nowhere else: that file defines it alone, and once a version has applied it no
    // version script defines the routine again. A version script keeps only a body that a
    // later application of the routine file replaces.
    QFETCH(QString, base);
    QSet<QString> aplicadas;             // routines whose file has run so far
    QMap<QString, QString> reemplazadas; // routine -> version script with an older body
    // The scripts come in the order in which they are applied, and the checks rely on it: "so far"
    // in aplicadas means up to this point of an installation.
    for (const db::Guion &g : db::esquema(base)) {
        const QList<bd::SentenciaGuion> sentencias = bd::dividirGuion(g.texto);
        if (g.nombre.startsWith(u"rutinas/"_s)) {
            // Cuts the 8 characters of "rutinas/" and the 4 of ".sql": "rutinas/VALIDE_VIAJE.sql"
            // gives VALIDE_VIAJE. As rutinaDefinida() answers in capitals, the file name must be
            // in capitals too.
            const QString propia = g.nombre.mid(8).chopped(4);
            QCOMPARE(sentencias.size(), 1);
            QCOMPARE(rutinaDefinida(sentencias.first().texto), propia);
            aplicadas.insert(propia);
            continue;
        }
        // A piece of a version script keeps the lines of its file, so that a failure names
        // the line to look at.
        QFile archivo(u":/db/%1/%2"_s.arg(base, g.nombre));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QStringList deArchivo = QString::fromUtf8(archivo.readAll()).split(u'\n');
        const QStringList dePieza = g.texto.split(u'\n');
        // Line i of the piece must be line i of the file; blank lines are skipped, since a piece
        // may be blank where the file has text. value(i) gives an empty text past the end, so a
        // piece that is too long fails the comparison.
        for (qsizetype i = 0; i < dePieza.size(); ++i)
            if (!dePieza.at(i).isEmpty())
                QCOMPARE(dePieza.at(i), deArchivo.value(i));
        for (const bd::SentenciaGuion &s : sentencias) {
            // An INPUT line still present here was not replaced by the routine file it names, so
            // that file was not found.
            QVERIFY2(!s.texto.startsWith(u"INPUT"_s, Qt::CaseInsensitive),
                     qPrintable(g.nombre + u": no such routine file: "_s + s.texto));
            const QString rutina = rutinaDefinida(s.texto);
            if (rutina.isEmpty())
                continue;
            QVERIFY2(!aplicadas.contains(rutina),
                     qPrintable(g.nombre + u" defines "_s + rutina + u" after its file ran"_s));
            // A later script overwrites an earlier one, so the message below names the last
            // version script that defined the routine.
            reemplazadas.insert(rutina, g.nombre);
        }
    }
    // With the check above, which forbids a definition after the routine's file has run, being in
    // aplicadas means that the file ran later and replaced the older body.
    for (auto it = reemplazadas.cbegin(); it != reemplazadas.cend(); ++it)
        QVERIFY2(aplicadas.contains(it.key()),
                 qPrintable(it.value() + u" defines "_s + it.key() + u", which has no file"_s));

    // A new database holds exactly the routines of the files, with the files' bodies.
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::duenio(base == u"general"_s ? bases.general() : bases.compania()));
    // Procedures, functions and triggers in one list of name and source, the same three kinds that
    // rutinaDefinida() recognises.
    const QList<QVariantList> rutinas =
        db.filas(u"SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                 "UNION ALL SELECT RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                 "UNION ALL SELECT RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"_s);
    QSet<QString> enLaBase;
    for (const QVariantList &r : rutinas) {
        const QString nombre = r.at(0).toString().trimmed();
        enLaBase.insert(nombre);
        QFile archivo(u":/db/%1/rutinas/%2.sql"_s.arg(base, nombre));
        QVERIFY2(archivo.open(QIODevice::ReadOnly), qPrintable(nombre + u" has no file"_s));
        const QString texto = QString::fromUtf8(archivo.readAll());
        // The system tables keep the body without its CREATE header, so it has to be contained in
        // the file, not equal to it. Both sides are compacted to ignore differences in blanks.
        QVERIFY2(compacto(texto).contains(compacto(r.at(1).toString())),
                 qPrintable(nombre + u": the body stored is not its file's"_s));
    }
    // Equal sets work both ways: no routine in the database lacks an applied file, and no applied
    // file lacks its routine.
    QCOMPARE(aplicadas, enLaBase);
    const QStringList archivos =
        QDir(u":/db/%1/rutinas"_s.arg(base)).entryList({u"*.sql"_s}, QDir::Files);
    // Finds a file lying in the folder that no version applies: it would raise this count without
    // appearing in either set.
    QCOMPARE(archivos.size(), enLaBase.size());
}

void TstEsquema::permisosDeLosUsuarios()
{
    // Every object of both schemas is usable by a signed-in user who is not the owner (read
    // from the system tables), and the work that once failed for every such user goes
    // through: a movement stored through the route and trip triggers, the prefixes read.
    prueba::Bases bases;
    const QString compania = bases.compania(true);
    const QString general = bases.general();
    {
        bd::Conexion duenio;
        duenio.conectar(prueba::Bases::duenio(compania));
        // Compared with an empty list rather than tested for emptiness, so that a failure shows
        // what is missing.
        QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
        duenio.desconectar();
        duenio.conectar(prueba::Bases::duenio(general));
        QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
    }
    bd::Conexion db;
    db.conectar(prueba::Bases::como(compania, prueba::personas::operario));
    // Reading is the point, not the number: without the right the query would throw.
    QVERIFY(db.valor(u"SELECT COUNT(*) FROM PREFIJOS"_s).isValid());
    db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR GEN_MVIN_ID, 1, "
                "CURRENT_TIMESTAMP, 'LAV000000777', 'LAV', 'S')"_s);
    QCOMPARE(db.valor(u"SELECT URUT_PUNTO FROM UNIDAD_RUTA WHERE MVIN_CODIGO = 'LAV000000777'"_s)
                 .toInt(),
             1);
    // The route state stays the triggers' own.
    try {
        // The insert above has just changed this table through the triggers, yet the same user may
        // not write it directly: the triggers' rights are not his.
        db.ejecutar(u"UPDATE UNIDAD_RUTA SET URUT_MAXIMO = 4"_s);
        QFAIL("only the route's triggers write the route state");
    } catch (const bd::ErrorBD &e) {
        QVERIFY2(e.textoBD().contains(u"no permission"_s), qPrintable(e.textoBD()));
    }
    bd::Conexion g;
    g.conectar(prueba::Bases::como(general, prueba::personas::operario));
    // A new general database has no companies, so 0 is the right answer; a missing right would
    // raise an error instead.
    QCOMPARE(g.valor(u"SELECT COUNT(*) FROM COMPANIA"_s).toInt(), 0);
}

// Takes two grants away from a complete database and follows the consequences: the check lists
// them, the user's work fails, the upgrade restores them, and the same work succeeds.
void TstEsquema::faltaUnPermiso()
{
    // A schema that forgets one grant is caught by the check, the user meets it as the
    // issue's operators did, and the installer's upgrade mends it.
    prueba::Bases bases;
    const QString ruta = bases.compania(true);
    bd::Conexion duenio;
    duenio.conectar(prueba::Bases::duenio(ruta));
    duenio.ejecutar(u"REVOKE USAGE ON EXCEPTION VIAJE_CERRADO FROM PUBLIC"_s);
    duenio.ejecutar(u"REVOKE SELECT ON PREFIJOS FROM PUBLIC"_s);
    // The exact list, tables before exceptions whatever the order of the revocations, also shows
    // that nothing else was missing.
    QCOMPARE(instalador::permisosFaltantes(duenio),
             (QStringList{u"TABLE PREFIJOS: SELECT"_s, u"EXCEPTION VIAJE_CERRADO: USAGE"_s}));
    // Signs in anew at each call, so the second attempt works with the rights as they stand after
    // the repair.
    const auto grabar = [&ruta] {
        bd::Conexion db;
        db.conectar(prueba::Bases::como(ruta, prueba::personas::operario));
        db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                    "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (NEXT VALUE FOR "
                    "GEN_MVIN_ID, 1, CURRENT_TIMESTAMP, 'LAV000000778', 'LAV', 'S')"_s);
    };
    try {
        grabar();
        QFAIL("the store must fail without the grant");
    } catch (const bd::ErrorBD &e) {
        // The INSERT names no exception, so this error comes from the code the server runs on its
        // behalf, and it must name the object whose grant is missing.
        QVERIFY2(e.textoBD().contains(u"VIAJE_CERRADO"_s), qPrintable(e.textoBD()));
    }
    // No version is pending, hence the empty list, and still the grants come back: the upgrade
    // renews the permissions even when it has no script to apply.
    QCOMPARE(instalador::actualizarEsquema(duenio, db::esquema(u"compania"_s)), QList<int>{});
    QCOMPARE(instalador::permisosFaltantes(duenio), QStringList());
    grabar();
    // One row and not two: the failed attempt left nothing behind, and only the one after the
    // repair was stored.
    QCOMPARE(duenio.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO"_s).toInt(), 1);
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
