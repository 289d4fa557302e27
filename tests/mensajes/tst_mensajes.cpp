// Internal messages: the main window's look for unread messages, the alert window driven
// with the mouse, and messages to everybody, against a real company database.

#include "base/bd/creacion.h"
#include "base/nucleo/dm.h"
#include "db/guiones.h"
#include "instalador/esquema.h"
#include "mensajes/reglas/buzon.h"
#include "mensajes/ventanas/avisos.h"
#include "mensajes/ventanas/mensaje.h"
#include "mensajes/ventanas/sondeo.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "widgets/rejilla/rejilla.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Drives the polling for unread messages, the alert window and the message window against real
// databases, and checks the result both on screen and in the tables. initTestCase() creates the
// databases and users once, while init() empties the message table and builds a new data module
// and poller for each test. A typical test stores messages through the author's own connection
// with enviar(), signs the data module in as the reader, acts with mouse or keys, and then reads
// the stored rows back through the owner's connection. The last test uses a Firebird server and
// separate processes instead.
class TstMensajes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sinMensajes();
    void avisosPorNivel();
    void contestar();
    void paraTodos();
    void usuarioEnMinusculas();
    void sinConexion();
    void mensajeAUnUsuario();
    void respuestaYLectura();
    void envioRechazado();
    void dosUsuariosEnElServidor();

private:
    // The window belongs to m_w, so the returned pointer is good only until the next call or
    // cleanup().
    Tfmensaje *abrirMensaje(const QString &usuario);
    void clicFila(Rejilla *g, int fila, const QString &campo, bool doble = false);
    std::unique_ptr<Tfmensaje> m_w;
    /// Stores a message as `autor` would.
    int enviar(const QString &autor, const QString &destino, const QString &texto, int nivel = 3);
    // Gives the stored read mark, "S" for read and "N" for unread, taken from the table and not
    // from what the window shows.
    QString leido(int id);
    QColor colorTexto();
    void sondearComo(const QString &usuario);
    void firmarComo(const QString &usuario);

    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta, m_general;
    /// The owner, who alone reads every message: for the test's own checks.
    bd::Conexion m_duenio;
    // Collects the notices given to the user, so an empty textos() shows that an action ran
    // without telling the user anything.
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_dm;
    std::unique_ptr<mensajes::SondeoMensajes> m_s;
};

void TstMensajes::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    m_duenio.conectar(prueba::Bases::duenio(m_ruta));
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    for (const char *u : {"ANA", "BETO"})
        db.ejecutar(u"INSERT INTO USUARIO (USER_COD, USER_NOMBRE) VALUES (?, ?)"_s,
                    {QString::fromLatin1(u), QString::fromLatin1(u)});
    // In the general database: Ana connected today, Beto yesterday, the administrator not.
    m_general = m_bases->general();
    // FECCON is what the message window's "Conectado" column is tested against. The dates are
    // worked out from the current day, and the administrator's empty QDate variant goes in as
    // NULL, meaning no connection date at all.
    bd::Conexion g;
    g.conectar(prueba::Bases::como(m_general, prueba::personas::administrador));
    const QDate hoy = QDate::currentDate();
    for (const auto &[cod, nombre, feccon] :
         {std::tuple{u"ANA"_s, u"Ana Ruiz"_s, QVariant(hoy)},
          {u"BETO"_s, u"Beto Díaz"_s, QVariant(hoy.addDays(-1))},
          {u"ADMIN"_s, u"Administrador"_s, QVariant(QMetaType::fromType<QDate>())}})
        g.ejecutar(u"INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE, FECCON) VALUES (?, ?, ?)"_s,
                   {cod, nombre, feccon});
}

void TstMensajes::init()
{
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    // Each test starts as the administrator on both connections; firmarComo() moves them to
    // another user when a test needs one.
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_dm->ConGeneral.conectar(prueba::Bases::como(m_general, prueba::personas::administrador));
    // Only messages are cleared between tests, and over the owner's connection. The row counts in
    // the tests depend on starting from none, while users, connection dates and schema changes
    // carry over to the next test.
    m_duenio.ejecutar(u"DELETE FROM MENSAJERIA"_s);
    m_s = std::make_unique<mensajes::SondeoMensajes>(*m_dm);
}

void TstMensajes::cleanup()
{
    // The message window and the poller were both built on *m_dm, so they go before it. The member
    // order alone would not do this for m_w, which is declared ahead of m_dm and would outlive it.
    m_w.reset();
    m_s.reset();
    m_dm.reset();
}

int TstMensajes::enviar(const QString &autor,
                        const QString &destino,
                        const QString &texto,
                        int nivel)
{
    // From the author's own station: the server takes the author from the connection.
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, autor));
    // The id goes in as 0 and the stored one is read back as the highest that MIS_MENSAJES shows
    // on the author's connection. This relies on the database numbering messages upwards and on
    // the author being able to see his own.
    db.ejecutar(u"INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, "
                "MENS_DESTINO, MENS_NIVEL, MENS_FECHA, MENS_HORA) VALUES (0, ?, ?, ?, "
                "?, '2026-12-01', '08:30:00')"_s,
                {autor, texto, destino, nivel});
    return db.valor(u"SELECT MAX(MENS_ID) FROM MIS_MENSAJES"_s).toInt();
}

QString TstMensajes::leido(int id)
{
    return m_duenio.valor(u"SELECT MENS_LEIDO FROM MENSAJERIA WHERE MENS_ID = ?"_s, {id})
        .toString();
}

QColor TstMensajes::colorTexto()
{
    // Two pixels in from the top left corner the picture is expected to show the background and
    // not a letter, so the result is the colour that stands for the message's level.
    const QImage i = m_s->ventana()->texto->grab().toImage();
    return i.pixelColor(2, 2);
}

void TstMensajes::sondearComo(const QString &usuario)
{
    // Signing in comes first because the look for messages runs on the data module's connection
    // and user. Calling sondear() directly spares the test the wait for the timer.
    firmarComo(usuario);
    m_s->sondear();
}

void TstMensajes::firmarComo(const QString &usuario)
{
    // Signed in as that person: the server keys authors and reads on the connection's user.
    m_dm->sesion.usuario = usuario;
    m_dm->usuario = usuario;
    // With no connection the names change but nothing is reconnected, which sinConexion() depends
    // on. The comparison is case sensitive, so "beto" does not count as already signed in when the
    // connection holds "BETO". Only Tramvel is checked, because the general connection is always
    // switched together with it here.
    if (!m_dm->Tramvel.conectada() || m_dm->Tramvel.credenciales().usuario == usuario)
        return;
    m_dm->Tramvel.desconectar();
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, usuario));
    m_dm->ConGeneral.desconectar();
    m_dm->ConGeneral.conectar(prueba::Bases::como(m_general, usuario));
}

void TstMensajes::sinMensajes()
{
    // One message does exist, so the hidden window shows that messages for others are left out,
    // not merely that the table is empty. The timer must stay active, or later messages would not
    // be noticed.
    enviar(u"ANA"_s, u"BETO"_s, u"Para otro"_s);
    sondearComo(u"ANA"_s);
    QVERIFY(!m_s->ventana()->isVisible());
    QVERIFY(m_s->temporizador()->isActive());
    QCOMPARE(m_s->temporizador()->interval(), 10000);
    QCOMPARE(m_g.textos(), QStringList());
}

void TstMensajes::avisosPorNivel()
{
    // One message of each level, 1 to 3, from two authors. The angle brackets in the first check
    // that the text is escaped and not taken as markup.
    const int alta = enviar(u"BETO"_s, u"ANA"_s, u"Urgente <revise>"_s, 1);
    const int media = enviar(u"BETO"_s, u"ANA"_s, u"Pendiente"_s, 2);
    const int normal = enviar(u"ADMIN"_s, u"ANA"_s, u"Hola"_s, 3);
    sondearComo(u"ANA"_s);
    auto *v = m_s->ventana();
    QTRY_VERIFY(v->isVisible());
    // The timer rests while alerts are on screen, so no new look replaces the list the user is
    // paging through.
    QVERIFY(!m_s->temporizador()->isActive());
    QCOMPARE(v->posicion->text(), u"1 of 3"_s);
    QCOMPARE(v->textoActual(),
             u"%1<br><b>Urgente &lt;revise&gt;<br>De : BETO</b><br>Fecha : 2026/12/01-08:30:00"
             "<br>Haga clic para marcar como leído."_s.arg(alta));
    QCOMPARE(colorTexto(), QColor(0xFF, 0x80, 0xFF));
    // The opacity is waited for, not compared at once, since it may reach its final value of about
    // 0.71 only after the window shows.
    QTRY_COMPARE(v->windowOpacity(), 180 / 255.0);
    QTest::mouseClick(v->botonSiguiente, Qt::LeftButton);
    QCOMPARE(v->posicion->text(), u"2 of 3"_s);
    QCOMPARE(colorTexto(), QColor(0xFF, 0xFF, 0x80));
    QTest::mouseClick(v->botonSiguiente, Qt::LeftButton);
    QCOMPARE(colorTexto(), QColor(0x80, 0xFF, 0xFF));
    // Two steps forward and one back leave the second message showing, so the click below must
    // mark "Pendiente" alone: N, S, N.
    QTest::mouseClick(v->botonAnterior, Qt::LeftButton);
    // A click on the text marks that one read and takes the alerts away.
    QTest::mouseClick(v->texto, Qt::LeftButton);
    QTRY_VERIFY(!v->isVisible());
    QCOMPARE((QStringList{leido(alta), leido(media), leido(normal)}),
             (QStringList{u"N"_s, u"S"_s, u"N"_s}));
    // The next look 10 seconds later (the test runs the timer faster): the other two.
    QVERIFY(m_s->temporizador()->isActive());
    // The interval has to be checked before start(20), which replaces it with 20 ms.
    QCOMPARE(m_s->temporizador()->interval(), 10000);
    m_s->temporizador()->start(20);
    QTRY_VERIFY(v->isVisible());
    QCOMPARE(v->posicion->text(), u"1 of 2"_s);
    // Closed without reading: they stay unread and come back.
    QTest::mouseClick(v->botonCerrar, Qt::LeftButton);
    QTRY_VERIFY(!v->isVisible());
    QCOMPARE(leido(alta), u"N"_s);
    QVERIFY(m_s->temporizador()->isActive());
    QCOMPARE(m_g.textos(), QStringList());
}

void TstMensajes::contestar()
{
    const int id = enviar(u"BETO"_s, u"ANA"_s, u"¿Cuántas quedan?"_s);
    int abiertas = 0;
    // Stands in for opening the message window. The id and author must already be in the data
    // module when this is called, since the window takes them from there. A failed QCOMPARE
    // returns only from the lambda, so the count of calls is checked outside it.
    m_s->abrirMensaje = [&] {
        ++abiertas;
        QCOMPARE(m_dm->mensaje_respondido, id);
        // The server writes the author as it holds the connection's user: upper case.
        QCOMPARE(m_dm->autor_respondido, u"BETO"_s);
    };
    sondearComo(u"ANA"_s);
    QTRY_VERIFY(m_s->ventana()->isVisible());
    QTest::mouseClick(m_s->ventana()->botonContestar, Qt::LeftButton);
    QCOMPARE(abiertas, 1);
    QVERIFY(!m_s->ventana()->isVisible());
    // Answering marks the message read, with no separate click on its text.
    QCOMPARE(leido(id), u"S"_s);
}

void TstMensajes::paraTodos()
{
    // Stored once, pending for every user but its author; each user reads it for
    // themselves.
    const int id = enviar(u"BETO"_s, u"Todos"_s, u"Inventario el viernes"_s);
    QCOMPARE(m_duenio.valor(u"SELECT COUNT(*) FROM MENSAJERIA"_s).toInt(), 1);
    // Each user asks from his own station: the server answers only for the one connected.
    auto ids = [&](const QString &u) {
        bd::Conexion db;
        db.conectar(prueba::Bases::como(m_ruta, u));
        mensajes::Buzon b(db);
        QList<int> r;
        for (const mensajes::Aviso &a : b.pendientes(u))
            r << a.id;
        return r;
    };
    QCOMPARE(ids(u"ANA"_s), QList<int>{id});
    QCOMPARE(ids(u"ADMIN"_s), QList<int>{id});
    QCOMPARE(ids(u"BETO"_s), QList<int>());
    sondearComo(u"ANA"_s);
    QTRY_VERIFY(m_s->ventana()->isVisible());
    QTest::mouseClick(m_s->ventana()->texto, Qt::LeftButton);
    QTRY_VERIFY(!m_s->ventana()->isVisible());
    QCOMPARE(ids(u"ANA"_s), QList<int>());
    QCOMPARE(ids(u"ADMIN"_s), QList<int>{id});
    // A user cannot mark somebody else's message read.
    const int ajeno = enviar(u"ADMIN"_s, u"BETO"_s, u"Privado"_s);
    // Tramvel is still signed in as Ana from sondearComo() above. The three calls differ only in
    // the name passed and the connection used, and just the one made on Beto's own connection
    // changes the mark.
    mensajes::Buzon(m_dm->Tramvel).marcarLeido(ajeno, u"ANA"_s);
    QCOMPARE(leido(ajeno), u"N"_s);
    // Nor by naming its reader: the server marks for the signed-in user.
    mensajes::Buzon(m_dm->Tramvel).marcarLeido(ajeno, u"BETO"_s);
    QCOMPARE(leido(ajeno), u"N"_s);
    firmarComo(u"BETO"_s);
    mensajes::Buzon(m_dm->Tramvel).marcarLeido(ajeno, u"BETO"_s);
    QCOMPARE(leido(ajeno), u"S"_s);
}

void TstMensajes::usuarioEnMinusculas()
{
    // Signed in as "beto": the server holds him as BETO, and so do the messages sent to him.
    enviar(u"ANA"_s, u"BETO"_s, u"Para Beto"_s);
    // firmarComo() reconnects with the lower case name, so the look must find messages stored for
    // BETO although the session's user reads "beto".
    sondearComo(u"beto"_s);
    QTRY_VERIFY(m_s->ventana()->isVisible());
    QVERIFY(m_s->ventana()->textoActual().contains(u"Para Beto"_s));
}

void TstMensajes::sinConexion()
{
    enviar(u"BETO"_s, u"ANA"_s, u"Hola"_s);
    // Ana has a message waiting, so it is the closed connection that keeps the window hidden. The
    // poller stops its timer and gives no notice, instead of repeating a failing look every ten
    // seconds.
    m_dm->Tramvel.desconectar();
    sondearComo(u"ANA"_s);
    QVERIFY(!m_s->ventana()->isVisible());
    QVERIFY(!m_s->temporizador()->isActive());
    QCOMPARE(m_g.textos(), QStringList());
}

Tfmensaje *TstMensajes::abrirMensaje(const QString &usuario)
{
    firmarComo(usuario);
    m_w = std::make_unique<Tfmensaje>(*m_dm);
    // m_w owns the window. If closing also deleted it, the pointer would be freed twice, and the
    // tests could not ask isVisible() after the close.
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->show();
    m_w->activateWindow();
    // QVERIFY leaves its function with a bare return, which does not compile in one that returns a
    // pointer, hence the lambda. A failure is recorded, but the window is still returned and the
    // test goes on.
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_w.get())); }();
    return m_w.get();
}

void TstMensajes::clicFila(Rejilla *g, int fila, const QString &campo, bool doble)
{
    QTableView *v = g->vista();
    // The row is counted in the proxy model, as the grid shows it, and not in the order of the
    // source data. The click goes to the viewport because visualRect() gives viewport coordinates.
    const QPoint p = v->visualRect(g->proxy()->index(fila, g->columna(campo))).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
    if (doble)
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
}

void TstMensajes::mensajeAUnUsuario()
{
    // Two of the three messages are between Ana and Beto, so picking him must leave two rows in
    // the history; the administrator's must drop out.
    enviar(u"BETO"_s, u"ANA"_s, u"¿Llegó el camión?"_s);
    enviar(u"ANA"_s, u"BETO"_s, u"Sí, a las 8"_s);
    enviar(u"ADMIN"_s, u"ANA"_s, u"Reunión"_s);
    auto *w = abrirMensaje(u"ANA"_s);
    QCOMPARE(w->size(), QSize(795, 357));
    // Who is connected today: Ana yes, Beto (yesterday) and the administrator no.
    auto *u = w->grillaUsuarios;
    QStringList conectados;
    // Joins each user and the check mark into one word, such as "ANA+", so a single comparison
    // covers the order of the rows as well as who is connected.
    for (int f = 0; f < u->proxy()->rowCount(); ++f)
        conectados << u->proxy()->index(f, u->columna(u"USUARIO"_s)).data().toString() +
                          (u->proxy()->index(f, u->columna(u"Conectado"_s))
                                       .data(Qt::CheckStateRole) == Qt::Checked
                               ? u"+"_s
                               : u"-"_s);
    QCOMPARE(conectados, (QStringList{u"ADMIN-"_s, u"ANA+"_s, u"BETO-"_s}));
    // Beto picked: only what was exchanged with him.
    clicFila(u, 2, u"NOMBRE"_s);
    QCOMPARE(w->usuarioActual(), u"BETO"_s);
    QTRY_COMPARE(w->grillaHistoria->proxy()->rowCount(), 2);
    w->EMensaje->setFocus();
    prueba::teclear(w->EMensaje, u"Gracias"_s);
    prueba::elegir(w->LPrioridad, u"Alta"_s);
    QTest::keyClick(w->EMensaje, Qt::Key_F5); // not bound: nothing goes to everybody
    QTest::keyClick(w->EMensaje, Qt::Key_F2);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_g.textos(), QStringList());
    // "Alta" is stored as level 1, and 0 in MENS_RESPUESTA means the message answers nothing. If
    // no row matched, value(0) would give an empty list and the comparison would fail cleanly.
    QCOMPARE(m_duenio
                 .filas(u"SELECT MENS_DESTINO, MENS_NIVEL, MENS_RESPUESTA FROM MENSAJERIA WHERE "
                        "MENS_MENSAJE = 'Gracias'"_s)
                 .value(0),
             (QVariantList{u"BETO"_s, 1, 0}));
    // "Todos" with the mouse; the users are read again every 15 seconds.
    w = abrirMensaje(u"ANA"_s);
    QCOMPARE(w->temporizadorUsuarios()->interval(), 15000);
    QVERIFY(w->temporizadorUsuarios()->isActive());
    bd::Conexion g;
    g.conectar(prueba::Bases::como(m_general, prueba::personas::administrador));
    // Changed through another connection while the window is open, so the check mark can only
    // appear if the timer reads the users again.
    g.ejecutar(u"UPDATE USUARIO SET FECCON = CURRENT_DATE WHERE USUA_COD = 'ADMIN'"_s);
    w->temporizadorUsuarios()->start(20);
    QTRY_COMPARE(w->grillaUsuarios->proxy()
                     ->index(0, w->grillaUsuarios->columna(u"Conectado"_s))
                     .data(Qt::CheckStateRole),
                 QVariant(Qt::Checked));
    // Put back because init() does not reset the general database, and the list of connected users
    // above expects the administrator without a date.
    g.ejecutar(u"UPDATE USUARIO SET FECCON = NULL WHERE USUA_COD = 'ADMIN'"_s);
    prueba::teclear(w->EMensaje, u"Cierre a las 6"_s);
    QTest::mouseClick(w->SBTodos, Qt::LeftButton);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(
        m_duenio
            .valor(u"SELECT MENS_DESTINO FROM MENSAJERIA WHERE MENS_MENSAJE = 'Cierre a las 6'"_s)
            .toString(),
        u"Todos"_s);
}

void TstMensajes::respuestaYLectura()
{
    const int id = enviar(u"BETO"_s, u"ANA"_s, u"Una pregunta larga sobre el despacho"_s);
    // Both values are set before the window opens, as the alert window leaves them when the user
    // chooses to answer. The window must then start with Beto picked and this id as the message
    // answered.
    m_dm->mensaje_respondido = id;
    m_dm->autor_respondido = u"BETO"_s;
    auto *w = abrirMensaje(u"ANA"_s);
    QCOMPARE(w->usuarioActual(), u"BETO"_s);
    QCOMPARE(w->respuesta(), id);
    // The reading box: a first Esc closes it, a second one the window.
    QTRY_COMPARE(w->grillaHistoria->proxy()->rowCount(), 1);
    // The double click opens the reading box, which shows the whole text.
    clicFila(w->grillaHistoria, 0, u"MENSAJE"_s, true);
    QTRY_VERIFY(w->PLectura->isVisible());
    QCOMPARE(w->TLectura->toPlainText(), u"Una pregunta larga sobre el despacho"_s);
    QTest::keyClick(w->PLectura, Qt::Key_Escape);
    QTRY_VERIFY(!w->PLectura->isVisible());
    QVERIFY(w->isVisible());
    // Closing the box may leave the window without the focus, so it is activated again before the
    // second Esc is sent.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->EMensaje, Qt::Key_Escape);
    QTRY_VERIFY(!w->isVisible());
    // Cancelled: the next message window is not an answer any more.
    QCOMPARE(m_dm->mensaje_respondido, 0);
    QCOMPARE(m_dm->autor_respondido, QString());
    w = abrirMensaje(u"ANA"_s);
    QCOMPARE(w->respuesta(), 0);
    // Only the question is stored: leaving with Esc sends nothing.
    QCOMPARE(m_duenio.valor(u"SELECT COUNT(*) FROM MENSAJERIA"_s).toInt(), 1);
}

void TstMensajes::envioRechazado()
{
    // The trigger makes the database refuse one exact text, "no", so the failure comes from the
    // server on a real insert. CREATE OR ALTER lets this run even if the exception is already
    // there.
    prueba::cambiarEsquema(m_ruta,
                           {u"CREATE OR ALTER EXCEPTION PRUEBA_MENSAJE 'Mensaje rechazado'"_s,
                            u"CREATE OR ALTER TRIGGER PRUEBA_MENSAJE_BI FOR MENSAJERIA BEFORE "
                            "INSERT AS BEGIN IF (NEW.MENS_MENSAJE = 'no') THEN EXCEPTION "
                            "PRUEBA_MENSAJE; END"_s});
    auto *w = abrirMensaje(u"ANA"_s);
    // Without a text: a clear word, nothing stored.
    clicFila(w->grillaUsuarios, 2, u"NOMBRE"_s);
    w->EMensaje->setFocus();
    QTest::keyClick(w->EMensaje, Qt::Key_F2);
    QCOMPARE(m_g.textos(), QStringList{u"informacion: Debe escribir el mensaje."_s});
    prueba::teclear(w->EMensaje, u"no"_s);
    QTest::keyClick(w->EMensaje, Qt::Key_F2);
    QTRY_COMPARE(m_g.mensajes.size(), 2);
    // The server's words may be in the text shown or in the raw error kept beside it; either one
    // will do.
    QVERIFY(m_g.ultimo().texto.contains(u"Mensaje rechazado"_s) ||
            m_g.ultimo().crudo.contains(u"Mensaje rechazado"_s));
    // After a refusal the window stays open with the text in place, so the user loses nothing and
    // can try again.
    QVERIFY(w->isVisible());
    QCOMPARE(w->EMensaje->text(), u"no"_s);
    QCOMPARE(m_duenio.valor(u"SELECT COUNT(*) FROM MENSAJERIA"_s).toInt(), 0);
    // The company database is shared by the tests and init() removes only rows, so the trigger has
    // to be dropped here.
    prueba::cambiarEsquema(m_ruta, {u"DROP TRIGGER PRUEBA_MENSAJE_BI"_s});
}

void TstMensajes::dosUsuariosEnElServidor()
{
    if (!prueba::Servidor::disponible())
        QSKIP("no Firebird server on 127.0.0.1 (scripts/test.sh starts one)");
    const QString ruta = prueba::Servidor::ubicacion() + u".fdb"_s;
    const QString duenio = prueba::Servidor::usuario(), clave = prueba::Servidor::clave();
    bd::crearBaseDatos(ruta, duenio, clave);
    // Two logins of the server's own, unique to this run; gone with the database.
    const QString sufijo = QString::number(QRandomGenerator::global()->bounded(100000, 999999));
    const QString ana = u"ANA"_s + sufijo, beto = u"BETO"_s + sufijo;
    bd::Conexion db;
    db.conectar({ruta, duenio, clave});
    // Cleans up from a destructor because a failed QCOMPARE returns at once and would skip code at
    // the end of the test. It keeps a reference to db, so it must be declared after it and is
    // destroyed first. The logins are dropped while db is still connected, and the connection is
    // closed before the database is deleted.
    struct Limpiar
    {
        bd::Conexion &db;
        QString ruta, duenio, clave;
        QStringList usuarios;
        ~Limpiar()
        {
            // Each login has its own try, so one that cannot be dropped does not stop the other,
            // and no exception leaves the destructor from here.
            for (const QString &u : usuarios)
                try {
                    db.ejecutar(u"DROP USER "_s + u + u" USING PLUGIN Srp"_s);
                } catch (const std::exception &) {
                    // never created
                }
            db.desconectar();
            bd::eliminarBaseDatos(ruta, duenio, clave);
        }
    } limpiar{db, ruta, duenio, clave, {ana, beto}};
    instalador::actualizarEsquema(db, db::esquema(u"compania"_s));
    for (const QString &u : {ana, beto}) {
        // CREATE USER takes no parameters, so the name is joined into the statement; it is made
        // only of letters and digits chosen above. Each person needs both a login and a row in
        // USUARIO.
        db.ejecutar(u"CREATE USER "_s + u + u" PASSWORD 'clave1' USING PLUGIN Srp"_s);
        db.ejecutar(u"INSERT INTO USUARIO (USER_COD, USER_NOMBRE) VALUES (?, ?)"_s, {u, u});
    }
    db.ejecutar(u"INSERT INTO MENSAJERIA (MENS_ID, MENS_AUTOR, MENS_MENSAJE, MENS_DESTINO) "
                "VALUES (0, 'ADMIN', 'Inventario el viernes', 'Todos')"_s);
    // Runs one user's actions in a process of its own, with its own connection, and returns the
    // lines it printed. A timeout of 30 seconds or a bad exit code gives a single "fallo: " line
    // with the error output, so the failing comparison shows the reason. A run that prints nothing
    // gives an empty list.
    const auto correr = [&](const QString &usuario, const QStringList &acciones) {
        QProcess p;
        p.start(QString::fromUtf8(USUARIO_EXE), QStringList{ruta, usuario, u"clave1"_s} + acciones);
        if (!p.waitForFinished(30'000) || p.exitCode() != 0)
            return QStringList{u"fallo: "_s + QString::fromUtf8(p.readAllStandardError())};
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    // Ana sees the broadcast, reads it, and writes to Beto.
    QCOMPARE(correr(ana,
                    {u"pendientes"_s,
                     u"leer:Inventario el viernes"_s,
                     u"enviar:%1:¿Cuántas lavadoras?"_s.arg(beto),
                     u"pendientes"_s}),
             QStringList{u"ADMIN\tInventario el viernes"_s});
    // Beto still sees the broadcast, and Ana's message signed by the server; he answers.
    QCOMPARE(correr(beto, {u"pendientes"_s, u"contestar:¿Cuántas lavadoras?:Doce"_s}),
             (QStringList{u"ADMIN\tInventario el viernes"_s, ana + u"\t¿Cuántas lavadoras?"_s}));
    QCOMPARE(correr(ana, {u"pendientes"_s}), QStringList{beto + u"\tDoce"_s});
    // The question is gone from Beto's list because answering it marked it read, while the
    // broadcast stays: Ana's reading does not count for him.
    QCOMPARE(correr(beto, {u"pendientes"_s}), QStringList{u"ADMIN\tInventario el viernes"_s});
    // The answer names the message it answers; the question is read.
    QCOMPARE(db.filas(u"SELECT Q.MENS_AUTOR, Q.MENS_LEIDO, R.MENS_AUTOR, R.MENS_DESTINO FROM "
                      "MENSAJERIA R JOIN MENSAJERIA Q ON Q.MENS_ID = R.MENS_RESPUESTA"_s),
             (QList<QVariantList>{{ana, u"S"_s, beto, ana}}));
    // A user cannot mark somebody else's message read, even naming it by its id.
    const QString doce =
        db.valor(u"SELECT MENS_ID FROM MENSAJERIA WHERE MENS_MENSAJE = 'Doce'"_s).toString();
    // "Doce" was sent to Ana, so Beto's attempt ends normally and prints nothing, but the next run
    // must still list it as pending for her.
    QCOMPARE(correr(beto, {u"leerId:"_s + doce}), QStringList());
    QCOMPARE(correr(ana, {u"pendientes"_s}), QStringList{beto + u"\tDoce"_s});
}

// Supplies main() with the application object the windows need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstMensajes)
#include "tst_mensajes.moc"
