#pragma once

#include <QColor>
#include <QWidget>

/// A colour stored as decimal text in the 0x00BBGGRR layout of the suite's settings
/// (8454143 is light yellow). Throws std::invalid_argument when the text is not an integer.
QColor colorDeNumero(const QString &texto);

/// A panel painted with a vertical gradient from a base colour to an end colour, as the
/// main window's panels and every window's button bar are.
class PanelDegradado : public QWidget
{
    Q_OBJECT
public:
    explicit PanelDegradado(QWidget *padre = nullptr);

    void setColores(const QColor &base, const QColor &final);
    QColor colorBase() const { return m_base; }
    QColor colorFinal() const { return m_final; }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QColor m_base = QColor(0xA6, 0xCA, 0xF0);
    QColor m_final = Qt::white;
};
