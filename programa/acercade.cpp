#include "programa/acercade.h"

#include "programa/iconos.h"

#include <QLabel>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>
#include <QVBoxLayout>

Tfacercade::Tfacercade(QWidget *padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("facercade"));
    setWindowTitle(QStringLiteral("Acerca de"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(320, 225);
    setStyleSheet(QStringLiteral("#facercade { background: #fff8dc; border: 1px solid #b8a46a; }"));
    auto *l = new QVBoxLayout(this);
    auto *icono = new QLabel(this);
    icono->setPixmap(iconoPrograma().pixmap(64, 64));
    l->addWidget(icono, 0, Qt::AlignCenter);
    auto *producto = new QLabel(QStringLiteral("<h2>Control de inventario</h2>"), this);
    producto->setAlignment(Qt::AlignCenter);
    l->addWidget(producto);
    l->addWidget(new QLabel(QStringLiteral("Versión 2024"), this), 0, Qt::AlignCenter);
    l->addWidget(new QLabel(QStringLiteral("Revisión: 2024.03.18"), this), 0, Qt::AlignCenter);
    l->addWidget(new QSizeGrip(this), 0, Qt::AlignBottom | Qt::AlignRight);
    if (QScreen *p = screen())
        move(p->availableGeometry().center() - rect().center());
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &QDialog::close);
    timer->start();
}

void Tfacercade::mostrar(QWidget *padre)
{
    (new Tfacercade(padre))->exec();
}
