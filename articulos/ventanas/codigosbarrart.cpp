/*
 * Shows the unit codes of one article in a pivot and lets the user step through the rows. The
 * constructor takes the article from the shared data module and wires the controls; activation, F2
 * and its button lead to recargar, which reads rows and layout and fills the pivot. The
 * navigator's steps go to mover, which keeps the dataset's current row and the cell shown in the
 * pivot on the same index, m_fila. A failed read sets a flag that makes the next activation skip
 * its reload.
 */
#include "articulos/ventanas/codigosbarrart.h"

#include "articulos/reglas/seriales.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "widgets/navegador.h"
#include "widgets/paneldegradado.h"
#include "widgets/pivote/tabladinamica.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

Tfcodigosbarrart::Tfcodigosbarrart(Tfdm &dm, QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
    , m_datos(new articulos::SerialesArticulo(dm.Tramvel, dm.articulo_barras, this))
{
    setObjectName(u"fcodigosbarrart"_s);
    setWindowTitle(u"Códigos de barras"_s);
    pivote = new TablaDinamica(this);
    pivote->setObjectName(u"Pivote"_s);
    nav = new Navegador(
        [this](Rejilla::Paso paso) {
            switch (paso) {
            case Rejilla::Paso::Primera:
                mover(-2);
                break;
            case Rejilla::Paso::Anterior:
                mover(-1);
                break;
            case Rejilla::Paso::Siguiente:
                mover(1);
                break;
            case Rejilla::Paso::Ultima:
                mover(2);
                break;
            }
        },
        false,
        this);
    auto *botonera = new PanelDegradado(this);
    botonera->setObjectName(u"Panel1"_s);
    botonera->setFixedHeight(44);
    botonera->setColorVentana(dm.sesion.color_final_ventana);
    SBCalcula = botonDeBarra(botonera, u"SBCalcula"_s, u"F2:Calcula"_s);
    SBSalir = botonDeBarra(botonera, u"SBSalir"_s, u"Esc:Salir"_s);
    auto *barra = new QHBoxLayout(botonera);
    barra->addWidget(nav);
    barra->addStretch();
    barra->addWidget(SBCalcula);
    barra->addWidget(SBSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(pivote, 1);
    raiz->addWidget(botonera);

    connect(SBCalcula, &QPushButton::clicked, this, &Tfcodigosbarrart::recargar);
    connect(SBSalir, &QPushButton::clicked, this, &Tfcodigosbarrart::cerrarVentana);
    asignarTecla(Qt::Key_F2, SBCalcula);
    asignarTecla(Qt::Key_Escape, SBSalir);
    setControlInicial(pivote);
    colocarCentrada({980, 480});

    m_dm.ConfigurarProviders(this);
    // Cleared after m_datos was built from it in the initialiser list; clearing it earlier would
    // leave this window without its article.
    m_dm.articulo_barras.clear();
    resize(980, 480);
}

Tfcodigosbarrart::~Tfcodigosbarrart()
{
    desconectarControles();
}

QString Tfcodigosbarrart::archivoDisposicion(const QString &carpeta)
{
    return QDir(carpeta).filePath(u"Inventario/Reportes/seriales.mds"_s);
}

const QString &Tfcodigosbarrart::articulo() const
{
    return m_datos->articulo();
}

void Tfcodigosbarrart::activada()
{
    // Coming back from the error box of a failed reload is no reason to fail again: the
    // box would come back each time it closed.
    if (std::exchange(m_trasError, false))
        return;
    recargar();
}

// Forgets the current row first, because the index belongs to the old rows. With m_fila at -1,
// Siguiente lands on row 0, and so does Anterior, since -2 is clamped to 0.
void Tfcodigosbarrart::recargar()
{
    m_fila = -1;
    try {
        m_datos->leer();
        const pivote::Disposicion d =
            pivote::Disposicion::leer(archivoDisposicion(m_dm.Diraplicacion()));
        pivote->cargar(m_datos->campos(), m_datos->filas(), d);
    } catch (const std::exception &e) {
        pivote->limpiar();
        // Set before the error is reported, so that an activation arriving while the message
        // closes already finds it.
        m_trasError = true;
        m_dm.ENoManejada(e);
    }
}

// Steps of -2 and 2 mean first and last row; the others are added to m_fila and clamped. With 5
// rows, a step of 1 from row 4 stays on 4.
void Tfcodigosbarrart::mover(int paso)
{
    const int n = m_datos->CArticuloBarras.filas();
    if (n == 0)
        return;
    if (paso == -2)
        m_fila = 0;
    else if (paso == 2)
        m_fila = n - 1;
    else
        m_fila = std::clamp(m_fila + paso, 0, n - 1);
    m_datos->CArticuloBarras.irA(m_fila);
    pivote->mostrarFila(m_fila);
}
