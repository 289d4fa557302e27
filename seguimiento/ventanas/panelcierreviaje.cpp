/*
 * Shows a trip's vehicle, driver and delivery notes and closes the trip on request. abrir must
 * come first: it puts the trip's record in editing and sets the number that the buttons use. The
 * panel reads its texts from the shared trips data set, and reads the notes again when they change
 * elsewhere. It reports its end by signals and does not hide itself; soltar does that.
 */
#include "seguimiento/ventanas/panelcierreviaje.h"

#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/reglas/viajes.h"
#include "seguimiento/ventanas/buscremi.h"
#include "seguimiento/ventanas/valviaje.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

PanelCierreViaje::PanelCierreViaje(QWidget *ventana,
                                   Tfdm &dm,
                                   seguimiento::ViajesDespacho &viajes,
                                   Tdmctrinv &ctrinv)
    : PanelViaje(ventana, dm, viajes, u"PanelCerrar"_s, u"Cerrar viaje"_s, {520, 200})
    , m_ctrinv(ctrinv)
{
    m_vehiculo = lectura(u"ECVehiculo"_s, this);
    m_conductor = lectura(u"ECConductor"_s, this);
    m_remisiones = lectura(u"ERemisiones"_s, this);
    QPushButton *buscar = boton(u"SBBuscarRemisiones"_s, u"Buscar remisiones"_s, this);
    QPushButton *lista = boton(u"SBRemisiones"_s, u" F8: Remisiones"_s, this);
    QPushButton *validar = boton(u"SBValidar"_s, u" F5: Validar"_s, this);
    QPushButton *cerrar = boton(u"SBCerrar"_s, u"F2:Cerrar"_s, this);
    QPushButton *cancelar = boton(u"SBCancelarCierre"_s, u"Esc:Cancelar"_s, this);
    formulario(
        {{"Vehículo:", m_vehiculo}, {"Conductor:", m_conductor}, {"Remisiones:", m_remisiones}},
        {buscar, lista, validar, cerrar, cancelar});
    connect(cerrar, &QPushButton::clicked, this, &PanelCierreViaje::confirmar);
    connect(cancelar, &QPushButton::clicked, this, [this] {
        // cancelado goes out first, so with direct connections its receivers have finished before
        // those of terminado start.
        emit cancelado();
        emit terminado();
    });
    connect(buscar, &QPushButton::clicked, this, &PanelCierreViaje::buscarRemisiones);
    // The number is read at the click and not when connecting, as each abrir may bring another
    // trip.
    connect(lista, &QPushButton::clicked, this, [this] { emit remisionesPedidas(m_viaje); });
    connect(validar, &QPushButton::clicked, this, &PanelCierreViaje::validar);
}

void PanelCierreViaje::abrir(int viaje)
{
    try {
        m_viaje = viaje;
        // The record goes into editing before its notes are rebuilt; the texts are read after
        // that, and the panel appears last, so a failure on the way does not show it half filled.
        viajes().editar(m_viaje);
        viajes().reconstruirRemisiones();
        const auto &v = viajes().CViajes;
        m_vehiculo->setText(v.valor(u"VIDE_VEHICULO"_s).toString());
        m_conductor->setText(v.valor(u"VIDE_CONDUCTOR"_s).toString());
        mostrarRemisiones();
        mostrar();
    } catch (const std::exception &e) {
        fallo(e);
    }
}

void PanelCierreViaje::soltar()
{
    hide();
    // 0 stands for no trip.
    m_viaje = 0;
}

void PanelCierreViaje::confirmar()
{
    using Resultado = seguimiento::ViajesDespacho::Cierre::Resultado;
    try {
        // Taken once, so the closing, the message and the signal name the same trip even if soltar
        // sets m_viaje to 0 meanwhile.
        const int viaje = m_viaje;
        const auto cierre = viajes().cerrar(viaje);
        // A difference between what was dispatched and what the notes say returns without
        // terminado, so the user can correct it and try again. A trip found already closed is told
        // to the user and still announced with viajeCerrado. An exception emits terminado alone.
        if (cierre.resultado == Resultado::Diferencia) {
            mensaje(u"El artículo "_s + cierre.articulo +
                    u" tiene diferencia entre lo despachado y lo remisionado,"_s);
            return;
        }
        if (cierre.resultado == Resultado::NoAbierto)
            mensaje(u"El viaje %1 ya está cerrado."_s.arg(viaje));
        emit viajeCerrado(viaje);
    } catch (const std::exception &e) {
        fallo(e);
    }
    emit terminado();
}

void PanelCierreViaje::mostrarRemisiones()
{
    m_remisiones->setText(viajes().CViajes.valor(u"VIDE_REMISIONES"_s).toString());
}

void PanelCierreViaje::remisionesCambiadas()
{
    try {
        auto &v = viajes().CViajes;
        if (v.abierto() && v.filas() > 0) {
            // A record already in editing is left as it is; one that is just being browsed is put
            // in editing before the rebuild.
            if (v.estado() == datos::ConjuntoDatos::Estado::Navegando)
                v.editar();
            viajes().reconstruirRemisiones();
            mostrarRemisiones();
        }
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        fallo(e);
    }
}

void PanelCierreViaje::buscarRemisiones()
{
    // Set before the window is made, because the window receives m_ctrinv and no trip number.
    m_ctrinv.viaje_pendiente = m_viaje;
    auto *d = new Tfbuscremi(dm(), m_ctrinv, parentWidget());
    connect(d, &Tfbuscremi::aceptada, this, [this] {
        try {
            // Runs once the search is accepted: the notes are rebuilt first, and the box then
            // shows the new text.
            viajes().reconstruirRemisiones();
            mostrarRemisiones();
        } catch (const std::exception &e) {
            fallo(e);
        }
    });
    d->abrir();
}

void PanelCierreViaje::validar()
{
    m_ctrinv.viaje_pendiente = m_viaje;
    (new Tfvalviaje(dm(), m_ctrinv, parentWidget()))->abrir();
}
