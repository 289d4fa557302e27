/*
 * Shows a list of alerts one at a time in a frameless window that fades in over the other windows.
 * mostrar() stores the list and irA() alone moves the index and repaints text, colour, position
 * and buttons. Clicks on the text or the answer button only emit the id read back from the shown
 * text. Every hide, by the close button or by the owner, ends in hideEvent(), which announces it
 * with cerrada().
 */
#include "mensajes/ventanas/avisos.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace mensajes {

namespace {

QToolButton *
boton(QWidget *padre, const QString &nombre, const QString &texto, const QString &ayuda)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(nombre);
    b->setText(texto);
    b->setToolTip(ayuda);
    b->setAutoRaise(true);
    // The buttons never take the keyboard focus; they work with the mouse.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

VentanaAvisos::VentanaAvisos(QWidget *padre)
    : QWidget(padre, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName(u"avisos"_s);
    setWindowTitle(u"Mensajes"_s);
    // Showing the alert leaves the keyboard with the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(380, 190);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    texto = new QLabel(this);
    texto->setObjectName(u"Texto"_s);
    texto->setTextFormat(Qt::RichText);
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    texto->setMargin(8);
    // Without this the label would not paint its Window colour, which irA() sets by level.
    texto->setAutoFillBackground(true);
    texto->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so eventFilter() catches the mouse on it.
    texto->installEventFilter(this);
    posicion = new QLabel(this);
    posicion->setObjectName(u"Posicion"_s);
    botonAnterior = boton(this, u"Anterior"_s, u"<"_s, u"Anterior"_s);
    botonSiguiente = boton(this, u"Siguiente"_s, u">"_s, u"Siguiente"_s);
    botonCerrar = boton(this, u"Cerrar"_s, u"X"_s, u"Cerrar"_s);
    botonContestar = boton(this, u"Contestar"_s, u"Contestar al autor"_s, u"Contestar al autor"_s);

    auto *barra = new QHBoxLayout;
    barra->addWidget(botonAnterior);
    barra->addWidget(posicion);
    barra->addWidget(botonSiguiente);
    barra->addStretch();
    barra->addWidget(botonContestar);
    barra->addWidget(botonCerrar);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->addWidget(texto, 1);
    raiz->addLayout(barra);

    // Going past either end is harmless here, as irA() clamps the index.
    connect(botonAnterior, &QToolButton::clicked, this, [this] { irA(m_indice - 1); });
    connect(botonSiguiente, &QToolButton::clicked, this, [this] { irA(m_indice + 1); });
    connect(botonCerrar, &QToolButton::clicked, this, &QWidget::hide);
    // With no alert the text is empty, its id is 0 and nothing is emitted.
    connect(botonContestar, &QToolButton::clicked, this, [this] {
        if (const int id = Aviso::idDeTexto(textoActual()))
            emit contestar(id);
    });
    // Fades in by steps of 2 up to 180 of 255, and stays.
    m_fundido.setInterval(10);
    // From 0, 90 steps of 10 ms reach 180 in about 0.9 seconds, an opacity of 180 / 255, about
    // 0.71. The timer then stops itself.
    connect(&m_fundido, &QTimer::timeout, this, [this] {
        m_opacidad = std::min(180, m_opacidad + 2);
        setWindowOpacity(m_opacidad / 255.0);
        if (m_opacidad >= 180)
            m_fundido.stop();
    });
}

void VentanaAvisos::mostrar(const QList<Aviso> &avisos)
{
    m_avisos = avisos;
    irA(0);
    // A window already on screen only changes its contents; it neither moves nor fades in again.
    if (!isVisible()) {
        m_opacidad = 0;
        setWindowOpacity(0);
        // Subtracting the window's own centre gives its top left corner: in a 1920 x 1040 area at
        // 0,0 the centres are (959, 519) and (189, 94), so it goes to (770, 425).
        if (QScreen *pantalla = QGuiApplication::primaryScreen())
            move(pantalla->availableGeometry().center() - rect().center());
        show();
        m_fundido.start();
    }
}

QString VentanaAvisos::textoActual() const
{
    return m_avisos.isEmpty() ? QString() : m_avisos.at(m_indice).texto();
}

void VentanaAvisos::irA(int indice)
{
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (m_avisos.isEmpty()) {
        m_indice = 0;
        texto->clear();
        posicion->setText(u"0 of 0"_s);
        return;
    }
    m_indice = std::clamp(indice, 0, int(m_avisos.size()) - 1);
    const Aviso &a = m_avisos.at(m_indice);
    texto->setText(a.texto());
    QPalette p = texto->palette();
    const int color = Aviso::color(a.nivel);
    // The level colours carry no alpha byte; fromRgb() ignores alpha, so they still come out
    // opaque. A negative value means no colour for that level and falls back to white.
    p.setColor(QPalette::Window, color < 0 ? QColor(Qt::white) : QColor::fromRgb(QRgb(color)));
    texto->setPalette(p);
    posicion->setText(u"%1 of %2"_s.arg(m_indice + 1).arg(m_avisos.size()));
    botonAnterior->setEnabled(m_indice > 0);
    botonSiguiente->setEnabled(m_indice + 1 < m_avisos.size());
}

bool VentanaAvisos::eventFilter(QObject *objeto, QEvent *evento)
{
    // Acts on the release of the left button, and consumes it even when there is no id to emit.
    if (objeto == texto && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        if (const int id = Aviso::idDeTexto(textoActual()))
            emit leido(id);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void VentanaAvisos::hideEvent(QHideEvent *evento)
{
    QWidget::hideEvent(evento);
    // A window hidden halfway through its fade stops it here; the next mostrar() starts again from
    // 0.
    m_fundido.stop();
    emit cerrada();
}

} // namespace mensajes
