/*
 * Builds the form for a new dispatch trip and runs it through the shared ViajesDespacho rules.
 * abrir fills the lists and starts a record, and the user then edits the widgets, which are not
 * bound to it. grabar copies them into CViajes, asks the rules for a refusal, stores the trip and
 * announces its id. cancelar drops the record instead.
 */
#include "seguimiento/ventanas/panelnuevoviaje.h"

#include "seguimiento/reglas/viajes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

PanelNuevoViaje::PanelNuevoViaje(QWidget *ventana, Tfdm &dm, seguimiento::ViajesDespacho &viajes)
    : PanelViaje(ventana, dm, viajes, u"PanelNuevo"_s, u"Nuevo viaje"_s, {360, 200})
{
    m_vehiculo = new QComboBox(this);
    m_vehiculo->setObjectName(u"LVehiculo"_s);
    m_conductor = new QComboBox(this);
    m_conductor->setObjectName(u"LConductor"_s);
    m_fecha = new QDateEdit(this);
    m_fecha->setObjectName(u"FechaViaje"_s);
    m_fecha->setDisplayFormat(u"yyyy/MM/dd"_s);
    m_viajeHoy = new QComboBox(this);
    m_viajeHoy->setObjectName(u"ViajeHoy"_s);
    // Text and data carry the same number: index 0 is trip 1 and index 4 is trip 5. grabar stores
    // the data, not the index.
    for (int i = 1; i <= 5; ++i)
        m_viajeHoy->addItem(QString::number(i), i);
    QPushButton *grabar = boton(u"SBGrabarViaje"_s, u"F2:Grabar"_s, this);
    QPushButton *cancelar = boton(u"SBCancelarViaje"_s, u"Esc:Cancelar"_s, this);
    formulario({{"Vehículo:", m_vehiculo},
                {"Conductor:", m_conductor},
                {"Fecha:", m_fecha},
                {"Viaje hoy::", m_viajeHoy}},
               {grabar, cancelar});
    connect(grabar, &QPushButton::clicked, this, &PanelNuevoViaje::grabar);
    connect(cancelar, &QPushButton::clicked, this, &PanelNuevoViaje::cancelar);
}

void PanelNuevoViaje::llenarListas()
{
    m_vehiculo->clear();
    for (const auto &[codigo, descripcion] : viajes().vehiculos())
        m_vehiculo->addItem(codigo, codigo);
    // With no row selected, currentData() answers an invalid QVariant, so a box left untouched
    // hands the rules an empty value instead of the first vehicle.
    m_vehiculo->setCurrentIndex(-1);
    m_conductor->clear();
    for (const auto &[nit, nombre] : viajes().conductores())
        m_conductor->addItem(nombre, nit);
    m_conductor->setCurrentIndex(-1);
}

void PanelNuevoViaje::abrir()
{
    try {
        llenarListas();
        viajes().nuevo();
        // nuevo() must run first, because the date shown is read back from the record it starts.
        m_fecha->setDate(viajes().CViajes.valor(u"VIDE_FECHA"_s).toDate());
        m_viajeHoy->setCurrentIndex(0);
        mostrar();
    } catch (const std::exception &e) {
        fallo(e);
    }
}

void PanelNuevoViaje::grabar()
{
    try {
        auto &v = viajes().CViajes;
        v.asignar(u"VIDE_VEHICULO"_s, m_vehiculo->currentData());
        v.asignar(u"VIDE_CONDUCTOR"_s, m_conductor->currentData());
        v.asignar(u"VIDE_FECHA"_s, m_fecha->date());
        v.asignar(u"VIDE_VIAJE"_s, m_viajeHoy->currentData());
        // Both refusals return before hide() and terminado, so the typed data and the focus stay
        // in the panel for another try.
        if (const QString motivo = viajes().revisar(); !motivo.isEmpty()) {
            mensaje(motivo);
            return;
        }
        if (!viajes().grabar()) {
            mensaje(u"Error grabando el viaje, revise los datos para volver a intentarlo"_s);
            return;
        }
        // Id and vehicle are read before cerrar() closes the set they come from.
        const int id = v.valor(u"VIDE_ID"_s).toInt();
        const QString vehiculo = v.valor(u"VIDE_VEHICULO"_s).toString();
        v.cerrar();
        hide();
        emit viajeAbierto(id, vehiculo);
    } catch (const std::exception &e) {
        fallo(e);
    }
    emit terminado();
}

void PanelNuevoViaje::cancelar()
{
    hide();
    viajes().descartar();
    emit terminado();
}
