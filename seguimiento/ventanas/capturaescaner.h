#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

/// Keeps what a barcode scanner types while a message box of a scanning window is up.
///
/// A scanner sends the characters of a code and then Enter, faster than anyone reads a
/// message. While this object lives, the characters typed into a modal box are not the
/// box's: they pile up as the next code, and the Enter that ends them ends that code
/// instead of closing the box. An Enter with nothing typed just before it is a person's:
/// it reaches the box and dismisses it. The window then checks the kept codes in order.
class CapturaEscaner : public QObject
{
public:
    explicit CapturaEscaner(QWidget *ventana);
    ~CapturaEscaner() override;

    bool hayCodigos() const { return !m_codigos.isEmpty(); }
    QString tomarCodigo() { return m_codigos.takeFirst(); }
    /// Characters of a code whose Enter has not come yet.
    QString parcial() const { return m_parcial; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QPointer<QWidget> m_ventana;
    QStringList m_codigos;
    QString m_parcial;
    QElapsedTimer m_ultimaTecla;
};
