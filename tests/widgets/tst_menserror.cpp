// The widgets of the error path, offscreen and driven by real key and mouse events: the
// error dialog, the message boxes and self-closing box of the widget Interlocutor, the
// status bar colours and the application object that routes uncaught exceptions.

#include "base/bd/errorbd.h"
#include "base/errores/html.h"
#include "base/errores/manejoerrores.h"
#include "base/errores/registroerrores.h"
#include "widgets/aplicacioninventario.h"
#include "widgets/interlocutorwidgets.h"
#include "widgets/menserror.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using Color = Interlocutor::ColorBarra;

// Registers the colour enum with the meta-type system, which both addColumn<Color> and
// QFETCH(Color, ...) go through in barraEstado.
Q_DECLARE_METATYPE(Color)

namespace {

// The cast is not checked at run time. It holds because main builds an AplicacionInventario as the
// application object before any test runs; under a plain QApplication the result would be
// undefined.
AplicacionInventario *aplicacion()
{
    return static_cast<AplicacionInventario *>(qApp);
}

/// Runs `accion` on the first visible top-level widget of type W once it shows up, from
/// the event loop that whoever shows it is running. Gives up after about five seconds.
template<typename W, typename F> void cuandoAparezca(F accion)
{
    // Call this before the statement that shows the widget. That statement usually blocks in its
    // own event loop, and it is this loop that delivers the ticks. The parent qApp keeps the timer
    // alive after this function has returned.
    auto *reloj = new QTimer(qApp);
    // The counter sits on the heap because the function returns before the first tick; the lambda
    // shares its ownership and frees it together with the connection.
    auto intentos = std::make_shared<int>(0);
    QObject::connect(reloj, &QTimer::timeout, [reloj, intentos, accion]() mutable {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *v = qobject_cast<W *>(w); v && v->isVisible()) {
                // deleteLater acts only when control is back in an event loop, so the timer must
                // also be stopped here. `accion` sends clicks and keys that may run events, and
                // another tick in the middle would run it a second time on the same widget.
                reloj->deleteLater();
                reloj->stop();
                accion(v);
                return;
            }
        }
        // With one tick each 10 ms, the 501st tick without a match passes the limit, a little over
        // five seconds in. `accion` has then not run, and the test notices through the values it
        // never filled in.
        if (++*intentos > 500)
            reloj->deleteLater();
    });
    reloj->start(10);
}

// Gives the button texts in sorted order, so a comparison does not depend on the order in which
// the box returns its buttons. Expected lists must be written sorted as well, as "No" before "Sí".
QStringList textosBotones(const QMessageBox *caja)
{
    QStringList r;
    for (const QAbstractButton *b : caja->buttons())
        r << b->text();
    r.sort();
    return r;
}

// One text with each character the escaping has to handle: quotes, angle brackets, an ampersand, a
// backslash and a CR LF pair. copiarAlPortapapeles spells out the result: the backslash ends as
// "-" and the line break as one space.
const QString kCrudo = u"violation of \"PK\" <x> & C:\\datos\r\nfin"_s;

} // namespace

// Each slot builds its own widgets and checks them from outside, by object name, visible text and
// result. Calls that block until a box is closed follow one pattern: register a step with
// cuandoAparezca, make the call, then compare what the step copied out. The exception handler of
// the application object is the state the tests share, so init clears it before each test and each
// data row.
class TstMenserror : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void dialogo();
    void copiarAlPortapapeles();
    void cerrar_data();
    void cerrar();
    void chat();
    void dialogoErrorEsModal();

    void cajas_data();
    void cajas();
    void textosDeQtEnEspanol();
    void errorTemporal_data();
    void errorTemporal();
    void barraEstado_data();
    void barraEstado();

    void excepcionesDelBucle_data();
    void excepcionesDelBucle();
    void manejadorQueFalla();
    void caminoCompleto();
};

void TstMenserror::init()
{
    // Handlers set by the tests capture local variables by reference. One left in place would
    // write to variables that no longer exist if a later test let an exception out.
    aplicacion()->setManejador({});
}

// --- the error dialog ------------------------------------------------------------------------

void TstMenserror::dialogo()
{
    Tfmenserror d;
    d.setMensaje(u"Ya existe el registro en la tabla Bodega"_s);
    d.setCrudo(kCrudo);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));

    QCOMPARE(d.windowTitle(), u"Mensaje de error o advertencia"_s);
    // Size with some slack for fonts and styles: a width from 531 to 649 and a height from 138 to
    // 216 pass.
    QVERIFY(qAbs(d.width() - 590) < 60 && qAbs(d.height() - 177) < 40);
    QVERIFY(!d.findChild<QLabel *>(u"Image1"_s)->pixmap().isNull());
    QCOMPARE(d.findChild<QLabel *>(u"Label1"_s)->text(),
             u"Ya existe el registro en la tabla Bodega"_s);
    QVERIFY(d.findChild<QLabel *>(u"Label1"_s)->wordWrap());
    QCOMPARE(d.findChild<QPushButton *>(u"Button1"_s)->text(), u"Aceptar"_s);
    QVERIFY(d.findChild<QToolButton *>(u"AdvGlowButton1"_s)->isVisible());
    // No chat yet: its button stays hidden.
    QVERIFY(!d.findChild<QToolButton *>(u"AdvGlowButton2"_s)->isVisible());
}

void TstMenserror::copiarAlPortapapeles()
{
    // The clipboard belongs to the application and outlives a test, so it is emptied first;
    // otherwise a text left by an earlier run of the copy could satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    Tfmenserror d;
    d.setMensaje(u"mensaje"_s);
    d.setCrudo(kCrudo);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QTest::mouseClick(d.findChild<QToolButton *>(u"AdvGlowButton1"_s), Qt::LeftButton);
    // What is copied comes from setCrudo, in its escaped form, and not from the message the dialog
    // displays. Copying also leaves the dialog open.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"violation of &quot;PK&quot; &lt;x&gt; &amp; C:-datos fin"_s);
    QVERIFY(d.isVisible());
}

// Pairs a way of closing with the result code the caller of the dialog gets: the button and Enter
// accept, Esc rejects.
void TstMenserror::cerrar_data()
{
    QTest::addColumn<int>("tecla"); // 0: click Aceptar
    QTest::addColumn<int>("resultado");
    QTest::newRow("clic en Aceptar") << 0 << int(QDialog::Accepted);
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TstMenserror::cerrar()
{
    QFETCH(int, tecla);
    QFETCH(int, resultado);
    Tfmenserror d;
    d.setCrudo(kCrudo);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    if (tecla == 0)
        QTest::mouseClick(d.findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    else
        QTest::keyClick(&d, Qt::Key(tecla));
    QVERIFY(!d.isVisible());
    // A QDialog starts with result 0, which is also the value of Rejected. In the Esc row this
    // line would pass without any key press, so the visibility check above is what shows that the
    // key worked.
    QCOMPARE(d.result(), resultado);
}

void TstMenserror::chat()
{
    QString linea;
    int llamadas = 0;
    Tfmenserror d;
    d.setCrudo(kCrudo);
    // Giving the dialog a callback is what makes its chat button appear, so this comes before
    // show.
    d.setAbrirChat([&](const QString &l) {
        linea = l;
        ++llamadas;
    });
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto *boton = d.findChild<QToolButton *>(u"AdvGlowButton2"_s);
    QVERIFY(boton->isVisible());
    QTest::mouseClick(boton, Qt::LeftButton);
    QCOMPARE(llamadas, 1);
    // The callback gets a fixed question followed by the raw text as Htmlencode escapes it, and
    // the dialog closes itself after the click.
    QCOMPARE(linea, u"Que significa el mensaje "_s + errores::Htmlencode(kCrudo));
    QVERIFY(!d.isVisible());
}

// dialogoError returns only when the dialog has been closed. The step therefore copies everything
// it needs while the dialog is up, and the comparisons run afterwards on the copies, when the
// dialog may be gone.
void TstMenserror::dialogoErrorEsModal()
{
    InterlocutorWidgets w;
    int chats = 0;
    w.setAbrirChat([&](const QString &) { ++chats; });
    QString mensaje, crudo;
    bool modal = false, conChat = false;
    cuandoAparezca<Tfmenserror>([&](Tfmenserror *d) {
        mensaje = d->mensaje();
        crudo = d->crudo();
        modal = QApplication::activeModalWidget() == d;
        conChat = d->findChild<QToolButton *>(u"AdvGlowButton2"_s)->isVisible();
        // Ends the modal loop; without this click dialogoError would not return. Accepting must
        // not open the chat either, which is why `chats` is expected to stay 0.
        QTest::mouseClick(d->findChild<QPushButton *>(u"Button1"_s), Qt::LeftButton);
    });
    w.dialogoError(u"Se presento el siguiente error: x"_s, u"x"_s);
    QCOMPARE(mensaje, u"Se presento el siguiente error: x"_s);
    QCOMPARE(crudo, u"x"_s);
    QVERIFY(modal);
    QVERIFY(conChat);
    QCOMPARE(chats, 0);
}

// --- message boxes ---------------------------------------------------------------------------

void TstMenserror::cajas_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("pulsar"); // button text, or "Esc"
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("icono");
    QTest::addColumn<QStringList>("botones");
    QTest::addColumn<bool>("respuesta");
    // Icons are held as int because the table column is an int; the enum values convert without a
    // cast.
    const int info = QMessageBox::Information, err = QMessageBox::Critical,
              preg = QMessageBox::Question;
    QTest::newRow("informacion") << u"informacion"_s << u"Aceptar"_s << u"Información"_s << info
                                 << QStringList{u"Aceptar"_s} << false;
    QTest::newRow("error") << u"error"_s << u"Esc"_s << u"Error"_s << err
                           << QStringList{u"Aceptar"_s} << false;
    // Already in sorted order, because textosBotones sorts what it reads.
    const QStringList siNo{u"No"_s, u"Sí"_s};
    QTest::newRow("pregunta, Sí") << u"pregunta"_s << u"Sí"_s << u"Confirmación"_s << preg << siNo
                                  << true;
    QTest::newRow("pregunta, No") << u"pregunta"_s << u"No"_s << u"Confirmación"_s << preg << siNo
                                  << false;
    QTest::newRow("pregunta, Esc")
        << u"pregunta"_s << u"Esc"_s << u"Confirmación"_s << preg << siNo << false;
}

// One body for the three kinds of box. The step records title, text, icon and buttons, then closes
// the box the way the row asks, which lets the blocking call below return. For the boxes without
// an answer `dicho` keeps its false, and their rows expect just that.
void TstMenserror::cajas()
{
    QFETCH(QString, tipo);
    QFETCH(QString, pulsar);
    QFETCH(QString, titulo);
    QFETCH(int, icono);
    QFETCH(QStringList, botones);
    QFETCH(bool, respuesta);

    QString vistoTitulo, vistoTexto;
    int vistoIcono = -1;
    QStringList vistosBotones;
    cuandoAparezca<QMessageBox>([&](QMessageBox *caja) {
        vistoTitulo = caja->windowTitle();
        vistoTexto = caja->text();
        vistoIcono = caja->icon();
        vistosBotones = textosBotones(caja);
        // "Esc" stands for the key and not for a button text, so this case returns before the
        // search through the buttons.
        if (pulsar == u"Esc"_s) {
            QTest::keyClick(caja, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : caja->buttons())
            if (b->text() == pulsar)
                QTest::mouseClick(b, Qt::LeftButton);
    });
    InterlocutorWidgets w;
    // The tags have to come back from text() as they were passed, neither removed nor escaped.
    const QString texto = u"<b>no es HTML</b>"_s;
    bool dicho = false;
    if (tipo == u"informacion"_s)
        w.informacion(texto);
    else if (tipo == u"error"_s)
        w.error(texto);
    else
        dicho = w.pregunta(texto);

    QCOMPARE(vistoTitulo, titulo);
    QCOMPARE(vistoTexto, texto);
    QCOMPARE(vistoIcono, icono);
    QCOMPARE(vistosBotones, botones);
    QCOMPARE(dicho, respuesta);
}

// What Qt draws itself reads Spanish too, whatever the machine's language: a box with standard
// buttons whose texts nobody set, the context menu of a text box, the print preview's tools.
void TstMenserror::textosDeQtEnEspanol()
{
    // Takes its argument by value because QString::remove changes the string in place. "&Copiar"
    // becomes "Copiar", so the position of the accelerator does not matter here.
    auto sinAtajo = [](QString t) { return t.remove(u'&'); };
    // The box is never shown; its standard buttons get their texts on creation, which is enough to
    // see the translation.
    QMessageBox caja(QMessageBox::Question,
                     u"Confirmación"_s,
                     u"¿Desea eliminar?"_s,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QStringList botones;
    for (const QAbstractButton *b : caja.buttons())
        botones << sinAtajo(b->text());
    botones.sort();
    QCOMPARE(botones, (QStringList{u"Aceptar"_s, u"Cancelar"_s, u"No"_s, u"Sí"_s}));

    QLineEdit texto(u"abc"_s);
    // The caller owns this menu, yet the line edit is also its parent. Declared after `texto`, the
    // pointer is destroyed first and the menu goes once; in the opposite order both would delete
    // it.
    std::unique_ptr<QMenu> menu(texto.createStandardContextMenu());
    QStringList acciones;
    // An action's text may carry its shortcut after a tab, so just the part before the tab is
    // kept: "Copiar\tCtrl+C" counts as "Copiar".
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            acciones << sinAtajo(a->text()).section(u'\t', 0, 0);
    QVERIFY2(acciones.contains(u"Copiar"_s) && acciones.contains(u"Pegar"_s),
             qPrintable(acciones.join(u", "_s)));

    QPrintPreviewDialog vista;
    QStringList herramientas;
    for (const QAction *a : vista.findChildren<QAction *>())
        herramientas << sinAtajo(a->text());
    QVERIFY2(herramientas.contains(u"Imprimir"_s), qPrintable(herramientas.join(u", "_s)));
}

void TstMenserror::errorTemporal_data()
{
    QTest::addColumn<bool>("esc");
    QTest::newRow("se cierra solo") << false;
    QTest::newRow("Esc") << true;
}

void TstMenserror::errorTemporal()
{
    QFETCH(bool, esc);
    // Ten checks 80 ms apart stand for the program's ten of 500 ms.
    InterlocutorWidgets w;
    w.setTiemposErrorTemporal(10, 80);

    QString titulo, texto;
    int icono = -1;
    // -1 means that no box was seen. Starting from 0 would make the check for a box without
    // buttons pass even if none had appeared.
    qsizetype botones = -1;
    bool sigueTrasEsc = false;
    QElapsedTimer desdeEsc;
    cuandoAparezca<QMessageBox>([&](QMessageBox *caja) {
        titulo = caja->windowTitle();
        texto = caja->text();
        icono = caja->icon();
        botones = caja->buttons().size();
        if (esc) {
            QTest::keyClick(caja, Qt::Key_Escape);
            desdeEsc.start();
            // The key itself does not close the box: it goes one step later.
            sigueTrasEsc = caja->isVisible();
        }
    });
    QElapsedTimer total;
    total.start();
    w.errorTemporal(u"Código 77 no encontrado. Presione ESC para continuar."_s);
    const qint64 ms = total.elapsed();

    QCOMPARE(titulo, u"Advertencia"_s);
    QCOMPARE(texto, u"Código 77 no encontrado. Presione ESC para continuar."_s);
    QCOMPARE(icono, int(QMessageBox::Critical));
    QCOMPARE(botones, 0);
    // A closed box may still be in the list of top-level widgets until it is deleted, so a hidden
    // one is accepted and a visible one is not.
    for (QWidget *v : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox *>(v) || !v->isVisible());
    if (esc) {
        QVERIFY(sigueTrasEsc);
        const qint64 tras = desdeEsc.elapsed();
        // Esc is acted on at the next check, about 80 ms later. The lower limit allows for timer
        // rounding, the upper one for a busy machine.
        QVERIFY2(tras >= 70 && tras < 500, qPrintable(QString::number(tras)));
    } else {
        // Ten checks of 80 ms give about 800 ms. 790 catches a box that closes a step early, at
        // 720, and still forgives rounding.
        QVERIFY2(ms >= 790 && ms < 2500, qPrintable(QString::number(ms)));
    }
}

void TstMenserror::barraEstado_data()
{
    QTest::addColumn<bool>("enBarra"); // a QStatusBar, else a QLabel
    QTest::addColumn<Color>("color");
    QTest::addColumn<QColor>("fondo");
    // Read from the running application because the button colour depends on the style and theme;
    // the other colours are fixed values.
    const QColor boton = QApplication::palette().color(QPalette::Button);
    // Five colours on two kinds of widget make ten rows, named by the format string, as in "barra
    // rojo".
    for (const bool enBarra : {false, true}) {
        const char *donde = enBarra ? "barra" : "etiqueta";
        QTest::addRow("%s celeste", donde)
            << enBarra << Color::CelesteReposo << QColor(0xA6, 0xCA, 0xF0);
        QTest::addRow("%s boton", donde) << enBarra << Color::Boton << boton;
        QTest::addRow("%s azul", donde) << enBarra << Color::Azul << QColor(Qt::blue);
        QTest::addRow("%s rojo", donde) << enBarra << Color::Rojo << QColor(Qt::red);
        QTest::addRow("%s amarillo", donde) << enBarra << Color::Amarillo << QColor(Qt::yellow);
    }
}

void TstMenserror::barraEstado()
{
    QFETCH(bool, enBarra);
    QFETCH(Color, color);
    QFETCH(QColor, fondo);
    InterlocutorWidgets w;
    QStatusBar barra;
    QLabel etiqueta;
    QWidget *coloreado = enBarra ? static_cast<QWidget *>(&barra) : &etiqueta;
    const QLabel *texto = &etiqueta;
    // In a QStatusBar the text goes to a label inside it, found by its object name, while the
    // colour is set on the bar. With a plain QLabel both are on the same widget.
    if (enBarra) {
        w.setBarraEstado(&barra);
        texto = barra.findChild<QLabel *>(u"textoBarraEstado"_s);
        QVERIFY(texto);
    } else {
        w.setBarraEstado(&etiqueta);
    }
    coloreado->show();

    w.barraEstado(u"Advertencia: x"_s, color);
    QCOMPARE(texto->text(), u"Advertencia: x"_s);
    QCOMPARE(coloreado->palette().color(QPalette::Window), fondo);
    // A child widget paints the Window colour of its palette only with this property on; the right
    // palette alone would leave the bar looking unchanged.
    QVERIFY(coloreado->autoFillBackground());

    // Changing the text alone must keep the colour set by the previous call.
    w.textoBarraEstado(u"crudo"_s);
    QCOMPARE(texto->text(), u"crudo"_s);
    QCOMPARE(coloreado->palette().color(QPalette::Window), fondo);
}

// --- the application object ------------------------------------------------------------------

void TstMenserror::excepcionesDelBucle_data()
{
    // `tipo` picks the throw in the test body. The expected lists show the conversions: a database
    // error puts its context before the message with a colon, a value that is no std::exception
    // arrives as a fixed text, and a silent abort never reaches the handler.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("recibidas");
    QTest::newRow("std::exception") << 0 << QStringList{u"División por cero"_s};
    QTest::newRow("de la base") << 1 << QStringList{u"Could not execute: violation of PRIMARY"_s};
    QTest::newRow("de otro tipo") << 2 << QStringList{u"Excepción desconocida."_s};
    QTest::newRow("aborto silencioso") << 3 << QStringList{};
}

void TstMenserror::excepcionesDelBucle()
{
    QFETCH(int, tipo);
    QFETCH(QStringList, recibidas);
    QStringList vistas;
    aplicacion()->setManejador(
        [&](const std::exception &e) { vistas << errores::Fallo::de(e).mensaje; });
    bool siguio = false;
    // Thrown from a zero timer so that the exception leaves a slot under the event loop, where the
    // application object can catch it. Thrown straight from the test body it would never pass
    // through there.
    QTimer::singleShot(0, this, [tipo] {
        switch (tipo) {
        case 0:
            throw std::runtime_error("División por cero");
        case 1:
            throw bd::ErrorBD(u"violation of PRIMARY"_s, u"Could not execute"_s);
        case 2:
            throw 42;
        default:
            throw errores::AbortoSilencioso();
        }
    });
    // This later timer can fire only if the loop survived the exception, so `siguio` proves that
    // the program goes on.
    QTimer::singleShot(20, this, [&] { siguio = true; });
    QTRY_VERIFY(siguio);
    QCOMPARE(vistas, recibidas);
}

void TstMenserror::manejadorQueFalla()
{
    // Announces the critical message the failing handler should leave in the log; QTest fails the
    // test if the message does not come.
    QTest::ignoreMessage(QtCriticalMsg, "No se pudo escribir en el archivo de errores");
    aplicacion()->setManejador([](const std::exception &) {
        throw std::runtime_error("No se pudo escribir en el archivo de errores");
    });
    QString visto;
    cuandoAparezca<QMessageBox>([&](QMessageBox *caja) {
        visto = caja->text();
        QTest::keyClick(caja, Qt::Key_Escape);
    });
    bool siguio = false;
    QTimer::singleShot(0, this, [] { throw std::runtime_error("primero"); });
    QTimer::singleShot(50, this, [&] { siguio = true; });
    QTRY_VERIFY(siguio);
    // Retried because the box is found by a poll every 10 ms and may be seen a little after
    // `siguio` has turned true.
    QTRY_COMPARE(visto, u"No se pudo escribir en el archivo de errores"_s);
}

void TstMenserror::caminoCompleto()
{
    // The program's wiring: a failure escaping a slot reaches the error path, which logs it
    // and shows the Spanish message in the dialog and over the status bar (the database's
    // English stays in the log).
    QTemporaryDir dir;
    QLabel barra;
    InterlocutorWidgets w;
    w.setBarraEstado(&barra);
    errores::Avisos avisos(w, [] { return u"2"_s; });
    // The functions supply the log's folder and the user name, which the log line at the end shows
    // as "ANA"; the last one is left empty.
    errores::ManejoErrores manejo(
        w, avisos, {[&] { return dir.path(); }, [] { return u"ANA"_s; }, {}});
    aplicacion()->setManejador([&](const std::exception &e) { manejo.ENoManejada(e); });

    const QString crudo = u"Your user name and password are not defined. Ask your database "
                          "administrator to set up a Firebird login."_s;
    QString mostrado, enBarra;
    cuandoAparezca<Tfmenserror>([&](Tfmenserror *d) {
        mostrado = d->mensaje();
        // Read while the dialog is still open, which shows that the bar gets the message before
        // the user answers.
        enBarra = barra.text();
        QTest::keyClick(d, Qt::Key_Return);
    });
    QTimer::singleShot(0, this, [&] { throw bd::ErrorBD(crudo); });
    // The dialog runs its own loop inside this wait, so the wait ends after the dialog has closed
    // and the handler has returned. The log can then be read without another retry.
    QTRY_VERIFY(!mostrado.isEmpty());
    QCOMPARE(mostrado, u"El nombre de Usuario o la clave son incorrectas."_s);
    QCOMPARE(enBarra, mostrado);
    QFile registro(errores::registro::ruta(dir.path()));
    QVERIFY(registro.open(QIODevice::ReadOnly));
    // Just the end of the line is compared: user, original English text in Latin-1 and CR LF. What
    // stands before it is not fixed by this test.
    QVERIFY(registro.readAll().endsWith(",ANA," + crudo.toLatin1() + "\r\n"));
}

// Written by hand because QTEST_MAIN would create a plain QApplication, while aplicacion() and the
// exception tests need this class. The macro before the run records the source path that QTest
// uses to look for test data.
int main(int argc, char **argv)
{
    AplicacionInventario app(argc, argv);
    TstMenserror prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_menserror.moc"
