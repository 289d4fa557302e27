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
    LBod = new QComboBox(Formulario);
    LBod->setObjectName(u"LBod"_s);
    LOper = new QComboBox(Formulario);
    LOper->setObjectName(u"LOper"_s);
    EDoc = new QLineEdit(Formulario);
    EDoc->setObjectName(u"EDoc"_s);
    EDoc->setMaxLength(30);
    EVeh = new QLineEdit(Formulario);
    EVeh->setObjectName(u"EVeh"_s);
    EVeh->setMaxLength(8);
    Cod->setMaxLength(50);
    LDoc = new QLabel(u"Documento entrada:"_s, Formulario);
    LVeh = new QLabel(u"Vehículo salida:"_s, Formulario);
    LOperario = new QLabel(u"Operario:"_s, Formulario);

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
    g->addWidget(LDoc, 4, 0);
    g->addWidget(EDoc, 4, 1);
    g->addWidget(LVeh, 5, 0);
    g->addWidget(EVeh, 5, 1);
    g->addWidget(LOperario, 6, 0);
    g->addWidget(LOper, 6, 1, 1, 2);
    setTabOrder(Cod, EDoc);
    setTabOrder(EDoc, EVeh);
    setTabOrder(EVeh, LOper);
    setTabOrder(LOper, LBod);

    // Opening: providers wired first, then the lists, then the buffer.
    this->dm().ConfigurarProviders(this);
    colocar();
    m_ultimoOperario = 0;
    for (const auto &[codigo, nombre] : seguimiento::puntosDeControl(this->dm().Tramvel))
        LBod->addItem(nombre, codigo);
    for (const auto &[id, nombre] : seguimiento::operarios(this->dm().Tramvel))
        LOper->addItem(nombre, id);
    LBod->setCurrentIndex(-1);
    LOper->setCurrentIndex(-1);
    vincular(LBod, u"BODC_COD"_s);
    vincular(LOper, u"BDOP_ID"_s);
    vincular(EDoc, u"MVIN_NRODOC"_s);
    vincular(EVeh, u"MVIN_VEHICULO"_s);

    // A user whose point takes no entries hears it once, and the window does not open.
    const int punto = this->dm().sesion.punto_venta;
    const QString rechazo = punto != 0 ? escaneo().rechazoDelPunto(punto, true) : QString();
    m_cerrando = !rechazo.isEmpty();
    reiniciarBuffer();
    if (m_cerrando) {
        mensaje(rechazo);
        cerrarVentana();
    } else if (punto != 0) {
        aplicarPunto(punto);
    }
    Timer1.start();
}

bool Tfentrada::aplicarPunto(int punto)
{
    const seguimiento::PuntoControl p = escaneo().punto(punto);
    m_orden = p.orden;
    LDoc->setVisible(p.documento);
    EDoc->setVisible(p.documento);
    LVeh->setVisible(p.vehiculo);
    EVeh->setVisible(p.vehiculo);
    LOperario->setVisible(p.operario);
    LOper->setVisible(p.operario);
    return escaneo().rechazoDelPunto(punto).isEmpty();
}

void Tfentrada::campoCambiado(const QString &campo)
{
    if (campo == u"BDOP_ID"_s) {
        // The next record of this window inherits the operator chosen for this one.
        const QVariant op = CActivo.valor(campo);
        if (!op.isNull())
            m_ultimoOperario = op.toInt();
        return;
    }
    if (campo != u"BODC_COD"_s || m_cerrando)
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

void Tfentrada::valoresIniciales()
{
    const Sesion &s = this->dm().sesion;
    if (s.punto_venta != 0) {
        CActivo.asignar(u"BODC_COD"_s, s.punto_venta);
        LBod->setEnabled(false);
    } else if (m_punto != 0) {
        // The point picked in the selector stays for the next units.
        CActivo.asignar(u"BODC_COD"_s, m_punto);
    }
    if (m_ultimoOperario != 0)
        CActivo.asignar(u"BDOP_ID"_s, m_ultimoOperario);
    else if (s.vendedor != 0)
        CActivo.asignar(u"BDOP_ID"_s, s.vendedor);
}
