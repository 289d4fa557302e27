#include "seguimiento/ventanas/entrada.h"

#include "base/nucleo/dm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

Tfentrada::Tfentrada(Tfdm &dm, TfdmArt &articulos, QWidget *padre)
    : VentanaEscaneo(dm,
                     articulos,
                     seguimiento::Movimiento::Entrada,
                     QStringLiteral("Entrada producto"),
                     QSize(462, 275),
                     padre)
{
    setObjectName(QStringLiteral("fentrada"));
    LBod = new QComboBox(Formulario);
    LBod->setObjectName(QStringLiteral("LBod"));
    LOper = new QComboBox(Formulario);
    LOper->setObjectName(QStringLiteral("LOper"));
    EDoc = new QLineEdit(Formulario);
    EDoc->setObjectName(QStringLiteral("EDoc"));
    EDoc->setMaxLength(30);
    EVeh = new QLineEdit(Formulario);
    EVeh->setObjectName(QStringLiteral("EVeh"));
    EVeh->setMaxLength(8);
    Cod->setMaxLength(50);
    LDoc = new QLabel(QStringLiteral("Documento entrada:"), Formulario);
    LVeh = new QLabel(QStringLiteral("Vehículo salida:"), Formulario);
    LOperario = new QLabel(QStringLiteral("Operario:"), Formulario);

    auto *g = new QGridLayout(Formulario);
    g->addWidget(new QLabel(QStringLiteral("Bodega:"), Formulario), 0, 0);
    g->addWidget(LBod, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Fecha:"), Formulario), 1, 0);
    g->addWidget(Fecha, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Código:"), Formulario), 2, 0);
    g->addWidget(Cod, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Artículo:"), Formulario), 3, 0);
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
    vincular(LBod, QStringLiteral("BODC_COD"));
    vincular(LOper, QStringLiteral("BDOP_ID"));
    vincular(EDoc, QStringLiteral("MVIN_NRODOC"));
    vincular(EVeh, QStringLiteral("MVIN_VEHICULO"));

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
    if (campo == QLatin1String("BDOP_ID")) {
        // The next record of this window inherits the operator chosen for this one.
        const QVariant op = CActivo.valor(campo);
        if (!op.isNull())
            m_ultimoOperario = op.toInt();
        return;
    }
    if (campo != QLatin1String("BODC_COD") || m_cerrando)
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
        CActivo.asignar(QStringLiteral("BODC_COD"), s.punto_venta);
        LBod->setEnabled(false);
    } else if (m_punto != 0) {
        // The point picked in the selector stays for the next units.
        CActivo.asignar(QStringLiteral("BODC_COD"), m_punto);
    }
    if (m_ultimoOperario != 0)
        CActivo.asignar(QStringLiteral("BDOP_ID"), m_ultimoOperario);
    else if (s.vendedor != 0)
        CActivo.asignar(QStringLiteral("BDOP_ID"), s.vendedor);
}
