/*
 * Lists the remissions of one trip over the shared CRemisiones set and lets the user walk through
 * and remove them. abrir reads the set for a trip; the grid and the navigator buttons move its
 * current row. quitar deletes only in the set, and the change stays pending until refrescar or
 * closeEvent applies it. Closing also tells the trip closing panel, through guardadas, to rebuild
 * itself.
 */
#include "seguimiento/ventanas/panelremisiones.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/viajes.h"
#include "widgets/rejilla/rejilla.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kNumRem = u"NumRem"_s;
/// Type of a sales remission among the document types.
constexpr int kRemisionVenta = 32;

} // namespace

PanelRemisiones::PanelRemisiones(QWidget *ventana, Tfdm &dm, seguimiento::ViajesDespacho &viajes)
    : PanelViaje(
          ventana, dm, viajes, u"PanelRemisiones"_s, u"Remisiones seleccionadas"_s, {360, 260})
{
    // Each line shows its remission's printed number.
    auto &remisiones = viajes.CRemisiones;
    // The printed number is a calculated field added to the shared set itself, so it exists before
    // the model is built over it and quitar can read it like a stored one.
    datos::DefCampo numero;
    numero.nombre = kNumRem;
    numero.tamano = 12;
    remisiones.agregarCampoCalculado(numero);
    // Works out one row's number from its VIDR_IDREM. The session is captured by reference, so it
    // must outlive the set's use of this function.
    remisiones.alCalcularCampos = [&dm](const datos::ConjuntoDatos &c, QVariantList &fila) {
        fila[c.indiceCampo(kNumRem)] =
            dm.num_documento(kRemisionVenta, fila.value(c.indiceCampo(u"VIDR_IDREM"_s)).toInt());
    };
    m_grilla = new Rejilla(this);
    m_grilla->setObjectName(u"GrillaRemisiones"_s);
    auto *modelo = new datos::ModeloConjunto(&remisiones, this);
    modelo->setTitulo(u"VIDR_IDREM"_s, u"Id"_s);
    m_grilla->setModelo(modelo);
    m_grilla->setSoloLectura(true);
    m_grilla->setColumnas({u"VIDR_IDREM"_s, kNumRem});
    // Keeps the set's current row on the grid's. The range test drops row numbers that do not
    // exist, such as -1 for no row, and the last test avoids moving to the row already current.
    connect(m_grilla, &Rejilla::filaActualCambiada, &remisiones, [&remisiones](int f) {
        if (remisiones.abierto() && f >= 0 && f < remisiones.filas() && f != remisiones.fila())
            remisiones.irA(f);
    });

    QPushButton *primero = boton(u"NavPrimero"_s, u"|<"_s, this);
    QPushButton *anterior = boton(u"NavAnterior"_s, u"<"_s, this);
    QPushButton *siguiente = boton(u"NavSiguiente"_s, u">"_s, this);
    QPushButton *ultimo = boton(u"NavUltimo"_s, u">|"_s, this);
    QPushButton *eliminar = boton(u"NavEliminar"_s, u"Eliminar"_s, this);
    QPushButton *refrescar = boton(u"NavRefrescar"_s, u"Refrescar"_s, this);
    auto *navegador = new QHBoxLayout;
    for (QPushButton *b : {primero, anterior, siguiente, ultimo, eliminar, refrescar})
        navegador->addWidget(b);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(navegador);
    columna->addWidget(m_grilla);

    // The destination functions are passed as plain function pointers, so these inner lambdas
    // cannot capture anything; the row and the count come as arguments.
    connect(primero, &QPushButton::clicked, this, [this] { mover([](int, int) { return 0; }); });
    connect(
        anterior, &QPushButton::clicked, this, [this] { mover([](int a, int) { return a - 1; }); });
    connect(siguiente, &QPushButton::clicked, this, [this] {
        mover([](int a, int) { return a + 1; });
    });
    connect(
        ultimo, &QPushButton::clicked, this, [this] { mover([](int, int n) { return n - 1; }); });
    connect(eliminar, &QPushButton::clicked, this, &PanelRemisiones::quitar);
    connect(refrescar, &QPushButton::clicked, this, &PanelRemisiones::refrescar);
}

void PanelRemisiones::abrir(int viaje)
{
    try {
        m_viaje = viaje;
        auto &c = viajes().CRemisiones;
        // The set is closed before the trip parameter changes, so opening it runs the read for the
        // new trip.
        c.cerrar();
        c.setParametros({m_viaje});
        c.abrir();
        mostrar();
    } catch (const std::exception &e) {
        fallo(e);
    }
}

// Clamps the answer to the existing rows, so the buttons need no limits of their own. With 3 rows,
// "next" on row 2 asks for 3 and stays on 2, and "previous" on row 0 asks for -1 and stays on 0.
// An empty or closed set is left alone, as the upper limit would be -1.
void PanelRemisiones::mover(int (*destino)(int actual, int filas))
{
    const auto &c = viajes().CRemisiones;
    if (c.abierto() && c.filas() > 0)
        m_grilla->irAFila(std::clamp(destino(m_grilla->filaActual(), c.filas()), 0, c.filas() - 1));
}

void PanelRemisiones::quitar()
{
    auto &c = viajes().CRemisiones;
    const int fila = m_grilla->filaActual();
    if (!c.abierto() || fila < 0 || fila >= c.filas())
        return;
    try {
        // The set is placed on the grid's row first, since both the number in the question and
        // borrar() act on the set's current row.
        c.irA(fila);
        if (dm().interlocutor().pregunta(u"Desea quitar la remisión "_s +
                                         c.valor(kNumRem).toString() + u" del viaje ?"_s))
            c.borrar();
    } catch (const std::exception &e) {
        fallo(e);
    }
}

void PanelRemisiones::refrescar()
{
    auto &c = viajes().CRemisiones;
    try {
        // What was deleted is stored first: a refresh never brings a deleted line back.
        if (c.abierto() && c.hayCambios() && c.aplicarCambios(0) != 0)
            return;
        abrir(m_viaje);
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        fallo(e);
    }
}

// Pending deletions are applied before the set closes, and guardadas goes out after that, so its
// receiver finds them already handled. An exception skips the signal but not the base class's
// close at the end.
void PanelRemisiones::closeEvent(QCloseEvent *evento)
{
    auto &c = viajes().CRemisiones;
    try {
        if (c.abierto() && c.hayCambios())
            c.aplicarCambios(0);
        c.cerrar();
        emit guardadas();
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        fallo(e);
    }
    PanelViaje::closeEvent(evento);
}
