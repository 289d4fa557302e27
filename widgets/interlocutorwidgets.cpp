#include "widgets/interlocutorwidgets.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

/// While the self-closing box is up, takes every Esc press of the application for itself,
/// so that neither the box nor the window below reacts to it, and ends the current wait.
class FiltroEsc : public QObject
{
public:
    bool pulsado = false;
    QEventLoop *espera = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Escape) {
            pulsado = true;
            if (espera)
                espera->quit();
            return true;
        }
        return false;
    }
};

/// Waits `ms` while the program goes on processing events; unless this is the last wait,
/// an Esc ends it early.
void esperar(FiltroEsc &filtro, int ms, bool ultima)
{
    QEventLoop espera;
    QTimer reloj;
    reloj.setSingleShot(true);
    QObject::connect(&reloj, &QTimer::timeout, &espera, &QEventLoop::quit);
    reloj.start(ms);
    filtro.espera = ultima ? nullptr : &espera;
    espera.exec();
    filtro.espera = nullptr;
}

int mostrarCaja(QMessageBox &caja)
{
    caja.setTextFormat(Qt::PlainText);
    return caja.exec();
}

} // namespace

InterlocutorWidgets::InterlocutorWidgets(QWidget *ventana)
    : m_ventana(ventana)
{
}

void InterlocutorWidgets::setBarraEstado(QLabel *etiqueta)
{
    m_fondoBarra = etiqueta;
    m_textoBarra = etiqueta;
}

void InterlocutorWidgets::setBarraEstado(QStatusBar *barra)
{
    auto *etiqueta = new QLabel(barra);
    etiqueta->setObjectName(u"textoBarraEstado"_s);
    barra->addWidget(etiqueta, 1);
    m_fondoBarra = barra;
    m_textoBarra = etiqueta;
}

void InterlocutorWidgets::setTiemposErrorTemporal(int pasos, int msPaso)
{
    m_pasos = pasos;
    m_msPaso = msPaso;
}

void InterlocutorWidgets::informacion(const QString &texto)
{
    QMessageBox caja(QMessageBox::Information, u"Información"_s, texto, QMessageBox::Ok, m_ventana);
    caja.button(QMessageBox::Ok)->setText(u"Aceptar"_s);
    mostrarCaja(caja);
}

void InterlocutorWidgets::error(const QString &texto)
{
    QMessageBox caja(QMessageBox::Critical, u"Error"_s, texto, QMessageBox::Ok, m_ventana);
    caja.button(QMessageBox::Ok)->setText(u"Aceptar"_s);
    mostrarCaja(caja);
}

bool InterlocutorWidgets::pregunta(const QString &texto)
{
    QMessageBox caja(QMessageBox::Question,
                     u"Confirmación"_s,
                     texto,
                     QMessageBox::Yes | QMessageBox::No,
                     m_ventana);
    caja.button(QMessageBox::Yes)->setText(u"Sí"_s);
    caja.button(QMessageBox::No)->setText(u"No"_s);
    caja.setDefaultButton(QMessageBox::Yes);
    caja.setEscapeButton(QMessageBox::No);
    return mostrarCaja(caja) == QMessageBox::Yes;
}

void InterlocutorWidgets::errorTemporal(const QString &texto)
{
    QApplication::beep();
    QMessageBox caja(
        QMessageBox::Critical, u"Advertencia"_s, texto, QMessageBox::NoButton, m_ventana);
    caja.setTextFormat(Qt::PlainText);
    // Explicitly no buttons: a box left without any would get an OK button on showing.
    caja.setStandardButtons(QMessageBox::NoButton);
    caja.setWindowModality(Qt::NonModal);

    FiltroEsc filtro;
    qApp->installEventFilter(&filtro);
    caja.show();
    for (int paso = 0; paso < m_pasos; ++paso) {
        QCoreApplication::processEvents();
        const bool ultimo = filtro.pulsado;
        if (ultimo)
            QCoreApplication::processEvents();
        filtro.pulsado = false;
        // After Esc the box stays one more step, so it goes half a second after the key.
        esperar(filtro, m_msPaso, ultimo);
        if (ultimo)
            break;
    }
    qApp->removeEventFilter(&filtro);
    caja.hide();
}

void InterlocutorWidgets::dialogoError(const QString &mensaje, const QString &crudo)
{
    Tfmenserror dialogo(m_ventana);
    dialogo.setMensaje(mensaje);
    dialogo.setCrudo(crudo);
    dialogo.setAbrirChat(m_abrirChat);
    dialogo.exec();
}

void InterlocutorWidgets::pitido()
{
    QApplication::beep();
}

QColor InterlocutorWidgets::color(ColorBarra color)
{
    switch (color) {
    case ColorBarra::CelesteReposo:
        return QColor(0xA6, 0xCA, 0xF0); // the classic Windows "sky blue"
    case ColorBarra::Boton:
        return QApplication::palette().color(QPalette::Button);
    case ColorBarra::Azul:
        return QColor(Qt::blue);
    case ColorBarra::Rojo:
        return QColor(Qt::red);
    case ColorBarra::Amarillo:
        return QColor(Qt::yellow);
    }
    return {};
}

void InterlocutorWidgets::barraEstado(const QString &texto, ColorBarra color)
{
    if (!m_fondoBarra)
        return;
    QPalette paleta = QApplication::palette();
    paleta.setColor(QPalette::Window, InterlocutorWidgets::color(color));
    // Dark text is unreadable on pure blue.
    if (color == ColorBarra::Azul)
        paleta.setColor(QPalette::WindowText, Qt::white);
    m_fondoBarra->setAutoFillBackground(true);
    m_fondoBarra->setPalette(paleta);
    if (m_textoBarra != m_fondoBarra && m_textoBarra)
        m_textoBarra->setPalette(paleta);
    textoBarraEstado(texto);
}

void InterlocutorWidgets::textoBarraEstado(const QString &texto)
{
    if (!m_textoBarra)
        return;
    m_textoBarra->setText(texto);
    // Shown before whatever slow work the caller does next.
    if (m_fondoBarra)
        m_fondoBarra->repaint();
}
