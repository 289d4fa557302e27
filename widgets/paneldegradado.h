#pragma once

#include <QColor>
#include <QWidget>

/// A colour stored as decimal text in the 0x00BBGGRR layout of the suite's settings
/// (8454143 is light yellow). Windows writes its system colours as 0xFF0000nn, nn being the
/// COLOR_... index, and stores them as negative numbers (-16777201 is COLOR_BTNFACE): those
/// take the desktop palette's colour for that part of a window. Any other number gives
/// `porOmision`. Throws std::invalid_argument when the text is not an integer.
QColor colorDeNumero(const QString &texto, const QColor &porOmision = QColor());

/// A panel painted with a vertical gradient from a base colour to an end colour, as the
/// main window's panels and every window's button bar are.
class PanelDegradado : public QWidget
{
    Q_OBJECT
public:
    explicit PanelDegradado(QWidget *padre = nullptr);

    /// An invalid colour leaves that end as it is.
    void setColores(const QColor &base, const QColor &final);
    /// The colours of a window's button bar: from the bars' light base to the session's
    /// window colour (`color_final_ventana`); a colour that cannot be read leaves the bar
    /// as it is.
    void setColorVentana(const QString &colorFinal);
    QColor colorBase() const { return m_base; }
    QColor colorFinal() const { return m_final; }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QColor m_base = QColor(0xA6, 0xCA, 0xF0);
    QColor m_final = Qt::white;
};
