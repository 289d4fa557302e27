/*
 * Runs a chat window in which a sign-in comes first and sending a question depends on the token it
 * brings. The constructor builds the controls and starts the sign-in; activation, F2 or the send
 * button lead to preguntar(), which echoes the question box and posts it. Both requests share
 * m_peticion and end in alTerminar(), where m_fase tells which one it was. That method writes the
 * log record, hands the answer to the matching handler and then asks a question held back
 * meanwhile. Without a token the window still echoes questions but sends nothing.
 */
#include "soporte/ventanas/chaterror.h"

#include "base/errores/html.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "soporte/reglas/protocolo.h"
#include "soporte/reglas/registrochat.h"
#include "soporte/reglas/servicio.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

const char *const kArchivoRaices = "RootCaCertsBundle.pem";
const QColor kRojo(Qt::red);
const QColor kNegro(Qt::black);

const char *const kSinPregunta =
    "Debe escribir una pregunta y seleccionar el alcance de la misma relativa a datos de Tramvel "
    "o relativa a los manuales de usuario y luego si presionar F2 o hacer clic en enviar";
const char *const kEsperaInicial = "Espera unos momentos, estamos consultando el manual...";
const char *const kEspera20 = "Esto esta tomando más tiempo del esperado, espera un poco ...";
const char *const kEspera25 = "La información a consultar es muy gande, espera un poco más ...";

} // namespace

// The widgets, timers and connections have to exist before the last call, login(), because it
// already uses the notice panel and its answer arrives through alTerminar().
Tfchaterror::Tfchaterror(Tfdm &fdm, QWidget *padre)
    : VentanaHija(padre)
    , m_fdm(fdm)
    , m_peticion(new soporte::PeticionChat(this))
    , m_pasoIndicador(new QTimer(this))
{
    setObjectName(u"fchaterror"_s);
    setWindowTitle(u"Chat Tramvel"_s);
    resize(970, 562);

    GroupBox2 = new QGroupBox(u"Historial de preguntas"_s, this);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    DBMemo1 = new QTextEdit(GroupBox2);
    DBMemo1->setObjectName(u"DBMemo1"_s);
    DBMemo1->setReadOnly(true);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(GroupBox2))->addWidget(DBMemo1);

    GroupBox1 = new QGroupBox(u"Mensaje"_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    GroupBox1->setFixedHeight(71);
    DBMemo2 = new QPlainTextEdit(GroupBox1);
    DBMemo2->setObjectName(u"DBMemo2"_s);
    DBMemo2->setPlaceholderText(
        u"No olvides seleccinar corresctamente quien cnotestará tu pregunta, si el manual o la "
        "base de datos con tu información"_s);
    QPalette blanco = DBMemo2->palette();
    blanco.setColor(QPalette::Base, Qt::white);
    DBMemo2->setPalette(blanco);
    SBEnviar = botonDeBarra(GroupBox1, u"SBEnviar"_s, u"F2:Enviar"_s);
    PngSpeedButton2 = botonDeBarra(GroupBox1, u"PngSpeedButton2"_s, u"Esc:Cancela"_s);
    for (QPushButton *b : {SBEnviar, PngSpeedButton2})
        b->setFlat(true);
    auto *fila = new QHBoxLayout(GroupBox1);
    fila->setContentsMargins(4, 2, 4, 4);
    fila->addWidget(DBMemo2, 1);
    fila->addWidget(SBEnviar);
    fila->addWidget(PngSpeedButton2);

    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(2, 2, 2, 2);
    columna->addWidget(GroupBox2, 1);
    columna->addWidget(GroupBox1);

    // The waiting notice floats over the history while a question is out.
    AdvPanel1 = new QFrame(this);
    AdvPanel1->setObjectName(u"AdvPanel1"_s);
    static_cast<QFrame *>(AdvPanel1)->setFrameShape(QFrame::Panel);
    static_cast<QFrame *>(AdvPanel1)->setFrameShadow(QFrame::Raised);
    AdvPanel1->setAutoFillBackground(true);
    auto *titulo =
        new QLabel(u"Espera un momento estamos consultando tu información ..."_s, AdvPanel1);
    titulo->setAlignment(Qt::AlignCenter);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    Label1 = new QLabel(AdvPanel1);
    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    indicador = new QProgressBar(AdvPanel1);
    indicador->setObjectName(u"indicador"_s);
    indicador->setRange(0, 10);
    indicador->setTextVisible(false);
    auto *panel = new QVBoxLayout(AdvPanel1);
    panel->addWidget(titulo);
    panel->addWidget(Label1);
    panel->addWidget(indicador);
    AdvPanel1->resize(460, 110);
    AdvPanel1->setVisible(false);

    m_pasoIndicador->setObjectName(u"pasoIndicador"_s);
    m_pasoIndicador->setInterval(1000);
    // Counts 0 to 10 and starts over, one step a second: the remainder is taken by 11, so 9 gives
    // 10 and 10 gives 0. The bar shows that the window is alive, not how far the request has come.
    connect(m_pasoIndicador, &QTimer::timeout, this, [this] {
        indicador->setValue((indicador->value() + 1) % (indicador->maximum() + 1));
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(20000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(u"Timer2"_s);
    Timer2->setInterval(25000);
    // QTimer repeats by default, so each slot stops its own timer. The second one is started only
    // here, which puts its text 45 seconds after the question was sent (20 + 25).
    connect(Timer1, &QTimer::timeout, this, [this] {
        Label1->setText(QString::fromUtf8(kEspera20));
        Timer1->stop();
        Timer2->start();
    });
    connect(Timer2, &QTimer::timeout, this, [this] {
        Label1->setText(QString::fromUtf8(kEspera25));
        Timer2->stop();
    });

    connect(SBEnviar, &QPushButton::clicked, this, [this] { preguntar(false); });
    connect(PngSpeedButton2, &QPushButton::clicked, this, &Tfchaterror::cerrarVentana);
    asignarTecla(Qt::Key_F2, SBEnviar);
    connect(m_peticion, &soporte::PeticionChat::terminada, this, &Tfchaterror::alTerminar);
    setControlInicial(DBMemo2);

    // The same folder serves for the roots file and for the log. The roots must be set before
    // login() sends the first request.
    m_carpeta = m_fdm.Diraplicacion();
    m_peticion->setArchivoRaices(
        plataforma::ajustes::archivoInstalacion(m_carpeta, QString::fromLatin1(kArchivoRaices)));
    login();
}

Tfchaterror::~Tfchaterror()
{
    desconectarControles();
}

Tfchaterror *Tfchaterror::abrirEn(QMdiArea *area, Tfdm &fdm, const QString &linea)
{
    auto *chat = new Tfchaterror(fdm);
    // The line goes in before the window is framed, since activation sends whatever the box holds.
    // If the sign-in started by the constructor is still running then, the question waits through
    // m_preguntaPendiente.
    chat->agregarPregunta(linea);
    enmarcar(area, chat);
    return chat;
}

void Tfchaterror::agregarPregunta(const QString &linea)
{
    DBMemo2->appendPlainText(linea);
}

// --- the two requests --------------------------------------------------------------------

void Tfchaterror::login()
{
    registro_chat = u"Login chat\r\n"_s;
    const QUrl base = soporte::servicio::direccion();
    if (base.isEmpty()) {
        // Nothing to sign in to: the window only echoes questions.
        QTimer::singleShot(0, this, [this] {
            // Deferred to the event loop, so the message comes after the constructor has returned.
            // With this window as the timer's context, the call is dropped if the window is
            // destroyed first.
            m_fdm.interlocutor().informacion(plataforma::ajustes::mensajeFalta(
                QString::fromLatin1(plataforma::ajustes::kServicioChat)));
        });
        return;
    }
    cuerpo_chat = soporte::cuerpoLogin(
        m_fdm.configuracion(
            u"GENERAL"_s, u"GENERAL"_s, u"RUTA PARA ACCEDER AL SERVIDOR DE BASE DE DATOS"_s),
        m_fdm.sesion.usuario,
        m_fdm.sesion.clave);
    // Set before sending because alTerminar() chooses the handler by it; a request that does not
    // start puts it back.
    m_fase = Fase::Login;
    if (!m_peticion->enviar(soporte::servicio::url(base, soporte::kRutaLogin), cuerpo_chat)) {
        m_fase = Fase::Ninguna;
        return;
    }
    // The sign-in may take as long as a question: the user sees the same notice, and
    // nothing to press that could not act meanwhile.
    Label1->setText(u"Conectando con el servicio de soporte..."_s);
    mostrarEspera(true); // centred again when the window gets its size
}

void Tfchaterror::activada()
{
    preguntar(true);
}

void Tfchaterror::preguntar(bool siCambio)
{
    if (ocupada()) {
        // Activated while a request runs: the question box is looked at again when it ends.
        m_preguntaPendiente = siCambio;
        return;
    }
    const QString texto = DBMemo2->toPlainText();
    // An activation, immediate or held back, passes true, so returning to the window with the same
    // text does nothing, while F2 sends it again. m_ultimaPregunta starts without a value, which
    // differs even from an empty text, so the first activation goes on.
    if (siCambio && m_ultimaPregunta == texto)
        return;
    // Recorded before the text is checked, so an empty box brings up the notice once and not at
    // each activation.
    m_ultimaPregunta = texto;
    const QStringList lineas = soporte::lineasDe(texto);
    if (lineas.isEmpty()) {
        m_fdm.interlocutor().informacion(QString::fromUtf8(kSinPregunta));
        return;
    }
    agregarLinea({}, kNegro, false);
    agregarLinea(m_fdm.sesion.usuario, kRojo, true);
    for (const QString &l : lineas)
        agregarLinea(l, kRojo, false);
    // Empty until a sign-in has brought a token, for instance when no service address is set. The
    // question then stays in the history as an echo.
    if (token_chat.isEmpty())
        return;

    registro_chat = u"Pregunta chat\r\n"_s;
    cuerpo_chat = soporte::cuerpoPregunta(soporte::servicio::identificador(), lineas);
    m_fase = Fase::Pregunta;
    if (!m_peticion->enviar(
            soporte::servicio::url(soporte::servicio::direccion(), soporte::kRutaPregunta),
            cuerpo_chat,
            token_chat)) {
        m_fase = Fase::Ninguna;
        return;
    }
    Label1->setText(QString::fromUtf8(kEsperaInicial));
    mostrarEspera(true);
    // Only questions start this timer; a sign-in keeps its own text on the notice however long it
    // takes.
    Timer1->start();
}

void Tfchaterror::alTerminar(const soporte::Respuesta &respuesta)
{
    // Taken and cleared in one step at the start, so the held-back question sent at the end can
    // set a new phase that nothing here resets afterwards.
    const Fase fase = std::exchange(m_fase, Fase::Ninguna);
    registro_chat += respuesta.eventos;
    // A log that cannot be written loses nothing of the answer: it is shown first and the
    // failure reported after it.
    QString falloRegistro;
    // The exception is kept as text because it must not skip the handlers below: they hide the
    // notice and give the buttons back.
    try {
        soporte::registro::anotar(m_carpeta, registro_chat, respuesta.cuerpo);
    } catch (const std::exception &e) {
        falloRegistro = QString::fromUtf8(e.what());
    }
    // Turns null if the window is destroyed while a handler or the error report runs. From then on
    // no member may be touched, hence the check after each of them.
    QPointer<Tfchaterror> viva(this);
    if (fase == Fase::Login)
        terminarLogin(respuesta);
    else
        terminarPregunta(respuesta);
    if (!viva)
        return;
    if (!falloRegistro.isEmpty()) {
        m_fdm.ENoManejada(std::runtime_error(falloRegistro.toStdString()));
        if (!viva)
            return;
    }
    // The flag is cleared before asking, and the question goes through the same comparison as an
    // activation. After an accepted sign-in the token is already stored at this point.
    if (std::exchange(m_preguntaPendiente, false))
        preguntar(true);
}

void Tfchaterror::terminarLogin(const soporte::Respuesta &respuesta)
{
    mostrarEspera(false);
    if (!respuesta.aceptada()) {
        mostrarFallo(respuesta);
        return;
    }
    // Stored only from an accepted answer. After a refusal it stays empty, and preguntar() goes no
    // further than the echo.
    token_chat = soporte::tokenDe(QString::fromUtf8(respuesta.cuerpo));
}

void Tfchaterror::terminarPregunta(const soporte::Respuesta &respuesta)
{
    // Either timer may be running, depending on how long the answer took, and one left active
    // would write over the notice of the next question.
    Timer1->stop();
    Timer2->stop();
    mostrarEspera(false);
    if (!respuesta.aceptada()) {
        mostrarFallo(respuesta);
        return;
    }
    agregarLinea(u"Tramvel:"_s, kRojo, true);
    // The two-character break comes first in the pattern; otherwise CR LF would match as two
    // breaks and add an empty line.
    static const QRegularExpression saltos(u"\r\n|\r|\n"_s);
    for (const QString &texto : soporte::textosRespuesta(QString::fromUtf8(respuesta.cuerpo))) {
        for (const QString &l : texto.split(saltos))
            agregarLinea(l, kNegro, false);
        // Run after each text, so a marker left without a partner is dropped before the next text
        // is added and cannot pair with one in it.
        convcadena();
    }
    // The view's own cursor has to be moved, as agregarLinea() writes through a separate one and
    // does not scroll.
    QTextCursor fin = DBMemo1->textCursor();
    fin.movePosition(QTextCursor::End);
    DBMemo1->setTextCursor(fin);
    DBMemo1->ensureCursorVisible();
}

void Tfchaterror::mostrarFallo(const soporte::Respuesta &respuesta)
{
    // The service's own words when it answered; without an answer, why there was none
    // (an empty box would tell the user nothing).
    if (respuesta.estado == 0 && respuesta.cuerpo.isEmpty())
        m_fdm.interlocutor().informacion(
            u"No se pudo consultar el servicio de chat: %1"_s.arg(respuesta.error));
    else
        m_fdm.interlocutor().informacion(errores::Htmldecode(QString::fromUtf8(respuesta.cuerpo)));
}

// --- the window --------------------------------------------------------------------------

void Tfchaterror::mostrarEspera(bool visible)
{
    if (visible) {
        indicador->setValue(0);
        // The panel belongs to no layout, so its place is worked out here: centred across the
        // window and over the height of the history. At the initial width of 970 its left edge is
        // (970 - 460) / 2 = 255.
        AdvPanel1->move((width() - AdvPanel1->width()) / 2,
                        (GroupBox2->height() - AdvPanel1->height()) / 2);
        AdvPanel1->raise();
        m_pasoIndicador->start();
    } else {
        m_pasoIndicador->stop();
    }
    AdvPanel1->setVisible(visible);
    // Both buttons follow the notice, so a path that shows it must also hide it, or they stay
    // disabled.
    PngSpeedButton2->setEnabled(!visible);
    SBEnviar->setEnabled(!visible);
    repaint();
}

void Tfchaterror::resizeEvent(QResizeEvent *evento)
{
    VentanaHija::resizeEvent(evento);
    if (AdvPanel1->isVisible())
        AdvPanel1->move((width() - AdvPanel1->width()) / 2,
                        (GroupBox2->height() - AdvPanel1->height()) / 2);
}

bool Tfchaterror::teclaEnControl(QObject *control, QKeyEvent *evento)
{
    if (evento->key() != Qt::Key_Escape)
        return VentanaHija::teclaEnControl(control, evento);
    // Alt alone keeps the window open; Alt with Ctrl or Shift closes it as Esc does.
    const auto mods =
        evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods != Qt::AltModifier)
        cerrarVentana();
    // Escape is reported as handled even when the window stays open, and the base class does not
    // see it.
    return true;
}

void Tfchaterror::closeEvent(QCloseEvent *evento)
{
    // Never under a running request: its answer and its log record would be lost.
    if (ocupada()) {
        evento->ignore();
        return;
    }
    VentanaHija::closeEvent(evento);
}

void Tfchaterror::agregarLinea(const QString &texto, const QColor &color, bool negrita)
{
    QTextCursor c(DBMemo1->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setForeground(color);
    f.setFontWeight(negrita ? QFont::Bold : QFont::Normal);
    // An empty document already has one block: the first line is written into it and later ones
    // open their own. Otherwise the history would begin with an extra empty line.
    if (m_lineas++ > 0)
        c.insertBlock(QTextBlockFormat(), f);
    else
        c.setCharFormat(f);
    c.insertText(texto, f);
}

// Each pass removes at least one marker, so the loop ends. With "a **b** c" the first marker is
// found at 2 and removed, leaving "a b** c"; the second is then found at 3 and removed, and the
// range 2 to 3, the "b", turns bold. Removing the first before looking for the second is what
// keeps both positions valid for the final text.
void Tfchaterror::convcadena()
{
    QTextDocument *doc = DBMemo1->document();
    const QString marca = u"**"_s;
    for (;;) {
        QTextCursor primera = doc->find(marca);
        if (primera.isNull())
            return;
        const int inicio = primera.selectionStart();
        primera.removeSelectedText();
        QTextCursor segunda = doc->find(marca, inicio);
        if (segunda.isNull())
            continue; // a lone marker: dropped, and the next search ends the loop
        const int fin = segunda.selectionStart();
        segunda.removeSelectedText();
        QTextCursor texto(doc);
        texto.setPosition(inicio);
        texto.setPosition(fin, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        // Only the weight is set in this format, so merging it keeps the colour the text already
        // has.
        bold.setFontWeight(QFont::Bold);
        texto.mergeCharFormat(bold);
    }
}
