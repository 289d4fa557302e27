// The error path and the status-bar notices, headless: the Spanish message of each path
// for failures produced for real where a database can produce them, the ERRORES.TXT line,
// every transition of the notice machine and the HTML escaping of error texts.

#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"
#include "base/errores/avisos.h"
#include "base/errores/html.h"
#include "base/errores/manejoerrores.h"
#include "base/errores/registroerrores.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ClaseFallo)
using errores::Avisos;
using errores::DatosConjunto;
using errores::Fallo;
using prueba::Grabadora;
using Color = Interlocutor::ColorBarra;
using Estado = Avisos::Estado;

// QTest keeps the data of each row in QVariant, so the types used as columns are declared to the
// meta-type system. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(DatosConjunto)
Q_DECLARE_METATYPE(Fallo)
Q_DECLARE_METATYPE(bd::Credenciales)
Q_DECLARE_METATYPE(errores::Avisos::Estado)

namespace {

/// The error path as the core data module sets it up, talking to a recorder, with the log
/// in a temporary install folder and a few user-facing field names.
struct Camino
{
    // The functions given to avisos and manejo read the members at each call, so a test can change
    // carpeta, usuario or duracion after building the object. They capture this, so a Camino must
    // not be copied or moved.
    Camino()
        : avisos(grabadora, [this] { return duracion; })
        , manejo(grabadora,
                 avisos,
                 {[this] { return carpeta; },
                  [this] { return usuario; },
                  [](const QString &campo) {
                      static const QHash<QString, QString> nombres{
                          {u"ARTI_COD"_s, u"Código del artículo"_s},
                          {u"ARTI_DES"_s, u"Descripción del artículo"_s},
                      };
                      // A field without an entry is shown under its own name, which is why
                      // ARTI_REF and BODC_COD appear as they are in the expected messages.
                      return nombres.value(campo, campo);
                  }})
    {
        carpeta = dir.path();
    }

    // Gives an empty array when the log does not exist, so a check on its contents fails normally.
    QByteArray registro() const
    {
        QFile f(errores::registro::ruta(carpeta));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The order of the members matters: avisos and manejo are built on grabadora, and manejo on
    // avisos, so each must exist before the next and be destroyed after it. The temporary folder,
    // declared first, is removed last.
    QTemporaryDir dir;
    QString carpeta;
    QString usuario = u"ANA"_s;
    QString duracion = u"2"_s;
    Grabadora grabadora;
    Avisos avisos;
    errores::ManejoErrores manejo;
};

/// The failure a call raises, as the error path would receive it.
template<typename F> Fallo falloDe(F &&llamada)
{
    // If the call does not fail, an empty Fallo comes back, and the caller's comparison with the
    // expected message fails instead of passing by accident.
    try {
        llamada();
    } catch (const std::exception &e) {
        return Fallo::de(e);
    }
    return {};
}

// The flags are, in order, whether the field is required, whether it is empty and whether it
// belongs to the key index. The required-field message depends on the first two, the repeated-key
// message on the third.
DatosConjunto::Campo campo(const QString &nombre, bool requerido, bool nulo, bool enIndice = false)
{
    return {nombre, requerido, nulo, enIndice};
}

// The calls that transicionesAvisos() tries from every state. Timer2 stands for the expiry,
// invoked directly, and TextoCrudo for mostrarTexto(), which writes on the bar without changing
// the state.
enum class Evento { MostrarMensaje, QuitarMensaje, Advertencia, Alerta, Timer2, TextoCrudo };

} // namespace

Q_DECLARE_METATYPE(Evento)

class TstErrores : public QObject
{
    Q_OBJECT
private slots:
    // QTest pairs each test with the function of the same name ending in _data: it runs that one
    // first, then the test once per row. Renaming one of the two without the other breaks the
    // pair.
    void htmlencode_data();
    void htmlencode();
    void htmldecode_data();
    void htmldecode();

    void falloDeExcepcion();
    void lineaRegistro_data();
    void lineaRegistro();
    void registroSeAgrega();
    void registroEnLaCarpetaActualSinCarpeta();

    void caminoAplicacion_data();
    void caminoAplicacion();
    void fallosRealesDeConexion_data();
    void fallosRealesDeConexion();
    void caracterFueraDeLatin1_data();
    void caracterFueraDeLatin1();
    void caminoProveedor_data();
    void caminoProveedor();
    void caminoProveedorReal_data();
    void caminoProveedorReal();
    void caminoCliente_data();
    void caminoCliente();
    void abortoSilenciosoNoSeReporta();
    void registroFallidoVaALaCarpetaPropia();
    void mensajesSimples();

    void transicionesAvisos_data();
    void transicionesAvisos();
    void avisosVencenSolos();
    void duracionNoNumerica_data();
    void duracionNoNumerica();
    void duracionCeroNoVence();

private:
    // Holds the files that fallosRealesDeConexion_data() creates. It belongs to the class because
    // the rows run after that function has returned, and a local folder would be gone by then.
    QTemporaryDir m_dir;
};

// --- HTML escaping ---------------------------------------------------------------------------

void TstErrores::htmlencode_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("codificado");
    QTest::newRow("sin cambios") << u"Key violation."_s << u"Key violation."_s;
    // The ampersand has to be replaced before the other characters. In the opposite order the & of
    // a fresh &lt; would be escaped again, giving &amp;lt;.
    QTest::newRow("ampersand primero") << u"a & <b>"_s << u"a &amp; &lt;b&gt;"_s;
    QTest::newRow("comillas") << u"table \"MOVINV\""_s << u"table &quot;MOVINV&quot;"_s;
    // The text is taken literally: something that already looks like an entity is escaped too, so
    // the reader sees exactly what the message said.
    QTest::newRow("entidad ya escrita") << u"&lt;"_s << u"&amp;lt;"_s;
    // A backslash becomes a hyphen, and a CR LF pair becomes one space, not two.
    QTest::newRow("barra invertida y salto")
        << u"C:\\Tramvel\\x.fdb\r\nfin"_s << u"C:-Tramvel-x.fdb fin"_s;
    // Traced: CR LF gives one space and the next CR another, so two stand before b; the LF after b
    // gives one; LF CR after c is not a pair and gives two.
    QTest::newRow("CR LF, CR y LF sueltos") << u"a\r\n\rb\nc\n\r"_s << u"a  b c  "_s;
}

void TstErrores::htmlencode()
{
    QFETCH(QString, texto);
    QFETCH(QString, codificado);
    QCOMPARE(errores::Htmlencode(texto), codificado);
}

void TstErrores::htmldecode_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("decodificado");
    // Decoding undoes the four entities that the encoding writes.
    QTest::newRow("entidades") << u"&quot;a&quot; &lt;b&gt; c &amp; d"_s << u"\"a\" <b> c & d"_s;
    // The ampersand comes back last, so the escaped form of "&lt;" stays "&lt;".
    QTest::newRow("ampersand al final") << u"&amp;lt;"_s << u"&lt;"_s;
    // The encoding is not fully reversible. The quotes return, but the hyphen that replaced the
    // backslash stays, because nothing tells it from a hyphen of the original text.
    QTest::newRow("la barra no vuelve") << errores::Htmlencode(u"C:\\x \"y\""_s) << u"C:-x \"y\""_s;
    // An entity outside those four is left as it was, while the known one next to it is still
    // decoded.
    QTest::newRow("entidad desconocida") << u"&nbsp;&amp;"_s << u"&nbsp;&"_s;
}

void TstErrores::htmldecode()
{
    QFETCH(QString, texto);
    QFETCH(QString, decodificado);
    QCOMPARE(errores::Htmldecode(texto), decodificado);
}

// --- Fallo and the log -----------------------------------------------------------------------

void TstErrores::falloDeExcepcion()
{
    // The constructor takes the database's text first and the driver's second, but the message
    // joins them the other way round: driver, colon, database. Several tests below expect texts
    // with that driver prefix.
    const Fallo deBD = Fallo::de(bd::ErrorBD(u"violation of PRIMARY"_s, u"Could not execute"_s));
    QCOMPARE(deBD.mensaje, u"Could not execute: violation of PRIMARY"_s);
    QVERIFY(deBD.deBaseDatos);

    // toStdString() gives UTF-8 and Fallo::de() must read what() as UTF-8, or the accented letter
    // would be garbled.
    const Fallo otro = Fallo::de(std::runtime_error(u"División por cero"_s.toStdString()));
    QCOMPARE(otro.mensaje, u"División por cero"_s);
    QVERIFY(!otro.deBaseDatos);
}

void TstErrores::lineaRegistro_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QByteArray>("linea");
    // Date, time, user and message are separated by commas, and the message is written without
    // quoting. A reader of the log can split only at the first three commas, and one entry may
    // span several lines.
    QTest::newRow("comas y saltos propios")
        << u"ANA"_s << u"a, b\r\nc"_s << "2024/03/05,07:08:09,ANA,a, b\r\nc\r\n"_ba;
    // Before sign-in there is no user; the field stays empty but its comma remains, so the message
    // is still the fourth field.
    QTest::newRow("antes de ingresar") << QString() << u"x"_s << "2024/03/05,07:08:09,,x\r\n"_ba;
    // One byte per accented letter, so the log is Latin-1 and not UTF-8. The hexadecimal escapes
    // end correctly only because a comma, a space or a backslash follows each; a letter from a to
    // f or a digit would be swallowed.
    QTest::newRow("latin-1") << u"JOSÉ"_s << u"Está ñ"_s
                             << "2024/03/05,07:08:09,JOS\xc9,Est\xe1 \xf1\r\n"_ba;
    // A character that Latin-1 lacks becomes one question mark, also for the emoji, which takes
    // two UTF-16 units.
    QTest::newRow("fuera de latin-1")
        << u"ANA"_s << u"5 € 😀"_s << "2024/03/05,07:08:09,ANA,5 ? ?\r\n"_ba;
}

void TstErrores::lineaRegistro()
{
    QFETCH(QString, usuario);
    QFETCH(QString, mensaje);
    QFETCH(QByteArray, linea);
    // A fixed moment keeps the expected line exact. Its one-digit month, day, hour, minute and
    // second also check the padding with zeros.
    const QDateTime momento(QDate(2024, 3, 5), QTime(7, 8, 9));
    QCOMPARE(errores::registro::linea(momento, usuario, mensaje), linea);
}

void TstErrores::registroSeAgrega()
{
    QTemporaryDir dir;
    const QString ruta = QDir(dir.path()).filePath(u"ERRORES.TXT"_s);
    QCOMPARE(errores::registro::ruta(dir.path()), ruta);
    QFile previo(ruta);
    QVERIFY(previo.open(QIODevice::WriteOnly));
    previo.write("linea previa\r\n");
    // Closing writes the buffered line to disk before anotar() opens the same file; the test then
    // expects the new lines after it.
    previo.close();

    errores::registro::anotar(dir.path(), u"ANA"_s, u"uno"_s);
    errores::registro::anotar(dir.path(), u"ANA"_s, u"dos"_s);

    QFile f(ruta);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    // The time of writing is unknown, so the pattern fixes the shape of the lines and their order
    // and captures only the date of the first.
    static const QRegularExpression forma(
        u"^linea previa\r\n(\\d{4}/\\d\\d/\\d\\d),\\d\\d:\\d\\d:\\d\\d,ANA,uno\r\n"
        "\\d{4}/\\d\\d/\\d\\d,\\d\\d:\\d\\d:\\d\\d,ANA,dos\r\n$"_s);
    const auto m = forma.match(texto);
    QVERIFY2(m.hasMatch(), qPrintable(texto));
    // The margin of one day covers a run that crosses midnight between the writing and this check.
    QVERIFY(QDate::fromString(m.captured(1), u"yyyy/MM/dd"_s).daysTo(QDate::currentDate()) <= 1);

    // A folder that does not exist: the line cannot be written and the caller hears of it.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             errores::registro::anotar(dir.filePath(u"no/existe"_s), {}, u"x"_s));
}

void TstErrores::registroEnLaCarpetaActualSinCarpeta()
{
    // Where conexion.cfg is then read and written too.
    QCOMPARE(errores::registro::ruta(QString()), QDir::current().filePath(u"ERRORES.TXT"_s));
}

// --- the three paths -------------------------------------------------------------------------

void TstErrores::caminoAplicacion_data()
{
    QTest::addColumn<Fallo>("fallo");
    QTest::addColumn<QString>("mensaje");
    const QString presento = u"Se presento el siguiente error: "_s;
    // Used by two rows that differ only in the flag for database failures: with false the general
    // message appears, with true the one about user and password.
    const QString clave = u"Your user name and password are not defined. Ask your database "
                          "administrator to set up a Firebird login."_s;
    // Two quoted pieces: the operation comes first and the path second, and the message must pick
    // the path.
    const QString io = u"I/O error during \"open\" operation for file \"/datos/x.fdb\" - Error "
                       "while trying to open file - No such file or directory"_s;
    const QString red = u"Unable to complete network request to host \"servidor1\". - Failed "
                        "to establish a connection."_s;

    QTest::newRow("no es de la base")
        << Fallo{u"División por cero"_s, false} << presento + u"División por cero"_s;
    // The phrases count only in failures of our database layer.
    QTest::newRow("frase fuera de la base") << Fallo{clave, false} << presento + clave;
    // This failure carries no kind, so its text alone decides, and this phrase is not among the
    // recognised ones. The row for the damaged file below has similar words plus the kind, and
    // gets its own message.
    QTest::newRow("de la base, otra frase")
        << Fallo{u"file /etc/passwd is not a valid database"_s, true}
        << presento + u"file /etc/passwd is not a valid database"_s;
    QTest::newRow("clave") << Fallo{clave, true}
                           << u"El nombre de Usuario o la clave son incorrectas."_s;
    QTest::newRow("archivo") << Fallo{io, true}
                             << u"No se encontró el archivo o la ruta /datos/x.fdb"_s;
    // When the text quotes no name, the message simply ends after its fixed part, trailing space
    // included.
    QTest::newRow("archivo sin comillas")
        << Fallo{u"I/O error for file - No such file or directory"_s, true}
        << u"No se encontró el archivo o la ruta "_s;
    // The driver's prefix adds a quoted word of its own, so the path is now the third quoted
    // piece. Counting from the start of the text would pick "open"; the search has to begin at the
    // recognised phrase.
    QTest::newRow("archivo tras texto del driver")
        << Fallo{u"Could not \"attach\": "_s + io, true}
        << u"No se encontró el archivo o la ruta /datos/x.fdb"_s;
    QTest::newRow("equipo") << Fallo{red, true}
                            << u"No se encontró el equipo servidor con nombre servidor1"_s;
    QTest::newRow("equipo sin comillas")
        << Fallo{u"Unable to complete network request to host"_s, true}
        << u"No se encontró el equipo servidor con nombre "_s;
    // An opening quote without its partner counts as no name at all; the rest of the text is not
    // taken for it.
    QTest::newRow("comilla sin pareja")
        << Fallo{u"Unable to complete network request to host \"servidor1"_s, true}
        << u"No se encontró el equipo servidor con nombre "_s;
    // The codes of the database tell a damaged file from a missing one.
    const auto danado = bd::ErrorBD::Tipo::ArchivoDanado;
    // With the kind given, the path is found even though this text does not quote it.
    QTest::newRow("no es una base de datos")
        << Fallo{u"file /datos/x.fdb is not a valid database"_s, true, danado}
        << u"El archivo /datos/x.fdb existe, pero está dañado o no es una base de datos."_s;
    // The text begins like that of a missing file, and here the path is quoted. The kind decides
    // which message is used, ahead of the phrase.
    QTest::newRow("archivo corto")
        << Fallo{u"I/O error during \"read\" operation for file \"/datos/x.fdb\" - File size "
                 "is less than expected"_s,
                 true,
                 danado}
        << u"El archivo /datos/x.fdb existe, pero está dañado o no es una base de datos."_s;
    // Without a path in the text, the message speaks of the database file in general.
    QTest::newRow("dañado sin nombre")
        << Fallo{u"unreadable"_s, true, danado}
        << u"El archivo de la base de datos existe, pero está dañado o no es una base de datos."_s;
    // A running session whose server went away, whatever the client library said: the
    // first failure ("Error reading data from the connection") and the re-attach refused.
    const QString perdida =
        u"Se perdió la comunicación con el servidor de la base de datos. El programa se vuelve "
        "a conectar solo en cuanto el servidor responda; lo que no alcanzó a grabarse sigue en "
        "pantalla."_s;
    const auto cortada = bd::ErrorBD::Tipo::ConexionPerdida;
    QTest::newRow("conexión perdida")
        << Fallo{u"Error reading data from the connection."_s, true, cortada} << perdida;
    // The same text gives "No se encontró el equipo servidor" when the kind is not set. As a lost
    // connection it must not tell the user that the server's name is wrong.
    QTest::newRow("servidor aún ausente") << Fallo{red, true, cortada} << perdida;
    // A document number another station stored first, named by its prefix and number; any
    // other key keeps the server's words.
    const auto duplicada = bd::ErrorBD::Tipo::ClaveDuplicada;
    // The prefix and the number are taken from the values in the server's text and joined with a
    // space: '0000' and '000123' give "0000 000123".
    QTest::newRow("número de documento repetido")
        << Fallo{u"violation of PRIMARY or UNIQUE KEY constraint \"UQ_ENTRADAS_NUM\" on table "
                 "\"ENTRADAS\" - Problematic key value is (\"PREF_PRE\" = '0000', "
                 "\"ENTR_NUMERO\" = '000123')"_s,
                 true,
                 duplicada}
        << u"El documento 0000 000123 ya fue registrado por otro usuario."_s;
    // A NULL prefix is left out together with its space, so the user reads just the number.
    QTest::newRow("número repetido, sin prefijo")
        << Fallo{u"violation of PRIMARY or UNIQUE KEY constraint \"UQ_IMPORTACION_NUM\" on table "
                 "\"IMPORTACION\" - Problematic key value is (\"IMPO_PREF\" = NULL, "
                 "\"IMPO_NUMERO\" = '000001')"_s,
                 true,
                 duplicada}
        << u"El documento 000001 ya fue registrado por otro usuario."_s;
    const QString otraClave = u"violation of PRIMARY or UNIQUE KEY constraint \"INTEG_4\" on "
                              "table \"MOVINV\" - Problematic key value is (\"ID\" = 101)"_s;
    QTest::newRow("otra clave repetida")
        << Fallo{otraClave, true, duplicada} << presento + otraClave;
    // A right the signed-in user lacks, in his words (the user is ANA here).
    const auto permiso = bd::ErrorBD::Tipo::SinPermiso;
    // INSERT becomes "agregar registros en la tabla", and the table name is copied from the end of
    // the server's text.
    QTest::newRow("sin permiso de insertar")
        << Fallo{u"no permission for INSERT access to TABLE MOVIMIENTO_INVENTARIO"_s, true, permiso}
        << u"El usuario ANA no tiene permiso para agregar registros en la tabla "
           "MOVIMIENTO_INVENTARIO."_s;
    // The right is recognised although other text comes before it, and the wording follows the
    // kind of object: here an exception, not a table.
    QTest::newRow("sin permiso de usar una excepción")
        << Fallo{u"unsuccessful metadata update - no permission for USAGE access to EXCEPTION "
                 "VIAJE_CERRADO"_s,
                 true,
                 permiso}
        << u"El usuario ANA no tiene permiso para usar la excepción VIAJE_CERRADO."_s;
    // Two users edited the same row: the second store finds it changed.
    QTest::newRow("registro cambiado por otro")
        << Fallo{u"Record not found or changed by another user"_s,
                 true,
                 bd::ErrorBD::Tipo::RegistroCambiado}
        << u"Otro usuario cambió o borró este registro mientras usted lo editaba: vuelva a "
           "consultarlo y repita su cambio."_s;
    // When neither the operation nor the object can be read from the text, the message still names
    // the user and says that a right is missing.
    QTest::newRow("sin permiso, texto desconocido")
        << Fallo{u"no permission"_s, true, permiso}
        << u"El usuario ANA no tiene permiso para esta operación en la base de datos."_s;
}

void TstErrores::caminoAplicacion()
{
    QFETCH(Fallo, fallo);
    QFETCH(QString, mensaje);
    Camino c;
    // A bar that already has a text and a colour, so the check below can tell a kept colour from a
    // reset one.
    c.grabadora.barra = {u"previo"_s, Color::Amarillo};
    c.manejo.ManejarError(fallo);

    QCOMPARE(c.grabadora.mensajes.size(), 1);
    QCOMPARE(c.grabadora.ultimo().tipo, Grabadora::Tipo::DialogoError);
    QCOMPARE(c.grabadora.ultimo().texto, mensaje);
    // The dialog receives the original text next to the Spanish one, so nothing of the failure is
    // lost in the translation.
    QCOMPARE(c.grabadora.ultimo().crudo, fallo.mensaje);
    // Over the bar, its colour kept: the Spanish message for a failure of the database (the
    // client library's English stays in the log), else the raw text. One beep.
    const QString barra = fallo.deBaseDatos ? mensaje : fallo.mensaje;
    QCOMPARE(c.grabadora.barra, (Grabadora::Barra{barra, Color::Amarillo}));
    QCOMPARE(c.grabadora.pitidos, 1);
    // This path writes plain text on the bar and does not start a warning, unlike caminoCliente().
    QCOMPARE(c.avisos.estado(), Estado::Inactivo);
    // The log holds the original message, not the translated one. Only the end of the line is
    // compared, since the time before it varies.
    QVERIFY(c.registro().endsWith(",ANA," + fallo.mensaje.toLatin1() + "\r\n"));
}

void TstErrores::fallosRealesDeConexion_data()
{
    QTest::addColumn<bd::Credenciales>("credenciales");
    QTest::addColumn<bool>("conServidor");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<ClaseFallo>("clase"); // the kind the access layer gives it

    // The process number in the folder name makes it very unlikely that the path exists.
    const QString inexistente =
        QDir::temp().filePath(u"no-existe-%1/x.fdb"_s.arg(QCoreApplication::applicationPid()));
    // The one row that needs a running server, since only the server can refuse a password;
    // conServidor lets the test skip it when there is none.
    QTest::newRow("clave incorrecta")
        << bd::Credenciales{prueba::Servidor::ubicacion(), u"SYSDBA"_s, u"incorrecta"_s} << true
        << u"El nombre de Usuario o la clave son incorrectas."_s << ClaseFallo::Acceso;
    // Nobody listens on port 1: no server needed.
    QTest::newRow("equipo inalcanzable")
        << bd::Credenciales{u"127.0.0.1/1:/x.fdb"_s, u"SYSDBA"_s, u"x"_s} << false
        << u"No se encontró el equipo servidor con nombre 127.0.0.1"_s << ClaseFallo::Red;
    QTest::newRow("archivo inexistente")
        << prueba::Bases::como(inexistente, prueba::personas::operario) << false
        << u"No se encontró el archivo o la ruta "_s + inexistente
        << ClaseFallo::ArchivoNoEncontrado;

    // Files that are there but hold no database: empty, random bytes, a folder.
    const QString vacio = m_dir.filePath(u"vacio.fdb"_s);
    const QString azar = m_dir.filePath(u"azar.fdb"_s);
    const QString carpeta = m_dir.filePath(u"carpeta.fdb"_s);
    // Opening for writing creates the file, and the temporary object closes it at once, leaving it
    // empty.
    QFile(vacio).open(QIODevice::WriteOnly);
    QFile f(azar);
    f.open(QIODevice::WriteOnly);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator bytes(7);
    for (int i = 0; i < 64 * 1024; ++i)
        f.putChar(char(bytes.bounded(256)));
    // The bytes must reach the disk before the row opens the file; without the close, some could
    // still be in the buffer.
    f.close();
    QDir().mkpath(carpeta);
    const QString danado = u"El archivo %1 existe, pero está dañado o no es una base de datos."_s;
    // The three cases share one message: the path exists, so the user must not be told that the
    // file is missing.
    QTest::newRow("archivo vacío") << prueba::Bases::como(vacio, prueba::personas::operario)
                                   << false << danado.arg(vacio) << ClaseFallo::ArchivoDanado;
    QTest::newRow("archivo al azar") << prueba::Bases::como(azar, prueba::personas::operario)
                                     << false << danado.arg(azar) << ClaseFallo::ArchivoDanado;
    QTest::newRow("carpeta") << prueba::Bases::como(carpeta, prueba::personas::operario) << false
                             << danado.arg(carpeta) << ClaseFallo::ArchivoDanado;
}

void TstErrores::fallosRealesDeConexion()
{
    QFETCH(bd::Credenciales, credenciales);
    QFETCH(bool, conServidor);
    QFETCH(QString, mensaje);
    // Checked before anything is built, so without a server the row is skipped and not reported as
    // failed.
    if (conServidor && !prueba::Servidor::disponible())
        QSKIP("no test server (scripts/fbserver.sh start)");

    Camino c;
    try {
        bd::Conexion db;
        db.conectar(credenciales);
        // QFAIL leaves the test function, so a connection that succeeds by mistake cannot reach
        // the checks below with an empty recorder.
        QFAIL("the connection should have failed");
    } catch (const std::exception &e) {
        // The same exception is checked twice: first the kind the access layer gave it, then what
        // the user is told when it goes through the error path.
        QTEST(errores::Fallo::de(e).tipo, "clase");
        c.manejo.ENoManejada(e);
    }
    QCOMPARE(c.grabadora.textos(Grabadora::Tipo::DialogoError), QStringList{mensaje});
    // The wording of the client library may vary, so the test asks only that the raw text is
    // present and that the log contains it.
    QVERIFY(!c.grabadora.ultimo().crudo.isEmpty());
    // The client library's English is not what the status line says.
    QCOMPARE(c.grabadora.barra.texto, mensaje);
    QVERIFY(c.registro().contains(c.grabadora.ultimo().crudo.toLatin1()));
}

void TstErrores::caracterFueraDeLatin1_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("caracter");
    // The euro sign has no place in Latin-1, although it takes a single UTF-16 unit.
    QTest::newRow("euro") << u"Caja 5 €"_s << u"€"_s;
    // Outside the Basic Multilingual Plane: two UTF-16 units, one character.
    QTest::newRow("emoji") << u"Caja 😀 rota"_s << u"😀"_s;
    // The ñ does fit in Latin-1 and must not be blamed: the message has to name the truck, the
    // first character that cannot be stored. Being at the end, its second half is also the last
    // unit of the text.
    QTest::newRow("emoji al final") << u"Bodega ñ 🚚"_s << u"🚚"_s;
    QTest::newRow("clave de sol") << u"𝄞"_s << u"𝄞"_s;
}

void TstErrores::caracterFueraDeLatin1()
{
    QFETCH(QString, texto);
    QFETCH(QString, caracter);
    // Each row works on a database of its own, so code '09' is free every time.
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::como(bases.compania(), prueba::personas::administrador));
    const QString sql = u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('09', ?)"_s;
    const Fallo fallo = falloDe([&] { db.ejecutar(sql, {texto}); });
    // arg() with both values replaces them in one pass, so a percent sign in the text could not be
    // taken for a place marker.
    QCOMPARE(
        fallo.mensaje,
        u"El texto \"%1\" contiene el carácter \"%2\", que la base de datos no puede guardar."_s
            .arg(texto, caracter));
    // The refusal must come before anything is stored: no row with a question mark in place of the
    // character.
    QVERIFY(!db.valor(u"SELECT BODE_COD FROM BODEGA WHERE BODE_COD = '09'"_s).isValid());
}

void TstErrores::caminoProveedor_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<QString>("crudo");
    QTest::addColumn<QString>("mensaje");
    const QString pk = u"violation of PRIMARY or UNIQUE KEY constraint \"PK_BODEGA\""_s;
    // The table's name is the data set's without its first letter, so TBodega gives Bodega. A name
    // of one letter leaves nothing, which explains the two spaces in the last row's message.
    QTest::newRow("primaria") << u"TBodega"_s << pk
                              << u"Ya existe el registro en la tabla Bodega "_s + pk;
    QTest::newRow("primaria tras el driver")
        << u"TBodega"_s << u"Could not execute: "_s + pk
        << u"Ya existe el registro en la tabla Bodega Could not "
           "execute: "_s +
               pk;
    // An unrecognised failure is shown as it is on this path, without the "Se presento el
    // siguiente error" of caminoAplicacion().
    QTest::newRow("otra") << u"TBodega"_s << u"Record not found or changed by another user"_s
                          << u"Record not found or changed by another user"_s;
    const QString numero = u"violation of PRIMARY or UNIQUE KEY constraint \"UQ_FACTURAS_NUM\" on "
                           "table \"FACTURAS\" - Problematic key value is (\"PREF_PRE\" = 'FE', "
                           "\"FACT_NUMERO\" = '00000042')"_s;
    // The text also contains the phrase of a repeated primary key, but the more exact message
    // about the document number takes precedence.
    QTest::newRow("número de documento")
        << u"TFacturas"_s << numero
        << u"El documento FE 00000042 ya fue registrado por otro usuario."_s;
    // Not a failure of our database layer, yet the phrases still count here.
    QTest::newRow("nombre corto")
        << u"T"_s << u"violation of FOREIGN KEY"_s
        << u"Está borrando o insertando un registro en la tabla  que "
           "tiene una relación con otra tabla. violation of FOREIGN KEY"_s;
}

void TstErrores::caminoProveedor()
{
    QFETCH(QString, conjunto);
    QFETCH(QString, crudo);
    QFETCH(QString, mensaje);
    Camino c;
    c.manejo.ManejarError(conjunto, std::runtime_error(crudo.toStdString()));
    // textos() lists every recorded message with its kind in front, so this also proves that
    // nothing else was shown.
    QCOMPARE(c.grabadora.textos(), QStringList{u"dialogoError: "_s + mensaje});
    QCOMPARE(c.grabadora.ultimo().crudo, crudo);
    QCOMPARE(c.grabadora.pitidos, 1);
    // These failures are plain runtime errors and not from the database layer, so the bar shows
    // the raw text.
    QCOMPARE(c.grabadora.barra.texto, crudo);
}

void TstErrores::caminoProveedorReal_data()
{
    QTest::addColumn<QString>("conjunto");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("frase");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<ClaseFallo>("clase");
    // Repeats the code 900 that the test stores before running the statement.
    QTest::newRow("clave duplicada")
        << u"TBodega"_s
        << u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
           "VALUES (900, '01', 1, 'Otra')"_s
        << u"violation of PRIMARY"_s << u"Ya existe el registro en la tabla Bodega "_s
        << ClaseFallo::ClaveDuplicada;
    // No BODEGA_CONTROL row has code 999, so the database refuses the reference.
    QTest::newRow("llave foranea")
        << u"TOperarios"_s
        << u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (1, 'Ana', 999)"_s
        << u"violation of FOREIGN"_s
        << u"Está borrando o insertando un registro en la tabla Operarios que tiene una relación "
           "con otra tabla. "_s
        << ClaseFallo::ClaveForanea;
}

void TstErrores::caminoProveedorReal()
{
    QFETCH(QString, conjunto);
    QFETCH(QString, sentencia);
    QFETCH(QString, frase);
    QFETCH(QString, inicio);
    prueba::Bases bases;
    bd::Conexion db;
    db.conectar(prueba::Bases::como(bases.compania(), prueba::personas::administrador));
    // Prepares the collision for the repeated-key row; the foreign-key row does not use it.
    db.ejecutar(u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, BODC_NOMBRE) "
                "VALUES (900, '01', 1, 'Recepción')"_s);

    Camino c;
    try {
        db.ejecutar(sentencia);
        QFAIL("the statement should have failed");
    } catch (const bd::ErrorBD &e) {
        // Only bd::ErrorBD is caught: an exception of another type would escape and fail the test,
        // which is right, since the statement must fail inside the database layer.
        QTEST(e.tipo(), "clase");
        c.manejo.ManejarError(conjunto, e);
    }
    const QString crudo = c.grabadora.ultimo().crudo;
    QVERIFY2(crudo.contains(frase), qPrintable(crudo));
    // The expected text is built from the raw text actually received, so the test does not depend
    // on the server's full wording, only on the phrase checked above.
    QCOMPARE(c.grabadora.textos(Grabadora::Tipo::DialogoError), QStringList{inicio + crudo});
}

void TstErrores::caminoCliente_data()
{
    QTest::addColumn<QString>("crudo");
    QTest::addColumn<DatosConjunto>("conjunto");
    QTest::addColumn<QString>("mensaje");
    // Each field covers one case: ARTI_COD is required, empty and in the key; BODC_COD is in the
    // key but filled; ARTI_NOTA is empty but optional; ARTI_DES and ARTI_REF are required and
    // empty, and ARTI_REF has no friendly name.
    const DatosConjunto articulos{u"CActivo"_s,
                                  {campo(u"ARTI_COD"_s, true, true, true),
                                   campo(u"BODC_COD"_s, true, false, true),
                                   campo(u"ARTI_NOTA"_s, false, true),
                                   campo(u"ARTI_DES"_s, true, true),
                                   campo(u"ARTI_REF"_s, true, true)}};

    // The list comes from the fields of the data set, not from the one named in the error. Three
    // are required and empty; each is followed by a comma and a space, hence the comma and the
    // double space before "son".
    QTest::newRow("campos obligatorios")
        << u"Field 'ARTI_COD' must have a value"_s << articulos
        << u"Los campos Código del artículo, Descripción del artículo, ARTI_REF,  son "
           "obligatorios."_s;
    // Here the fields of the key are listed, filled or not, each followed by a space; that is why
    // one stands before the full stop. The original text is added at the end.
    QTest::newRow("clave repetida") << u"Key violation."_s << articulos
                                    << u"Ya existe un registro con el mismo Código del artículo "
                                       "BODC_COD . Key violation."_s;
    QTest::newRow("número de documento repetido")
        << u"violation of PRIMARY or UNIQUE KEY constraint \"UQ_ENTRADAS_NUM\" on table "
           "\"ENTRADAS\" - Problematic key value is (\"PREF_PRE\" = '0000', \"ENTR_NUMERO\" "
           "= '000007')"_s
        << articulos << u"El documento 0000 000007 ya fue registrado por otro usuario."_s;
    QTest::newRow("maestro con detalles")
        << u"Cannot delete master record with details"_s << articulos
        << u"Error. Borre antes los detalles dependientes del "
           "registro."_s;
    QTest::newRow("otro") << u"Record not found or changed by another user"_s << articulos
                          << u"Record not found or changed by another user"_s;
    // With no fields to list, the sentence keeps its fixed parts and the X of the error does not
    // appear.
    QTest::newRow("obligatorios sin nulos")
        << u"Field 'X' must have a value"_s << DatosConjunto{u"CVacio"_s, {}}
        << u"Los campos  son obligatorios."_s;
}

void TstErrores::caminoCliente()
{
    QFETCH(QString, crudo);
    QFETCH(DatosConjunto, conjunto);
    QFETCH(QString, mensaje);
    Camino c;
    c.manejo.ManejarClientError(conjunto, std::runtime_error(crudo.toStdString()));

    QCOMPARE(c.grabadora.textos(), QStringList{u"dialogoError: "_s + mensaje});
    QCOMPARE(c.grabadora.ultimo().crudo, crudo);
    // Raw text first, then the red warning naming the data set; a beep for each.
    const QList<Grabadora::Barra> barra{
        {crudo, Color::CelesteReposo},
        {u"Advertencia: "_s + conjunto.nombre + u": "_s + crudo, Color::Rojo}};
    QCOMPARE(c.grabadora.historiaBarra, barra);
    // The warning has a running timer, but no event loop turns between the call and this check, so
    // it cannot have expired yet.
    QCOMPARE(c.avisos.estado(), Estado::Advertencia);
    QCOMPARE(c.grabadora.pitidos, 2);
}

void TstErrores::abortoSilenciosoNoSeReporta()
{
    Camino c;
    // An abort whose cause has already been handled must leave no trace: no dialog, nothing on the
    // bar and not even a log file.
    c.manejo.ENoManejada(errores::AbortoSilencioso());
    QVERIFY(c.grabadora.mensajes.isEmpty());
    QVERIFY(c.grabadora.historiaBarra.isEmpty());
    QVERIFY(!QFile::exists(errores::registro::ruta(c.carpeta)));
}

void TstErrores::registroFallidoVaALaCarpetaPropia()
{
    // The install folder's log cannot be written: the error path still tells the user,
    // raises nothing, and the line (with why) goes to the user's own log.
    Camino c;
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(c.dir.filePath(u"propia"_s)));
    // Restores the variable on every way out. A failed QCOMPARE returns from the function at once,
    // and a restore at the end would then be skipped and affect later tests.
    const auto volver = qScopeGuard([&antes] { qputenv("XDG_DATA_HOME", antes); });
    // This folder is never created, so writing the log there fails. The change takes effect
    // because the error path asks for the folder at each use.
    c.carpeta = c.dir.filePath(u"borrada"_s);
    c.manejo.ENoManejada(std::runtime_error("División por cero"));
    QCOMPARE(c.grabadora.textos(),
             QStringList{u"dialogoError: Se presento el siguiente error: División por cero"_s});
    QCOMPARE(c.grabadora.pitidos, 1);
    // Confirms that the fallback went into the temporary folder, and not into the real data folder
    // of whoever runs the tests.
    QVERIFY(errores::registro::carpetaPropia().startsWith(c.dir.filePath(u"propia"_s)));
    QFile propio(errores::registro::ruta(errores::registro::carpetaPropia()));
    QVERIFY(propio.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(propio.readAll());
    // The search stops before the accented letter, so it does not depend on how that is encoded.
    // The file name ERRORES.TXT appears in the text as part of the reason why the first log could
    // not be written.
    QVERIFY2(texto.contains(u",ANA,Divisi"_s) && texto.contains(u"ERRORES.TXT"_s),
             qPrintable(texto));
}

void TstErrores::mensajesSimples()
{
    Camino c;
    // Both texts pass unchanged and differ only in the kind of message: a temporary error for the
    // first, information for the second.
    c.manejo.mensaje_error(u"Código X no encontrado. Presione ESC para continuar."_s);
    c.manejo.mensaje_FE(u"Factura enviada."_s);
    QCOMPARE(c.grabadora.textos(),
             (QStringList{u"errorTemporal: Código X no encontrado. Presione ESC para continuar."_s,
                          u"informacion: Factura enviada."_s}));
}

// --- the notice machine ----------------------------------------------------------------------

namespace {

// Brings a new Avisos from Inactivo to the wanted state through its public calls alone. It must
// not have been used before, since mostrar_alerta() changes the state only from Inactivo.
void llevarA(Avisos &a, Estado estado)
{
    switch (estado) {
    case Estado::Inactivo:
        break;
    case Estado::Reposo:
        // Reposo is reached only through an expiry, so a warning is raised and its timer function
        // called directly, without waiting.
        a.mostrar_advertencia(u"previa"_s);
        a.Timer2Timer();
        break;
    case Estado::Solicitando:
        // mostrar_mensaje() has an effect only in Reposo, so that state has to come first.
        llevarA(a, Estado::Reposo);
        a.mostrar_mensaje();
        break;
    case Estado::Advertencia:
        a.mostrar_advertencia(u"previa"_s);
        break;
    case Estado::Recordatorio:
        a.mostrar_alerta(u"previa"_s);
        break;
    }
}

} // namespace

void TstErrores::transicionesAvisos_data()
{
    QTest::addColumn<Estado>("desde");
    QTest::addColumn<Evento>("evento");
    QTest::addColumn<Estado>("hacia");
    QTest::addColumn<bool>("pinta"); // the bar gets the text and colour of `hacia`
    QTest::addColumn<bool>("pita");
    QTest::addColumn<int>("intervalo"); // Timer2 afterwards: -1 unchanged, 0 stopped

    // Every state is combined with the six events, which gives 30 rows; the name serves to build
    // the row's title.
    const std::pair<Estado, const char *> estados[] = {
        {Estado::Inactivo, "inactivo"},
        {Estado::Reposo, "reposo"},
        {Estado::Solicitando, "solicitando"},
        {Estado::Advertencia, "advertencia"},
        {Estado::Recordatorio, "recordatorio"},
    };
    // Duration "2": warnings last 2000 ms, reminders 200 ms.
    for (const auto &[desde, nombre] : estados) {
        // Captures a copy: clang 14 (clang-tidy's) cannot capture a structured binding.
        const auto fila = [&, nombreEstado = nombre](const char *evento) -> QTestData & {
            return QTest::addRow("%s / %s", nombreEstado, evento);
        };
        // The wait notice appears only from Reposo; a warning or a reminder still on the bar is
        // not covered by it.
        const bool reposo = desde == Estado::Reposo;
        fila("mostrar_mensaje") << desde << Evento::MostrarMensaje
                                << (reposo ? Estado::Solicitando : desde) << reposo << false << -1;
        // Removing the notice acts only while it is showing, so an unpaired call cannot wipe
        // another text.
        const bool solicitando = desde == Estado::Solicitando;
        fila("quitar_mensaje") << desde << Evento::QuitarMensaje
                               << (solicitando ? Estado::Inactivo : desde) << solicitando << false
                               << -1;
        // A warning takes over from every state, even another warning, and restarts the timer with
        // its own duration.
        fila("mostrar_advertencia")
            << desde << Evento::Advertencia << Estado::Advertencia << true << true << 2000;
        // A reminder beeps in every state but is painted only from Inactivo; otherwise the bar,
        // the state and the timer stay as they were.
        const bool inactivo = desde == Estado::Inactivo;
        fila("mostrar_alerta") << desde << Evento::Alerta
                               << (inactivo ? Estado::Recordatorio : desde) << inactivo << true
                               << (inactivo ? 200 : -1);
        // The expiry leads to Reposo from wherever it comes, and stops the timer so that it does
        // not fire again.
        fila("Timer2") << desde << Evento::Timer2 << Estado::Reposo << true << false << 0;
        fila("texto crudo") << desde << Evento::TextoCrudo << desde << false << false << -1;
    }
}

void TstErrores::transicionesAvisos()
{
    QFETCH(Estado, desde);
    QFETCH(Evento, evento);
    QFETCH(Estado, hacia);
    QFETCH(bool, pinta);
    QFETCH(bool, pita);
    QFETCH(int, intervalo);

    Grabadora g;
    Avisos avisos(g, [] { return u"2"_s; });
    llevarA(avisos, desde);
    QCOMPARE(avisos.estado(), desde);
    // Reaching the starting state already painted and beeped. The recorder is cleared so that only
    // the event under test counts, and the bar is put back because the raw-text case checks that
    // its colour is kept.
    const Grabadora::Barra antes = g.barra;
    const bool activo = avisos.Timer2().isActive();
    g.limpiar();
    g.barra = antes;

    switch (evento) {
    case Evento::MostrarMensaje:
        avisos.mostrar_mensaje();
        break;
    case Evento::QuitarMensaje:
        avisos.quitar_mensaje();
        break;
    case Evento::Advertencia:
        avisos.mostrar_advertencia(u"m"_s);
        break;
    case Evento::Alerta:
        avisos.mostrar_alerta(u"m"_s);
        break;
    case Evento::Timer2:
        avisos.Timer2Timer();
        break;
    case Evento::TextoCrudo:
        avisos.mostrarTexto(u"crudo"_s);
        break;
    }

    QCOMPARE(avisos.estado(), hacia);
    QCOMPARE(g.pitidos, pita ? 1 : 0);
    // What the bar shows on entering each state. Inactivo and Reposo are both without text and
    // differ only in colour.
    static const std::map<Estado, Grabadora::Barra> barras{
        {Estado::Inactivo, {QString(), Color::CelesteReposo}},
        {Estado::Reposo, {QString(), Color::Boton}},
        {Estado::Solicitando, {u"Solicitando información. Espere un momento..."_s, Color::Azul}},
        {Estado::Advertencia, {u"Advertencia: m"_s, Color::Rojo}},
        {Estado::Recordatorio, {u"RECORDAR: m"_s, Color::Amarillo}},
    };
    // The whole history is compared, not just the last bar, so an extra repaint in between would
    // also be noticed.
    if (pinta)
        QCOMPARE(g.historiaBarra, QList{barras.at(hacia)});
    else if (evento == Evento::TextoCrudo)
        QCOMPARE(g.historiaBarra, (QList<Grabadora::Barra>{{u"crudo"_s, antes.color}}));
    else
        QVERIFY(g.historiaBarra.isEmpty());

    if (intervalo < 0) {
        // An event that does not touch the timer must leave it running if it was running, and
        // stopped if it was stopped.
        QCOMPARE(avisos.Timer2().isActive(), activo);
    } else {
        QCOMPARE(avisos.Timer2().isActive(), intervalo > 0);
        if (intervalo > 0)
            QCOMPARE(avisos.Timer2().interval(), intervalo);
    }
}

void TstErrores::avisosVencenSolos()
{
    Grabadora g;
    // Duration "1" gives a reminder of 100 ms, so the test waits very little.
    Avisos avisos(g, [] { return u"1"_s; });
    avisos.mostrar_alerta(u"revisar lote"_s);
    QCOMPARE(avisos.Timer2().interval(), 100);
    // This macro runs the event loop while it waits, which lets the timer fire by itself; the
    // limit of 2000 ms leaves ample room on a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(avisos.estado(), Estado::Reposo, 2000);
    QCOMPARE(g.barra, (Grabadora::Barra{QString(), Color::Boton}));
    QVERIFY(!avisos.Timer2().isActive());

    // Resting after the expiry, the next fetch shows the wait notice, and its end clears it.
    avisos.mostrar_mensaje();
    // The end of the notice leads to Inactivo and not back to Reposo, and the bar's colour changes
    // accordingly.
    avisos.quitar_mensaje();
    QCOMPARE(g.barra, (Grabadora::Barra{QString(), Color::CelesteReposo}));
}

void TstErrores::duracionNoNumerica_data()
{
    QTest::addColumn<QString>("duracion");
    QTest::addColumn<bool>("alerta");
    QTest::newRow("vacia, advertencia") << QString() << false;
    QTest::newRow("texto, advertencia") << u"cinco"_s << false;
    // Only whole numbers are accepted: 1.5 is refused, not rounded.
    QTest::newRow("decimal, alerta") << u"1.5"_s << true;
    // The digits are fine, but the value exceeds 2147483647, the largest 32-bit integer, and is
    // refused just like text.
    QTest::newRow("desborda, alerta") << u"99999999999"_s << true;
}

void TstErrores::duracionNoNumerica()
{
    QFETCH(QString, duracion);
    QFETCH(bool, alerta);
    Grabadora g;
    // The duration is captured by reference from the row's data and is asked for when a notice is
    // raised, so a bad setting shows up in that call and not in the constructor.
    Avisos avisos(g, [&] { return duracion; });
    try {
        if (alerta)
            avisos.mostrar_alerta(u"m"_s);
        else
            avisos.mostrar_advertencia(u"m"_s);
        QFAIL("the duration should have been refused");
    } catch (const std::invalid_argument &e) {
        const QString texto = QString::fromUtf8(e.what());
        // The message begins with the rejected value in quotes; for an empty setting that is just
        // the two quotes. Whatever follows is not compared.
        QVERIFY2(texto.startsWith(u"'"_s + duracion + u"' no es un valor entero válido"_s),
                 e.what());
    }
    // The beep comes before the duration is read; nothing else changes.
    QCOMPARE(g.pitidos, 1);
    QVERIFY(g.historiaBarra.isEmpty());
    QCOMPARE(avisos.estado(), Estado::Inactivo);
    QVERIFY(!avisos.Timer2().isActive());
}

void TstErrores::duracionCeroNoVence()
{
    Grabadora g;
    QString duracion = u"1"_s;
    // Captured by reference, so the change to "0" below applies to the next notice.
    Avisos avisos(g, [&] { return duracion; });
    avisos.mostrar_alerta(u"m"_s);
    QVERIFY(avisos.Timer2().isActive());
    // A warning for zero seconds replaces the reminder and stops its timer: it stays up.
    duracion = u"0"_s;
    avisos.mostrar_advertencia(u"m"_s);
    QVERIFY(!avisos.Timer2().isActive());
    // Longer than the 100 ms of the replaced reminder: had its timer survived, the state would be
    // Reposo by now.
    QTest::qWait(150);
    QCOMPARE(avisos.estado(), Estado::Advertencia);
}

// Starts a QCoreApplication without a graphical interface. That is enough here: the timer needs
// only an event loop, and the recorder takes the place of the dialogs and the bar.
QTEST_GUILESS_MAIN(TstErrores)
#include "tst_errores.moc"
