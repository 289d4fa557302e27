#include "seguimiento/ventanas/salida.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/ventanas/buscremi.h"
#include "seguimiento/ventanas/valviaje.h"
#include "widgets/rejilla/rejilla.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kPunto = u"BODC_COD"_s;
const QString kVehiculo = u"MVIN_VEHICULO"_s;
const QString kViaje = u"MVIN_VIAJE"_s;
const QString kNumRem = u"NumRem"_s;
/// Type of a sales remission among the document types.
constexpr int kRemisionVenta = 32;

QPushButton *boton(const QString &nombre, const QString &texto, QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus); // mouse only
    return b;
}

/// A panel's form: a caption beside each control, then its buttons.
void formulario(QWidget *panel,
                std::initializer_list<std::pair<const char *, QWidget *>> filas,
                std::initializer_list<QPushButton *> botones)
{
    auto *g = new QGridLayout(panel);
    int i = 0;
    for (const auto &[titulo, control] : filas) {
        g->addWidget(new QLabel(QString::fromUtf8(titulo), panel), i, 0);
        g->addWidget(control, i++, 1);
    }
    auto *fila = new QHBoxLayout;
    for (QPushButton *b : botones)
        fila->addWidget(b);
    g->addLayout(fila, i, 0, 1, 2);
}

QLineEdit *lectura(const QString &nombre, QWidget *padre)
{
    auto *e = new QLineEdit(padre);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

Tfsalida::Tfsalida(Tfdm &dm, TfdmArt &articulos, Tdmctrinv &ctrinv, QWidget *padre)
    : VentanaEscaneo(dm,
                     articulos,
                     seguimiento::Movimiento::Salida,
                     u"Salida producto"_s,
                     QSize(462, 305),
                     padre)
    , m_ctrinv(ctrinv)
    , m_viajes(*new seguimiento::ViajesDespacho(dm.Tramvel, this))
{
    setObjectName(u"fsalida"_s);
    LBod = new QComboBox(Formulario);
    LBod->setObjectName(u"LBod"_s);
    EVeh = lectura(u"EVeh"_s, Formulario);
    EViaje = lectura(u"EViaje"_s, Formulario);
    LVeh = new QLabel(u"Vehículo salida:"_s, Formulario);
    LViaje = new QLabel(u"Viaje:"_s, Formulario);
    SBAbrirViaje = boton(u"SBAbrirViaje"_s, u"F5:Abrir Viaje"_s, Formulario);
    SBCerrarViaje = boton(u"SBCerrarViaje"_s, u"F6:Cerrar Viaje"_s, Formulario);
    SBViajes = boton(u"SBViajes"_s, u"Viajes abiertos"_s, Formulario);
    Cod->setMaxLength(50);

    auto *g = new QGridLayout(Formulario);
    g->addWidget(new QLabel(u"Bodega:"_s, Formulario), 0, 0);
    g->addWidget(LBod, 0, 1, 1, 2);
    g->addWidget(new QLabel(u"Fecha:"_s, Formulario), 1, 0);
    g->addWidget(Fecha, 1, 1);
    g->addWidget(new QLabel(u"Código:"_s, Formulario), 2, 0);
    g->addWidget(Cod, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Artículo:"_s, Formulario), 3, 0);
    g->addWidget(Articulo, 3, 1);
    g->addWidget(Edit1, 3, 2);
    g->addWidget(LVeh, 4, 0);
    g->addWidget(EVeh, 4, 1);
    g->addWidget(LViaje, 5, 0);
    g->addWidget(EViaje, 5, 1);
    auto *viajes = new QHBoxLayout;
    for (QPushButton *b : {SBAbrirViaje, SBCerrarViaje, SBViajes})
        viajes->addWidget(b);
    g->addLayout(viajes, 6, 0, 1, 3);
    setTabOrder(Cod, LBod);

    // "Nuevo viaje"
    PanelNuevo = crearPanel(u"PanelNuevo"_s, u"Nuevo viaje"_s, {360, 200}, true);
    LVehiculo = new QComboBox(PanelNuevo);
    LVehiculo->setObjectName(u"LVehiculo"_s);
    LConductor = new QComboBox(PanelNuevo);
    LConductor->setObjectName(u"LConductor"_s);
    FechaViaje = new QDateEdit(PanelNuevo);
    FechaViaje->setObjectName(u"FechaViaje"_s);
    FechaViaje->setDisplayFormat(u"yyyy/MM/dd"_s);
    ViajeHoy = new QComboBox(PanelNuevo);
    ViajeHoy->setObjectName(u"ViajeHoy"_s);
    for (int i = 1; i <= 5; ++i)
        ViajeHoy->addItem(QString::number(i), i);
    SBGrabarViaje = boton(u"SBGrabarViaje"_s, u"F2:Grabar"_s, PanelNuevo);
    SBCancelarViaje = boton(u"SBCancelarViaje"_s, u"Esc:Cancelar"_s, PanelNuevo);
    formulario(PanelNuevo,
               {{"Vehículo:", LVehiculo},
                {"Conductor:", LConductor},
                {"Fecha:", FechaViaje},
                {"Viaje hoy::", ViajeHoy}},
               {SBGrabarViaje, SBCancelarViaje});

    // "Viajes abiertos"
    PanelAbiertos = crearPanel(u"PanelAbiertos"_s, u"Viajes abiertos"_s, {520, 300}, true);
    GrillaViajes = new Rejilla(PanelAbiertos);
    GrillaViajes->setObjectName(u"GrillaViajes"_s);
    auto *modelo = new datos::ModeloConjunto(&m_viajes.CAbiertos, this);
    for (auto [campo, titulo] : {std::pair{"VIDE_ID", "ID"},
                                 {"VIDE_VEHICULO", "Vehículo"},
                                 {"VIDE_VIAJE", "Viaje"},
                                 {"VIDE_FECHA", "Fecha"},
                                 {"VIDE_CONDUCTOR", "Conductor"}})
        modelo->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    GrillaViajes->setModelo(modelo);
    GrillaViajes->setSoloLectura(true);
    (new QVBoxLayout(PanelAbiertos))->addWidget(GrillaViajes);

    // "Cerrar viaje"
    PanelCerrar = crearPanel(u"PanelCerrar"_s, u"Cerrar viaje"_s, {520, 200}, true);
    ECVehiculo = lectura(u"ECVehiculo"_s, PanelCerrar);
    ECConductor = lectura(u"ECConductor"_s, PanelCerrar);
    ERemisiones = lectura(u"ERemisiones"_s, PanelCerrar);
    SBBuscarRemisiones = boton(u"SBBuscarRemisiones"_s, u"Buscar remisiones"_s, PanelCerrar);
    SBRemisiones = boton(u"SBRemisiones"_s, u" F8: Remisiones"_s, PanelCerrar);
    SBValidar = boton(u"SBValidar"_s, u" F5: Validar"_s, PanelCerrar);
    SBCerrar = boton(u"SBCerrar"_s, u"F2:Cerrar"_s, PanelCerrar);
    SBCancelarCierre = boton(u"SBCancelarCierre"_s, u"Esc:Cancelar"_s, PanelCerrar);
    formulario(
        PanelCerrar,
        {{"Vehículo:", ECVehiculo}, {"Conductor:", ECConductor}, {"Remisiones:", ERemisiones}},
        {SBBuscarRemisiones, SBRemisiones, SBValidar, SBCerrar, SBCancelarCierre});

    // "Remisiones seleccionadas": the trip's remissions, with their printed numbers.
    PanelRemisiones =
        crearPanel(u"PanelRemisiones"_s, u"Remisiones seleccionadas"_s, {360, 260}, true);
    auto &remisiones = m_viajes.CRemisiones;
    datos::DefCampo numero;
    numero.nombre = kNumRem;
    numero.tamano = 12;
    remisiones.agregarCampoCalculado(numero);
    remisiones.alCalcularCampos = [this](const datos::ConjuntoDatos &c, QVariantList &fila) {
        fila[c.indiceCampo(kNumRem)] = this->dm().num_documento(
            kRemisionVenta, fila.value(c.indiceCampo(u"VIDR_IDREM"_s)).toInt());
    };
    GrillaRemisiones = new Rejilla(PanelRemisiones);
    GrillaRemisiones->setObjectName(u"GrillaRemisiones"_s);
    auto *modeloRemisiones = new datos::ModeloConjunto(&remisiones, this);
    modeloRemisiones->setTitulo(u"VIDR_IDREM"_s, u"Id"_s);
    GrillaRemisiones->setModelo(modeloRemisiones);
    GrillaRemisiones->setSoloLectura(true);
    GrillaRemisiones->setColumnas({u"VIDR_IDREM"_s, kNumRem});
    connect(GrillaRemisiones, &Rejilla::filaActualCambiada, &remisiones, [&remisiones](int f) {
        if (remisiones.abierto() && f >= 0 && f < remisiones.filas() && f != remisiones.fila())
            remisiones.irA(f);
    });
    NavPrimero = boton(u"NavPrimero"_s, u"|<"_s, PanelRemisiones);
    NavAnterior = boton(u"NavAnterior"_s, u"<"_s, PanelRemisiones);
    NavSiguiente = boton(u"NavSiguiente"_s, u">"_s, PanelRemisiones);
    NavUltimo = boton(u"NavUltimo"_s, u">|"_s, PanelRemisiones);
    NavEliminar = boton(u"NavEliminar"_s, u"Eliminar"_s, PanelRemisiones);
    NavRefrescar = boton(u"NavRefrescar"_s, u"Refrescar"_s, PanelRemisiones);
    auto *navegador = new QHBoxLayout;
    for (QPushButton *b :
         {NavPrimero, NavAnterior, NavSiguiente, NavUltimo, NavEliminar, NavRefrescar})
        navegador->addWidget(b);
    auto *lr = new QVBoxLayout(PanelRemisiones);
    lr->addLayout(navegador);
    lr->addWidget(GrillaRemisiones);
    PanelRemisiones->installEventFilter(this);
    auto mover = [this](int (*destino)(int actual, int filas)) {
        const auto &c = m_viajes.CRemisiones;
        if (c.abierto() && c.filas() > 0)
            GrillaRemisiones->irAFila(
                std::clamp(destino(GrillaRemisiones->filaActual(), c.filas()), 0, c.filas() - 1));
    };
    connect(
        NavPrimero, &QPushButton::clicked, this, [mover] { mover([](int, int) { return 0; }); });
    connect(NavAnterior, &QPushButton::clicked, this, [mover] {
        mover([](int a, int) { return a - 1; });
    });
    connect(NavSiguiente, &QPushButton::clicked, this, [mover] {
        mover([](int a, int) { return a + 1; });
    });
    connect(NavUltimo, &QPushButton::clicked, this, [mover] {
        mover([](int, int n) { return n - 1; });
    });
    connect(NavEliminar, &QPushButton::clicked, this, &Tfsalida::quitarRemision);
    connect(NavRefrescar, &QPushButton::clicked, this, &Tfsalida::refrescarRemisiones);

    connect(SBAbrirViaje, &QPushButton::clicked, this, &Tfsalida::abrirViaje);
    connect(SBGrabarViaje, &QPushButton::clicked, this, &Tfsalida::grabarViaje);
    connect(SBCancelarViaje, &QPushButton::clicked, this, &Tfsalida::cancelarViaje);
    connect(SBViajes, &QPushButton::clicked, this, &Tfsalida::verAbiertos);
    connect(GrillaViajes, &Rejilla::dobleClic, this, &Tfsalida::tomarViaje);
    connect(SBCerrarViaje, &QPushButton::clicked, this, &Tfsalida::cerrarViaje);
    connect(SBCerrar, &QPushButton::clicked, this, &Tfsalida::confirmarCierre);
    connect(SBCancelarCierre, &QPushButton::clicked, this, &Tfsalida::cancelarCierre);
    connect(SBBuscarRemisiones, &QPushButton::clicked, this, &Tfsalida::buscarRemisiones);
    connect(SBRemisiones, &QPushButton::clicked, this, &Tfsalida::verRemisiones);
    connect(SBValidar, &QPushButton::clicked, this, &Tfsalida::validarViaje);

    // Opening: providers wired first, then the lists, then the buffer.
    this->dm().ConfigurarProviders(this);
    colocar();
    for (const auto &[codigo, nombre] : seguimiento::puntosDeControl(this->dm().Tramvel))
        LBod->addItem(nombre, codigo);
    LBod->setCurrentIndex(-1);
    vincular(LBod, kPunto);
    vincular(EVeh, kVehiculo);
    m_controlesViaje = {LVeh, EVeh, LViaje, EViaje, SBAbrirViaje, SBCerrarViaje, SBViajes};
    for (QWidget *w : std::as_const(m_controlesViaje))
        w->setVisible(false);

    // A user whose point takes no exits hears it once, and the window does not open.
    m_punto = this->dm().sesion.punto_venta;
    const QString rechazo = m_punto != 0 ? escaneo().rechazoDelPunto(m_punto, true) : QString();
    m_cerrando = !rechazo.isEmpty();
    reiniciarBuffer();
    if (m_cerrando) {
        mensaje(rechazo);
        cerrarVentana();
    } else if (m_punto != 0) {
        aplicarPunto(m_punto);
    }
    Timer1.start();
}

Tfsalida::~Tfsalida()
{
    desconectarControles();
}

bool Tfsalida::aplicarPunto(int punto)
{
    const seguimiento::PuntoControl p = escaneo().punto(punto);
    m_orden = p.orden;
    for (QWidget *w : std::as_const(m_controlesViaje))
        w->setVisible(p.vehiculo);
    return escaneo().rechazoDelPunto(punto).isEmpty();
}

void Tfsalida::campoCambiado(const QString &campo)
{
    if (campo != kPunto || m_cerrando)
        return;
    const QVariant v = CActivo.valor(campo);
    if (v.isNull() || v.toInt() == 0)
        return;
    if (aplicarPunto(v.toInt())) {
        m_punto = v.toInt();
    } else {
        mensaje(escaneo().rechazoDelPunto(v.toInt()));
        m_cerrando = true;
        cerrarVentana();
    }
}

void Tfsalida::valoresIniciales()
{
    if (m_punto != 0)
        CActivo.asignar(kPunto, m_punto);
    if (this->dm().sesion.punto_venta != 0)
        LBod->setEnabled(false);
    if (!m_vehiculoViaje.isEmpty())
        CActivo.asignar(kVehiculo, m_vehiculoViaje);
    if (m_viaje != 0)
        CActivo.asignar(kViaje, m_viaje);
    mostrarNumeroViaje();
}

void Tfsalida::mostrarNumeroViaje()
{
    EViaje->setText(m_numeroViaje == 0 ? QString() : QString::number(m_numeroViaje));
}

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

void Tfsalida::cerrarPaneles()
{
    if (PanelRemisiones->isVisible())
        PanelRemisiones->close();
    for (QWidget *panel : {PanelNuevo, PanelCerrar, PanelAbiertos})
        panel->hide();
    m_viajes.descartar();
    m_viajeCierre = 0;
}

void Tfsalida::llenarListas()
{
    LVehiculo->clear();
    for (const auto &[codigo, descripcion] : m_viajes.vehiculos())
        LVehiculo->addItem(codigo, codigo);
    LVehiculo->setCurrentIndex(-1);
    LConductor->clear();
    for (const auto &[nit, nombre] : m_viajes.conductores())
        LConductor->addItem(nombre, nit);
    LConductor->setCurrentIndex(-1);
}

void Tfsalida::abrirViaje()
{
    try {
        const QString vehiculo = CActivo.valor(kVehiculo).toString();
        if (!vehiculo.isEmpty()) {
            mensaje(u"Cierre antes el viaje actual ("_s + CActivo.valor(kViaje).toString() +
                    u") del vehículo "_s + vehiculo);
            return;
        }
        llenarListas();
        m_viajes.nuevo();
        FechaViaje->setDate(m_viajes.CViajes.valor(u"VIDE_FECHA"_s).toDate());
        ViajeHoy->setCurrentIndex(0);
        PanelNuevo->show();
        PanelNuevo->activateWindow();
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

void Tfsalida::grabarViaje()
{
    try {
        auto &v = m_viajes.CViajes;
        v.asignar(u"VIDE_VEHICULO"_s, LVehiculo->currentData());
        v.asignar(u"VIDE_CONDUCTOR"_s, LConductor->currentData());
        v.asignar(u"VIDE_FECHA"_s, FechaViaje->date());
        v.asignar(u"VIDE_VIAJE"_s, ViajeHoy->currentData());
        if (const QString motivo = m_viajes.revisar(); !motivo.isEmpty()) {
            mensaje(motivo);
            return;
        }
        if (!m_viajes.grabar()) {
            mensaje(u"Error grabando el viaje, revise los datos para volver a intentarlo"_s);
            return;
        }
        const int id = v.valor(u"VIDE_ID"_s).toInt();
        const QString vehiculo = v.valor(u"VIDE_VEHICULO"_s).toString();
        v.cerrar();
        PanelNuevo->hide();
        ponerViaje(id, vehiculo);
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
    volverAlCodigo();
}

void Tfsalida::cancelarViaje()
{
    PanelNuevo->hide();
    m_viajes.descartar();
    volverAlCodigo();
}

void Tfsalida::verAbiertos()
{
    try {
        m_viajes.CAbiertos.cerrar();
        m_viajes.CAbiertos.abrir();
        GrillaViajes->setColumnas({u"VIDE_ID"_s,
                                   u"VIDE_VEHICULO"_s,
                                   u"VIDE_VIAJE"_s,
                                   u"VIDE_FECHA"_s,
                                   u"VIDE_CONDUCTOR"_s});
        PanelAbiertos->show();
        PanelAbiertos->activateWindow();
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

void Tfsalida::tomarViaje(int fila)
{
    auto &c = m_viajes.CAbiertos;
    if (fila < 0 || fila >= c.filas())
        return;
    try {
        ponerViaje(c.valor(fila, c.indiceCampo(u"VIDE_ID"_s)).toInt(),
                   c.valor(fila, c.indiceCampo(u"VIDE_VEHICULO"_s)).toString());
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
    PanelAbiertos->hide();
    volverAlCodigo();
}

void Tfsalida::cerrarViaje()
{
    try {
        if (CActivo.valor(kVehiculo).toString().isEmpty()) {
            mensaje(u"No hay un viaje iniciado."_s);
            return;
        }
        m_viajeCierre = m_viaje;
        m_viajes.editar(m_viajeCierre);
        m_viajes.reconstruirRemisiones();
        const auto &v = m_viajes.CViajes;
        ECVehiculo->setText(v.valor(u"VIDE_VEHICULO"_s).toString());
        ECConductor->setText(v.valor(u"VIDE_CONDUCTOR"_s).toString());
        mostrarRemisiones();
        PanelCerrar->show();
        PanelCerrar->activateWindow();
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

void Tfsalida::confirmarCierre()
{
    using Resultado = seguimiento::ViajesDespacho::Cierre::Resultado;
    try {
        const int viaje = m_viajeCierre;
        const auto cierre = m_viajes.cerrar(viaje);
        if (cierre.resultado == Resultado::Diferencia) {
            mensaje(u"El artículo "_s + cierre.articulo +
                    u" tiene diferencia entre lo despachado y lo remisionado,"_s);
            return;
        }
        if (cierre.resultado == Resultado::NoAbierto)
            mensaje(u"El viaje %1 ya está cerrado."_s.arg(viaje));
        cerrarPaneles();
        if (viaje == m_viaje)
            ponerViaje(0, QString());
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
    volverAlCodigo();
}

void Tfsalida::cancelarCierre()
{
    cerrarPaneles();
    volverAlCodigo();
}

void Tfsalida::volverAlCodigo()
{
    // A panel that hid handed the activation to no one in particular.
    activateWindow();
    Cod->setFocus();
}

void Tfsalida::mostrarRemisiones()
{
    ERemisiones->setText(m_viajes.CViajes.valor(u"VIDE_REMISIONES"_s).toString());
}

void Tfsalida::buscarRemisiones()
{
    m_ctrinv.viaje_pendiente = m_viajeCierre;
    auto *d = new Tfbuscremi(dm(), m_ctrinv, this);
    connect(d, &Tfbuscremi::aceptada, this, [this] {
        try {
            m_viajes.reconstruirRemisiones();
            mostrarRemisiones();
        } catch (const std::exception &e) {
            dm().ENoManejada(e);
        }
    });
    d->abrir();
}

void Tfsalida::validarViaje()
{
    m_ctrinv.viaje_pendiente = m_viajeCierre;
    (new Tfvalviaje(dm(), m_ctrinv, this))->abrir();
}

void Tfsalida::verRemisiones()
{
    try {
        auto &c = m_viajes.CRemisiones;
        c.cerrar();
        c.setParametros({m_viajeCierre});
        c.abrir();
        PanelRemisiones->show();
        PanelRemisiones->activateWindow();
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

void Tfsalida::quitarRemision()
{
    auto &c = m_viajes.CRemisiones;
    const int fila = GrillaRemisiones->filaActual();
    if (!c.abierto() || fila < 0 || fila >= c.filas())
        return;
    try {
        c.irA(fila);
        if (dm().interlocutor().pregunta(u"Desea quitar la remisión "_s +
                                         c.valor(kNumRem).toString() + u" del viaje ?"_s))
            c.borrar();
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

void Tfsalida::refrescarRemisiones()
{
    auto &c = m_viajes.CRemisiones;
    try {
        // What was deleted is stored first: a refresh never brings a deleted line back.
        if (c.abierto() && c.hayCambios() && c.aplicarCambios(0) != 0)
            return;
        verRemisiones();
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

void Tfsalida::remisionesCerradas()
{
    auto &c = m_viajes.CRemisiones;
    try {
        if (c.abierto() && c.hayCambios())
            c.aplicarCambios(0);
        c.cerrar();
        auto &v = m_viajes.CViajes;
        if (v.abierto() && v.filas() > 0) {
            if (v.estado() == datos::ConjuntoDatos::Estado::Navegando)
                v.editar();
            m_viajes.reconstruirRemisiones();
            mostrarRemisiones();
        }
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        dm().ENoManejada(e);
    }
}

bool Tfsalida::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == PanelRemisiones) {
        if (evento->type() == QEvent::Close)
            remisionesCerradas();
        return false;
    }
    return VentanaEscaneo::eventFilter(objeto, evento);
}
