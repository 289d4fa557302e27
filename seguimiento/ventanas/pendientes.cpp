/*
 * Shows the station journal's pending and refused scans in one table and lets the user retry or
 * discard them. llenar is the single place that rebuilds the table, and it keeps m_filas and the
 * table rows in the same order, which descartar relies on. Retrying and discarding change the
 * journal first and then refill. Without a journal the window still opens, with an empty table.
 */
#include "seguimiento/ventanas/pendientes.h"

#include "base/comun/formatos.h"
#include "base/errores/registroerrores.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/diariosesion.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

VentanaPendientes::VentanaPendientes(Tfdm &dm, QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
{
    setObjectName(u"VentanaPendientes"_s);
    setWindowTitle(u"Pendientes"_s);
    resize(720, 380);
    tabla = new QTableWidget(0, 5, this);
    tabla->setObjectName(u"Tabla"_s);
    tabla->setHorizontalHeaderLabels(
        {u"Momento"_s, u"Código"_s, u"Bodega"_s, u"Movimiento"_s, u"Estado"_s});
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla->horizontalHeader()->setStretchLastSection(true);
    tabla->verticalHeader()->setVisible(false);
    LResumen = new QLabel(this);
    LResumen->setObjectName(u"LResumen"_s);
    auto *barra = new QWidget(this);
    SBReintentar = botonDeBarra(barra, u"SBReintentar"_s, u"F2:Reintentar"_s);
    SBDescartar = botonDeBarra(barra, u"SBDescartar"_s, u"Supr:Descartar"_s);
    SBSalir = botonDeBarra(barra, u"SBSalir"_s, u"Esc:Salir"_s);
    auto *botones = new QHBoxLayout(barra);
    botones->addWidget(LResumen, 1);
    botones->addWidget(SBReintentar);
    botones->addWidget(SBDescartar);
    botones->addWidget(SBSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(tabla, 1);
    raiz->addWidget(barra);
    connect(SBReintentar, &QPushButton::clicked, this, &VentanaPendientes::reintentar);
    connect(SBDescartar, &QPushButton::clicked, this, &VentanaPendientes::descartar);
    connect(SBSalir, &QPushButton::clicked, this, &VentanaPendientes::cerrarVentana);
    // The keys are tied to the buttons, so a key press and a click lead to the same handler.
    asignarTecla(Qt::Key_F2, SBReintentar);
    asignarTecla(Qt::Key_Delete, SBDescartar);
    asignarTecla(Qt::Key_Escape, SBSalir);
    setControlInicial(tabla);

    // If the journal cannot be had, m_diario stays null after the error is told; llenar,
    // reintentar and descartar each test for that.
    try {
        m_diario = seguimiento::diarioDeSesion(errores::registro::carpetaPropia(), dm.Tramvel);
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    llenar();
}

// Runs while this class's members still exist. The child widgets are deleted later, by QWidget's
// destructor, when a signal could no longer be handled here.
VentanaPendientes::~VentanaPendientes()
{
    desconectarControles();
}

void VentanaPendientes::activada()
{
    // Scan windows may have taken or stored some meanwhile.
    llenar();
}

void VentanaPendientes::llenar()
{
    m_filas.clear();
    if (m_diario) {
        m_filas = m_diario->pendientes() + m_diario->rechazadas();
        // The two journal lists are joined and then ordered by scan number, so pending and refused
        // scans appear mixed in one sequence.
        std::sort(m_filas.begin(), m_filas.end(), [](const auto &a, const auto &b) {
            return a.numero < b.numero;
        });
    }
    // Read before the row count changes, because shrinking the table can move the current row.
    const int actual = tabla->currentRow();
    tabla->setRowCount(int(m_filas.size()));
    int pendientes = 0;
    for (int i = 0; i < m_filas.size(); ++i) {
        const seguimiento::LecturaPendiente &l = m_filas.at(i);
        const bool devolucion = l.campos.value(u"MVIN_DEVOLUCION"_s).toString() == u"S";
        const bool entrada = l.campos.value(u"MVIN_ENTRADA"_s).toString() == u"S";
        // A return is tested first: a scan with both flags set to "S" is shown as "Devolución",
        // and one with neither as "Salida".
        const QStringList celdas{formatos::fechaHora(l.momento),
                                 l.codigo,
                                 l.campos.value(u"BODC_COD"_s).toString(),
                                 devolucion ? u"Devolución"_s
                                 : entrada  ? u"Entrada"_s
                                            : u"Salida"_s,
                                 l.rechazo.isEmpty() ? u"Pendiente"_s
                                                     : u"Rechazada: "_s + l.rechazo};
        for (int c = 0; c < celdas.size(); ++c)
            tabla->setItem(i, c, new QTableWidgetItem(celdas.at(c)));
        if (l.rechazo.isEmpty())
            ++pendientes;
    }
    tabla->resizeColumnsToContents();
    // Keeps the selection near where it was. Discarding row 4 of 5 leaves rows 0 to 3, so row 3 is
    // selected; with no earlier selection, -1 becomes row 0.
    if (!m_filas.isEmpty())
        tabla->selectRow(std::clamp(actual, 0, int(m_filas.size()) - 1));
    // Whatever is not pending has a refusal reason, so 7 rows with 5 pending show 2 refused.
    LResumen->setText(
        u"Pendientes: %1   Rechazadas: %2"_s.arg(pendientes).arg(int(m_filas.size()) - pendientes));
}

void VentanaPendientes::reintentar()
{
    if (!m_diario)
        return;
    try {
        const seguimiento::ResultadoReproduccion r =
            seguimiento::reproducir(*m_diario, m_dm.Tramvel);
        // The table is refilled before the messages, so the user reads them over the current
        // state. A server that does not answer is told first, in place of any refusals.
        llenar();
        if (r.sinServidor)
            m_dm.interlocutor().informacion(
                u"El servidor no responde: las lecturas siguen pendientes."_s);
        else if (r.rechazadas > 0)
            m_dm.interlocutor().informacion(
                u"El servidor rechazó %1 de las lecturas pendientes:\n"_s.arg(r.rechazadas) +
                r.motivos.join(u'\n'));
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
        // The retry may have changed the journal before it failed, so the table is read again here
        // too.
        llenar();
    }
}

void VentanaPendientes::descartar()
{
    const int fila = tabla->currentRow();
    if (!m_diario || fila < 0 || fila >= m_filas.size())
        return;
    // A copy, not a reference: llenar replaces m_filas, and the window can be activated again
    // around the question. The scan's number, not its row, then identifies it.
    const seguimiento::LecturaPendiente l = m_filas.at(fila);
    if (!m_dm.interlocutor().pregunta(
            u"¿Desea descartar la lectura del código %1 (%2)? No se grabará."_s.arg(
                l.codigo, formatos::fechaHora(l.momento))))
        return;
    const QString usuario = m_dm.usuarioCompania();
    try {
        // The journal takes the discard first; if that throws, the error log gets no note of a
        // discard that did not happen.
        m_diario->descartada(l.numero, usuario);
        m_dm.manejo().anotar(
            u"Lectura pendiente descartada: código %1, escaneada %2, bodega %3%4"_s.arg(
                l.codigo,
                formatos::fechaHora(l.momento),
                l.campos.value(u"BODC_COD"_s).toString(),
                l.rechazo.isEmpty() ? QString() : u", rechazada: "_s + l.rechazo));
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    llenar();
}
