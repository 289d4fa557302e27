/*
 * Runs the product exit window: scans leave from a control point and, where the point works with
 * vehicles, belong to a dispatch trip. The four trip panels share one ViajesDespacho and report
 * back by signals; tomarViaje and viajeCerrado turn these into ponerViaje, which sets the current
 * trip in both the members and the buffer. The members keep the trip so that valoresIniciales can
 * put it in the buffer again. crearControles and crearPaneles must run before the point is chosen,
 * since mostrarPunto shows or hides the trip controls.
 */
#include "seguimiento/ventanas/salida.h"

#include "base/nucleo/dm.h"
#include "seguimiento/ventanas/panelcierreviaje.h"
#include "seguimiento/ventanas/panelnuevoviaje.h"
#include "seguimiento/ventanas/panelremisiones.h"
#include "seguimiento/ventanas/panelviajesabiertos.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString kPunto = u"BODC_COD"_s;
const QString kVehiculo = u"MVIN_VEHICULO"_s;
const QString kViaje = u"MVIN_VIAJE"_s;

} // namespace

Tfsalida::Tfsalida(Tfdm &dm, TfdmArt &articulos, Tdmctrinv &ctrinv, QWidget *padre)
    : VentanaEscaneo(dm,
                     articulos,
                     seguimiento::Movimiento::Salida,
                     u"Salida producto"_s,
                     QSize(462, 305),
                     padre)
    , m_viajes(*new seguimiento::ViajesDespacho(dm.Tramvel, this))
{
    setObjectName(u"fsalida"_s);
    crearControles();
    crearPaneles(ctrinv);

    // Opening: providers wired first, then the lists, then the buffer.
    this->dm().ConfigurarProviders(this);
    colocar();
    for (const auto &[codigo, nombre] : seguimiento::puntosDeControl(this->dm().Tramvel))
        LBod->addItem(nombre, codigo);
    // Filling the list selects its first item; this clears it before the list is bound to the
    // buffer's field.
    LBod->setCurrentIndex(-1);
    vincular(LBod, kPunto);
    vincular(EVeh, kVehiculo);

    // A user whose point takes no exits hears it once, and the window does not open.
    trabajarEnPuntos(this->dm().sesion.punto_venta);
    Timer1.start();
}

Tfsalida::~Tfsalida()
{
    desconectarControles();
}

void Tfsalida::crearControles()
{
    LBod = new QComboBox(formulario);
    LBod->setObjectName(u"LBod"_s);
    EVeh = PanelViaje::lectura(u"EVeh"_s, formulario);
    m_cajaViaje = PanelViaje::lectura(u"EViaje"_s, formulario);
    auto *etiquetaVehiculo = new QLabel(u"Vehículo salida:"_s, formulario);
    auto *etiquetaViaje = new QLabel(u"Viaje:"_s, formulario);
    auto *abrir = PanelViaje::boton(u"SBAbrirViaje"_s, u"F5:Abrir Viaje"_s, formulario);
    auto *cerrar = PanelViaje::boton(u"SBCerrarViaje"_s, u"F6:Cerrar Viaje"_s, formulario);
    auto *abiertos = PanelViaje::boton(u"SBViajes"_s, u"Viajes abiertos"_s, formulario);
    Cod->setMaxLength(50);

    auto *g = new QGridLayout(formulario);
    g->addWidget(new QLabel(u"Bodega:"_s, formulario), 0, 0);
    g->addWidget(LBod, 0, 1, 1, 2);
    g->addWidget(new QLabel(u"Fecha:"_s, formulario), 1, 0);
    g->addWidget(fecha, 1, 1);
    g->addWidget(new QLabel(u"Código:"_s, formulario), 2, 0);
    g->addWidget(Cod, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Artículo:"_s, formulario), 3, 0);
    g->addWidget(articulo, 3, 1);
    g->addWidget(Edit1, 3, 2);
    g->addWidget(etiquetaVehiculo, 4, 0);
    g->addWidget(EVeh, 4, 1);
    g->addWidget(etiquetaViaje, 5, 0);
    g->addWidget(m_cajaViaje, 5, 1);
    auto *botones = new QHBoxLayout;
    for (QPushButton *b : {abrir, cerrar, abiertos})
        botones->addWidget(b);
    g->addLayout(botones, 6, 0, 1, 3);
    setTabOrder(Cod, LBod);

    m_controlesViaje = {
        etiquetaVehiculo, EVeh, etiquetaViaje, m_cajaViaje, abrir, cerrar, abiertos};
    // Hidden until mostrarPunto learns whether the chosen point works with vehicles.
    for (QWidget *w : std::as_const(m_controlesViaje))
        w->setVisible(false);
    connect(abrir, &QPushButton::clicked, this, &Tfsalida::abrirViaje);
    connect(cerrar, &QPushButton::clicked, this, &Tfsalida::cerrarViaje);
    // The panel does not exist yet at this point, as crearPaneles runs later; the lambda reads the
    // member only when the button is clicked.
    connect(abiertos, &QPushButton::clicked, this, [this] { m_panelAbiertos->abrir(); });
}

void Tfsalida::crearPaneles(Tdmctrinv &ctrinv)
{
    m_panelNuevo = new PanelNuevoViaje(this, dm(), m_viajes);
    m_panelAbiertos = new PanelViajesAbiertos(this, dm(), m_viajes);
    m_panelCierre = new PanelCierreViaje(this, dm(), m_viajes, ctrinv);
    m_panelRemisiones = new PanelRemisiones(this, dm(), m_viajes);
    // The panels are of different classes, so the list names their common base, the one that
    // declares terminado.
    for (PanelViaje *panel : std::initializer_list<PanelViaje *>{
             m_panelNuevo, m_panelAbiertos, m_panelCierre, m_panelRemisiones})
        connect(panel, &PanelViaje::terminado, this, &Tfsalida::volverAlCodigo);
    connect(m_panelNuevo, &PanelNuevoViaje::viajeAbierto, this, &Tfsalida::tomarViaje);
    connect(m_panelAbiertos, &PanelViajesAbiertos::viajeElegido, this, &Tfsalida::tomarViaje);
    connect(m_panelCierre, &PanelCierreViaje::viajeCerrado, this, &Tfsalida::viajeCerrado);
    connect(m_panelCierre, &PanelCierreViaje::cancelado, this, &Tfsalida::cerrarPaneles);
    // The closing and remissions panels talk directly: one asks for a trip's list, and the other
    // says when it has been closed so the first can rebuild.
    connect(m_panelCierre,
            &PanelCierreViaje::remisionesPedidas,
            m_panelRemisiones,
            &PanelRemisiones::abrir);
    connect(m_panelRemisiones,
            &PanelRemisiones::guardadas,
            m_panelCierre,
            &PanelCierreViaje::remisionesCambiadas);
}

void Tfsalida::mostrarPunto(const seguimiento::PuntoControl &p)
{
    m_orden = p.orden;
    for (QWidget *w : std::as_const(m_controlesViaje))
        w->setVisible(p.vehiculo);
}

// Puts the remembered point, vehicle and trip into the buffer. Zero or an empty string means none,
// and that field is left as it is. A user tied to a sales point also loses the choice of another.
void Tfsalida::valoresIniciales()
{
    if (puntoElegido() != 0)
        CActivo.asignar(kPunto, puntoElegido());
    if (this->dm().sesion.punto_venta != 0)
        LBod->setEnabled(false);
    if (!m_vehiculoViaje.isEmpty())
        CActivo.asignar(kVehiculo, m_vehiculoViaje);
    if (m_viaje != 0)
        CActivo.asignar(kViaje, m_viaje);
    mostrarNumeroViaje();
}

// Shows the trip's number, not its id; zero stands for no trip and leaves the box blank.
void Tfsalida::mostrarNumeroViaje()
{
    m_cajaViaje->setText(m_numeroViaje == 0 ? QString() : QString::number(m_numeroViaje));
}

// Makes trip `id` current, or none when id is 0. A change of trip first closes the panels, which
// may still work on the old one; choosing the same trip again leaves them open. Without a trip the
// number is 0 with no lookup, and the vehicle field is emptied with a null value.
void Tfsalida::ponerViaje(int id, const QString &vehiculo)
{
    if (id != m_viaje)
        cerrarPaneles();
    m_viaje = id;
    m_numeroViaje = id == 0 ? 0 : m_viajes.numeroViaje(id); // read once, not per scan
    m_vehiculoViaje = vehiculo;
    asignar(kVehiculo, vehiculo.isEmpty() ? QVariant() : QVariant(vehiculo));
    asignar(kViaje, id);
    mostrarNumeroViaje();
}

// Errors are handled here, so they do not travel back into the panel that emitted the signal.
void Tfsalida::tomarViaje(int id, const QString &vehiculo)
{
    try {
        ponerViaje(id, vehiculo);
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

void Tfsalida::viajeCerrado(int viaje)
{
    try {
        cerrarPaneles();
        // Only the current trip is cleared: if trip 12 closes while 15 is current, 15 stays.
        if (viaje == m_viaje)
            ponerViaje(0, QString());
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

// The order matters. Closing the remissions panel runs its closeEvent, which applies pending
// removals and emits guardadas, and that makes the closing panel show itself again; soltar
// afterwards hides and unbinds it. Discarding the trip data comes last, once the removals have
// been handled. The visibility test is needed because close() sends its event to a hidden widget
// too.
void Tfsalida::cerrarPaneles()
{
    if (m_panelRemisiones->isVisible())
        m_panelRemisiones->close();
    m_panelNuevo->hide();
    m_panelCierre->soltar();
    m_panelAbiertos->hide();
    m_viajes.descartar();
}

void Tfsalida::abrirViaje()
{
    try {
        // A vehicle in the buffer is the sign of a trip under way, which must be closed before
        // another is opened.
        const QString vehiculo = CActivo.valor(kVehiculo).toString();
        if (!vehiculo.isEmpty()) {
            mensaje(u"Cierre antes el viaje actual ("_s + CActivo.valor(kViaje).toString() +
                    u") del vehículo "_s + vehiculo);
            return;
        }
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
        return;
    }
    // Called outside the try block because the panel's abrir handles its own exceptions.
    m_panelNuevo->abrir();
}

void Tfsalida::cerrarViaje()
{
    try {
        if (CActivo.valor(kVehiculo).toString().isEmpty()) {
            mensaje(u"No hay un viaje iniciado."_s);
            return;
        }
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
        return;
    }
    // The vehicle in the buffer only tells that a trip exists; the one to close is the remembered
    // id in m_viaje.
    m_panelCierre->abrir(m_viaje);
}

void Tfsalida::volverAlCodigo()
{
    // A panel that hid handed the activation to no one in particular.
    activateWindow();
    // The next scan is typed into whatever has the focus, so the code box takes it back after each
    // panel.
    Cod->setFocus();
}
