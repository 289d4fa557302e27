/*
 * Builds a small frameless box and shows it modally until its own timer closes it, so the caller
 * waits about a second and keeps no pointer.
 */
#include "programa/acercade.h"

#include "programa/iconos.h"

#include <QLabel>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfacercade::Tfacercade(QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"facercade"_s);
    setWindowTitle(u"Acerca de"_s);
    // mostrar creates the box with new and never deletes it; this attribute does.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(320, 225);
    setStyleSheet(u"#facercade { background: #fff8dc; border: 1px solid #b8a46a; }"_s);
    auto *l = new QVBoxLayout(this);
    auto *icono = new QLabel(this);
    icono->setPixmap(iconoPrograma().pixmap(64, 64));
    l->addWidget(icono, 0, Qt::AlignCenter);
    auto *producto = new QLabel(u"<h2>Control de inventario</h2>"_s, this);
    producto->setAlignment(Qt::AlignCenter);
    l->addWidget(producto);
    l->addWidget(new QLabel(u"Versión 2024"_s, this), 0, Qt::AlignCenter);
    l->addWidget(new QLabel(u"Revisión: 2024.03.18"_s, this), 0, Qt::AlignCenter);
    l->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    if (QScreen *p = screen())
        move(p->availableGeometry().center() - rect().center());
    auto *timer = new QTimer(this);
    timer->setObjectName(u"Timer1"_s);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &QDialog::close);
    // Starts before the box is visible, but the timeout is delivered only once exec runs its event
    // loop. The timer is a child of the box and goes with it.
    timer->start();
}

void Tfacercade::mostrar(QWidget *padre)
{
    (new Tfacercade(padre))->exec();
}
