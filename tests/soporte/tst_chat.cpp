// The support chat against an HTTPS service on 127.0.0.1 whose certificate comes from a test
// authority: the bytes it receives, the history the user reads, the log, failures,
// redirects, a slow answer, and the way in from the error dialog.

#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "servicioprueba.h"
#include "soporte/reglas/protocolo.h"
#include "soporte/reglas/registrochat.h"
#include "soporte/reglas/servicio.h"
#include "soporte/ventanas/chaterror.h"
#include "widgets/interlocutorwidgets.h"
#include "widgets/menserror.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;
using prueba::RespuestaPrueba;
using Tipo = prueba::Grabadora::Tipo;

namespace {

const QString kUsuario = u"ADMIN"_s;
// The quote and the backslash make the password need escaping in JSON, which the login body and
// the log masking are both checked against.
const QString kClave = u"cl\"a\\ve"_s;
const QString kToken = u"tok-7f3a9"_s;
// Stored in the installation settings by initTestCase and expected back as the sender of a
// question.
const QString kIdentificador = u"NOR-0000000042"_s;

// Any status other than 200 gets the reason "Error", the redirects included; the tests look at the
// number, not at the reason.
RespuestaPrueba json(const QByteArray &cuerpo, int estado = 200)
{
    RespuestaPrueba r;
    r.estado = estado;
    r.razon = estado == 200 ? "OK" : "Error";
    r.cuerpo = cuerpo;
    return r;
}

} // namespace

// Qt Test runs the private slots in order: initTestCase once, then init and cleanup around each
// test and around each row of a test that has a _data slot. The certificates, the two services and
// the recorder last for the whole run, while the data module, the work area and its windows are
// made anew, so whatever a test changes in the shared objects has to be reset in init.
class TstChat : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cadenasJson();
    void secretosOcultos_data();
    void secretosOcultos();
    void conversacion();
    void fallos_data();
    void fallos();
    void certificadoDeOtraAutoridad();
    void raicesConfiables_data();
    void raicesConfiables();
    void redirecciones_data();
    void redirecciones();
    void respuestaLenta();
    void inicioDeSesionLento();
    void sinRespuesta();
    void registroNoEscribible();
    void desdeElDialogoDeError();

private:
    /// A chat in the work area beside another window, asked `lineas`; `antes` runs on the
    /// window before it is shown.
    Tfchaterror *abrir(const QStringList &lineas,
                       const std::function<void(Tfchaterror *)> &antes = {});
    /// Clicks into the other window and back into the chat's question box.
    void irYVolver(Tfchaterror *w);
    // The history as lines; an empty one still gives one empty string, so last() can be called on
    // it.
    QStringList historia(Tfchaterror *w) const;
    /// Whether the history's first occurrence of `texto` is bold.
    static bool negrita(Tfchaterror *w, const QString &texto);
    QByteArray registro() const;
    void usarServicio(const QUrl &url);

    QTemporaryDir m_certs;
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    // Both services speak the same protocol, but the certificate of m_ajeno is signed by an
    // authority the program does not know.
    std::unique_ptr<prueba::ServicioPrueba> m_servicio, m_ajeno;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_dm;
    std::unique_ptr<QMdiArea> m_area;
    // Belongs to m_area through its subwindow, so it is valid from init until cleanup.
    QLineEdit *m_otra = nullptr;
};

// Does the slow work once: the databases, the openssl runs and the two services. The bundle is
// copied before any chat opens, and escribir reports success with an empty result, hence the
// isEmpty checks.
void TstChat::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    const prueba::Certificados nuestra = prueba::hacerCertificados(m_certs.path(), u"Prueba"_s);
    const prueba::Certificados otra = prueba::hacerCertificados(m_certs.path(), u"Otra"_s);
    // Only our test authority is trusted: its certificate is the program's root bundle.
    QVERIFY(QFile::copy(nuestra.autoridad,
                        QDir(m_bases->carpeta()).filePath(u"RootCaCertsBundle.pem"_s)));
    m_servicio = std::make_unique<prueba::ServicioPrueba>(nuestra);
    m_ajeno = std::make_unique<prueba::ServicioPrueba>(otra);
    QVERIFY(
        plataforma::ajustes::escribir(
            {{QString::fromLatin1(plataforma::ajustes::kIdentificadorInstalacion), kIdentificador}})
            .isEmpty());
}

// Points the chat at a service through the stored setting, so it must be called before the window
// that should use it is opened.
void TstChat::usarServicio(const QUrl &url)
{
    QVERIFY(plataforma::ajustes::escribir(
                {{QString::fromLatin1(plataforma::ajustes::kServicioChat), url.toString()}})
                .isEmpty());
}

// Brings the shared state back to a known start. The log is deleted so that registro() shows this
// test's exchanges alone, and the address is written again because certificadoDeOtraAutoridad
// changes it.
void TstChat::init()
{
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_dm->cargue_configuracion();
    m_dm->sesion.usuario = kUsuario;
    m_dm->sesion.clave = kClave;
    QFile::remove(soporte::registro::ruta(m_bases->carpeta()));
    usarServicio(m_servicio->url());
    m_servicio->recibidas.clear();
    // Replaces the previous test's function, which may have captured locals that no longer exist.
    // By default the login gives a token and other paths give one text, "Respuesta".
    m_servicio->responder = [](const prueba::PeticionRecibida &p) {
        if (p.ruta() == soporte::kRutaLogin)
            return json("{\"ok\":true,\"token\":\"" + kToken.toUtf8() + "\",\"n\":1}");
        return json("{\"candidates\":[{\"text\":\"Respuesta\"}]}");
    };
    m_area = std::make_unique<QMdiArea>();
    m_area->resize(1200, 800);
    m_otra = new QLineEdit;
    m_otra->setObjectName(u"otra"_s);
    m_area->addSubWindow(m_otra)->show();
    m_area->show();
    m_area->activateWindow();
    // The tests move between subwindows with clicks and keys, which depends on the area being the
    // active window.
    QVERIFY(QTest::qWaitForWindowActive(m_area.get()));
}

void TstChat::cleanup()
{
    // The chats in the area were built on *m_dm, so they are destroyed before it.
    m_area.reset();
    m_dm.reset();
}

// The lines and the changes made by antes are in place before show(), because showing the window
// is what sets off the login and the first question. The returned pointer belongs to the
// subwindow.
Tfchaterror *TstChat::abrir(const QStringList &lineas,
                            const std::function<void(Tfchaterror *)> &antes)
{
    auto *w = new Tfchaterror(*m_dm);
    for (const QString &l : lineas)
        w->agregarPregunta(l);
    if (antes)
        antes(w);
    QMdiSubWindow *sub = m_area->addSubWindow(w);
    // Closing the subwindow deletes the chat, which lets a test detect the close through a
    // QPointer that turns null.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    return w;
}

void TstChat::irYVolver(Tfchaterror *w)
{
    QTest::mouseClick(m_otra, Qt::LeftButton);
    QTRY_COMPARE(m_area->activeSubWindow()->widget(), m_otra);
    // Mouse events in a text edit are handled by its viewport, so the click goes there and not to
    // the widget itself.
    QTest::mouseClick(w->DBMemo2->viewport(), Qt::LeftButton);
    QTRY_COMPARE(m_area->activeSubWindow()->widget(), w);
    QTest::qWait(50); // the activation's own handling runs after the focus settled
}

QStringList TstChat::historia(Tfchaterror *w) const
{
    return w->DBMemo1->toPlainText().split(QChar::ParagraphSeparator).join(u'\n').split(u'\n');
}

// A text that is not found counts as not bold, so a negative check means something only when the
// text is known to be in the history.
bool TstChat::negrita(Tfchaterror *w, const QString &texto)
{
    QTextCursor c = w->DBMemo1->document()->find(texto);
    if (c.isNull())
        return false;
    QTextCursor dentro(w->DBMemo1->document());
    // A cursor's charFormat describes the character before it. For a match starting at 5 the
    // position must be 6 to get the format of its first letter; at 5 it would give that of the
    // letter before the match.
    dentro.setPosition(c.selectionStart() + 1);
    return dentro.charFormat().fontWeight() == QFont::Bold;
}

// A log that does not exist yet reads as empty, so callers can poll for a text before the first
// record is written.
QByteArray TstChat::registro() const
{
    QFile f(soporte::registro::ruta(m_bases->carpeta()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TstChat::cadenasJson()
{
    QCOMPARE(soporte::cadenaJson(u"a\"b\\c\r\nd\te\u0001ñ/"_s),
             QByteArray("a\\\"b\\\\c\\r\\nd\\te\\u0001\xc3\xb1/"));
}

// Each row has a body and what the log should show. The mask is three asterisks whatever the
// value's length, and the blanks around the colon stay as they came.
void TstChat::secretosOcultos_data()
{
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QByteArray>("registro");
    QTest::newRow("sin blancos") << QByteArray(R"({"ok":true,"token":"abc","n":1})")
                                 << QByteArray(R"({"ok":true,"token":"***","n":1})");
    QTest::newRow("blancos alrededor de los dos puntos")
        << QByteArray(R"({"ok": true, "token" : "abc", "n": 1})")
        << QByteArray(R"({"ok": true, "token" : "***", "n": 1})");
    QTest::newRow("tabulador y saltos de linea")
        << QByteArray("{\"token\"\t:\r\n \"abc\"}") << QByteArray("{\"token\"\t:\r\n \"***\"}");
    // The value must not be taken to end at the escaped quote, or the rest of the password would
    // remain readable after the mask.
    QTest::newRow("comilla escapada en la clave")
        << QByteArray(R"({ "user":"ADMIN","password":"cl\"a\\ve" })")
        << QByteArray(R"({ "user":"ADMIN","password":"***" })");
    // The second value has no closing quote, as in a body cut short. It is masked to the end of
    // the text and no quote is added.
    QTest::newRow("dos veces y sin cierre") << QByteArray(R"({"token":"a"},{"password" :"b)")
                                            << QByteArray(R"({"token":"***"},{"password" :"***)");
    // A value that merely reads "token" is no member: nothing to hide.
    QTest::newRow("la palabra como valor") << QByteArray(R"({"text":"token","tipo":"token" })")
                                           << QByteArray(R"({"text":"token","tipo":"token" })");
}

void TstChat::secretosOcultos()
{
    QFETCH(QByteArray, cuerpo);
    QTEST(soporte::ocultarSecretos(cuerpo), "registro");
}

// Follows one chat from opening to closing: login and question on the wire, the history with its
// formats, the log, when a question is sent again, and which keys close the window.
void TstChat::conversacion()
{
    m_servicio->responder = [](const prueba::PeticionRecibida &p) {
        if (p.ruta() == soporte::kRutaLogin)
            return json("{\"ok\":true,\"token\":\"" + kToken.toUtf8() + "\",\"n\":1}");
        // Two texts: a bold word, a line break, an escaped quote, a lone marker. Compressed.
        RespuestaPrueba r = json("{\"candidates\":[{\"text\":\"Hola **Juan** y\\nadi\xc3\xb3s "
                                 "\\\"x\\\" ** solo\"},{\"text\":\"Segunda\"}]}");
        r.comprimir = true;
        return r;
    };
    Tfchaterror *w = abrir({u"Que significa el mensaje A & B"_s, u"<línea 2>"_s, u"\"tres\""_s});
    // Opening the window is enough to cause both requests, the login first and the question after
    // it.
    QTRY_COMPARE(m_servicio->recibidas.size(), 2);
    QTRY_VERIFY(historia(w).contains(u"Segunda"_s));
    QVERIFY(!w->AdvPanel1->isVisible());

    // The bytes on the wire.
    const prueba::PeticionRecibida login = m_servicio->recibidas.at(0);
    QCOMPARE(login.linea, QByteArray("POST /chatBot/login HTTP/1.1"));
    // The password cl"a\ve has to arrive as cl\"a\\ve, with the quote and the backslash each
    // preceded by a backslash.
    QCOMPARE(login.cuerpo,
             QByteArray("{ \"ruta\":\"localhost/3050:/srv/tramvel\",\r\n\"user\":\"ADMIN\","
                        "\"password\":\"cl\\\"a\\\\ve\" }"));
    for (const auto &p : m_servicio->recibidas) {
        QCOMPARE(p.cabecera("Content-Type"), QByteArray("application/json"));
        QCOMPARE(p.cabecera("Accept"), QByteArray("*.*"));
        QCOMPARE(p.cabecera("User-Agent"), QByteArray("Mozilla/4.0"));
        // The chat has to offer deflate, since the answer to the question comes back compressed.
        QVERIFY(p.cabecera("Accept-Encoding").contains("deflate"));
    }
    // The token does not exist until the login is answered, so only the question can carry it.
    QVERIFY(login.cabecera("Authorization").isEmpty());
    const prueba::PeticionRecibida pregunta = m_servicio->recibidas.at(1);
    QCOMPARE(pregunta.linea, QByteArray("POST /chatBot/gemini HTTP/1.1"));
    QCOMPARE(pregunta.cabecera("Authorization"), "Bearer " + kToken.toUtf8());
    // The three lines are joined with nothing between them, and their markup characters become
    // entities before the text goes into the JSON. So "B" is followed directly by &lt;línea 2&gt;.
    QCOMPARE(pregunta.cuerpo,
             QByteArray("{ \"sender\":\"NOR-0000000042\",\r\n\"message\":\"ERRORES:Que "
                        "significa el mensaje A &amp; B&lt;l\xc3\xad"
                        "nea 2&gt;&quot;tres&quot;\"}"));

    // What the user reads.
    QCOMPARE(historia(w),
             (QStringList{u""_s,
                          kUsuario,
                          u"Que significa el mensaje A & B"_s,
                          u"<línea 2>"_s,
                          u"\"tres\""_s,
                          u"Tramvel:"_s,
                          u"Hola Juan y"_s,
                          u"adiós \\\"x\\\"  solo"_s,
                          u"Segunda"_s}));
    // The paired markers turn into bold for Juan alone. The lone marker disappears from the text
    // without making what follows it bold.
    QVERIFY(negrita(w, u"Juan"_s));
    QVERIFY(!negrita(w, u"Hola"_s));
    QVERIFY(!negrita(w, u"solo"_s));
    QVERIFY(negrita(w, kUsuario));
    QVERIFY(negrita(w, u"Tramvel:"_s));
    QVERIFY(!negrita(w, u"<línea 2>"_s));
    // Reads one position past the start for the same reason as negrita. The texts asked for are
    // known to be present from the history comparison above.
    const auto color = [w](const QString &texto) {
        QTextCursor c = w->DBMemo1->document()->find(texto);
        QTextCursor dentro(w->DBMemo1->document());
        dentro.setPosition(c.selectionStart() + 1);
        return dentro.charFormat().foreground().color();
    };
    QCOMPARE(color(u"<línea 2>"_s), QColor(Qt::red));
    QCOMPARE(color(u"Segunda"_s), QColor(Qt::black));
    // A conversation that goes well must leave no message in the recorder.
    QVERIFY(m_g.textos().isEmpty());

    // The log: one record per exchange, the secrets masked.
    const QByteArray log = registro();
    const QByteArray hoy = QDate::currentDate().toString(u"yyyy/MM/dd"_s).toLatin1();
    // init deleted the log, so its very first bytes belong to this test's login record.
    QVERIFY2(log.startsWith(hoy + ','), log.constData());
    QVERIFY(log.contains(",Login chat\r\n\r\nHeaders:Content-Type: application/json,"));
    QVERIFY(log.contains("Authorization: ***"));
    QVERIFY(log.contains("\r\nRequest done, StatusCode 200\r\n{\"ok\":true,\"token\":\"***\""));
    QVERIFY(log.contains(",Pregunta chat\r\n\r\nHeaders:"));
    // The answer travelled compressed, yet the log holds it as readable text.
    QVERIFY(log.contains("{\"text\":\"Segunda\"}]}\r\n"));
    QVERIFY(!log.contains(kToken.toUtf8()));
    // The password is looked for both as it is escaped in the JSON and as it was typed, since
    // either form would reveal it.
    QVERIFY(!log.contains("cl\\\"a"));
    QVERIFY(!log.contains("cl\"a"));

    // Coming back to the window does not ask again; a new question goes once, F2 again.
    irYVolver(w);
    QCOMPARE(m_servicio->recibidas.size(), 2);
    // Selecting everything first makes the typed text replace the old question instead of adding
    // to it.
    QTest::keyClick(w->DBMemo2, Qt::Key_A, Qt::ControlModifier);
    prueba::teclear(w->DBMemo2, u"otra pregunta"_s);
    irYVolver(w);
    QTRY_COMPARE(m_servicio->recibidas.size(), 3);
    QVERIFY(m_servicio->recibidas.at(2).cuerpo.endsWith("\"message\":\"ERRORES:otra pregunta\"}"));
    // A question asked while another is out is not sent at once, as respuestaLenta shows, so the
    // chat must be idle before the next step.
    QTRY_VERIFY(!w->ocupada());
    irYVolver(w);
    // F2 sends the question even though it has not changed, taking the count from 3 to 4.
    QTest::keyClick(w->DBMemo2, Qt::Key_F2);
    QTRY_COMPARE(m_servicio->recibidas.size(), 4);
    QTRY_VERIFY(!w->ocupada());

    // Esc with Alt alone keeps the window; with Ctrl and Alt it closes it.
    QPointer<Tfchaterror> viva(w);
    QTest::keyClick(w->DBMemo2, Qt::Key_Escape, Qt::AltModifier);
    QTest::qWait(50);
    QVERIFY(viva);
    QTest::keyClick(w->DBMemo2, Qt::Key_Escape, Qt::AltModifier | Qt::ControlModifier);
    QTRY_VERIFY(!viva);
}

// The columns hold the two answers, the number of requests expected, the notice shown, the last
// line of the history and a piece of the log. A null notice means that none may appear.
void TstChat::fallos_data()
{
    QTest::addColumn<RespuestaPrueba>("login");
    QTest::addColumn<RespuestaPrueba>("pregunta");
    QTest::addColumn<int>("peticiones");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("ultimaLinea");
    QTest::addColumn<QByteArray>("enElRegistro");

    const RespuestaPrueba bien = json("{\"token\":\"t\"}");
    // The body has entities and a type that is not text. The notice must show it decoded, as
    // <bloqueado>, while the log keeps the bytes as received.
    RespuestaPrueba r401 = json("Usuario &lt;bloqueado&gt; &amp; fuera", 401);
    r401.tipo = "application/octet-stream";
    QTest::newRow("login 401")
        << r401 << RespuestaPrueba{} << 1 << u"Usuario <bloqueado> & fuera"_s << u"una"_s
        << QByteArray("Request done, StatusCode 401\r\nUsuario &lt;bloqueado&gt; &amp; fuera");
    // A 200 without a token gives no notice, but the question is not sent either: one request, and
    // the user's own line remains the last.
    QTest::newRow("login sin token")
        << json("{\"ok\":true}") << RespuestaPrueba{} << 1 << QString() << u"una"_s
        << QByteArray("Request done, StatusCode 200\r\n{\"ok\":true}");
    QTest::newRow("pregunta 500") << bien << json("Fallo &amp; m\xc3\xa1s", 500) << 2
                                  << u"Fallo & más"_s << u"una"_s
                                  << QByteArray("Request done, StatusCode 500\r\nFallo");
    // The answer's heading is written although no text follows it, so it becomes the last line.
    QTest::newRow("sin textos") << bien << json("{\"nada\":1}") << 2 << QString() << u"Tramvel:"_s
                                << QByteArray("{\"nada\":1}\r\n");
    // For a type such as image/png the log gets a placeholder naming the type instead of the raw
    // bytes.
    RespuestaPrueba imagen = json("\x89PNG");
    imagen.tipo = "image/png";
    QTest::newRow("no textual") << bien << imagen << 2 << QString() << u"Tramvel:"_s
                                << QByteArray("<Non-textual content received: image/png>");
}

void TstChat::fallos()
{
    QFETCH(RespuestaPrueba, login);
    QFETCH(RespuestaPrueba, pregunta);
    QFETCH(int, peticiones);
    QFETCH(QString, aviso);
    QFETCH(QString, ultimaLinea);
    QFETCH(QByteArray, enElRegistro);
    // The answers are captured by reference, which is valid while this row runs; init installs
    // another function before the next one.
    m_servicio->responder = [&](const prueba::PeticionRecibida &p) {
        return p.ruta() == soporte::kRutaLogin ? login : pregunta;
    };
    Tfchaterror *w = abrir({u"una"_s});
    QTRY_VERIFY(historia(w).contains(u"una"_s));
    QTRY_VERIFY(!w->ocupada());
    QTRY_VERIFY(registro().contains(enElRegistro));
    // Gives an unwanted extra request time to arrive before the count is compared.
    QTest::qWait(100);
    QCOMPARE(m_servicio->recibidas.size(), peticiones);
    QCOMPARE(historia(w).last(), ultimaLinea);
    // A null aviso becomes an empty list, so a row without a notice also fails if an unexpected
    // one was recorded.
    QCOMPARE(m_g.textos(Tipo::Informacion), aviso.isNull() ? QStringList() : QStringList{aviso});
}

void TstChat::certificadoDeOtraAutoridad()
{
    usarServicio(m_ajeno->url());
    Tfchaterror *w = abrir({u"una"_s});
    QTRY_VERIFY(!m_g.textos(Tipo::Informacion).isEmpty());
    QVERIFY(!w->ocupada());
    QVERIFY2(m_g.textos(Tipo::Informacion)
                 .first()
                 .startsWith(u"No se pudo consultar el servicio de chat: "_s),
             qPrintable(m_g.textos(Tipo::Informacion).first()));
    // The client rejects the certificate during the TLS handshake, before it sends HTTP, so the
    // service has no request to record, not even the login.
    QVERIFY(m_ajeno->recibidas.isEmpty());
    const QByteArray log = registro();
    QVERIFY2(log.contains("\r\nTLS: ") && log.contains("\r\nRequest failed: Error: "),
             log.constData());
    // Without a token the question is only echoed.
    QTRY_COMPARE(historia(w).last(), u"una"_s);
    QCOMPARE(m_ajeno->recibidas.size(), 0);
}

// The modes are octal, as in chmod. A writable folder matters as much as a writable file, because
// whoever can write in the folder can replace the file. The reason quotes the mode that caused the
// refusal.
void TstChat::raicesConfiables_data()
{
    QTest::addColumn<int>("modoArchivo");
    QTest::addColumn<int>("modoCarpeta");
    QTest::addColumn<QString>("motivo"); // empty: the bundle is used
    QTest::newRow("solo su dueño lo escribe") << 0644 << 0700 << QString();
    QTest::newRow("todos escriben el archivo")
        << 0666 << 0700 << u"lo pueden modificar todos los usuarios (permisos 0666)"_s;
    QTest::newRow("el grupo escribe la carpeta")
        << 0644 << 0770 << u"lo pueden modificar los usuarios de su grupo (permisos 0770)"_s;
}

void TstChat::raicesConfiables()
{
    QFETCH(int, modoArchivo);
    QFETCH(int, modoCarpeta);
    QFETCH(QString, motivo);
    // Our test authority is the only root that trusts the service: a bundle that is not
    // used leaves the system's roots, which do not.
    QTemporaryDir tmp;
    // The modes are changed on a private copy, so the bundle that the other tests share keeps its
    // own.
    const QString carpeta = tmp.filePath(u"inst"_s);
    const QString raices = QDir(carpeta).filePath(u"RootCaCertsBundle.pem"_s);
    QVERIFY(QDir().mkpath(carpeta));
    QVERIFY(QFile::copy(QDir(m_bases->carpeta()).filePath(u"RootCaCertsBundle.pem"_s), raices));
    // Qt's permission flags are not laid out like the octal mode, so the bits are translated one
    // by one. For 0644 the result is ReadOwner, WriteOwner, ReadGroup and ReadOther.
    const auto permisos = [](int modo) {
        QFile::Permissions p;
        const std::pair<int, QFile::Permission> bits[] = {{0400, QFile::ReadOwner},
                                                          {0200, QFile::WriteOwner},
                                                          {0100, QFile::ExeOwner},
                                                          {0040, QFile::ReadGroup},
                                                          {0020, QFile::WriteGroup},
                                                          {0010, QFile::ExeGroup},
                                                          {0004, QFile::ReadOther},
                                                          {0002, QFile::WriteOther},
                                                          {0001, QFile::ExeOther}};
        for (const auto &[bit, permiso] : bits)
            if (modo & bit)
                p |= permiso;
        return p;
    };
    QVERIFY(QFile::setPermissions(raices, permisos(modoArchivo)));
    QVERIFY(QFile::setPermissions(carpeta, permisos(modoCarpeta)));
    soporte::PeticionChat p;
    p.setArchivoRaices(raices);
    // Stays empty until terminada arrives, which tells "not finished yet" apart from a finished
    // request whose status is 0.
    std::optional<soporte::Respuesta> r;
    connect(
        &p, &soporte::PeticionChat::terminada, this, [&](const soporte::Respuesta &x) { r = x; });
    // The connection above is made before sending, so that even an immediate failure is caught.
    // The default responder answers this path with 200 if the handshake succeeds.
    QVERIFY(p.enviar(soporte::servicio::url(m_servicio->url(), soporte::kRutaLogin), "{}"));
    QTRY_VERIFY_WITH_TIMEOUT(r.has_value(), 10000);
    if (motivo.isEmpty()) {
        QCOMPARE(r->estado, 200);
        QVERIFY(!r->eventos.contains(u"No se usa"_s));
        return;
    }
    // Status 0 means that no HTTP answer came: the system's roots took the place of the bundle and
    // do not know the test authority.
    QCOMPARE(r->estado, 0);
    const QString aviso = u"No se usa el archivo de certificados raíz %1: "_s.arg(raices);
    QVERIFY2(r->eventos.contains(aviso) && r->eventos.contains(motivo) &&
                 r->eventos.contains(u"Se usan los certificados raíz del sistema."_s),
             qPrintable(r->eventos));
    QVERIFY(r->eventos.contains(u"\r\nTLS: "_s));
}

// Marks the limit from both sides: five redirects are followed to the end, and a sixth makes the
// request fail.
void TstChat::redirecciones_data()
{
    QTest::addColumn<int>("saltos");
    QTest::addColumn<bool>("llega");
    QTest::newRow("cinco") << 5 << true;
    QTest::newRow("seis") << 6 << false;
}

void TstChat::redirecciones()
{
    QFETCH(int, saltos);
    QFETCH(bool, llega);
    // The login is sent round a chain of 307 and 308 redirects before the real path.
    m_servicio->responder = [saltos](const prueba::PeticionRecibida &p) {
        const QByteArray ruta = p.ruta();
        // The prefix "/salto/" has 7 characters, so mid(7) is the step number. With saltos at 5
        // the login path is step 0 and answers 307 to /salto/1, step 1 answers 308 to /salto/2,
        // and so on until /salto/5 gives the token.
        const int paso = ruta.startsWith("/salto/") ? ruta.mid(7).toInt() : 0;
        if (ruta == soporte::kRutaLogin || ruta.startsWith("/salto/")) {
            if (paso < saltos) {
                RespuestaPrueba r = json({}, paso % 2 ? 308 : 307);
                r.otrasCabeceras = "Location: /salto/" + QByteArray::number(paso + 1) + "\r\n";
                return r;
            }
            return json("{\"token\":\"redirigido\"}");
        }
        return json("{\"text\":\"fin\"}");
    };
    Tfchaterror *w = abrir({u"una"_s});
    QTRY_VERIFY(!m_servicio->recibidas.isEmpty());
    QTRY_VERIFY(registro().contains("Request"));
    QTRY_VERIFY(!w->ocupada());
    if (llega) {
        QTRY_COMPARE(historia(w).last(), u"fin"_s);
        // Each hop got the same POST with its body.
        QCOMPARE(m_servicio->recibidas.size(), saltos + 2);
        // Index saltos is the last hop: for five, entry 0 is the login, entries 1 to 5 are the
        // hops and entry 6 is the question, which makes saltos + 2 requests.
        QCOMPARE(m_servicio->recibidas.at(saltos).linea.left(5), QByteArray("POST "));
        QCOMPARE(m_servicio->recibidas.at(saltos).cuerpo, m_servicio->recibidas.at(0).cuerpo);
        QCOMPARE(m_servicio->recibidas.last().cabecera("Authorization"),
                 QByteArray("Bearer redirigido"));
    } else {
        QTRY_VERIFY(!m_g.textos(Tipo::Informacion).isEmpty());
        // The login and /salto/1 to /salto/5 were asked; the redirect that the last of them
        // returned is the sixth and is not followed.
        QCOMPARE(m_servicio->recibidas.size(), 6);
        QVERIFY(registro().contains("Request failed: Error: "));
    }
}

void TstChat::respuestaLenta()
{
    m_servicio->responder = [](const prueba::PeticionRecibida &p) {
        if (p.ruta() == soporte::kRutaLogin)
            return json("{\"token\":\"t\"}");
        RespuestaPrueba r = json("{\"text\":\"por fin\"}");
        // The login is answered at once and questions are held, so the chat stays in its waiting
        // state for as long as the test needs.
        r.retener = true;
        return r;
    };
    // The notices' timers run as they do, only shorter.
    Tfchaterror *w = abrir({u"una"_s}, [](Tfchaterror *c) {
        c->Timer1->setInterval(150);
        c->Timer2->setInterval(150);
    });
    QTRY_COMPARE(m_servicio->retenidas(), 1);
    QVERIFY(w->AdvPanel1->isVisible());
    QCOMPARE(w->Label1->text(), u"Espera unos momentos, estamos consultando el manual..."_s);
    QTRY_COMPARE(w->Label1->text(),
                 u"Esto esta tomando más tiempo del esperado, espera un poco ..."_s);
    QTRY_COMPARE(w->Label1->text(),
                 u"La información a consultar es muy gande, espera un poco más ..."_s);
    // Once the last notice is up neither timer may go on running, or the text could change again.
    QVERIFY(!w->Timer1->isActive() && !w->Timer2->isActive());

    // Meanwhile nothing starts another request or closes the window.
    QPointer<Tfchaterror> viva(w);
    // Tries the ways to ask again or leave while busy: Esc, F2, the button, a new question
    // followed by a change of window, and the frame's close.
    QTest::keyClick(w->DBMemo2, Qt::Key_Escape);
    QTest::keyClick(w->DBMemo2, Qt::Key_F2);
    QTest::mouseClick(w->PngSpeedButton2, Qt::LeftButton);
    QTest::keyClick(w->DBMemo2, Qt::Key_A, Qt::ControlModifier);
    prueba::teclear(w->DBMemo2, u"otra"_s);
    irYVolver(w);
    qobject_cast<QMdiSubWindow *>(w->parentWidget())->close(); // the frame's close button
    QTest::qWait(100);
    QVERIFY(viva);
    // Still the login and the first question; the edited text has not been sent.
    QCOMPARE(m_servicio->recibidas.size(), 2);
    QVERIFY(w->AdvPanel1->isVisible());

    m_servicio->soltar();
    QTRY_VERIFY(historia(w).contains(u"por fin"_s));
    // The question changed while the first one was out: it goes now, once.
    QTRY_COMPARE(m_servicio->recibidas.size(), 3);
    QVERIFY(w->AdvPanel1->isVisible());
    QVERIFY(m_servicio->recibidas.last().cuerpo.endsWith("ERRORES:otra\"}"));
    // leer records a request and holds its answer in the same call, so a count of 3 means that the
    // second answer is already there to be released.
    m_servicio->soltar();
    QTRY_VERIFY(!w->ocupada());
    QVERIFY(!w->AdvPanel1->isVisible());
    QCOMPARE(m_servicio->recibidas.size(), 3);
    // The same key that was ignored during the wait closes the window now that the chat is idle.
    QTest::keyClick(w->DBMemo2, Qt::Key_Escape);
    QTRY_VERIFY(!viva);
}

void TstChat::inicioDeSesionLento()
{
    // While the sign-in is out the user sees the waiting notice, and no button that could
    // not act; once it answers, the window is ready for a question.
    m_servicio->responder = [](const prueba::PeticionRecibida &p) {
        RespuestaPrueba r =
            json(p.ruta() == soporte::kRutaLogin ? "{\"token\":\"t\"}" : "{\"text\":\"listo\"}");
        r.retener = p.ruta() == soporte::kRutaLogin;
        return r;
    };
    // With no lines there is no question to send, so the waiting seen here comes from the login
    // alone.
    Tfchaterror *w = abrir({});
    QTRY_COMPARE(m_servicio->retenidas(), 1);
    QVERIFY(w->AdvPanel1->isVisible());
    QCOMPARE(w->Label1->text(), u"Conectando con el servicio de soporte..."_s);
    QVERIFY(!w->PngSpeedButton2->isEnabled());
    QVERIFY(!w->SBEnviar->isEnabled());
    m_servicio->soltar();
    QTRY_VERIFY(!w->ocupada());
    QVERIFY(!w->AdvPanel1->isVisible());
    QVERIFY(w->PngSpeedButton2->isEnabled());
    QVERIFY(w->SBEnviar->isEnabled());
}

void TstChat::sinRespuesta()
{
    // A service that never answers: the request ends at its time limit as a failure.
    m_servicio->responder = [](const prueba::PeticionRecibida &) {
        RespuestaPrueba r = json("{}");
        r.retener = true;
        return r;
    };
    soporte::PeticionChat p;
    p.setArchivoRaices(QDir(m_bases->carpeta()).filePath(u"RootCaCertsBundle.pem"_s));
    // The limit is in milliseconds and the message gives it in seconds: 1000 is reported as 1.
    p.setTiempoLimite(1000);
    std::optional<soporte::Respuesta> r;
    connect(
        &p, &soporte::PeticionChat::terminada, this, [&](const soporte::Respuesta &x) { r = x; });
    QVERIFY(p.enviar(soporte::servicio::url(m_servicio->url(), soporte::kRutaLogin), "{}"));
    // One object carries one request at a time: a second enviar is refused with false while the
    // first is still out.
    QVERIFY(!p.enviar(soporte::servicio::url(m_servicio->url(), soporte::kRutaLogin), "{}"));
    QTRY_VERIFY_WITH_TIMEOUT(r.has_value(), 10000);
    QCOMPARE(r->estado, 0);
    QCOMPARE(r->error, u"El servicio no respondió en 1 segundos."_s);
    QVERIFY(r->eventos.endsWith(u"\r\nRequest failed: Error: El servicio no respondió en 1 "
                                "segundos. - 0 "_s));
    QVERIFY(!p.ocupada());
    // init does not clear the held answers, so they are released here to keep them from counting
    // in a later test's retenidas().
    m_servicio->soltar();
}

void TstChat::registroNoEscribible()
{
    // A folder where the log file should be: the file cannot be opened.
    QVERIFY(QDir().mkpath(soporte::registro::ruta(m_bases->carpeta())));
    Tfchaterror *w = abrir({u"una"_s});
    QTRY_COMPARE(historia(w).last(), u"Respuesta"_s);
    // Failing to write the log does not stop the conversation: the answer is shown, and each of
    // the two exchanges reports its own error.
    QTRY_COMPARE(m_g.textos(Tipo::DialogoError).size(), 2); // the login's and the question's
    QVERIFY(m_g.ultimo().crudo.contains(u"LOGRESTCH.TXT"_s));
    // The QFile::remove in init does not delete a folder, so it has to be taken away here for
    // later tests to have a log.
    QVERIFY(QDir().rmdir(soporte::registro::ruta(m_bases->carpeta())));
}

void TstChat::desdeElDialogoDeError()
{
    // The error dialog's chat button opens a chat in the work area, asked at once.
    InterlocutorWidgets iw;
    iw.setAbrirChat(
        [this](const QString &linea) { Tfchaterror::abrirEn(m_area.get(), *m_dm, linea); });
    // dialogoError does not return until its dialog is closed. The timer is therefore set
    // beforehand and fires inside the dialog's own event loop, where the button can be clicked.
    QTimer::singleShot(0, this, [] {
        auto *d = qobject_cast<Tfmenserror *>(QApplication::activeModalWidget());
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QToolButton *>(u"AdvGlowButton2"_s), Qt::LeftButton);
    });
    iw.dialogoError(u"Se presento el siguiente error: x"_s, u"Tabla \"X\" bloqueada"_s);
    QTRY_COMPARE(m_servicio->recibidas.size(), 2);
    auto *w = qobject_cast<Tfchaterror *>(m_area->activeSubWindow()->widget());
    QVERIFY(w);
    // The error text reaches the question box with its quotes already turned into entities and a
    // fixed phrase put before it.
    QCOMPARE(w->DBMemo2->toPlainText(),
             u"Que significa el mensaje Tabla &quot;X&quot; bloqueada"_s);
    QTRY_COMPARE(historia(w).last(), u"Respuesta"_s);
}

// Supplies a main() that creates the QApplication and runs the slots. The moc file is included
// after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstChat)
#include "tst_chat.moc"
