// inventario-instalar's administration orders, run as an administrator runs them: backups
// that restore to the same rows and route, damaged backups refused, people created,
// changed and removed, embedded and on the 127.0.0.1 server.

#include "base/bd/creacion.h"
#include "base/bd/errorbd.h"
#include "base/bd/ubicacion.h"
#include "base/nucleo/dm.h"
#include "instalador/instalacion.h"
#include "instalador/respaldo.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What one run of the tool gives back. Checks compare codigo first and then look for words in
// texto. Across these tests 0 means done, 1 an order refused or failed, and 2 a command line that
// could not be used.
struct Salida
{
    // No check expects -1, so a run that timed out, did not start or crashed cannot be mistaken
    // for a success or for a refusal.
    int codigo = -1;
    QString texto; // stdout and stderr together
};

/// Runs the tool with `entorno` added to this process's environment (a value of "-" takes
/// the variable away) and `entrada` on its standard input.
Salida instalar(const QStringList &args,
                const QHash<QString, QString> &entorno = {},
                const QByteArray &entrada = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password set in the shell that runs the tests must not reach the tool, or the cases about
    // a missing or wrong password would depend on the machine. The removals come before the loop
    // over entorno so that a test can still put its own value back.
    env.remove(u"ISC_PASSWORD"_s);
    env.remove(u"INVENTARIO_CLAVE_USUARIO"_s);
    for (auto it = entorno.cbegin(); it != entorno.cend(); ++it)
        if (it.value() == u"-"_s)
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    // Messages are searched in one text, whichever of the two channels the tool wrote them to. It
    // also makes the single readAll at the end enough.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QString::fromUtf8(INSTALADOR_EXE), args);
    p.write(entrada);
    // With the channel closed, a tool that reads its standard input gets what was written and then
    // the end of the input. Left open, a tool waiting for a password line would hang until the
    // timeout.
    p.closeWriteChannel();
    // Ten minutes, in milliseconds. When the wait fails the empty result carries codigo -1 and no
    // text, and the QProcess destructor kills whatever still runs.
    if (!p.waitForFinished(600'000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

/// Rows of every table of the database, "TABLE=n", sorted.
QStringList conteos(bd::Conexion &db)
{
    QStringList lista;
    // System tables and views are left out: views have a RDB$VIEW_BLR and their rows belong to
    // other tables. The names are trimmed because the catalogue pads them with blanks, and they
    // are quoted in the count so that they are taken exactly as stored. Two databases give equal
    // lists when they have the same tables with the same number of rows.
    for (const QVariantList &t :
         db.filas(u"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                  "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"_s)) {
        const QString tabla = t.at(0).toString();
        lista << u"%1=%2"_s.arg(tabla).arg(
            db.valor(u"SELECT COUNT(*) FROM \"%1\""_s.arg(tabla)).toLongLong());
    }
    return lista;
}

/// The route state of every unit, one line each, in code order.
QStringList estadoRuta(bd::Conexion &db)
{
    QStringList lista;
    // The order by the first column makes the lists of two databases comparable line by line,
    // whatever order the rows are stored in.
    for (const QVariantList &f : db.filas(u"SELECT * FROM UNIDAD_RUTA ORDER BY 1"_s)) {
        // A null is written as <null> because toString() would turn it into an empty text, and a
        // restored row that changed one into the other would then pass as equal.
        QStringList campos;
        for (const QVariant &v : f)
            campos << (v.isNull() ? u"<null>"_s : v.toString());
        lista << campos.join(u'|');
    }
    return lista;
}

// Names of the backup sets in destino, oldest first: a set's folder is named by its date and time,
// as in 20200101-000000, so the order by name is the order in time. A folder still being made
// starts with a dot and does not match. A destino that does not exist gives an empty list.
QStringList conjuntos(const QString &destino)
{
    return QDir(destino).entryList({u"2*"_s}, QDir::Dirs, QDir::Name);
}

// Spoils a copy of a backup in one of three ways. The result must be checked: false means the file
// was not damaged as asked, and a test going on with a good backup would prove nothing.
bool daniar(const QString &archivo, const QString &como)
{
    QFile f(archivo);
    // ReadWrite keeps the contents. WriteOnly alone would empty the file on opening, and the two
    // damages that overwrite bytes in place need the rest of it intact.
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 tam = f.size();
    if (como == u"cortado"_s)
        return f.resize(tam / 2);
    // Zeroes bytes 200 to 263 and leaves the size as it was, so the damage cannot be told from the
    // length. Any value of como other than the two tested here falls through to the change in the
    // middle.
    if (como == u"cabecera"_s)
        return f.seek(200) && f.write(QByteArray(64, '\0')) == 64;
    // A few bytes in the middle: gbak may well restore them as other values; only the
    // set's digests tell.
    return f.seek(tam / 2) && f.write(QByteArray(8, '\xff')) == 8;
}

/// Signs in to a company database as `usuario` and asks the program's own access check.
QList<int> opcionesPermitidas(const bd::Credenciales &c, const QList<int> &opciones)
{
    prueba::Grabadora g;
    Tfdm fdm(g);
    fdm.Tramvel.conectar(c);
    // The access check works on the user set in the data module, so this has to be filled as well
    // as the connection's credentials.
    fdm.usuario = c.usuario;
    // Keeps the order of opciones, which lets callers compare with a plain list: asking for {10,
    // 11, 30} as someone allowed 11 and 30 gives {11, 30}.
    QList<int> si;
    for (int o : opciones)
        if (fdm.valide_acceso(u"INVENTARIO"_s, o))
            si << o;
    return si;
}

} // namespace

// Qt Test runs the slots in the order declared here, with initTestCase before them and each _data
// slot feeding the one of the same name. The embedded tests share the installation m_inst, so
// whatever one of them adds it must remove again. The server test makes an installation of its
// own. A connection opened here on m_inst has to be closed before the tool runs on it, except
// where the refusal is what is being tested.
class TstAdministracion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void respaldoYRestauracion();
    void respaldoDaniado_data();
    void respaldoDaniado();
    void respaldoDeBaseAbierta();
    void usuarioEmbebido();
    void rechazosUsuario_data();
    void rechazosUsuario();
    void ayuda();
    void usuarioEnServidor();

private:
    // Holds the shared installation and the backups made from it; the folder is deleted with the
    // object.
    QTemporaryDir m_tmp;
    QString m_inst;  // an embedded demo installation
    // Treated as read-only by the tests. Those that need a damaged backup work on a copy, since
    // later rows start again from this one.
    QString m_juego; // one verified backup set of it
    // Points the tool at a configuration folder under m_tmp, so that creating the demo does not
    // depend on the settings of the machine.
    QHash<QString, QString> m_xdg;
};

void TstAdministracion::initTestCase()
{
    // A failure anywhere in initTestCase stops the remaining tests, which would otherwise run
    // against an installation that does not exist.
    QVERIFY(m_tmp.isValid());
    m_xdg = {{u"XDG_CONFIG_DIRS"_s, m_tmp.filePath(u"xdg"_s)}};
    m_inst = m_tmp.filePath(u"demo"_s);
    const Salida s =
        instalar({u"crear"_s, u"--carpeta"_s, m_inst, u"--demo"_s, u"--sin-registrar"_s}, m_xdg);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    // With no --destino the set goes to the respaldos folder of the installation, where the next
    // lines look for it.
    const Salida r = instalar({u"respaldo"_s, u"--carpeta"_s, m_inst});
    QVERIFY2(r.codigo == 0, qPrintable(r.texto));
    const QStringList hay = conjuntos(QDir(m_inst).filePath(u"respaldos"_s));
    // Exactly one set must be there before first() is used, as an empty list has no first element.
    QCOMPARE(hay.size(), 1);
    m_juego = QDir(m_inst).filePath(u"respaldos/"_s + hay.first());
}

void TstAdministracion::respaldoYRestauracion()
{
    // The set: one verified file per database and their digests, for the owner only.
    QStringList archivos = QDir(m_juego).entryList(QDir::Files, QDir::Name);
    // The comparison is case-sensitive, so the names in capitals come before general.fbk. Any
    // extra file left in the set would fail here too.
    QCOMPARE(archivos, (QStringList{u"NOR.fbk"_s, u"SHA256SUMS"_s, u"general.fbk"_s}));
    const QFile::Permissions permisos = QFile::permissions(QDir(m_juego).filePath(u"NOR.fbk"_s));
    QVERIFY(permisos.testFlag(QFile::ReadOwner));
    QVERIFY(!(permisos &
              (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));

    // Restored elsewhere: the same rows in every table and the same route of every unit.
    const QString nueva = m_tmp.filePath(u"restaurada/NOR.fdb"_s);
    const Salida s = instalar({u"restaurar"_s,
                               u"--respaldo"_s,
                               QDir(m_juego).filePath(u"NOR.fbk"_s),
                               u"--base"_s,
                               nueva});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    {
        // Both connections end with this block. The embedded engine lets a single process hold a
        // file, and the tool is run again further down on the same installation.
        bd::Conexion original, copia;
        original.conectar(prueba::Bases::duenio(bd::rutaCompania(m_inst, u"NOR"_s)));
        copia.conectar(prueba::Bases::duenio(nueva));
        const QStringList filas = conteos(original);
        // Two empty databases would also have equal counts. This entry proves that the comparison
        // is made over the demo's 4000 movements, and the check on ruta.size() does the same for
        // the units.
        QVERIFY(filas.contains(u"MOVIMIENTO_INVENTARIO=4000"_s));
        QCOMPARE(conteos(copia), filas);
        const QStringList ruta = estadoRuta(original);
        QVERIFY(ruta.size() > 900);
        QCOMPARE(estadoRuta(copia), ruta);
    }
    // The restored database serves the program's people with their rights: the demo's
    // supervisor deletes movements and takes returns, and makes no entries.
    QCOMPARE(opcionesPermitidas(prueba::Bases::como(nueva, u"SUPERVISOR"_s), {10, 11, 30}),
             (QList<int>{11, 30}));

    // Never over a database: the restored one stays as it is.
    const QByteArray antes = [&] {
        // The file is closed again when the lambda returns, before the tool is started. A failed
        // open gives an empty array, which would make the final comparison fail rather than pass.
        QFile f(nueva);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The backup used is that of the general database, not of the one at nueva, so an overwrite
    // would surely show as different bytes.
    const Salida otra = instalar({u"restaurar"_s,
                                  u"--respaldo"_s,
                                  QDir(m_juego).filePath(u"general.fbk"_s),
                                  u"--base"_s,
                                  nueva});
    QCOMPARE(otra.codigo, 1);
    QVERIFY2(otra.texto.contains(u"ya existe"_s), qPrintable(otra.texto));
    QFile f(nueva);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);

    // Retention: two more backups with --conservar 2 leave the two newest sets.
    const QString destino = m_tmp.filePath(u"respaldos"_s);
    QStringList nuevos;
    // With a limit of 2 the sets after the runs number 1, 2 and 2: the third run has to drop one.
    // nuevos is read again every time and ends with the last listing.
    for (int i = 0; i < 3; ++i) {
        const Salida r = instalar({u"respaldo"_s,
                                   u"--carpeta"_s,
                                   m_inst,
                                   u"--destino"_s,
                                   destino,
                                   u"--conservar"_s,
                                   u"2"_s});
        QVERIFY2(r.codigo == 0, qPrintable(r.texto));
        nuevos = conjuntos(destino);
    }
    QCOMPARE(nuevos.size(), 2);
    // The listing includes hidden folders, so a partial set left by any of the three runs would
    // appear here and not in nuevos.
    QCOMPARE(QDir(destino).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), nuevos);
}

void TstAdministracion::respaldoDaniado_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<bool>("conSumas"); // the set's SHA256SUMS beside it
    // The values of como are those daniar knows, "medio" being its last branch. That row needs the
    // digests beside the file, because gbak alone may accept the changed bytes. A cut file must be
    // refused with the digests and without them.
    QTest::newRow("cortado") << u"cortado"_s << true;
    QTest::newRow("cortado, sin sumas") << u"cortado"_s << false;
    QTest::newRow("cabecera en ceros, sin sumas") << u"cabecera"_s << false;
    QTest::newRow("bytes cambiados en medio") << u"medio"_s << true;
}

void TstAdministracion::respaldoDaniado()
{
    QFETCH(QString, como);
    QFETCH(bool, conSumas);
    // One folder per row, so neither a digest file nor a database from an earlier row can
    // influence the next.
    QTemporaryDir dir;
    const QString archivo = dir.filePath(u"NOR.fbk"_s);
    // The copy keeps the name it had in the set, since SHA256SUMS is copied beside it unchanged
    // and has to describe a file of that name.
    QVERIFY(QFile::copy(QDir(m_juego).filePath(u"NOR.fbk"_s), archivo));
    if (conSumas)
        QVERIFY(
            QFile::copy(QDir(m_juego).filePath(u"SHA256SUMS"_s), dir.filePath(u"SHA256SUMS"_s)));
    QVERIFY(daniar(archivo, como));

    const QString nueva = dir.filePath(u"nueva/NOR.fdb"_s);
    const Salida s = instalar({u"restaurar"_s, u"--respaldo"_s, archivo, u"--base"_s, nueva});
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.texto.contains(u"dañado"_s) && s.texto.contains(u"No se restauró nada"_s),
             qPrintable(s.texto));
    // The refusal must come before anything is left at the destination. A half restored database
    // there would look like a good one, and would also block the next attempt, which refuses to
    // overwrite.
    QVERIFY(!QFile::exists(nueva));
    // The check every backup passes before its set is kept refuses it as well.
    if (como != u"medio"_s)
        QVERIFY_THROWS_EXCEPTION(instalador::ErrorInstalacion,
                                 instalador::Respaldo::verificar(archivo));
}

void TstAdministracion::respaldoDeBaseAbierta()
{
    // The embedded engine lets one process have a file open: a backup while the program
    // runs is refused with the reason, leaves nothing half made and keeps the old sets.
    const QString destino = m_tmp.filePath(u"abierta"_s);
    // A made-up earlier set, with a name that conjuntos would list and an empty SHA256SUMS inside.
    // It is the one that must still be there at the end.
    QVERIFY(QDir().mkpath(QDir(destino).filePath(u"20200101-000000"_s)));
    QFile viejo(QDir(destino).filePath(u"20200101-000000/SHA256SUMS"_s));
    QVERIFY(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    // What a run killed halfway left behind goes; a good set does not.
    QVERIFY(QDir().mkpath(QDir(destino).filePath(u".20210101-000000.parcial"_s)));
    // Lives until the end of the function, so the database stays open in this process during the
    // whole run of the tool, which is another process.
    bd::Conexion abierta;
    abierta.conectar(prueba::Bases::como(bd::rutaCompania(m_inst, u"NOR"_s), u"OPERARIO"_s));
    // The limit of 1 makes the case strict: if the failed run counted as a set, the old one would
    // be the one to go, and no backup would be left.
    const Salida s = instalar(
        {u"respaldo"_s, u"--carpeta"_s, m_inst, u"--destino"_s, destino, u"--conservar"_s, u"1"_s});
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.texto.contains(u"abierta por otro proceso"_s), qPrintable(s.texto));
    // Looks at hidden folders too. Both the partial folder planted above and whatever this run
    // began must be gone, leaving the old set alone.
    QCOMPARE(QDir(destino).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"20200101-000000"_s});
}

void TstAdministracion::usuarioEmbebido()
{
    const QString general = bd::rutaGeneral(m_inst);
    const QString nor = bd::rutaCompania(m_inst, u"NOR"_s);
    // The code is given in small letters on purpose. The rows and logins checked below are all
    // ROSA_2, so the tool has to turn it into capitals before it uses it.
    Salida s = instalar({u"usuario"_s,
                         u"crear"_s,
                         u"rosa_2"_s,
                         u"--carpeta"_s,
                         m_inst,
                         u"--nombre"_s,
                         u"Rosa Elena"_s,
                         u"--apellido"_s,
                         u"Muñoz"_s,
                         u"--derechos"_s,
                         u"INVENTARIO:0,10,40"_s,
                         u"--punto"_s,
                         u"1"_s,
                         u"--operador"_s,
                         u"1"_s});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    {
        bd::Conexion duenio, c;
        duenio.conectar(prueba::Bases::duenio(nor));
        // The surname also proves that a letter outside ASCII survives the trip from the command
        // line to the table. The two numbers come from --punto and --operador.
        QCOMPARE(duenio.filas(u"SELECT USER_NOMBRE, USER_APELLIDO, PTVT_ID, VEND_COD FROM USUARIO "
                              "WHERE USER_COD = 'ROSA_2'"_s),
                 (QList<QVariantList>{{u"Rosa Elena"_s, u"Muñoz"_s, 1, 1}}));
        c.conectar(prueba::Bases::como(nor, u"ROSA_2"_s));
        // Firebird answers NONE when no role is in effect, as expected for someone created without
        // --administrador. The value is trimmed because it may come padded.
        QCOMPARE(c.valor(u"SELECT CURRENT_ROLE FROM RDB$DATABASE"_s).toString().trimmed(),
                 u"NONE"_s);
    }
    QCOMPARE(opcionesPermitidas(prueba::Bases::como(nor, u"ROSA_2"_s), {0, 10, 11, 20, 40}),
             (QList<int>{0, 10, 40}));

    // Her rights of the module replaced, and the administrator's flag and role in every
    // database.
    s = instalar({u"usuario"_s,
                  u"cambiar"_s,
                  u"ROSA_2"_s,
                  u"--carpeta"_s,
                  m_inst,
                  u"--derechos"_s,
                  u"INVENTARIO:20"_s,
                  u"--administrador"_s});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    // Only 20 remains of {0, 10, 40}: --derechos replaces the rights of the module it names and
    // does not add to them.
    QCOMPARE(opcionesPermitidas(prueba::Bases::como(nor, u"ROSA_2"_s), {0, 10, 11, 20, 40}),
             (QList<int>{20}));
    // A Firebird role belongs to one database, so it has to be granted in the general one and in
    // the company's, and each is asked separately.
    for (const QString &ruta : {general, nor}) {
        bd::Conexion c;
        c.conectar(prueba::Bases::como(ruta, u"ROSA_2"_s));
        QCOMPARE(c.valor(u"SELECT CURRENT_ROLE FROM RDB$DATABASE"_s).toString().trimmed(),
                 u"ADMINISTRADOR"_s);
    }
    {
        bd::Conexion g;
        g.conectar(prueba::Bases::duenio(general));
        QCOMPARE(g.valor(u"SELECT USUA_ADMIN FROM USUARIO WHERE USUA_COD = 'ROSA_2'"_s).toString(),
                 u"S"_s);
    }
    s = instalar(
        {u"usuario"_s, u"cambiar"_s, u"rosa_2"_s, u"--carpeta"_s, m_inst, u"--no-administrador"_s});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    {
        bd::Conexion c;
        c.conectar(prueba::Bases::como(nor, u"ROSA_2"_s));
        QCOMPARE(c.valor(u"SELECT CURRENT_ROLE FROM RDB$DATABASE"_s).toString().trimmed(),
                 u"NONE"_s);
    }

    // Removed: no row, no right, no role anywhere, nor what was granted to her by name.
    {
        bd::Conexion duenio;
        duenio.conectar(prueba::Bases::duenio(nor));
        // Grants the tool did not make itself, one on a table, one on a single column and one on a
        // procedure. Left behind, they would pass to the next person created with the same code.
        duenio.ejecutar(u"GRANT SELECT, UPDATE (USER_NOMBRE) ON USUARIO TO USER ROSA_2"_s);
        duenio.ejecutar(u"GRANT EXECUTE ON PROCEDURE CAMBIE_ID_MOVINV TO USER ROSA_2"_s);
    }
    s = instalar({u"usuario"_s, u"eliminar"_s, u"ROSA_2"_s, u"--carpeta"_s, m_inst});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    bd::Conexion g, c;
    g.conectar(prueba::Bases::duenio(general));
    c.conectar(prueba::Bases::duenio(nor));
    QCOMPARE(g.valor(u"SELECT COUNT(*) FROM USUARIO WHERE USUA_COD = 'ROSA_2'"_s).toInt(), 0);
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM USUARIO WHERE USER_COD = 'ROSA_2'"_s).toInt(), 0);
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM ACCESO_USUARIO WHERE USER_COD = 'ROSA_2'"_s).toInt(),
             0);
    // RDB$USER_PRIVILEGES keeps one kind of row for tables, columns, procedures and membership of
    // roles, so a count of zero covers the grants made above and the administrator's role alike.
    QCOMPARE(
        c.valor(u"SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'ROSA_2'"_s).toInt(),
        0);
}

void TstAdministracion::rechazosUsuario_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("mensaje");
    // Builds a complete "usuario crear" line and appends the options under test. @INST@ is
    // replaced by the installation's folder in rechazosUsuario. In the rows, 2 goes with a command
    // line that cannot be understood and 1 with a request refused after reading it, malformed
    // --derechos included.
    const auto crear = [](const QString &codigo, const QStringList &mas = {}) {
        return QStringList{u"usuario"_s, u"crear"_s, codigo, u"--carpeta"_s, u"@INST@"_s} + mas;
    };
    // Eleven letters, one more than the ten allowed.
    QTest::newRow("codigo largo") << crear(u"ABCDEFGHIJK"_s) << 1 << u"1 a 10"_s;
    QTest::newRow("codigo con tilde") << crear(u"MUÑOZ"_s) << 1 << u"1 a 10"_s;
    QTest::newRow("codigo con comillas") << crear(u"A\"B"_s) << 1 << u"1 a 10"_s;
    // Written in small letters, so the comparison with the reserved names cannot depend on the
    // case.
    QTest::newRow("codigo reservado") << crear(u"sysdba"_s) << 1 << u"reservado"_s;
    QTest::newRow("ya existe") << crear(u"OPERARIO"_s) << 1 << u"ya existe"_s;
    QTest::newRow("derechos sin modulo")
        << crear(u"NUEVO"_s, {u"--derechos"_s, u"0,10"_s}) << 1 << u"MODULO:opción"_s;
    QTest::newRow("opcion no numerica")
        << crear(u"NUEVO"_s, {u"--derechos"_s, u"INVENTARIO:10,x"_s}) << 1 << u"MODULO:opción"_s;
    // The same module in capitals and in small letters counts as a repetition; otherwise the two
    // lists of options would compete for the same rights.
    QTest::newRow("modulo repetido")
        << crear(u"NUEVO"_s,
                 {u"--derechos"_s, u"INVENTARIO:0"_s, u"--derechos"_s, u"inventario:10"_s})
        << 1 << u"dos veces"_s;
    QTest::newRow("punto inexistente")
        << crear(u"NUEVO"_s, {u"--punto"_s, u"99"_s}) << 1 << u"punto de control 99"_s;
    QTest::newRow("operario inexistente")
        << crear(u"NUEVO"_s, {u"--operador"_s, u"999"_s}) << 1 << u"operario 999"_s;
    QTest::newRow("compania ajena")
        << crear(u"NUEVO"_s, {u"--compania"_s, u"XYZ"_s}) << 1 << u"XYZ"_s;
    // Not a number, hence 2, while the 99 above is a good number for a point that does not exist,
    // hence 1.
    QTest::newRow("punto no numerico")
        << crear(u"NUEVO"_s, {u"--punto"_s, u"uno"_s}) << 2 << u"--punto"_s;
    QTest::newRow("clave en la linea de ordenes")
        << crear(u"NUEVO"_s, {u"--clave"_s, u"secreta"_s}) << 2 << u"lista de procesos"_s;
    QTest::newRow("sin accion")
        << QStringList{u"usuario"_s, u"NUEVO"_s, u"--carpeta"_s, u"@INST@"_s} << 2 << u"acción"_s;
    QTest::newRow("administrador y no")
        << crear(u"NUEVO"_s, {u"--administrador"_s, u"--no-administrador"_s}) << 2 << u"excluyen"_s;
    QTest::newRow("cambiar a nadie")
        << QStringList{u"usuario"_s, u"cambiar"_s, u"NADIE"_s, u"--carpeta"_s, u"@INST@"_s} << 1
        << u"no existe"_s;
    QTest::newRow("eliminar a nadie")
        << QStringList{u"usuario"_s, u"eliminar"_s, u"NADIE"_s, u"--carpeta"_s, u"@INST@"_s} << 1
        << u"no existe"_s;
    QTest::newRow("conservar cero")
        << QStringList{u"respaldo"_s, u"--carpeta"_s, u"@INST@"_s, u"--conservar"_s, u"0"_s} << 2
        << u"--conservar"_s;
    // The backup named here need not exist: the missing --base is found first, as the 2 shows.
    QTest::newRow("restaurar sin base")
        << QStringList{u"restaurar"_s, u"--respaldo"_s, u"x.fbk"_s} << 2 << u"--base"_s;
    QTest::newRow("restaurar respaldo inexistente") << QStringList{u"restaurar"_s,
                                                                   u"--respaldo"_s,
                                                                   u"@INST@/no.fbk"_s,
                                                                   u"--base"_s,
                                                                   u"@INST@/n.fdb"_s}
                                                    << 1 << u"No se encontró"_s;
}

void TstAdministracion::rechazosUsuario()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QString, mensaje);
    for (QString &a : args)
        a.replace(u"@INST@"_s, m_inst);
    // A snapshot of the people and their rights. The rights are listed rather than counted, so one
    // option changed for another is noticed although the number of rows is the same. The
    // connections close on return, which leaves the files free for the tool.
    const auto filas = [this] {
        bd::Conexion g, c;
        g.conectar(prueba::Bases::duenio(bd::rutaGeneral(m_inst)));
        c.conectar(prueba::Bases::duenio(bd::rutaCompania(m_inst, u"NOR"_s)));
        return QStringList{
            g.valor(u"SELECT COUNT(*) FROM USUARIO"_s).toString(),
            c.valor(u"SELECT COUNT(*) FROM USUARIO"_s).toString(),
            c.valor(u"SELECT LIST(USER_COD || ACUS_OPCION || ACUS_SI) FROM ACCESO_USUARIO"_s)
                .toString()};
    };
    const QStringList antes = filas();
    const Salida s = instalar(args);
    QCOMPARE(s.codigo, codigo);
    QVERIFY2(s.texto.contains(mensaje), qPrintable(s.texto));
    // A refusal has to leave no trace: a row written in one database before the other refused
    // would show here.
    QCOMPARE(filas(), antes);
}

void TstAdministracion::ayuda()
{
    const Salida general = instalar({u"--help"_s});
    QCOMPARE(general.codigo, 0);
    // The order must begin a line of its own, indented by two blanks. A mere mention of the word
    // elsewhere in the help does not count.
    for (const QString &orden : {u"usuario"_s, u"respaldo"_s, u"restaurar"_s})
        QVERIFY2(general.texto.contains(u"\n  "_s + orden), qPrintable(orden));
    const Salida usuario = instalar({u"usuario"_s, u"--help"_s});
    QCOMPARE(usuario.codigo, 0);
    QVERIFY(usuario.texto.contains(u"--derechos"_s) &&
            usuario.texto.contains(u"INVENTARIO_CLAVE_USUARIO"_s));
    const Salida respaldo = instalar({u"restaurar"_s, u"--help"_s});
    QCOMPARE(respaldo.codigo, 0);
    // --conservar belongs to the backup, yet it is looked for in the help of restaurar: both
    // orders are explained in one text.
    QVERIFY(respaldo.texto.contains(u"--conservar"_s) && respaldo.texto.contains(u"--base"_s));
    // Options first, as the other orders allow, is named rather than taken for another order.
    const Salida antes = instalar({u"--carpeta"_s, m_inst, u"respaldo"_s});
    QCOMPARE(antes.codigo, 2);
    QVERIFY2(antes.texto.contains(u"antes de sus opciones"_s), qPrintable(antes.texto));
}

void TstAdministracion::usuarioEnServidor()
{
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    QTemporaryDir dir;
    const QString ubicacion = prueba::Servidor::ubicacion();
    const QString inst = dir.filePath(u"cliente"_s);
    // The owner's password in ISC_PASSWORD, for the runs that are not about where the password
    // comes from.
    const QHash<QString, QString> duenio{{u"ISC_PASSWORD"_s, prueba::Servidor::clave()}};
    Salida s = instalar({u"crear"_s,
                         u"--carpeta"_s,
                         inst,
                         u"--ubicacion"_s,
                         ubicacion,
                         u"--demo"_s,
                         u"--sin-registrar"_s},
                        duenio);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    const QString nor = bd::rutaCompania(ubicacion, u"NOR"_s);
    // Logins belong to the whole server, not to one database, so a random code avoids meeting one
    // left by another run. The mask leaves 28 bits, seven hexadecimal digits: 0x1A2B gives
    // P0001A2B, eight characters, within the ten a code may have.
    const QString codigo =
        u"P%1"_s.arg(QRandomGenerator::global()->generate() & 0xFFFFFFF, 7, 16, QChar(u'0'))
            .toUpper();
    // Tells apart the three outcomes the checks need: the role in effect when the password opens
    // the database, "rechazado" when the server denies access, and the error's own text otherwise.
    // A server that is down therefore does not pass for a refused password.
    const auto puedeEntrar = [&](const QString &clave) {
        try {
            bd::Conexion c;
            c.conectar({nor, codigo, clave});
            return c.valor(u"SELECT CURRENT_ROLE FROM RDB$DATABASE"_s).toString().trimmed();
        } catch (const bd::ErrorBD &e) {
            return e.tipo() == bd::ErrorBD::Tipo::Acceso ? u"rechazado"_s : e.texto();
        }
    };

    // Settings are the administrators' to write: the server refuses anyone else.
    const auto escribeAjustes = [&](const QString &clave) {
        try {
            bd::Conexion c;
            c.conectar({nor, codigo, clave});
            // The value is set to itself and the condition names a module meant to match nothing,
            // so the settings stay as they are. The server checks the privilege on the statement
            // whether or not it finds rows.
            c.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = CONF_VALOR "
                       "WHERE CONF_MODULO = 'NINGUNO'"_s);
            return true;
        } catch (const bd::ErrorBD &e) {
            // Any other error also returns false and would look like the expected refusal, so it
            // is at least written to the log.
            if (e.tipo() != bd::ErrorBD::Tipo::SinPermiso)
                qWarning() << e.texto();
            return false;
        }
    };

    // Both passwords through the standard input: the owner's first, then the new one.
    s = instalar({u"usuario"_s,
                  u"crear"_s,
                  codigo,
                  u"--carpeta"_s,
                  inst,
                  u"--derechos"_s,
                  u"INVENTARIO:0,20,142"_s,
                  u"--punto"_s,
                  u"4"_s,
                  u"--administrador"_s},
                 {},
                 prueba::Servidor::clave().toUtf8() + "\nprimera clave\n");
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QCOMPARE(puedeEntrar(u"primera clave"_s), u"ADMINISTRADOR"_s);
    QCOMPARE(puedeEntrar(u"otra"_s), u"rechazado"_s);
    QVERIFY(escribeAjustes(u"primera clave"_s));

    // Without the role, his rights are what the program lets him do.
    s = instalar(
        {u"usuario"_s, u"cambiar"_s, codigo, u"--carpeta"_s, inst, u"--no-administrador"_s},
        duenio);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QCOMPARE(puedeEntrar(u"primera clave"_s), u"NONE"_s);
    QVERIFY(!escribeAjustes(u"primera clave"_s));
    // The options given at creation survive a change that does not mention --derechos.
    QCOMPARE(opcionesPermitidas({nor, codigo, u"primera clave"_s}, {0, 10, 11, 20, 142}),
             (QList<int>{0, 20, 142}));

    // A new password from the environment; the old one stops working.
    s = instalar({u"usuario"_s, u"clave"_s, codigo, u"--carpeta"_s, inst},
                 {{u"ISC_PASSWORD"_s, prueba::Servidor::clave()},
                  {u"INVENTARIO_CLAVE_USUARIO"_s, u"segunda 'clave'"_s}});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QCOMPARE(puedeEntrar(u"primera clave"_s), u"rechazado"_s);
    // The quotes in the password must reach the server as part of it; put unescaped into a
    // statement they would end the text early. NONE shows that a new password does not give the
    // role back.
    QCOMPARE(puedeEntrar(u"segunda 'clave'"_s), u"NONE"_s);

    // A backup of the installation on the server, restored into a new database there.
    const QString destino = dir.filePath(u"respaldos"_s);
    s = instalar({u"respaldo"_s, u"--carpeta"_s, inst, u"--destino"_s, destino}, duenio);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    const QString copia = ubicacion + u"/copia.fdb"_s;
    // value(0) gives an empty name when there is no set, so the order fails with its message
    // instead of the test crashing on an empty list.
    s = instalar({u"restaurar"_s,
                  u"--respaldo"_s,
                  QDir(destino).filePath(conjuntos(destino).value(0) + u"/NOR.fbk"_s),
                  u"--base"_s,
                  copia},
                 duenio);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    {
        bd::Conexion a, b;
        a.conectar({nor, prueba::Servidor::usuario(), prueba::Servidor::clave()});
        b.conectar({copia, prueba::Servidor::usuario(), prueba::Servidor::clave()});
        QCOMPARE(conteos(b), conteos(a));
        QCOMPARE(estadoRuta(b), estadoRuta(a));
    }

    // Removed: the login goes with his rows. The owner's password asked for on the
    // standard input although ISC_PASSWORD holds another.
    s = instalar({u"usuario"_s, u"eliminar"_s, codigo, u"--carpeta"_s, inst, u"--clave-entrada"_s},
                 {{u"ISC_PASSWORD"_s, u"otra"_s}},
                 prueba::Servidor::clave().toUtf8() + "\n");
    // With --clave-entrada the standard input has to win over ISC_PASSWORD, whose value here would
    // not open the server.
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QCOMPARE(puedeEntrar(u"segunda 'clave'"_s), u"rechazado"_s);

    // A login the server already had (made by hand, as before this order existed) is
    // taken as it is: no password asked for, his own one still opens.
    {
        bd::Conexion g;
        g.conectar(
            {bd::rutaGeneral(ubicacion), prueba::Servidor::usuario(), prueba::Servidor::clave()});
        // Made in the general database, but the login is valid for the whole server, so it already
        // exists when the tool is asked to create the person.
        g.ejecutar(u"CREATE USER %1 PASSWORD 'propia'"_s.arg(codigo));
    }
    s = instalar({u"usuario"_s, u"crear"_s, codigo, u"--carpeta"_s, inst}, duenio);
    QVERIFY2(s.codigo == 0 && s.texto.contains(u"ya tenía"_s), qPrintable(s.texto));
    QCOMPARE(puedeEntrar(u"propia"_s), u"NONE"_s);
    s = instalar({u"usuario"_s, u"eliminar"_s, codigo, u"--carpeta"_s, inst}, duenio);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    // Removing a person drops the login even when it was not the tool that created it.
    QCOMPARE(puedeEntrar(u"propia"_s), u"rechazado"_s);
    bd::Conexion c;
    c.conectar({nor, prueba::Servidor::usuario(), prueba::Servidor::clave()});
    QCOMPARE(c.valor(u"SELECT COUNT(*) FROM USUARIO WHERE USER_COD = ?"_s, {codigo}).toInt(), 0);
    // Firebird does not drop a database that is still in use, and this connection is open on one
    // of the three removed next.
    c.desconectar();
    // These databases were made at the server's location and not inside dir, so the end of the
    // temporary folder does not remove them.
    for (const QString &ruta : {copia, nor, bd::rutaGeneral(ubicacion)})
        bd::eliminarBaseDatos(ruta, prueba::Servidor::usuario(), prueba::Servidor::clave());
}

// Writes a main() with a QCoreApplication, so no display is needed. The .moc that follows is
// required because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstAdministracion)
#include "tst_administracion.moc"
