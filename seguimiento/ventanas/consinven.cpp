/*
 * Shows the units per article at a control point on a cut-off date and leads on to the detail of
 * one article. calcular() passes the filters to ExistenciasPunto and reopens CInventario, which
 * feeds the grid. The detail window gets its article and point through fields of the shared data
 * module, which must be filled before it is created because its constructor copies them.
 */
#include "seguimiento/ventanas/consinven.h"

#include "seguimiento/ventanas/consinvendet.h"
#include "seguimiento/ventanas/filtrosexistencias.h"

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

Tfconsinven::Tfconsinven(Tfdm &dm, int hermanas, QWidget *padre)
    : VentanaConsulta(dm, hermanas, padre)
    , m_datos(new seguimiento::ExistenciasPunto(dm.Tramvel, this))
    , m_hermanas(hermanas)
{
    setObjectName(u"fconsinven"_s);
    setWindowTitle(u"Consulta de Inventario"_s);
    // The filter widgets come from a helper shared with Tfconsinvendet, so a change there shows in
    // both windows.
    const seguimiento::FiltrosExistencias f = seguimiento::filtrosExistencias(this, dm);
    corte = f.corte;
    LBod = f.bodega;
    ckfiltro = f.filtro;
    buscar = new QLineEdit(this);
    buscar->setObjectName(u"Buscar"_s);
    buscar->setMaxLength(seguimiento::ExistenciasPunto::kLargoBusqueda);
    SBCalcula = botonDeBarra(this, u"SBCalcula"_s, u"F2:Calcula"_s);
    SBMovimiento = botonDeBarra(this, u"SBMovimiento"_s, u"F6:Movmto"_s);
    SBSalir = botonDeBarra(this, u"SBSalir"_s, u"Esc:Salir"_s);
    // m_modelo is null until this call sets it, so the column titles can only be given afterwards.
    grilla = nuevaRejilla(u"Grilla"_s,
                          m_datos->CInventario,
                          m_modelo,
                          seguimiento::kTituloExistencias,
                          seguimiento::kExportarExistencias);
    m_modelo->setTitulo(u"ARTICULO"_s, u"Artículo"_s);
    m_modelo->setTitulo(u"DESCRIPCION"_s, u"Descripción"_s);
    m_modelo->setTitulo(u"CANTIDAD"_s, u"Cantidad"_s);
    grilla->setNumerosFila(true);
    grilla->setSeleccionMultiple(true);
    grilla->setPie(u"CANTIDAD"_s, u"#,###"_s);

    auto *arriba = new QGridLayout;
    arriba->addWidget(new QLabel(u"Bodega:"_s, this), 0, 0);
    arriba->addWidget(LBod, 0, 1);
    arriba->addWidget(new QLabel(u"Corte:"_s, this), 0, 2);
    arriba->addWidget(corte, 0, 3);
    arriba->addWidget(new QLabel(u"Buscar:"_s, this), 1, 0);
    arriba->addWidget(buscar, 1, 1);
    arriba->addWidget(ckfiltro, 1, 3);
    auto *abajo = new QHBoxLayout;
    for (QPushButton *b : {SBCalcula, SBMovimiento, SBSalir})
        abajo->addWidget(b);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(grilla, 1);
    raiz->addLayout(abajo);

    m_dm.ConfigurarProviders(this);
    connect(SBCalcula, &QPushButton::clicked, this, &Tfconsinven::calcular);
    connect(SBMovimiento, &QPushButton::clicked, this, &Tfconsinven::verMovimiento);
    connect(SBSalir, &QPushButton::clicked, this, &Tfconsinven::salir);
    connect(ckfiltro, &QCheckBox::toggled, grilla, &Rejilla::setFiltrosVisibles);
    connect(grilla, &Rejilla::dobleClic, this, &Tfconsinven::dobleClic);
    asignarTecla(Qt::Key_F2, SBCalcula);
    asignarTecla(Qt::Key_F6, SBMovimiento);
    asignarTecla(Qt::Key_Escape, SBSalir);
    setControlInicial(grilla);
}

Tfconsinven::~Tfconsinven()
{
    desconectarControles();
}

QVariant Tfconsinven::bodega() const
{
    // With nothing selected the answer is a null value: calcular() refuses to go on with it, and
    // verMovimiento() hands it over as no point at all.
    return LBod->currentIndex() < 0 ? QVariant() : LBod->currentData();
}

void Tfconsinven::calcular()
{
    // Checked before anything is prepared, so the rows on screen stay as they were.
    if (bodega().isNull()) {
        m_dm.interlocutor().informacion(u"Debe indicar la bodega."_s);
        return;
    }
    // F2 can arrive while the date box still has the focus. Moving the focus away makes the box
    // finish a date being typed before it is read below.
    ckfiltro->setFocus();
    // Abortado ends the calculation quietly, with no message from here; other exceptions are
    // handed to ENoManejada().
    try {
        m_datos->preparar(bodega(), corte->date(), buscar->text());
        // Back on the article the user was on.
        reabrir(m_datos->CInventario, grilla, {u"ARTICULO"_s});
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void Tfconsinven::verMovimiento()
{
    const QDate c = corte->date();
    m_dm.periodo_desde = formatos::periodoMes(c).desde;
    // Taken from the row the grid is on, not from the selection, which can span several rows.
    m_dm.articulo_seleccionado =
        seguimiento::articuloDe(m_datos->CInventario, grilla->filaActual());
    // An empty optional keeps "no point chosen" apart from a point whose code is 0.
    m_dm.bodega_seleccionada =
        bodega().isNull() ? std::nullopt : std::optional<int>(bodega().toInt());
    // The fields above must be set by now, since the constructor reads them; only the date travels
    // as an argument. The sibling count grows by one per window opened from another: 0 here gives
    // 1 there.
    abrirHermana(new Tfconsinvendet(m_dm, m_hermanas + 1, c));
}

void Tfconsinven::dobleClic(int fila)
{
    // Uses the row that was double-clicked and the cut-off as it stands now, which may have
    // changed since the last calculation.
    seguimiento::entregarPeriodo(
        m_dm, corte->date(), seguimiento::articuloDe(m_datos->CInventario, fila));
}

void Tfconsinven::closeEvent(QCloseEvent *evento)
{
    // The data is closed first, then the base class carries on with the closing.
    m_datos->CInventario.cerrar();
    VentanaConsulta::closeEvent(evento);
}
