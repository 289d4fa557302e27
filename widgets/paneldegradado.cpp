#include "widgets/paneldegradado.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

#include <iterator>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct RolSistema
{
    QPalette::ColorGroup grupo;
    QPalette::ColorRole rol;
};

// The palette's colour for each Windows system colour, by its COLOR_... index; index 25 has
// no colour in Windows.
constexpr RolSistema kColoresSistema[] = {
    {QPalette::Active, QPalette::Midlight},          // COLOR_SCROLLBAR
    {QPalette::Active, QPalette::Dark},              // COLOR_BACKGROUND (the desktop)
    {QPalette::Active, QPalette::Highlight},         // COLOR_ACTIVECAPTION
    {QPalette::Inactive, QPalette::Highlight},       // COLOR_INACTIVECAPTION
    {QPalette::Active, QPalette::Window},            // COLOR_MENU
    {QPalette::Active, QPalette::Base},              // COLOR_WINDOW
    {QPalette::Active, QPalette::Shadow},            // COLOR_WINDOWFRAME
    {QPalette::Active, QPalette::WindowText},        // COLOR_MENUTEXT
    {QPalette::Active, QPalette::Text},              // COLOR_WINDOWTEXT
    {QPalette::Active, QPalette::HighlightedText},   // COLOR_CAPTIONTEXT
    {QPalette::Active, QPalette::Window},            // COLOR_ACTIVEBORDER
    {QPalette::Inactive, QPalette::Window},          // COLOR_INACTIVEBORDER
    {QPalette::Active, QPalette::Dark},              // COLOR_APPWORKSPACE
    {QPalette::Active, QPalette::Highlight},         // COLOR_HIGHLIGHT
    {QPalette::Active, QPalette::HighlightedText},   // COLOR_HIGHLIGHTTEXT
    {QPalette::Active, QPalette::Button},            // COLOR_BTNFACE
    {QPalette::Active, QPalette::Dark},              // COLOR_BTNSHADOW
    {QPalette::Disabled, QPalette::Text},            // COLOR_GRAYTEXT
    {QPalette::Active, QPalette::ButtonText},        // COLOR_BTNTEXT
    {QPalette::Inactive, QPalette::HighlightedText}, // COLOR_INACTIVECAPTIONTEXT
    {QPalette::Active, QPalette::Light},             // COLOR_BTNHIGHLIGHT
    {QPalette::Active, QPalette::Shadow},            // COLOR_3DDKSHADOW
    {QPalette::Active, QPalette::Midlight},          // COLOR_3DLIGHT
    {QPalette::Active, QPalette::ToolTipText},       // COLOR_INFOTEXT
    {QPalette::Active, QPalette::ToolTipBase},       // COLOR_INFOBK
    {QPalette::Active, QPalette::NoRole},            // (none)
    {QPalette::Active, QPalette::Link},              // COLOR_HOTLIGHT
    {QPalette::Active, QPalette::Highlight},         // COLOR_GRADIENTACTIVECAPTION
    {QPalette::Inactive, QPalette::Highlight},       // COLOR_GRADIENTINACTIVECAPTION
    {QPalette::Active, QPalette::Highlight},         // COLOR_MENUHILIGHT
    {QPalette::Active, QPalette::Window},            // COLOR_MENUBAR
};

/// The desktop palette's colour for a Windows system colour index; invalid for an index
/// Windows does not define.
QColor colorDeSistema(quint32 indice)
{
    if (indice >= std::size(kColoresSistema) || kColoresSistema[indice].rol == QPalette::NoRole)
        return {};
    const RolSistema &r = kColoresSistema[indice];
    return QApplication::palette().color(r.grupo, r.rol);
}

} // namespace

QColor colorDeNumero(const QString &texto, const QColor &porOmision)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(
            u"'%1' no es un valor entero válido"_s.arg(texto).toStdString());
    // Windows keeps colours as 32-bit values, written signed or unsigned.
    if (n < -0x80000000LL || n > 0xFFFFFFFFLL)
        return porOmision;
    const quint32 v = quint32(n);
    if ((v & 0xFF000000u) == 0)
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    if ((v & 0xFFFFFF00u) == 0xFF000000u) {
        const QColor c = colorDeSistema(v & 0xFF);
        if (c.isValid())
            return c;
    }
    return porOmision;
}

PanelDegradado::PanelDegradado(QWidget *padre)
    : QWidget(padre)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

void PanelDegradado::setColorVentana(const QString &colorFinal)
{
    try {
        setColores(QColor(0xf4, 0xf7, 0xfb), colorDeNumero(colorFinal));
    } catch (const std::exception &) {
        // no colour configured: the bar keeps its default
    }
}

void PanelDegradado::setColores(const QColor &base, const QColor &final)
{
    if (base.isValid())
        m_base = base;
    if (final.isValid())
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
