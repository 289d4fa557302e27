#include "seguimiento/ventanas/capturaescaner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
/// Longest pause between two keys of one scanned code, in milliseconds.
constexpr int kPausaEscaner = 100;
} // namespace

CapturaEscaner::CapturaEscaner(QWidget *ventana)
    : m_ventana(ventana)
{
    qApp->installEventFilter(this);
}

CapturaEscaner::~CapturaEscaner()
{
    qApp->removeEventFilter(this);
}

bool CapturaEscaner::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    // Only keys that a box shown over the window would take.
    QWidget *modal = QApplication::activeModalWidget();
    auto *destino = qobject_cast<QWidget *>(objeto);
    if (!modal || !destino || (destino != modal && !modal->isAncestorOf(destino)))
        return false;
    if (m_ventana && (m_ventana == destino || m_ventana->isAncestorOf(destino)))
        return false;
    auto *k = static_cast<QKeyEvent *>(evento);
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // A scanner's Enter follows its characters within milliseconds; one that comes
        // after a pause is a person's, and the characters so far start the next code.
        if (m_parcial.isEmpty() || m_ultimaTecla.elapsed() > kPausaEscaner)
            return false;
        m_codigos << m_parcial;
        m_parcial.clear();
        return true;
    }
    const QString texto = k->text();
    // A space with nothing before it is a person pressing the box's button.
    if (texto.isEmpty() || !texto.at(0).isPrint() || (m_parcial.isEmpty() && texto == u" "_s))
        return false;
    m_parcial += texto;
    m_ultimaTecla.start();
    return true;
}
