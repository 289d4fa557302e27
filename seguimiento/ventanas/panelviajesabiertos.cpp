/*
 * Shows the open dispatch trips in a read-only grid over the shared CAbiertos set. abrir runs the
 * read again on each opening, and a double click reaches elegir, which sends the trip's id and
 * vehicle to the exit window. Picking a row only announces the trip; the receiver decides what
 * becomes current.
 */
#include "seguimiento/ventanas/panelviajesabiertos.h"

#include "base/datos/modeloconjunto.h"
#include "seguimiento/reglas/viajes.h"
#include "widgets/rejilla/rejilla.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PanelViajesAbiertos::PanelViajesAbiertos(QWidget *ventana,
                                         Tfdm &dm,
                                         seguimiento::ViajesDespacho &viajes)
    : PanelViaje(ventana, dm, viajes, u"PanelAbiertos"_s, u"Viajes abiertos"_s, {520, 300})
{
    m_grilla = new Rejilla(this);
    m_grilla->setObjectName(u"GrillaViajes"_s);
    auto *modelo = new datos::ModeloConjunto(&viajes.CAbiertos, this);
    for (auto [campo, titulo] : {std::pair{"VIDE_ID", "ID"},
                                 {"VIDE_VEHICULO", "Vehículo"},
                                 {"VIDE_VIAJE", "Viaje"},
                                 {"VIDE_FECHA", "Fecha"},
                                 {"VIDE_CONDUCTOR", "Conductor"}})
        modelo->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    m_grilla->setModelo(modelo);
    m_grilla->setSoloLectura(true);
    (new QVBoxLayout(this))->addWidget(m_grilla);
    connect(m_grilla, &Rejilla::dobleClic, this, &PanelViajesAbiertos::elegir);
}

void PanelViajesAbiertos::abrir()
{
    try {
        // Closing first forces a fresh read, so trips opened or closed since the last time show
        // correctly.
        viajes().CAbiertos.cerrar();
        viajes().CAbiertos.abrir();
        m_grilla->setColumnas({u"VIDE_ID"_s,
                               u"VIDE_VEHICULO"_s,
                               u"VIDE_VIAJE"_s,
                               u"VIDE_FECHA"_s,
                               u"VIDE_CONDUCTOR"_s});
        mostrar();
    } catch (const std::exception &e) {
        fallo(e);
    }
}

void PanelViajesAbiertos::elegir(int fila)
{
    auto &c = viajes().CAbiertos;
    // The row comes from the grid, so it is checked against the set before anything is read; a
    // double click outside the rows leaves the panel open.
    if (fila < 0 || fila >= c.filas())
        return;
    try {
        // Values are read by row number, so the result does not depend on which row is current in
        // the set.
        const int id = c.valor(fila, c.indiceCampo(u"VIDE_ID"_s)).toInt();
        const QString vehiculo = c.valor(fila, c.indiceCampo(u"VIDE_VEHICULO"_s)).toString();
        emit viajeElegido(id, vehiculo);
    } catch (const std::exception &e) {
        fallo(e);
    }
    // Hiding comes after the signal, and terminado last, so the focus returns to the unit code
    // once the trip has been taken. A failed read ends the same way.
    hide();
    emit terminado();
}
