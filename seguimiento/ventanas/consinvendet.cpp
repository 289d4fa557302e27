/*
 * Lists the units behind one article's stock at a cut-off date. Article and point are copied from
 * the shared data module on construction, so later changes there do not reach this window. Its
 * first activation selects the point and calculates; after that F2 recalculates with the point and
 * date on screen, but for the same article.
 */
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

Tfconsinvendet::Tfconsinvendet(Tfdm &dm, int hermanas, const QDate &fechaCorte, QWidget *padre)
    : VentanaConsulta(dm, hermanas, padre)
    , m_datos(new seguimiento::ExistenciasPunto(dm.Tramvel, this))
    , m_articulo(dm.articulo_seleccionado)
    , m_punto(dm.bodega_seleccionada)
{
    setObjectName(u"fconsinvendet"_s);
    setWindowTitle(u"Consulta de Inventario"_s);
    const seguimiento::FiltrosExistencias f = seguimiento::filtrosExistencias(this, dm);
    corte = f.corte;
    // Replaces the date the shared filter helper left in the box, so the detail opens on the
    // caller's cut-off.
    corte->setDate(fechaCorte);
    LBod = f.bodega;
    ckfiltro = f.filtro;
    SBCalcula = botonDeBarra(this, u"SBCalcula"_s, u"F2:Calcula"_s);
    SBSalir = botonDeBarra(this, u"SBSalir"_s, u"Esc:Salir"_s);
    grilla = nuevaRejilla(u"Grilla"_s,
                          m_datos->CInventarioDet,
                          m_modelo,
                          seguimiento::kTituloExistencias,
                          seguimiento::kExportarExistencias);
    grilla->setNumerosFila(true);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(u"Bodega:"_s, this));
    arriba->addWidget(LBod, 1);
    arriba->addWidget(new QLabel(u"Corte:"_s, this));
    arriba->addWidget(corte);
    arriba->addWidget(ckfiltro);
    auto *abajo = new QHBoxLayout;
    for (QPushButton *b : {SBCalcula, SBSalir})
        abajo->addWidget(b);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(grilla, 1);
    raiz->addLayout(abajo);

    m_dm.ConfigurarProviders(this);
    connect(SBCalcula, &QPushButton::clicked, this, &Tfconsinvendet::calcular);
    connect(SBSalir, &QPushButton::clicked, this, &Tfconsinvendet::salir);
    connect(ckfiltro, &QCheckBox::toggled, grilla, &Rejilla::setFiltrosVisibles);
    // The date is read at the moment of the double click, not when connecting, so a changed
    // cut-off is the one handed over.
    connect(grilla, &Rejilla::dobleClic, this, [this](int fila) {
        seguimiento::entregarPeriodo(
            m_dm, corte->date(), seguimiento::articuloDe(m_datos->CInventarioDet, fila));
    });
    asignarTecla(Qt::Key_F2, SBCalcula);
    asignarTecla(Qt::Key_Escape, SBSalir);
    historiaConF8(grilla, m_datos->CInventarioDet, u"CODIGO"_s);
    setControlInicial(grilla);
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
    // Set before calculating, so an activation that arrives while calcular() is still running does
    // not start a second one.
    m_leida = true;
    // findData() gives -1 for a point that is not in the list, so an unknown point and no point
    // both leave the box without a selection.
    LBod->setCurrentIndex(m_punto ? LBod->findData(*m_punto) : -1);
    calcular();
    // calcular() moved the focus to the filter check box; this brings it to the rows.
    grilla->setFocus();
}

void Tfconsinvendet::calcular()
{
    // Takes the focus off the date box so that a date still being typed is completed before it is
    // read.
    ckfiltro->setFocus();
    // Without a point the calculation still runs, whereas Tfconsinven refuses. The null carries
    // the type int, so the parameter keeps its type even when it has no value.
    const QVariant punto =
        LBod->currentIndex() < 0 ? QVariant(QMetaType::fromType<int>()) : LBod->currentData();
    try {
        m_datos->prepararDetalle(punto, corte->date(), m_articulo);
        // The unit code identifies the row here, as one article can fill many rows.
        reabrir(m_datos->CInventarioDet, grilla, {u"CODIGO"_s});
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void Tfconsinvendet::closeEvent(QCloseEvent *evento)
{
    // Closes the detail data before the base class goes on with the closing.
    m_datos->CInventarioDet.cerrar();
    VentanaConsulta::closeEvent(evento);
}
