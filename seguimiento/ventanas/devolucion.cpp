/*
 * Sets up a scan window for returns, leaving the scanning itself to VentanaEscaneo. The
 * constructor builds the form, binds boxes to record fields, checks the user's point and then
 * resets the buffer; a refused point ends in a message and a closed window. The two overrides fill
 * a new record with the session's point and operator, and turn those codes into names through a
 * cache kept by this window.
 */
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
        auto *e = new QLineEdit(formulario);
        e->setObjectName(nombre);
        e->setReadOnly(lectura);
        if (lectura)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    cajaPunto = caja(u"EBod"_s, true);
    cajaOperario = caja(u"EOper"_s, true);
    cajaMotivo = caja(u"EMotivo"_s, false);
    cajaMotivo->setMaxLength(60);
    nombrePunto = new QLabel(formulario);
    nombrePunto->setObjectName(u"LNomBod"_s);
    nombreOperario = new QLabel(formulario);
    nombreOperario->setObjectName(u"LNomOper"_s);
    // The operator is the user's: kept, not shown.
    cajaOperario->setVisible(false);
    nombreOperario->setVisible(false);
    Cod->setMaxLength(50);

    auto *g = new QGridLayout(formulario);
    g->addWidget(new QLabel(u"Bodega:"_s, formulario), 0, 0);
    g->addWidget(cajaPunto, 0, 1);
    g->addWidget(nombrePunto, 0, 2);
    g->addWidget(new QLabel(u"Fecha:"_s, formulario), 1, 0);
    g->addWidget(fecha, 1, 1);
    g->addWidget(new QLabel(u"Motivo:"_s, formulario), 2, 0);
    g->addWidget(cajaMotivo, 2, 1, 1, 2);
    g->addWidget(new QLabel(u"Código:"_s, formulario), 3, 0);
    g->addWidget(Cod, 3, 1, 1, 2);
    g->addWidget(new QLabel(u"Artículo:"_s, formulario), 4, 0);
    g->addWidget(articulo, 4, 1);
    g->addWidget(Edit1, 4, 2);
    g->addWidget(cajaOperario, 5, 1);
    g->addWidget(nombreOperario, 5, 2);
    setTabOrder(cajaMotivo, Cod);

    // `this->` is needed because the constructor's parameter `dm` hides the accessor of the same
    // name.
    this->dm().ConfigurarProviders(this);
    colocar();
    vincular(cajaPunto, kPunto);
    vincular(cajaOperario, kOperario);
    vincular(cajaMotivo, u"MVIN_MOTIVODEV"_s);
    const int punto = this->dm().sesion.punto_venta;
    QString rechazo;
    if (punto != 0) {
        // An empty text means the point is accepted. With point 0 neither the check nor the
        // destination lookup is made, and the text stays empty.
        rechazo = escaneo().rechazoDelPunto(punto, true);
        escaneo().destinoDevolucion(punto); // read now: scans go on without the server
    }
    reiniciarBuffer();
    // The refusal is held back until the buffer has been reset, so the message and the closing
    // come when the window is fully set up.
    if (!rechazo.isEmpty()) {
        mensaje(rechazo);
        cerrarVentana();
    }
    Timer1.start();
}

Tfdevolucion::~Tfdevolucion()
{
    // Done here, while the name caches still exist; the child controls are deleted later by the
    // base classes.
    desconectarControles();
}

void Tfdevolucion::valoresIniciales()
{
    const Sesion &s = dm().sesion;
    // The point is written even when it is 0, whereas an operator of 0 leaves the field untouched.
    CActivo.asignar(kPunto, s.punto_venta);
    if (s.vendedor != 0)
        CActivo.asignar(kOperario, s.vendedor);
}

void Tfdevolucion::campoCambiado(const QString &campo)
{
    // Every record sets both again: the names are read once per window, not once per scan.
    auto nombre = [](QHash<int, QString> &nombres, int clave, auto leer) {
        // With point 5, the first record calls nom_bodega(5) and stores the answer; later records
        // find it in the hash. An empty name is kept as well, and a lookup that throws stores
        // nothing, so it is tried again next time. The text is returned by value, so later inserts
        // cannot disturb it.
        auto it = nombres.constFind(clave);
        if (it == nombres.cend())
            it = nombres.insert(clave, leer(clave));
        return *it;
    };
    if (campo == kPunto)
        nombrePunto->setText(nombre(m_puntos, CActivo.valor(kPunto).toInt(), [this](int c) {
            return m_ctrinv.nom_bodega(c);
        }));
    else if (campo == kOperario)
        nombreOperario->setText(nombre(m_operarios,
                                       CActivo.valor(kOperario).toInt(),
                                       [this](int c) { return m_ctrinv.nom_operario(c); }));
}
