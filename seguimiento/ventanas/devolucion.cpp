#include "seguimiento/ventanas/devolucion.h"

#include "base/nucleo/dm.h"
#include "seguimiento/reglas/dmctrinv.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
const QString kPunto = u"BODC_COD"_s;
const QString kOperario = u"BDOP_ID"_s;
} // namespace

Tfdevolucion::Tfdevolucion(Tfdm &dm, TfdmArt &articulos, Tdmctrinv &ctrinv, QWidget *padre)
    : VentanaEscaneo(dm,
                     articulos,
                     seguimiento::Movimiento::Devolucion,
                     u"Devolución producto"_s,
                     QSize(462, 255),
                     padre)
    , m_ctrinv(ctrinv)
{
    setObjectName(u"fdevolucion"_s);
    auto caja = [this](const QString &nombre, bool lectura) {
        auto *e = new QLineEdit(Formulario);
        e->setObjectName(nombre);
        e->setReadOnly(lectura);
        if (lectura)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    EBod = caja(u"EBod"_s, true);
    EOper = caja(u"EOper"_s, true);
    EMotivo = caja(u"EMotivo"_s, false);
    EMotivo->setMaxLength(60);
    LNomBod = new QLabel(Formulario);
    LNomBod->setObjectName(u"LNomBod"_s);
    LNomOper = new QLabel(Formulario);
    LNomOper->setObjectName(u"LNomOper"_s);
    // The operator is the user's: kept, not shown.
    EOper->setVisible(false);
    LNomOper->setVisible(false);
    Cod->setMaxLength(50);

    auto *g = new QGridLayout(Formulario);
    g->addWidget(new QLabel(u"Bodega:"_s, Formulario), 0, 0);
    g->addWidget(EBod, 0, 1);
    g->addWidget(LNomBod, 0, 2);
    g->addWidget(new QLabel(u"Fecha:"_s, Formulario), 1, 0);
    g->addWidget(Fecha, 1, 1);
    g->addWidget(new QLabel(u"Motivo:"_s, Formulario), 2, 0);
    g->addWidget(EMotivo, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Código:"_s, Formulario), 3, 0);
    g->addWidget(Cod, 3, 1, 1, 2);
    g->addWidget(new QLabel(u"Artículo:"_s, Formulario), 4, 0);
    g->addWidget(Articulo, 4, 1);
    g->addWidget(Edit1, 4, 2);
    g->addWidget(EOper, 5, 1);
    g->addWidget(LNomOper, 5, 2);
    setTabOrder(EMotivo, Cod);

    this->dm().ConfigurarProviders(this);
    colocar();
    vincular(EBod, kPunto);
    vincular(EOper, kOperario);
    vincular(EMotivo, u"MVIN_MOTIVODEV"_s);
    const int punto = this->dm().sesion.punto_venta;
    QString rechazo;
    if (punto != 0) {
        rechazo = escaneo().rechazoDelPunto(punto, true);
        escaneo().destinoDevolucion(punto); // read now: scans go on without the server
    }
    reiniciarBuffer();
    if (!rechazo.isEmpty()) {
        mensaje(rechazo);
        cerrarVentana();
    }
    Timer1.start();
}

Tfdevolucion::~Tfdevolucion()
{
    desconectarControles();
}

void Tfdevolucion::valoresIniciales()
{
    const Sesion &s = dm().sesion;
    CActivo.asignar(kPunto, s.punto_venta);
    if (s.vendedor != 0)
        CActivo.asignar(kOperario, s.vendedor);
}

void Tfdevolucion::campoCambiado(const QString &campo)
{
    // Every record sets both again: the names are read once per window, not once per scan.
    auto nombre = [](QHash<int, QString> &nombres, int clave, auto leer) {
        auto it = nombres.constFind(clave);
        if (it == nombres.cend())
            it = nombres.insert(clave, leer(clave));
        return *it;
    };
    if (campo == kPunto)
        LNomBod->setText(nombre(m_puntos, CActivo.valor(kPunto).toInt(), [this](int c) {
            return m_ctrinv.nom_bodega(c);
        }));
    else if (campo == kOperario)
        LNomOper->setText(nombre(m_operarios, CActivo.valor(kOperario).toInt(), [this](int c) {
            return m_ctrinv.nom_operario(c);
        }));
}
