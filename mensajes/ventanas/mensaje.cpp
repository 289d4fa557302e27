/*
 * Builds the message window and ties its two grids to the datasets of Conversacion. The history is
 * read once, for the session's user, and choosing a user only filters its rows; the user list is
 * read again by a timer. The grid's row and the dataset's cursor are kept equal in both
 * directions, because the refresh restores the selection from the cursor. When the window opens as
 * an answer, the context comes from fields of Tfdm, which outlive the window, so both sending and
 * cancelling clear them.
 */
#include "mensajes/ventanas/mensaje.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "mensajes/reglas/conversacion.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/rejilla.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Conversacion is a child of the window and is deleted with it; it takes the general connection
// first and the company's second.
Tfmensaje::Tfmensaje(Tfdm &dm, QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
    , m_datos(new mensajes::Conversacion(dm.ConGeneral, dm.Tramvel, this))
{
    setObjectName(u"fmensaje"_s);
    setWindowTitle(u"Mensaje instantáneo"_s);
    resize(795, 357);

    grillaUsuarios = new Rejilla(this);
    grillaUsuarios->setObjectName(u"GUsuarios"_s);
    auto *mu = new datos::ModeloConjunto(&m_datos->CUsuarios, this);
    mu->setTitulo(u"USUARIO"_s, u"Usuario"_s);
    mu->setTitulo(u"NOMBRE"_s, u"Nombre"_s);
    mu->setTitulo(u"Conectado"_s, u" "_s);
    mu->setCasilla(u"Conectado"_s);
    grillaUsuarios->setModelo(mu);
    grillaUsuarios->setColumnas({u"Conectado"_s, u"NOMBRE"_s, u"USUARIO"_s});
    grillaUsuarios->setSeleccionMultiple(false);
    grillaUsuarios->setFixedWidth(260);

    grillaHistoria = new Rejilla(this);
    grillaHistoria->setObjectName(u"GHistoria"_s);
    auto *mh = new datos::ModeloConjunto(&m_datos->CHistoria, this);
    // The titles go through UTF-8 because of the accent in "Leído"; the field names are plain
    // ASCII.
    for (auto [campo, titulo] : {std::pair{"EOS", "E/S"},
                                 {"FECHA", "Fecha"},
                                 {"HORA", "Hora"},
                                 {"REMITE", "Usuario"},
                                 {"MENSAJE", "Mensaje"},
                                 {"LEIDO", "Leído"}})
        mh->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    grillaHistoria->setModelo(mh);
    grillaHistoria->setColumnas(
        {u"EOS"_s, u"FECHA"_s, u"HORA"_s, u"REMITE"_s, u"MENSAJE"_s, u"LEIDO"_s});
    grillaHistoria->setSeleccionMultiple(false);

    EMensaje = new QLineEdit(this);
    EMensaje->setObjectName(u"EMensaje"_s);
    EMensaje->setMaxLength(255);
    LPrioridad = new QComboBox(this);
    LPrioridad->setObjectName(u"LPrioridad"_s);
    // Each entry carries its level as item data, which enviar() reads, so the order and wording
    // can change freely. The first entry is the one selected at the start, level 3.
    LPrioridad->addItem(u"Normal"_s, 3);
    LPrioridad->addItem(u"Media"_s, 2);
    LPrioridad->addItem(u"Alta"_s, 1);
    EFecha = new QDateEdit(QDate::currentDate(), this);
    EFecha->setObjectName(u"EFecha"_s);
    EFecha->setDisplayFormat(u"yyyy/MM/dd"_s);
    EHora = new QTimeEdit(QTime::currentTime(), this);
    EHora->setObjectName(u"EHora"_s);
    EHora->setDisplayFormat(u"HH:mm:ss"_s);

    auto *barra = new PanelDegradado(this);
    barra->setFixedHeight(44);
    SBEnviar = botonDeBarra(barra, u"SBEnviar"_s, u"F2:Enviar"_s);
    SBTodos = botonDeBarra(barra, u"SBTodos"_s, u"F5:Enviar a todos"_s);
    SBCancela = botonDeBarra(barra, u"SBCancela"_s, u"Esc:Cancela"_s);
    barra->setColorVentana(m_dm.sesion.color_final_ventana);
    auto *botones = new QHBoxLayout(barra);
    botones->addStretch();
    for (QPushButton *b : {SBEnviar, SBTodos, SBCancela})
        botones->addWidget(b);

    auto *redactar = new QFormLayout;
    redactar->addRow(u"Mensaje:"_s, EMensaje);
    auto *linea = new QHBoxLayout;
    linea->addWidget(LPrioridad);
    linea->addWidget(new QLabel(u"Fecha:"_s, this));
    linea->addWidget(EFecha);
    linea->addWidget(new QLabel(u"Hora:"_s, this));
    linea->addWidget(EHora);
    linea->addStretch();
    redactar->addRow(u"Prioridad:"_s, linea);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(grillaHistoria, 1);
    derecha->addLayout(redactar);
    auto *centro = new QHBoxLayout;
    centro->addWidget(grillaUsuarios);
    centro->addLayout(derecha, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(centro, 1);
    raiz->addWidget(barra);

    // The reading box: the whole text of a history row.
    PLectura = crearPanel(u"PLectura"_s, u"Mensaje"_s, {420, 200});
    TLectura = new QPlainTextEdit(PLectura);
    TLectura->setObjectName(u"TLectura"_s);
    TLectura->setReadOnly(true);
    auto *cerrar = new QPushButton(u"cerrar"_s, PLectura);
    cerrar->setObjectName(u"SBCerrarLectura"_s);
    auto *cl = new QVBoxLayout(PLectura);
    cl->addWidget(TLectura, 1);
    cl->addWidget(cerrar, 0, Qt::AlignRight);
    connect(cerrar, &QPushButton::clicked, PLectura, &QWidget::hide);

    // The user is looked up at the moment of the click; with no row selected the code is empty and
    // enviar() asks for one.
    connect(SBEnviar, &QPushButton::clicked, this, [this] { enviar(usuarioActual()); });
    connect(SBTodos, &QPushButton::clicked, this, [this] { enviar(u"Todos"_s); });
    connect(SBCancela, &QPushButton::clicked, this, &Tfmensaje::cancelar);
    asignarTecla(Qt::Key_F2, SBEnviar); // F5 stays unbound: "Todos" only with the mouse
    asignarTecla(Qt::Key_Escape, SBCancela);
    // Moves the dataset's cursor to the row chosen in the grid. Without this, the next refresh
    // would find the old user under the cursor and take the selection back to it. The filter is
    // applied even when the cursor already stands on that row.
    connect(grillaUsuarios, &Rejilla::filaActualCambiada, this, [this](int fila) {
        auto &c = m_datos->CUsuarios;
        if (c.abierto() && fila >= 0 && fila < c.filas() && fila != c.fila())
            c.irA(fila);
        usuarioCambiado();
    });
    connect(grillaHistoria, &Rejilla::dobleClic, this, [this](int fila) {
        const auto &h = m_datos->CHistoria;
        if (fila < 0 || fila >= h.filas())
            return;
        TLectura->setPlainText(h.valor(fila, h.indiceCampo(u"MENSAJE"_s)).toString());
        // The box is placed in screen coordinates, with its centre on the centre of this window.
        PLectura->move(mapToGlobal(rect().center()) - PLectura->rect().center());
        PLectura->show();
    });
    grillaUsuarios->vista()->installEventFilter(this);
    m_usuarios.setInterval(15000);
    connect(&m_usuarios, &QTimer::timeout, this, &Tfmensaje::leerUsuarios);
    setControlInicial(EMensaje);

    m_dm.ConfigurarProviders(this);
    // A failed read is reported and the window still opens, so the code below cannot count on open
    // datasets.
    try {
        m_datos->leerHistoria(m_dm.sesion.usuario);
        leerUsuarios();
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    // An answer starts with its author and the message it answers.
    m_respuesta = m_dm.mensaje_respondido;
    // The author's code is compared without regard to case; if it is not in the list, the
    // selection stays as it was.
    if (!m_dm.autor_respondido.isEmpty()) {
        const auto &c = m_datos->CUsuarios;
        for (int f = 0; c.abierto() && f < c.filas(); ++f)
            if (c.valor(f, c.indiceCampo(u"USUARIO"_s))
                    .toString()
                    .compare(m_dm.autor_respondido, Qt::CaseInsensitive) == 0)
                grillaUsuarios->irAFila(f);
    }
    // Filters the history for the starting selection, even if no row change was signalled while
    // the window was being built.
    usuarioCambiado();
    m_usuarios.start();
}

Tfmensaje::~Tfmensaje()
{
    m_usuarios.stop();
    desconectarControles();
}

// Takes the row from the grid, not from the dataset's cursor, and checks it against the rows now
// loaded, since the list is reopened at each refresh.
QString Tfmensaje::usuarioActual() const
{
    const auto &c = m_datos->CUsuarios;
    const int f = grillaUsuarios->filaActual();
    if (!c.abierto() || f < 0 || f >= c.filas())
        return {};
    return c.valor(f, c.indiceCampo(u"USUARIO"_s)).toString();
}

void Tfmensaje::usuarioCambiado()
{
    const QString u = usuarioActual();
    const auto &h = m_datos->CHistoria;
    const int remite = h.indiceCampo(u"REMITE"_s);
    // The filter holds its own copy of the code, so it stays on this user until the next call.
    // With nobody selected the code is empty, and just the rows with an empty REMITE pass.
    grillaHistoria->proxy()->setFiltroFilas(
        [&h, remite, u](int fila) { return h.valor(fila, remite).toString() == u; });
}

void Tfmensaje::leerUsuarios()
{
    try {
        m_datos->leerUsuarios();
        // The dataset has put its cursor back on the same user, perhaps at another row number, and
        // the grid follows it.
        if (m_datos->CUsuarios.fila() >= 0)
            grillaUsuarios->irAFila(m_datos->CUsuarios.fila());
    } catch (const std::exception &e) {
        m_usuarios.stop(); // reported once
        m_dm.ENoManejada(e);
    }
}

void Tfmensaje::enviar(const QString &destino)
{
    // Both checks come before anything is stored and leave the window open. A message of blanks
    // counts as empty, but one that passes is sent as typed, with its outer spaces.
    if (destino.isEmpty()) {
        m_dm.interlocutor().informacion(u"Debe seleccionar el usuario."_s);
        return;
    }
    if (EMensaje->text().trimmed().isEmpty()) {
        m_dm.interlocutor().informacion(u"Debe escribir el mensaje."_s);
        EMensaje->setFocus();
        return;
    }
    try {
        // The values follow the field order of Conversacion::Nuevo: destination, text, level,
        // date, time and answered id.
        m_datos->enviar({destino,
                         EMensaje->text(),
                         LPrioridad->currentData().toInt(),
                         EFecha->date(),
                         EHora->time(),
                         m_respuesta});
    } catch (const std::exception &e) {
        // The window stays with the text, to try again.
        m_dm.ENoManejada(e);
        return;
    }
    // Reached only once the message is stored; left set, these fields would make the next message
    // window open as an answer too. After a failure they stay, so a new try is still an answer.
    m_dm.mensaje_respondido = 0;
    m_dm.autor_respondido.clear();
    cerrarVentana();
}

// Serves both Esc and its button, so with the reading box open it takes two calls to close the
// window.
void Tfmensaje::cancelar()
{
    if (PLectura->isVisible()) {
        PLectura->hide(); // the first Esc only closes the reading box
        return;
    }
    m_dm.mensaje_respondido = 0;
    m_dm.autor_respondido.clear();
    cerrarVentana();
}

bool Tfmensaje::eventFilter(QObject *objeto, QEvent *evento)
{
    // Entering the user list puts its cursor on the names.
    if (grillaUsuarios && objeto == grillaUsuarios->vista() && evento->type() == QEvent::FocusIn) {
        QTableView *v = grillaUsuarios->vista();
        // An empty list has no cell to go to. Otherwise the current row is kept, or row 0 taken
        // when there is none, and just the column changes.
        if (v->model()->rowCount() > 0)
            v->setCurrentIndex(
                v->model()->index(v->currentIndex().isValid() ? v->currentIndex().row() : 0,
                                  grillaUsuarios->columna(u"NOMBRE"_s)));
    }
    // The event is passed on, so the list still handles its focus as usual.
    return VentanaHija::eventFilter(objeto, evento);
}
