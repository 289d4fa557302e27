/*
 * Gives the trip panels their common pieces: small widget factories, a form layout and one route
 * for messages and errors. A derived constructor creates its controls and may hand them to
 * formulario; its abrir then ends in mostrar. The session and the trip rules are held by
 * reference, so both must outlive the panel.
 */
#include "seguimiento/ventanas/panelviaje.h"

#include "base/nucleo/dm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PanelViaje::PanelViaje(QWidget *ventana,
                       Tfdm &dm,
                       seguimiento::ViajesDespacho &viajes,
                       const QString &nombre,
                       const QString &titulo,
                       QSize tamano)
    : PanelFlotante(ventana, nombre, titulo, tamano, true)
    , m_dm(dm)
    , m_viajes(viajes)
{
}

QPushButton *PanelViaje::boton(const QString &nombre, const QString &texto, QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus); // mouse only
    return b;
}

QLineEdit *PanelViaje::lectura(const QString &nombre, QWidget *padre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

void PanelViaje::formulario(std::initializer_list<std::pair<const char *, QWidget *>> filas,
                            std::initializer_list<QPushButton *> botones)
{
    auto *g = new QGridLayout(this);
    int i = 0;
    for (const auto &[titulo, control] : filas) {
        // The captions are UTF-8 byte strings, so accented ones such as "Vehículo:" need this
        // conversion.
        g->addWidget(new QLabel(QString::fromUtf8(titulo), this), i, 0);
        g->addWidget(control, i++, 1);
    }
    auto *fila = new QHBoxLayout;
    for (QPushButton *b : botones)
        fila->addWidget(b);
    // After the loop i is the first free row: four controls fill rows 0 to 3 and the buttons go in
    // row 4, across both columns.
    g->addLayout(fila, i, 0, 1, 2);
}

void PanelViaje::mostrar()
{
    show();
    activateWindow();
}

void PanelViaje::mensaje(const QString &texto)
{
    m_dm.interlocutor().informacion(texto);
}

void PanelViaje::fallo(const std::exception &e)
{
    m_dm.ENoManejada(e);
}
