/*
 * Builds a dialog that sets a trip's dispatched units against its remissions, article by article.
 * Both grids read data sets owned by one query object: the validation query fills the main one,
 * and the article of a given row then selects the unit codes for the detail one. The trip number
 * comes from the base dialog, so the header, the rows and the codes all refer to the same trip.
 */
#include "seguimiento/ventanas/valviaje.h"

#include "base/nucleo/dm.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "widgets/rejilla/formatonumero.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

Tfvalviaje::Tfvalviaje(Tfdm &dm, Tdmctrinv &ctrinv, QWidget *padre)
    : DialogoViaje(dm, ctrinv.viaje_pendiente, u"Validación viaje"_s, u"F4:Modificar"_s, padre)
    , m_datos(new seguimiento::ConsultasViaje(dm.Tramvel, this))
{
    setObjectName(u"fvalviaje"_s);
    LVehiculo = new QLabel(this);
    LVehiculo->setObjectName(u"LVehiculo"_s);
    LCapTotal = new QLabel(this);
    LCapTotal->setObjectName(u"LCapTotal"_s);
    auto &c = m_datos->CValoresViaje;
    grilla = nuevaRejilla(u"Grilla"_s,
                          c,
                          {{"ARTICULO", "Artículo"},
                           {"DESCRIPCION", "Descripción"},
                           {"UNIDADES", "Unidades"},
                           {"REMISION", "Remisionado"},
                           {"DIFEREN", "Diferencia"},
                           {"VOLUMEN", "Volumen"},
                           {"CAPDISP", "Cap. Disp."}},
                          this);
    grilla->setPie(u"VOLUMEN"_s, u"#,###.0000"_s);
    // The colour depends on the row alone, whatever the column, and only the sign of the raw
    // amount counts: a DIFEREN of -2 gives red, 3 gives yellow, and 0 leaves the grid's own
    // colours. The captured data set belongs to m_datos, so it outlives this constructor.
    grilla->setPintor([&c](const QModelIndex &i, Rejilla::Colores &colores) {
        const auto diferencia =
            c.valor(i.row(), c.indiceCampo(u"DIFEREN"_s)).value<Dinero>().valorCrudo();
        if (diferencia < 0)
            colores.fondo = Qt::red;
        else if (diferencia > 0)
            colores.fondo = Qt::yellow;
    });
    grillaCodigos = nuevaRejilla(u"GrillaCodigos"_s,
                                 m_datos->CCodigosViaje,
                                 {{"MVIN_CODIGO", "Código"}, {"MVIN_FECHA", "Fecha y hora"}},
                                 this);
    panelDetalle(u"PanelDetalle"_s, u"Detalle códigos"_s, grillaCodigos);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(u"Vehículo:"_s, this));
    arriba->addWidget(LVehiculo);
    arriba->addWidget(new QLabel(u"Cap.Total:"_s, this));
    arriba->addWidget(LCapTotal);
    arriba->addStretch();
    arriba->addWidget(ckfiltro);
    armar(arriba, {SBDetalle, SBSalir});
}

Tfvalviaje::~Tfvalviaje()
{
    // Must run here, while this class's part of the window still exists; the child widgets and
    // m_datos are destroyed later, by the base destructors.
    desconectarControles();
}

void Tfvalviaje::listar()
{
    auto &c = m_datos->CValoresViaje;
    m_datos->validarViaje(viaje());
    // Vehicle and capacity are read from the current row of the result, so a trip without rows
    // blanks both labels instead of keeping the previous values.
    const bool hay = c.filas() > 0;
    LVehiculo->setText(hay ? c.valor(u"VEHI"_s).toString() : QString());
    LCapTotal->setText(
        hay ? rejilla::formatoNumero(c.valor(u"CAPTOTAL"_s).value<Dinero>(), u"#,##0.00"_s)
            : QString());
}

bool Tfvalviaje::llenarDetalle(int fila)
{
    const auto &c = m_datos->CValoresViaje;
    // A row past the end, as in an empty result, has no article to look up: false is returned and
    // the codes query is not run.
    if (fila >= c.filas())
        return false;
    m_datos->codigosViaje(viaje(), c.valor(fila, c.indiceCampo(u"ARTICULO"_s)).toString());
    return true;
}
