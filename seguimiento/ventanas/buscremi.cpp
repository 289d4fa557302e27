/*
 * Searches for undispatched sales remissions by date range and text, shows the lines of one, and
 * adds the selected ones to a trip. listar() fills CRemisionesSin, which feeds the grid;
 * llenarDetalle() and seleccionarVarios() then take remission ids from its rows. The trip is taken
 * from Tdmctrinv once, during construction, so it must be set there before the dialog is created.
 */
#include "seguimiento/ventanas/buscremi.h"

#include "base/nucleo/dm.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/reglas/viajes.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Reading also resets the field to 0, so a dialog created later without a new hand-over gets 0 and
// not the trip of an earlier one.
int tomarViaje(Tdmctrinv &ctrinv)
{
    const int viaje = ctrinv.viaje_pendiente;
    ctrinv.viaje_pendiente = 0;
    return viaje;
}

} // namespace

Tfbuscremi::Tfbuscremi(Tfdm &dm, Tdmctrinv &ctrinv, QWidget *padre)
    : DialogoViaje(dm,
                   tomarViaje(ctrinv),
                   u"Búsqueda de remisiones sin despachar"_s,
                   u"F4:Consultar"_s,
                   padre)
    , m_datos(new seguimiento::ConsultasViaje(dm.Tramvel, this))
{
    setObjectName(u"fbuscremi"_s);
    // The range starts 30 days back: opened on 31 March, it runs from 1 March.
    desde = new QDateEdit(QDate::currentDate().addDays(-30), this);
    hasta = new QDateEdit(QDate::currentDate(), this);
    desde->setObjectName(u"Desde"_s);
    hasta->setObjectName(u"Hasta"_s);
    for (QDateEdit *d : {desde, hasta}) {
        d->setDisplayFormat(u"yyyy/MM/dd"_s);
        d->setCalendarPopup(true);
    }
    cajaBuscar = new QLineEdit(this);
    cajaBuscar->setObjectName(u"Buscar"_s);
    cajaBuscar->setMaxLength(seguimiento::ConsultasViaje::kLargoCliente);
    SBBuscar = new QPushButton(u"Buscar"_s, this);
    SBBuscar->setObjectName(u"SBBuscar"_s);
    SBSelVarios = boton(u"SBSelVarios"_s, u"Sel. varios"_s);

    grilla = nuevaRejilla(u"Grilla"_s,
                          m_datos->CRemisionesSin,
                          {{"PREF", "Prefijo"},
                           {"NUMERO", "Número"},
                           {"FECHA", "Fecha"},
                           {"CLIENTE", "Cliente"},
                           {"ITEMS", "Items"}},
                          this);
    // seleccionarVarios() works on several rows at once and depends on this.
    grilla->setSeleccionMultiple(true);
    grillaDetalle = nuevaRejilla(u"GrillaDetalle"_s,
                                 m_datos->CDetalleRemision,
                                 {{"RVDE_ITEM", "Item"},
                                  {"ARTI_COD", "Artículo"},
                                  {"RVDE_DESC", "Descripción"},
                                  {"RVDE_CANT", "Cant."},
                                  {"RVDE_UNIDAD", "Unidad"}},
                                 this);
    panelDetalle(u"PanelDetalle"_s, u"Detalle remision"_s, grillaDetalle);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(u"Desde:"_s, this));
    filtros->addWidget(desde);
    filtros->addWidget(new QLabel(u"Hasta:"_s, this));
    filtros->addWidget(hasta);
    filtros->addWidget(new QLabel(u"Buscar:"_s, this));
    filtros->addWidget(cajaBuscar, 1);
    filtros->addWidget(SBBuscar);
    filtros->addWidget(ckfiltro);
    connect(SBBuscar, &QPushButton::clicked, this, &Tfbuscremi::buscar);
    connect(cajaBuscar, &QLineEdit::returnPressed, this, &Tfbuscremi::buscar);
    connect(SBSelVarios, &QPushButton::clicked, this, &Tfbuscremi::seleccionarVarios);
    armar(filtros, {SBDetalle, SBSelVarios, SBSalir});
}

Tfbuscremi::~Tfbuscremi()
{
    desconectarControles();
}

void Tfbuscremi::listar()
{
    // Errors are not caught here; buscar() supplies that by running it through intentar().
    m_datos->buscarRemisiones({desde->date(), hasta->date(), cajaBuscar->text()});
}

void Tfbuscremi::buscar()
{
    intentar([this] { listar(); });
}

bool Tfbuscremi::llenarDetalle(int fila)
{
    const auto &c = m_datos->CRemisionesSin;
    // The row may no longer exist after a new search returned fewer; false then says that no
    // detail was loaded.
    if (fila >= c.filas())
        return false;
    m_datos->detalleRemision(c.valor(fila, c.indiceCampo(u"IDREM"_s)).toInt());
    return true;
}

void Tfbuscremi::seleccionarVarios()
{
    const auto &c = m_datos->CRemisionesSin;
    QList<int> remisiones;
    // Grid row numbers are used directly as data set rows, and those past the end are skipped. The
    // order of the selection is kept, so it also decides the item numbers the remissions get on
    // the trip.
    for (int fila : grilla->filasSeleccionadas())
        if (fila < c.filas())
            remisiones << c.valor(fila, c.indiceCampo(u"IDREM"_s)).toInt();
    if (remisiones.isEmpty())
        return;
    // agregarRemisiones() needs only the connection, so a temporary object will do. If the store
    // fails, for instance because another trip took one of the remissions, the dialog stays open
    // with nothing added and the user can change the selection.
    if (!intentar([&] {
            seguimiento::ViajesDespacho(dm().Tramvel).agregarRemisiones(viaje(), remisiones);
        }))
        return;
    // Sent before closing, so listeners are told while the dialog still exists, and only once the
    // remissions are committed.
    emit aceptada();
    cerrarVentana();
}
