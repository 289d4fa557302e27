/*
 * Decodes the suite's numeric colours and paints a panel with a vertical gradient, repainting it
 * when its colours change.
 */
#include "core/widgets/paneldegradado.h"

#include <QLinearGradient>
#include <QPainter>
#include <stdexcept>

QColor colorDeNumero(const QString &texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    // Values up to 32 bits pass, but the top byte is then ignored.
    if (!ok || n < 0 || n > 0xFFFFFFFFLL)
        throw std::invalid_argument(
            QStringLiteral("'%1' no es un valor entero válido").arg(texto).toStdString());
    // Red is the low byte: 8454143 is 0x80FFFF, which gives red 255, green 255, blue 128.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

PanelDegradado::PanelDegradado(QWidget *padre)
    : QWidget(padre)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void PanelDegradado::setColores(const QColor &base, const QColor &final)
{
    m_base = base;
    m_final = final;
    update();
}

void PanelDegradado::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, m_base);
    g.setColorAt(1, m_final);
    p.fillRect(rect(), g);
}
