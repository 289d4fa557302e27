// The core data module: the configuration store, field names, and the wiring of a window's
// data sets to the error path, against a real company database.

#include "base/datos/proveedor.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QThread>

#include <thread>

#include <QTest>

using namespace Qt::StringLiterals;
using Color = Interlocutor::ColorBarra;

// All tests share one database, one settings folder and one recorder, but each gets its own Tfdm
// from init. Rows written by one test stay for the next, so tests use ids of their own or undo
// what would disturb others. Messages and status bar texts are checked through the recorder handed
// to Tfdm.
class TstNucleo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void configuracion_data();
    void configuracion();
    void configuracionAntesDeCargar();
    void recargaVeLosCambios();
    void nombreCampo();
    void configurarPorPropiedad();
    void errorDelProveedor();
    void errorDelCliente();
    void avisoDeEspera();
    void ubicaciondb_data();
    void ubicaciondb();
    void sinDirectorio();
    void completar_data();
    void completar();
    void numeracion();
    void validarNumero();
    void prefijoYNombreDeTipo();
    void prefijoDesdeDosEstaciones();

private:
    // Members are destroyed in reverse order: m_fdm goes first, while the recorder it was built
    // with and the database it is connected to still exist, and the temporary folder goes last.
    QTemporaryDir m_tmp;
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
};

// Runs once, before any test, and leaves the rows that several tests count on. The connection here
// is local and ends with the function; each test then works through the one in its own Tfdm.
void TstNucleo::initTestCase()
{
    prueba::aislarAjustes(m_tmp.filePath(u"xdg"_s));
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // Gives the "valor nulo" row a property that exists but holds NULL.
    db.ejecutar(
        u"UPDATE CONFIGURACION SET CONF_VALOR = NULL WHERE CONF_PROPIEDAD = 'NOMBRE COMPANIA'"_s);
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    db.ejecutar(
        u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) VALUES (1, '01', 1, 'R')"_s);
    // Operators get ids 1 to 2500, all under control point 1 inserted above. That is more than two
    // packets of 1000, which avisoDeEspera needs in order to fetch a second one after opening. Ids
    // 0 and 9999 stay free for errorDelCliente.
    db.ejecutar(
        u"EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2500) DO BEGIN "
        "INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (:I, 'Op ' || :I, 1); "
        "I = I + 1; END END"_s);
    // Tests look for conexion.cfg and ERRORES.TXT in this folder, so sinDirectorio must put the
    // setting back after removing it.
    plataforma::ajustes::escribir({{u"Directorio"_s, m_tmp.path()}});
}

// Qt Test calls this before every test function and every data row. The recorder outlives the
// Tfdm, so it is emptied here, or message counts would include those of earlier tests. The
// connection has to be open before cargue_configuracion reads the settings from it.
void TstNucleo::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    m_fdm->usuario = u"ADMIN"_s;
    m_fdm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_fdm->cargue_configuracion();
}

// The rows separate a value that is found, one found but NULL, and a miss. Only a miss reports a
// message, although the NULL and the miss both return an empty string.
void TstNucleo::configuracion_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QString>("propiedad");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("mensaje");

    QTest::newRow("exacta") << "GENERAL"
                            << "GENERAL"
                            << "DURACION DE LAS ADVERTENCIAS"
                            << "5" << false;
    QTest::newRow("otra letra") << "INVENTARIO"
                                << "GENERAL"
                                << "COLOR VENTANA Principal"
                                << "" << true;
    // NULL counts as found: the result is empty and nothing is reported.
    QTest::newRow("valor nulo") << "GENERAL"
                                << "GENERAL"
                                << "NOMBRE COMPANIA"
                                << "" << false;
    // The start of an existing name is not enough; "DURACION" does not find "DURACION DE LAS
    // ADVERTENCIAS".
    QTest::newRow("parcial") << "GENERAL"
                             << "GENERAL"
                             << "DURACION"
                             << "" << true;
    QTest::newRow("inexistente") << "CAJA"
                                 << "EGRESOS"
                                 << "NO EXISTE"
                                 << "" << true;
}

void TstNucleo::configuracion()
{
    QFETCH(QString, modulo);
    QFETCH(QString, categoria);
    QFETCH(QString, propiedad);
    QFETCH(QString, valor);
    QFETCH(bool, mensaje);
    for (int vez = 1; vez <= 2; ++vez) { // a miss is reported every time
        QCOMPARE(m_fdm->configuracion(modulo, categoria, propiedad), valor);
        // For a miss the recorder holds one message after the first pass and two after the second;
        // for a hit it stays at zero.
        QCOMPARE(m_g.mensajes.size(), mensaje ? vez : 0);
    }
    if (mensaje)
        QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::Error).first(),
                 u"No se encontró la configuración "_s + modulo + u"-"_s + categoria + u"-"_s +
                     propiedad);
}

// Asking before cargue_configuracion raises, so a forgotten load cannot pass for a missing
// property, which would return an empty string with a message.
void TstNucleo::configuracionAntesDeCargar()
{
    Tfdm otro(m_g);
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             otro.configuracion(u"GENERAL"_s, u"GENERAL"_s, u"X"_s));
}

void TstNucleo::recargaVeLosCambios()
{
    // The change goes straight to the table. The module still answers 5 from what it loaded in
    // init, and gives 9 only after loading again.
    m_fdm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '9' WHERE CONF_PROPIEDAD = "
                            "'DURACION DE LAS ADVERTENCIAS'"_s);
    const QString p = u"DURACION DE LAS ADVERTENCIAS"_s;
    QCOMPARE(m_fdm->configuracion(u"GENERAL"_s, u"GENERAL"_s, p), u"5"_s);
    m_fdm->cargue_configuracion();
    QCOMPARE(m_fdm->configuracion(u"GENERAL"_s, u"GENERAL"_s, p), u"9"_s);
    // The database outlives this test, so the original value is put back for the others.
    m_fdm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '5' WHERE CONF_PROPIEDAD = ?"_s,
                            {p});
}

// A known field gives its descriptive label. One that is not found comes back as its own name, so
// callers always have something to show.
void TstNucleo::nombreCampo()
{
    QCOMPARE(m_fdm->nombre_campo(u"BDOP_NOMBRE"_s), u"Nombre del operario"_s);
    QCOMPARE(m_fdm->nombre_campo(u"ZZZ_CAMPO"_s), u"ZZZ_CAMPO"_s);
    QCOMPARE(m_fdm->nombre_campo(u"bdop_nombre"_s), u"bdop_nombre"_s); // exact match only
}

void TstNucleo::configurarPorPropiedad()
{
    // A window owns a frame that owns a data set; controls on a panel belong to the window.
    QObject ventana;
    // Declared after its parent, so it is destroyed first and detaches itself. In the opposite
    // order the window would try to delete an object living on the stack.
    QObject marco(&ventana);
    // This set is a grandchild of the window, so ConfigurarProviders has to search the whole tree
    // below it, not just the direct children.
    auto *interno = new datos::ConjuntoDatos(u"CInterno"_s, &marco);
    auto *directo = new datos::ConjuntoDatos(u"CDirecto"_s, &ventana);
    auto *prov = new datos::Proveedor(u"PDirecto"_s, &ventana);
    m_fdm->ConfigurarProviders(&ventana);
    for (auto *c : {interno, directo}) {
        // The packet size set here is what makes avisoDeEspera see 1000 rows on opening.
        QCOMPARE(c->tamanoPaquete(), 1000);
        QVERIFY(c->antesDeTraer && c->despuesDeTraer);
        QVERIFY(c->alErrorEditar && c->alErrorPublicar && c->alErrorBorrar);
    }
    QVERIFY(prov->alErrorActualizar);
}

// Provokes a duplicate key at the moment the changes are applied. The record is posted in the
// client data set first, then the same key is inserted directly in the table, so the conflict
// appears only in aplicarCambios and takes the provider's error path.
void TstNucleo::errorDelProveedor()
{
    QObject ventana;
    auto *p = new datos::Proveedor(u"PBodega"_s, &ventana);
    auto *c = new datos::ConjuntoDatos(u"CBodega"_s, &ventana);
    p->setConexion(&m_fdm->Tramvel);
    p->setConsulta(u"SELECT * FROM BODEGA_CONTROL"_s);
    p->setNombreConsulta(u"TBodega"_s);
    c->setProveedor(p);
    // The handlers are attached before the set is opened and edited, so the later failure reaches
    // the module's dialog, status bar and log.
    m_fdm->ConfigurarProviders(&ventana);
    c->abrir();
    c->insertar();
    c->asignar(u"BODC_COD"_s, 2);
    c->asignar(u"BODE_COD"_s, u"01"_s);
    c->asignar(u"BODC_ORDEN"_s, 2);
    c->asignar(u"BODC_NOMBRE"_s, u"Repetido"_s);
    c->publicar();
    m_fdm->Tramvel.ejecutar(
        u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
        "VALUES (2, '01', 2, 'Otra estación')"_s);
    // The result is the number of records that failed, here the single one posted.
    QCOMPARE(c->aplicarCambios(0), 1);
    const auto ultimo = m_g.ultimo();
    QCOMPARE(ultimo.tipo, prueba::Grabadora::Tipo::DialogoError);
    // The table is named after the query name, TBodega without its T, and not after
    // BODEGA_CONTROL, which the SQL reads.
    QVERIFY2(ultimo.texto.startsWith(u"Ya existe el registro en la tabla Bodega "_s),
             qPrintable(ultimo.texto));
    QVERIFY(ultimo.texto.endsWith(ultimo.crudo));
    QVERIFY(ultimo.crudo.contains(u"violation of PRIMARY"_s));
    QCOMPARE(m_g.barra.texto, ultimo.crudo); // the raw message over the status bar
    QVERIFY(QFile::exists(QDir(m_tmp.path()).filePath(u"ERRORES.TXT"_s)));
    // A rejected record stays pending in the client set, so the user's data is not lost and can be
    // corrected.
    QCOMPARE(c->cambiosPendientes(), 1);
    // Removes the row that caused the conflict, leaving the shared table as init's other users
    // expect it.
    m_fdm->Tramvel.ejecutar(u"DELETE FROM BODEGA_CONTROL WHERE BODC_COD = 2"_s);
}

// Provokes an error that never reaches the server: posting with required fields empty. The handler
// shows its own dialog, and the exception still comes out of publicar, so a caller cannot go on as
// if the record had been posted.
void TstNucleo::errorDelCliente()
{
    QObject ventana;
    auto *p = new datos::Proveedor(u"POper"_s, &ventana);
    auto *c = new datos::ConjuntoDatos(u"COper"_s, &ventana);
    p->setConexion(&m_fdm->Tramvel);
    // No operator has id 0, so the set opens empty but with its fields known, ready for an insert.
    p->setConsulta(u"SELECT * FROM BODEGA_OPERARIO WHERE BDOP_ID = 0"_s);
    c->setProveedor(p);
    m_fdm->ConfigurarProviders(&ventana);
    c->abrir();
    c->insertar();
    c->asignar(u"BDOP_ID"_s, 9999);
    // Two required fields left empty: the post stops, the dialog names both.
    QVERIFY_THROWS_EXCEPTION(std::exception, c->publicar());
    // Each label is followed by a comma and a space, the last one too, which explains the double
    // space before "son".
    QCOMPARE(m_g.ultimo().texto,
             u"Los campos Nombre del operario, Punto de control,  son obligatorios."_s);
    // The bar carries the raw message instead, with the data set's name and only the first missing
    // field, by its column name.
    QCOMPARE(m_g.barra,
             (prueba::Grabadora::Barra{
                 u"Advertencia: COper: Field 'BDOP_NOMBRE' must have a value"_s, Color::Rojo}));
    // The record is still being inserted, so the user can fill in the fields and post again.
    QCOMPARE(c->estado(), datos::ConjuntoDatos::Estado::Insertando);
}

void TstNucleo::avisoDeEspera()
{
    QObject ventana;
    auto *p = new datos::Proveedor(u"POper"_s, &ventana);
    auto *c = new datos::ConjuntoDatos(u"COper"_s, &ventana);
    p->setConexion(&m_fdm->Tramvel);
    p->setConsulta(u"SELECT * FROM BODEGA_OPERARIO ORDER BY BDOP_ID"_s);
    c->setProveedor(p);
    m_fdm->ConfigurarProviders(&ventana);
    // The wait notice shows only once a timed notice has expired and the bar rests.
    m_fdm->avisos().Timer2Timer();
    // Opening brings the first 1000 of the 2500 operators; the explicit fetch that follows brings
    // the next packet and raises the notice again.
    c->abrir();
    QCOMPARE(c->filas(), 1000);
    c->traerPaquete();
    const auto h = m_g.historiaBarra;
    QVERIFY(h.size() >= 3);
    // The last two changes of the bar belong to the second fetch: the notice from the handler
    // before it, then the resting state from the one after it.
    QCOMPARE(h.at(h.size() - 2),
             (prueba::Grabadora::Barra{u"Solicitando información. Espere un momento..."_s,
                                       Color::Azul}));
    QCOMPARE(h.last(), (prueba::Grabadora::Barra{QString(), Color::CelesteReposo}));
}

void TstNucleo::ubicaciondb_data()
{
    QTest::addColumn<QByteArray>("contenido");
    QTest::addColumn<QString>("ubicacion");
    QTest::addColumn<bool>("danado");
    // The line ending is not part of the location, whether it is CR LF or LF alone.
    QTest::newRow("como la escribe el dialogo")
        << QByteArray("srv/3050:/srv/t\r\n") << u"srv/3050:/srv/t"_s << false;
    QTest::newRow("LF de un editor de Linux") << QByteArray("/srv/t\n") << u"/srv/t"_s << false;
    QTest::newRow("vacio") << QByteArray() << QString() << true;
    // The length is given because the content has zero bytes, where a plain C string would end.
    // The literal is split after \x7f since the E that follows is a hexadecimal digit and would be
    // read as part of the escape.
    QTest::newRow("basura") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << QString() << true;
}

void TstNucleo::ubicaciondb()
{
    QFETCH(QByteArray, contenido);
    QFETCH(bool, danado);
    const QString ruta = QDir(m_tmp.path()).filePath(u"conexion.cfg"_s);
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.close();
    // A damaged file gives an empty location and one message naming its full path; a good one
    // gives no message at all.
    QTEST(m_fdm->ubicaciondb(), "ubicacion");
    QCOMPARE(m_g.textos(),
             danado
                 ? QStringList{u"informacion: El archivo de conexión con la base de datos %1 está "
                               "vacío o dañado."_s.arg(QDir::toNativeSeparators(ruta))}
                 : QStringList{});
    QFile::remove(ruta);
}

void TstNucleo::sinDirectorio()
{
    // Without the setting "Directorio" the install files are those of the current folder,
    // read and written alike; the message names the settings file on this system.
    const QString ajustes = plataforma::ajustes::ubicacion();
    QVERIFY(QFile::remove(ajustes));
    QTemporaryDir actual;
    const QString antes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(actual.path()));
    // The guard also runs when a check fails and returns early, so later tests find the setting
    // again. Being declared after the temporary folder, it leaves that folder before its removal.
    auto restaurar = qScopeGuard([&] {
        QDir::setCurrent(antes);
        plataforma::ajustes::escribir({{u"Directorio"_s, m_tmp.path()}});
    });
    QFile f(QDir(actual.path()).filePath(u"conexion.cfg"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("/srv/aqui\n");
    f.close();

    QCOMPARE(m_fdm->Diraplicacion(), QString());
    QCOMPARE(m_fdm->ubicaciondb(), u"/srv/aqui"_s);
    const QString falta = u"informacion: No se encontró la clave Directorio en el archivo de "
                          "configuración "_s +
                          ajustes;
    // The message comes twice because ubicaciondb looks up the folder as well, after Diraplicacion
    // was called on its own.
    QCOMPARE(m_g.textos(), (QStringList{falta, falta}));

    m_fdm->ENoManejada(std::runtime_error("prueba"));
    QFile registro(QDir(actual.path()).filePath(u"ERRORES.TXT"_s));
    QVERIFY(registro.open(QIODevice::ReadOnly));
    // The logged line ends with the user set in init, the exception's text and CR LF.
    QVERIFY(registro.readAll().endsWith(",ADMIN,prueba\r\n"));
}

void TstNucleo::completar_data()
{
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("resultado");
    QTest::newRow("numero corto") << "numero"
                                  << "45" << 0 << "000045";
    QTest::newRow("numero vacio") << "numero"
                                  << "" << 0 << "000000";
    // Six digits is a minimum: shorter numbers are filled with zeros on the left, longer ones are
    // left whole. The width column is not used by this operation.
    QTest::newRow("numero de 6 sin cambio") << "numero"
                                            << "1234567" << 0 << "1234567";
    QTest::newRow("numero_n") << "numero_n"
                              << "99" << 8 << "00000099";
    QTest::newRow("numero_n nunca corta") << "numero_n"
                                          << "123456789" << 8 << "123456789";
    QTest::newRow("cadena") << "cadena"
                            << "ABC" << 5 << "ABC  ";
    QTest::newRow("cadena corta") << "cadena"
                                  << "ABCDEFG" << 5 << "ABCDE";
    QTest::newRow("cadena_r") << "cadena_r"
                              << "ABC" << 5 << "  ABC";
    // Fills on the left but cuts on the right, like complete_cadena: of seven characters the first
    // five remain.
    QTest::newRow("cadena_r corta") << "cadena_r"
                                    << "ABCDEFG" << 5 << "ABCDE";
}

void TstNucleo::completar()
{
    QFETCH(QString, operacion);
    QFETCH(QString, texto);
    QFETCH(int, ancho);
    const QString r = operacion == u"numero"_s     ? Tfdm::complete_numero(texto)
                      : operacion == u"numero_n"_s ? Tfdm::complete_numero_n(texto, ancho)
                      : operacion == u"cadena"_s   ? Tfdm::complete_cadena(texto, ancho)
                                                   : Tfdm::complete_cadena_r(texto, ancho);
    QTEST(r, "resultado");
}

namespace {

/// A one-record data set with a prefix and a number field, as a document window has.
struct Documento
{
    // Opens the set and starts an insert, so the tests can assign fields at once. Nothing is
    // posted, so the table itself does not change.
    Documento(bd::Conexion &db, const QString &sql)
        : p(u"PDocumento"_s, nullptr)
        , c(u"CDocumento"_s, nullptr)
    {
        p.setConexion(&db);
        p.setConsulta(sql);
        c.setProveedor(&p);
        c.abrir();
        c.insertar();
    }
    // The provider is declared first because the data set points to it: it is built before the set
    // and destroyed after it.
    datos::Proveedor p;
    datos::ConjuntoDatos c;
};

} // namespace

// Goes through the operations that turn a document id into its number and a number into its id, on
// rows with ids 7001 to 7006. The types passed choose the table and the rule, so each assertion
// depends on the type and row it names.
void TstNucleo::numeracion()
{
    bd::Conexion &db = m_fdm->Tramvel;
    db.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA) "
                "VALUES (7001, '0000', '000123', CURRENT_DATE)"_s);
    db.ejecutar(u"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (7002, 'A1', "
                "'000077')"_s);
    db.ejecutar(u"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (7003, 'A1', "
                "'1234567')"_s);
    db.ejecutar(u"INSERT INTO CARGA_REMESA (CGRM_ID, CGRM_PREF, CGRM_NUMERO, TIDO_COD) VALUES "
                "(7004, '0000', '000005', 87)"_s);
    db.ejecutar(u"INSERT INTO CONTRATOS_COLEGIOS (CNCL_ID, CNCL_NUMERO) VALUES (7005, '000009')"_s);
    // The invoice and the delivery row below share id 7006. Asking for type 30 with that id must
    // later give the invoice's prefix FE and number 00000042.
    db.ejecutar(u"INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO) VALUES (7006, 'FE', "
                "'00000042')"_s);
    db.ejecutar(u"INSERT INTO ENTREGA_DOCUMENTOS (ENDO_IDDOC, TIDO_COD) VALUES (7006, 31)"_s);

    // Prefix joined to number, no separator; nothing for an unknown id.
    QCOMPARE(m_fdm->num_documento(32, 7001), u"0000000123"_s);
    QCOMPARE(m_fdm->num_documento(32, 1), QString());
    QCOMPARE(m_fdm->num_documento(11, 7002), u"A1000077"_s);

    // The number is completed to six digits, a longer one is used as it is; the id found is
    // kept (shared by the pair of types one module keeps together).
    QVERIFY(m_fdm->existe_numero(11, u"A1"_s, u"77"_s));
    // "77" is completed to 000077, which with prefix A1 is entry 7002.
    QCOMPARE(m_fdm->ultimoEncontrado(11), u"7002"_s);
    QVERIFY(m_fdm->existe_numero(11, u"A1"_s, u"1234567"_s));
    QVERIFY(!m_fdm->existe_numero(11, u"Z9"_s, u"77"_s));
    // A failed search clears the id kept from the previous one, so an old document cannot be taken
    // for the new result.
    QCOMPARE(m_fdm->ultimoEncontrado(11), QString());
    QVERIFY(m_fdm->existe_numero(11, u"Z9"_s, QString())); // an empty number "exists"
    QVERIFY(m_fdm->existe_numero(32, u"0000"_s, u"123"_s));
    // The search was made as type 32 and its id is read as type 22: both types use one slot, and a
    // search for either replaces it.
    QCOMPARE(m_fdm->ultimoEncontrado(22), u"7001"_s);
    // A table shared by two types: the rows of the type only.
    QVERIFY(m_fdm->existe_numero(87, u"0000"_s, u"5"_s));
    QVERIFY(!m_fdm->existe_numero(85, u"0000"_s, u"5"_s));
    // Types 181 and 182 compare the number only.
    QVERIFY(m_fdm->existe_numero(181, u"ZZZZ"_s, u"9"_s));

    // Two fields of the caller's data set; below type 11 both emptied without a query.
    Documento d(db, u"SELECT PREF_PRE, ENTR_NUMERO FROM ENTRADAS WHERE ENTR_ID = -1"_s);
    m_fdm->numero_documento(30, 7006, d.c, u"PREF_PRE"_s, u"ENTR_NUMERO"_s);
    QCOMPARE(d.c.valor(u"PREF_PRE"_s).toString(), u"FE"_s);
    QCOMPARE(d.c.valor(u"ENTR_NUMERO"_s).toString(), u"00000042"_s);
    m_fdm->numero_documento(11, 99999, d.c, u"PREF_PRE"_s, u"ENTR_NUMERO"_s);
    QCOMPARE(d.c.valor(u"ENTR_NUMERO"_s).toString(), u"00000042"_s); // no row: kept
    m_fdm->numero_documento(10, 7002, d.c, u"PREF_PRE"_s, u"ENTR_NUMERO"_s);
    QCOMPARE(d.c.valor(u"PREF_PRE"_s).toString(), QString());
    QCOMPARE(d.c.valor(u"ENTR_NUMERO"_s).toString(), QString());

    // A type an operation does not serve raises, for the error path.
    QVERIFY_THROWS_EXCEPTION(FalloTipificado, m_fdm->num_documento(10, 1));
    // Type 30 is served by numero_documento above but not here; support for a type is decided by
    // each operation.
    QVERIFY_THROWS_EXCEPTION(FalloTipificado, m_fdm->existe_numero(30, u"0000"_s, u"1"_s));
    QVERIFY_THROWS_EXCEPTION(FalloTipificado, m_fdm->existe_numero(999, u"0000"_s, u"1"_s));
}

// valide_numero compares the field with the proposed number, its last argument. If they are equal
// the user did not choose it, and a taken number is advanced silently; if they differ, the user is
// asked about the document found.
void TstNucleo::validarNumero()
{
    bd::Conexion &db = m_fdm->Tramvel;
    for (const char *sql :
         {"INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO) VALUES (8001, 'F1', '00000099')",
          "INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO) VALUES (8002, 'F1', '00000101')",
          "INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (8003, 'E1', '000099')",
          "INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (8004, 'E1', '000100')"})
        db.ejecutar(QString::fromLatin1(sql));

    // An invoice's proposed number taken by another user meanwhile: the next free one, in
    // eight digits, without a question.
    Documento f(db, u"SELECT PREF_PRE, FACT_NUMERO FROM FACTURAS WHERE FACT_ID = -1"_s);
    f.c.asignar(u"FACT_NUMERO"_s, u"00000099"_s);
    // 99 and 101 are taken, so the next free number is 100, in the gap between them, not one past
    // the highest.
    QVERIFY(m_fdm->valide_numero(31, u"F1"_s, f.c, u"FACT_NUMERO"_s, u"00000099"_s));
    QCOMPARE(f.c.valor(u"FACT_NUMERO"_s).toString(), u"00000100"_s);
    // An entry: six digits, past every taken one.
    Documento e(db, u"SELECT PREF_PRE, ENTR_NUMERO FROM ENTRADAS WHERE ENTR_ID = -1"_s);
    e.c.asignar(u"ENTR_NUMERO"_s, u"000099"_s);
    // Here 99 and 100 are both taken, so the advance has to try twice before it reaches 101.
    QVERIFY(m_fdm->valide_numero(11, u"E1"_s, e.c, u"ENTR_NUMERO"_s, u"000099"_s));
    QCOMPARE(e.c.valor(u"ENTR_NUMERO"_s).toString(), u"000101"_s);
    QCOMPARE(m_g.mensajes.size(), 0);

    // A taken number the user typed: asked; Yes goes on with the document found, No stops.
    e.c.asignar(u"ENTR_NUMERO"_s, u"100"_s);
    // The answers are used in order: Yes for the first call, No for the second.
    m_g.responder({true, false});
    QVERIFY(m_fdm->valide_numero(11, u"E1"_s, e.c, u"ENTR_NUMERO"_s, u"000101"_s));
    // The typed 100 is completed to 000100 for the search, which finds entry 8004. The question
    // still shows it as typed.
    QCOMPARE(m_fdm->ultimoEncontrado(11), u"8004"_s);
    QVERIFY(!m_fdm->valide_numero(11, u"E1"_s, e.c, u"ENTR_NUMERO"_s, u"000101"_s));
    QCOMPARE(m_fdm->ultimoEncontrado(11), QString());
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::Pregunta),
             QStringList(2, u"Documento 100 previamente registrado. Consultar?"_s));
    // A free number, or none: go on.
    e.c.asignar(u"ENTR_NUMERO"_s, u"555"_s);
    QVERIFY(m_fdm->valide_numero(11, u"E1"_s, e.c, u"ENTR_NUMERO"_s, u"000101"_s));
    e.c.asignar(u"ENTR_NUMERO"_s, QString());
    QVERIFY(m_fdm->valide_numero(11, u"E1"_s, e.c, u"ENTR_NUMERO"_s, u"000101"_s));
    // A proposed number that is no number cannot be advanced.
    e.c.asignar(u"ENTR_NUMERO"_s, u"X99"_s);
    // "X99" completed to six places is 000X99, so this row makes it a taken number. As it also
    // equals the proposed one, the code tries to advance it and raises.
    db.ejecutar(
        u"INSERT INTO ENTRADAS (ENTR_ID, PREF_PRE, ENTR_NUMERO) VALUES (8005, 'E1', '000X99')"_s);
    QVERIFY_THROWS_EXCEPTION(FalloTipificado,
                             m_fdm->valide_numero(11, u"E1"_s, e.c, u"ENTR_NUMERO"_s, u"X99"_s));
}

void TstNucleo::prefijoYNombreDeTipo()
{
    bd::Conexion &db = m_fdm->Tramvel;
    const QString activo = u"SELECT PREF_ACTIVO, PREF_AUTO, PREF_ACTUAL, PREF_IVAINC FROM "
                           "PREFIJOS WHERE TIDO_COD = 12 AND PREF_PRE = '0000'"_s;
    // The first call creates the row for prefix 0000: active, not automatic, starting at 000001.
    m_fdm->registre_prefijo(12);
    QCOMPARE(db.filas(activo), (QList<QVariantList>{{u"S"_s, u"N"_s, u"000001"_s, u"N"_s}}));
    db.ejecutar(u"UPDATE PREFIJOS SET PREF_ACTIVO = 'N' WHERE TIDO_COD = 12"_s);
    // A second call finds the deactivated row and marks it active again; it does not add another.
    m_fdm->registre_prefijo(12);
    QCOMPARE(db.filas(activo).size(), 1);
    QCOMPARE(db.filas(activo).first().first().toString(), u"S"_s);
    QCOMPARE(m_fdm->nombre_tipo(32), u"REVT"_s);
    QCOMPARE(m_fdm->nombre_tipo(12345), QString());
}

void TstNucleo::prefijoDesdeDosEstaciones()
{
    // Another station registers type 13's prefix and has not committed when this one
    // registers it too: this one's insert waits for the other's commit, finds the key taken,
    // and marks the other's row active instead of failing.
    bd::Conexion otra;
    otra.conectar(prueba::Bases::como(m_ruta, prueba::personas::supervisor));
    bd::Transaccion t(otra);
    bd::Sentencia alta(otra,
                       u"INSERT INTO PREFIJOS (TIDO_COD, PREF_PRE, PREF_AUTO, PREF_ACTUAL, "
                       "PREF_ACTIVO) VALUES (13, '0000', 'S', '000500', 'N')"_s);
    // Executed but not committed: the key is held by this transaction until t.confirmar() in the
    // thread below.
    alta.ejecutar(t);
    // Written by the thread and read here only after join, which orders the two accesses.
    bool vioLaEspera = false;
    std::thread otraEstacion([&] {
        // Commits once this station's insert is seen waiting on the key.
        bd::Conexion vigia;
        // The watcher needs its own connection, since this station's is busy waiting inside
        // registre_prefijo.
        vigia.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
        // At most 1000 tries with pauses of 5 ms. After that the commit is made anyway, so this
        // station is not left waiting for good if the insert is never seen.
        for (int i = 0; i < 1000 && !vioLaEspera; ++i) {
            // Counts active statements of other connections. The watcher's own query contains the
            // searched words too, so without excluding CURRENT_CONNECTION it would find itself.
            vioLaEspera = vigia
                              .valor(u"SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                                     "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                     "MON$SQL_TEXT CONTAINING 'INSERT INTO PREFIJOS'"_s)
                              .toInt() > 0;
            if (!vioLaEspera)
                QThread::msleep(5);
        }
        t.confirmar();
    });
    QString fallo;
    // The exception is held as text until the thread is joined; leaving with the thread still
    // joinable would end the whole program.
    try {
        m_fdm->registre_prefijo(13);
    } catch (const std::exception &e) {
        fallo = QString::fromUtf8(e.what());
    }
    otraEstacion.join();
    // Proves that the two inserts really overlapped. Otherwise the row could have been committed
    // beforehand and the test would pass without any conflict.
    QVERIFY(vioLaEspera);
    QCOMPARE(fallo, QString());
    // One row: the other station's, active.
    QCOMPARE(m_fdm->Tramvel.filas(u"SELECT PREF_ACTIVO, PREF_AUTO, PREF_ACTUAL FROM PREFIJOS "
                                  "WHERE TIDO_COD = 13 AND PREF_PRE = '0000'"_s),
             (QList<QVariantList>{{u"S"_s, u"S"_s, u"000500"_s}}));
    QCOMPARE(m_g.mensajes.size(), 0);
}

// No graphical application is created, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstNucleo)
#include "tst_nucleo.moc"
