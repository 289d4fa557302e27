#include "seguimiento/ventanas/consinven.h"

#include "base/comun/formatos.h"
#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/registromovimiento.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitulo = u"Movimiento Consolidado Mensual"_s;
const QString kExportar = u"Inventario"_s;

/// What both stock windows have above their grid: "Corte:" (today), the control points
/// (none chosen) and "Habilitar filtros".
struct Filtros
{
    QDateEdit *corte;
    QComboBox *bodega;
    QCheckBox *filtro;
};

Filtros filtros(QWidget *w, Tfdm &dm)
{
    Filtros f{new QDateEdit(QDate::currentDate(), w), new QComboBox(w), new QCheckBox(w)};
    f.corte->setObjectName(u"Corte"_s);
    f.corte->setDisplayFormat(u"yyyy/MM/dd"_s);
    f.corte->setCalendarPopup(true);
    f.bodega->setObjectName(u"LBod"_s);
    for (const auto &[codigo, nombre] : seguimiento::puntosDeControl(dm.Tramvel))
        f.bodega->addItem(nombre, codigo);
    f.bodega->setCurrentIndex(-1);
    f.filtro->setText(u"Habilitar filtros"_s);
    f.filtro->setObjectName(u"ckfiltro"_s);
    return f;
}

/// A double click hands the month of the cut-off date and the article to windows opened
/// later.
void entregarPeriodo(Tfdm &dm, const QDate &corte, const QString &articulo)
{
    const formatos::PeriodoMes mes = formatos::periodoMes(corte);
    dm.periodo_desde = mes.desde;
    dm.periodo_hasta = mes.hasta;
    dm.articulo_seleccionado = articulo;
}

QString articuloDe(const datos::ConjuntoDatos &c, int fila)
{
    if (!c.abierto() || fila < 0 || fila >= c.filas())
        return {};
    return c.valor(fila, c.indiceCampo(u"ARTICULO"_s)).toString();
}

} // namespace

Tfconsinven::Tfconsinven(Tfdm &dm, int hermanas, QWidget *padre)
    : VentanaConsulta(dm, hermanas, padre)
    , m_datos(new seguimiento::ExistenciasPunto(dm.Tramvel, this))
    , m_hermanas(hermanas)
{
    setObjectName(u"fconsinven"_s);
    setWindowTitle(u"Consulta de Inventario"_s);
    const Filtros f = filtros(this, dm);
    Corte = f.corte;
    LBod = f.bodega;
    ckfiltro = f.filtro;
    Buscar = new QLineEdit(this);
    Buscar->setObjectName(u"Buscar"_s);
    Buscar->setMaxLength(seguimiento::ExistenciasPunto::kLargoBusqueda);
    SBCalcula = botonDeBarra(this, u"SBCalcula"_s, u"F2:Calcula"_s);
    SBMovimiento = botonDeBarra(this, u"SBMovimiento"_s, u"F6:Movmto"_s);
    SBSalir = botonDeBarra(this, u"SBSalir"_s, u"Esc:Salir"_s);
    Grilla = nuevaRejilla(u"Grilla"_s, m_datos->CInventario, m_modelo, kTitulo, kExportar);
    m_modelo->setTitulo(u"ARTICULO"_s, u"Artículo"_s);
    m_modelo->setTitulo(u"DESCRIPCION"_s, u"Descripción"_s);
    m_modelo->setTitulo(u"CANTIDAD"_s, u"Cantidad"_s);
    Grilla->setNumerosFila(true);
    Grilla->setSeleccionMultiple(true);
    Grilla->setPie(u"CANTIDAD"_s, u"#,###"_s);

    auto *arriba = new QGridLayout;
    arriba->addWidget(new QLabel(u"Bodega:"_s, this), 0, 0);
    arriba->addWidget(LBod, 0, 1);
    arriba->addWidget(new QLabel(u"Corte:"_s, this), 0, 2);
    arriba->addWidget(Corte, 0, 3);
    arriba->addWidget(new QLabel(u"Buscar:"_s, this), 1, 0);
    arriba->addWidget(Buscar, 1, 1);
    arriba->addWidget(ckfiltro, 1, 3);
    auto *abajo = new QHBoxLayout;
    for (QPushButton *b : {SBCalcula, SBMovimiento, SBSalir})
        abajo->addWidget(b);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(Grilla, 1);
    raiz->addLayout(abajo);

    m_dm.ConfigurarProviders(this);
    connect(SBCalcula, &QPushButton::clicked, this, &Tfconsinven::F2Calcula);
    connect(SBMovimiento, &QPushButton::clicked, this, &Tfconsinven::F6Movimiento);
    connect(SBSalir, &QPushButton::clicked, this, &Tfconsinven::salir);
    connect(ckfiltro, &QCheckBox::toggled, Grilla, &Rejilla::setFiltrosVisibles);
    connect(Grilla, &Rejilla::dobleClic, this, &Tfconsinven::dobleClic);
    asignarTecla(Qt::Key_F2, SBCalcula);
    asignarTecla(Qt::Key_F6, SBMovimiento);
    asignarTecla(Qt::Key_Escape, SBSalir);
    setControlInicial(Grilla);
}

Tfconsinven::~Tfconsinven()
{
    desconectarControles();
}

QVariant Tfconsinven::bodega() const
{
    return LBod->currentIndex() < 0 ? QVariant() : LBod->currentData();
}

void Tfconsinven::F2Calcula()
{
    if (bodega().isNull()) {
        m_dm.interlocutor().informacion(u"Debe indicar la bodega."_s);
        return;
    }
    ckfiltro->setFocus();
    try {
        m_datos->preparar(bodega(), Corte->date(), Buscar->text());
        // Back on the article the user was on.
        reabrir(m_datos->CInventario, Grilla, {u"ARTICULO"_s});
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void Tfconsinven::F6Movimiento()
{
    const QDate c = Corte->date();
    m_dm.periodo_desde = formatos::periodoMes(c).desde;
    m_dm.articulo_seleccionado = articuloDe(m_datos->CInventario, Grilla->filaActual());
    m_dm.bodega_seleccionada =
        bodega().isNull() ? std::nullopt : std::optional<int>(bodega().toInt());
    abrirHermana(new Tfconsinvendet(m_dm, m_hermanas + 1, c));
}

void Tfconsinven::dobleClic(int fila)
{
    entregarPeriodo(m_dm, Corte->date(), articuloDe(m_datos->CInventario, fila));
}

void Tfconsinven::closeEvent(QCloseEvent *evento)
{
    m_datos->CInventario.cerrar();
    VentanaConsulta::closeEvent(evento);
}

Tfconsinvendet::Tfconsinvendet(Tfdm &dm, int hermanas, const QDate &corte, QWidget *padre)
    : VentanaConsulta(dm, hermanas, padre)
    , m_datos(new seguimiento::ExistenciasPunto(dm.Tramvel, this))
    , m_articulo(dm.articulo_seleccionado)
    , m_punto(dm.bodega_seleccionada)
{
    setObjectName(u"fconsinvendet"_s);
    setWindowTitle(u"Consulta de Inventario"_s);
    const Filtros f = filtros(this, dm);
    Corte = f.corte;
    Corte->setDate(corte);
    LBod = f.bodega;
    ckfiltro = f.filtro;
    SBCalcula = botonDeBarra(this, u"SBCalcula"_s, u"F2:Calcula"_s);
    SBSalir = botonDeBarra(this, u"SBSalir"_s, u"Esc:Salir"_s);
    Grilla = nuevaRejilla(u"Grilla"_s, m_datos->CInventarioDet, m_modelo, kTitulo, kExportar);
    Grilla->setNumerosFila(true);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(u"Bodega:"_s, this));
    arriba->addWidget(LBod, 1);
    arriba->addWidget(new QLabel(u"Corte:"_s, this));
    arriba->addWidget(Corte);
    arriba->addWidget(ckfiltro);
    auto *abajo = new QHBoxLayout;
    for (QPushButton *b : {SBCalcula, SBSalir})
        abajo->addWidget(b);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(Grilla, 1);
    raiz->addLayout(abajo);

    m_dm.ConfigurarProviders(this);
    connect(SBCalcula, &QPushButton::clicked, this, &Tfconsinvendet::F2Calcula);
    connect(SBSalir, &QPushButton::clicked, this, &Tfconsinvendet::salir);
    connect(ckfiltro, &QCheckBox::toggled, Grilla, &Rejilla::setFiltrosVisibles);
    connect(Grilla, &Rejilla::dobleClic, this, [this](int fila) {
        entregarPeriodo(m_dm, Corte->date(), articuloDe(m_datos->CInventarioDet, fila));
    });
    asignarTecla(Qt::Key_F2, SBCalcula);
    asignarTecla(Qt::Key_Escape, SBSalir);
    historiaConF8(Grilla, m_datos->CInventarioDet, u"CODIGO"_s);
    setControlInicial(Grilla);
}

Tfconsinvendet::~Tfconsinvendet()
{
    desconectarControles();
}

void Tfconsinvendet::activada()
{
    // Read once, for what was handed over when the window was made; coming back to the
    // window keeps what it shows.
    if (m_leida)
        return;
    m_leida = true;
    LBod->setCurrentIndex(m_punto ? LBod->findData(*m_punto) : -1);
    F2Calcula();
    Grilla->setFocus();
}

void Tfconsinvendet::F2Calcula()
{
    ckfiltro->setFocus();
    const QVariant punto =
        LBod->currentIndex() < 0 ? QVariant(QMetaType::fromType<int>()) : LBod->currentData();
    try {
        m_datos->prepararDetalle(punto, Corte->date(), m_articulo);
        reabrir(m_datos->CInventarioDet, Grilla, {u"CODIGO"_s});
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void Tfconsinvendet::closeEvent(QCloseEvent *evento)
{
    m_datos->CInventarioDet.cerrar();
    VentanaConsulta::closeEvent(evento);
}
