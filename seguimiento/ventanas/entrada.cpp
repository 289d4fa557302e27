/*
 * Sets up a scan window for entries in which the control point decides the form: mostrarPunto()
 * shows or hides the document, vehicle and operator rows. The constructor fills the two selectors,
 * binds them and the boxes to record fields, and hands the session's point to trabajarEnPuntos().
 * Between records, campoCambiado() remembers the operator and valoresIniciales() writes it, along
 * with the point, into the next one.
 */
#include "seguimiento/ventanas/entrada.h"

#include "base/nucleo/dm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

Tfentrada::Tfentrada(Tfdm &dm, TfdmArt &articulos, QWidget *padre)
    : VentanaEscaneo(dm,
                     articulos,
                     seguimiento::Movimiento::Entrada,
                     u"Entrada producto"_s,
                     QSize(462, 275),
                     padre)
{
    setObjectName(u"fentrada"_s);
    LBod = new QComboBox(formulario);
    LBod->setObjectName(u"LBod"_s);
    LOper = new QComboBox(formulario);
    LOper->setObjectName(u"LOper"_s);
    EDoc = new QLineEdit(formulario);
    EDoc->setObjectName(u"EDoc"_s);
    EDoc->setMaxLength(30);
    EVeh = new QLineEdit(formulario);
    EVeh->setObjectName(u"EVeh"_s);
    EVeh->setMaxLength(8);
    Cod->setMaxLength(50);
    m_etiquetaDocumento = new QLabel(u"Documento entrada:"_s, formulario);
    m_etiquetaVehiculo = new QLabel(u"Vehículo salida:"_s, formulario);
    m_etiquetaOperario = new QLabel(u"Operario:"_s, formulario);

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
    g->addWidget(m_etiquetaDocumento, 4, 0);
    g->addWidget(EDoc, 4, 1);
    g->addWidget(m_etiquetaVehiculo, 5, 0);
    g->addWidget(EVeh, 5, 1);
    g->addWidget(m_etiquetaOperario, 6, 0);
    g->addWidget(LOper, 6, 1, 1, 2);
    // Tab goes from the code to the details and to the point selector last; Qt passes over the
    // rows that mostrarPunto() has hidden.
    setTabOrder(Cod, EDoc);
    setTabOrder(EDoc, EVeh);
    setTabOrder(EVeh, LOper);
    setTabOrder(LOper, LBod);

    // Opening: providers wired first, then the lists, then the buffer.
    this->dm().ConfigurarProviders(this);
    colocar();
    m_ultimoOperario = 0;
    // The name is what the user sees; the code travels as the item's data.
    for (const auto &[codigo, nombre] : seguimiento::puntosDeControl(this->dm().Tramvel))
        LBod->addItem(nombre, codigo);
    for (const auto &[id, nombre] : seguimiento::operarios(this->dm().Tramvel))
        LOper->addItem(nombre, id);
    // Filling an empty combo box makes Qt select its first item. Clearing that before vincular()
    // keeps a point or operator nobody chose from standing as the selection when the fields are
    // bound.
    LBod->setCurrentIndex(-1);
    LOper->setCurrentIndex(-1);
    vincular(LBod, u"BODC_COD"_s);
    vincular(LOper, u"BDOP_ID"_s);
    vincular(EDoc, u"MVIN_NRODOC"_s);
    vincular(EVeh, u"MVIN_VEHICULO"_s);

    // A user whose point takes no entries hears it once, and the window does not open.
    trabajarEnPuntos(this->dm().sesion.punto_venta);
    Timer1.start();
}

// Label and control change together, so a row appears or disappears as a whole.
void Tfentrada::mostrarPunto(const seguimiento::PuntoControl &p)
{
    m_orden = p.orden;
    m_etiquetaDocumento->setVisible(p.documento);
    EDoc->setVisible(p.documento);
    m_etiquetaVehiculo->setVisible(p.vehiculo);
    EVeh->setVisible(p.vehiculo);
    m_etiquetaOperario->setVisible(p.operario);
    LOper->setVisible(p.operario);
}

void Tfentrada::campoCambiado(const QString &campo)
{
    if (campo == u"BDOP_ID"_s) {
        // The next record of this window inherits the operator chosen for this one.
        const QVariant op = CActivo.valor(campo);
        // A null is ignored, so emptying the field does not forget the operator. After 12 is
        // chosen, the next record starts with 12 even if the session's user is 7.
        if (!op.isNull())
            m_ultimoOperario = op.toInt();
        return;
    }
}

void Tfentrada::valoresIniciales()
{
    const Sesion &s = this->dm().sesion;
    // A user tied to a point gets that point and a locked selector. If there is neither a session
    // point nor a picked one, the field is left unset.
    if (s.punto_venta != 0) {
        CActivo.asignar(u"BODC_COD"_s, s.punto_venta);
        LBod->setEnabled(false);
    } else if (puntoElegido() != 0) {
        // The point picked in the selector stays for the next units.
        CActivo.asignar(u"BODC_COD"_s, puntoElegido());
    }
    // The remembered operator wins over the session's user; when both are 0 the field is not
    // written.
    if (m_ultimoOperario != 0)
        CActivo.asignar(u"BDOP_ID"_s, m_ultimoOperario);
    else if (s.vendedor != 0)
        CActivo.asignar(u"BDOP_ID"_s, s.vendedor);
}
