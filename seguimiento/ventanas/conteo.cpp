/*
 * Runs an inventory count as a queue of unit codes feeding a rules object, `m_conteo`, which holds
 * the lines and stores them. Enter in the code box leads to codigoTecleado(), which offers codes
 * one by one to agregar(); grabar() sends the lot to be stored and then brings up the summary
 * panel, whose closing ends the window. Three members steer this: `m_procesando` turns a nested
 * call into a queued code, `m_pendientes` holds that queue, and `m_grabado` shuts the way to
 * further codes and a second save. The constructor has to start the count with nuevo() before a
 * code arrives.
 */
#include "seguimiento/ventanas/conteo.h"

#include "seguimiento/ventanas/capturaescaner.h"

#include "base/datos/modeloconjunto.h"
#include "base/nucleo/dm.h"
#include "seguimiento/reglas/conteo.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/rejilla.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

Tfconteo::Tfconteo(Tfdm &dm, TfdmArt &articulos, Tdmctrinv &ctrinv, QWidget *padre)
    : VentanaHija(padre)
    , m_dm(dm)
    , m_conteo(new seguimiento::ConteoInventario(dm.Tramvel, articulos, this))
{
    setObjectName(u"fconteo"_s);
    setWindowTitle(u"Conteo inventario"_s);
    setFixedSize(744, 478);
    // Read-only alone would still let Tab or a click put the focus here, and a scan would be lost
    // in the box; NoFocus keeps the keyboard out.
    auto caja = [this](const QString &nombre) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nombre);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    EOper = caja(u"EOper"_s);
    EBod = caja(u"EBod"_s);
    EFecha = caja(u"EFecha"_s);
    Cod = new QLineEdit(this);
    Cod->setObjectName(u"Cod"_s);
    Cod->setMaxLength(50);
    LNomOper = new QLabel(this);
    LNomBod = new QLabel(this);
    confirmado = new QCheckBox(u"Confirmado"_s, this);
    confirmado->setObjectName(u"Confirmado"_s);

    // Field names are plain ASCII, but the titles carry accents and need fromUtf8(); read as
    // Latin-1, "Código" would come out garbled.
    auto titulos = [](datos::ModeloConjunto *m,
                      std::initializer_list<std::pair<const char *, const char *>> t) {
        for (const auto &[campo, titulo] : t)
            m->setTitulo(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    };
    grilla = new Rejilla(this);
    grilla->setObjectName(u"Grilla"_s);
    auto *lineas = new datos::ModeloConjunto(&m_conteo->CConteodet, this);
    titulos(lineas,
            {{"BCCD_CODIGO", "Código producto"},
             {"BCCD_ARTICULO", "Referencia"},
             {"DesArt", "Descripción"}});
    grilla->setModelo(lineas);
    grilla->setSoloLectura(true);
    grilla->setFilasAlternas(true);
    grilla->setColumnas({u"BCCD_CODIGO"_s, u"BCCD_ARTICULO"_s, u"DesArt"_s});

    panelResumen = crearPanel(u"PanelResumen"_s, u"Resumen conteo"_s, {520, 320}, true);
    grillaResumen = new Rejilla(panelResumen);
    grillaResumen->setObjectName(u"GrillaResumen"_s);
    auto *resumen = new datos::ModeloConjunto(&m_conteo->CResumen, this);
    titulos(resumen,
            {{"ARTICULO", "Artículo"}, {"Descrip", "Descripción"}, {"UNIDADES", "Unidades"}});
    grillaResumen->setModelo(resumen);
    grillaResumen->setSoloLectura(true);
    grillaResumen->setColumnas({u"ARTICULO"_s, u"Descrip"_s, u"UNIDADES"_s});
    (new QVBoxLayout(panelResumen))->addWidget(grillaResumen);
    // The panel's Close is watched from this window; see eventFilter().
    panelResumen->installEventFilter(this);

    botonera = new PanelDegradado(this);
    botonera->setFixedHeight(44);
    SBGrabar = botonDeBarra(botonera, u"SBGrabar"_s, u"F2:Grabar"_s);
    SBCancelar = botonDeBarra(botonera, u"SBCancelar"_s, u"Esc:Cancelar"_s);
    auto *barra = new QHBoxLayout(botonera);
    barra->addStretch();
    barra->addWidget(SBGrabar);
    barra->addWidget(SBCancelar);
    botonera->setColorVentana(m_dm.sesion.color_final_ventana);

    auto *cabecera = new QGridLayout;
    cabecera->addWidget(new QLabel(u"Operario:"_s, this), 0, 0);
    cabecera->addWidget(EOper, 0, 1);
    cabecera->addWidget(LNomOper, 0, 2);
    cabecera->addWidget(new QLabel(u"Bodega:"_s, this), 1, 0);
    cabecera->addWidget(EBod, 1, 1);
    cabecera->addWidget(LNomBod, 1, 2);
    cabecera->addWidget(new QLabel(u"Fecha:"_s, this), 2, 0);
    cabecera->addWidget(EFecha, 2, 1);
    cabecera->addWidget(confirmado, 2, 2);
    cabecera->addWidget(new QLabel(u"Código producto:"_s, this), 3, 0);
    cabecera->addWidget(Cod, 3, 1, 1, 2);
    cabecera->setColumnStretch(2, 1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(cabecera);
    raiz->addWidget(grilla, 1);
    raiz->addWidget(botonera);

    connect(SBGrabar, &QPushButton::clicked, this, &Tfconteo::grabar);
    connect(SBCancelar, &QPushButton::clicked, this, &Tfconteo::cancelar);
    // An exception must not leave a slot, as Qt does not support one passing through its signal
    // delivery; a failure is reported here instead.
    connect(confirmado, &QCheckBox::toggled, this, [this](bool si) {
        try {
            m_conteo->setConfirmado(si);
        } catch (const std::exception &e) {
            m_dm.ENoManejada(e);
        }
    });
    asignarTecla(Qt::Key_F2, SBGrabar);
    asignarTecla(Qt::Key_Escape, SBCancelar);
    setControlInicial(Cod);

    // Opening: the count at the operator's point, or no count at all.
    m_dm.ConfigurarProviders(this);
    const int operario = m_dm.sesion.vendedor;
    EOper->setText(QString::number(operario));
    LNomOper->setText(ctrinv.nom_operario(operario));
    EFecha->setText(QDate::currentDate().toString(u"yyyy/MM/dd"_s));
    // Without a point there is nothing to count against: the constructor leaves before nuevo(),
    // with the operator and date already shown but no count begun.
    const std::optional<int> punto = m_conteo->puntoDelOperario(operario);
    if (!punto) {
        m_dm.interlocutor().informacion(
            u"Es indispensable que el usaurio tenga una bodega asignadad para poder registrar "
            "movimientos de inventario."_s);
        cerrarVentana();
        return;
    }
    EBod->setText(QString::number(*punto));
    LNomBod->setText(ctrinv.nom_bodega(*punto));
    m_conteo->nuevo(*punto);
}

Tfconteo::~Tfconteo()
{
    // The child widgets outlive this body, since the QWidget base deletes them after the members
    // of this class are gone. The controls are therefore disconnected while those members still
    // exist.
    desconectarControles();
}

bool Tfconteo::teclaEnControl(QObject *control, QKeyEvent *evento)
{
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (control == Cod && enter) {
        codigoTecleado();
        return true;
    }
    // The view and its viewport are separate widgets, so a key aimed at the grid is recognised by
    // either one.
    if (control == grilla->vista() || control == grilla->vista()->viewport()) {
        // Ctrl+Del takes the line the user is on off the count.
        if (evento->key() == Qt::Key_Delete && evento->modifiers() == Qt::ControlModifier) {
            quitarLinea();
            return true;
        }
        // A code typed (or scanned) while the grid has the focus goes to the code box.
        const bool letra = !evento->text().isEmpty() && evento->text().at(0).isPrint() &&
                           !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Enter brings a control character as its text, which isPrint() rejects, so it is tested
        // apart. A "7" or a Shift+letter goes to the code box; Ctrl+C stays with the grid.
        if (letra || enter) {
            // The focus moves before the key is sent on, so the characters that follow the first
            // go straight to the box.
            Cod->setFocus(Qt::OtherFocusReason);
            // sendEvent() delivers before it returns, so a copy on the stack lives long enough; a
            // posted event would have to be on the heap.
            QKeyEvent copia(evento->type(),
                            evento->key(),
                            evento->modifiers(),
                            evento->text(),
                            evento->isAutoRepeat(),
                            ushort(evento->count()));
            QCoreApplication::sendEvent(Cod, &copia);
            return true;
        }
    }
    return VentanaHija::teclaEnControl(control, evento);
}

// Counts the code in the box, then whatever piled up meanwhile. If "A" raises a message and "B" is
// entered under it, the nested call queues "B" and returns, and the outer loop takes it once the
// message is closed.
void Tfconteo::codigoTecleado()
{
    const QString codigo = Cod->text();
    // Emptied before anything else, so the next code does not get appended to this one, even when
    // this one is dropped or queued.
    Cod->clear();
    if (codigo.isEmpty() || m_grabado)
        return;
    if (m_procesando) { // a code typed while a box of the one before is up
        m_pendientes << codigo;
        return;
    }
    m_procesando = true;
    // Resets the flag on whatever way out, exceptions included. Left at true, it would make later
    // codes queue up with no loop running to take them.
    const auto listo = qScopeGuard([this] { m_procesando = false; });
    // What the scanner types while a message is up is kept and counted after it, in order;
    // only a person's Enter closes the box.
    QString parcial;
    {
        // The capture lasts for this inner block; it must end before the box below gets the focus
        // and the leftover text back.
        CapturaEscaner captura(this);
        m_pendientes << codigo;
        // Both sources are looked at again on each turn, because a message shown inside the loop
        // can add codes. Queued ones go first: with "A" and "B" queued and "C" captured, the order
        // is A, B, C.
        while (!m_pendientes.isEmpty() || captura.hayCodigos()) {
            const QString siguiente =
                m_pendientes.isEmpty() ? captura.tomarCodigo() : m_pendientes.takeFirst();
            // The count may have been stored since the last turn; what is left is then dropped.
            if (m_grabado)
                break;
            // The try sits inside the loop so that one failing code does not take the following
            // ones with it. agregar() answers with an empty text when there is nothing to tell;
            // Abortado ends that code without a message.
            try {
                if (const QString motivo = m_conteo->agregar(siguiente); !motivo.isEmpty())
                    m_dm.interlocutor().informacion(motivo);
            } catch (const datos::Abortado &) {
            } catch (const std::exception &e) {
                m_dm.ENoManejada(e);
            }
        }
        // Copied out here because `captura` is gone after the brace.
        parcial = captura.parcial();
    }
    // Already empty after a full run; this matters when the loop broke off with codes still
    // queued.
    m_pendientes.clear();
    Cod->setFocus();
    // If "750" of "7501" had arrived, it goes back into the box with the cursor at its end, and
    // the coming "1" completes the code.
    if (!parcial.isEmpty()) // the scanner is still typing the next code
        Cod->setText(parcial);
}

void Tfconteo::quitarLinea()
{
    const int fila = grilla->filaActual();
    const auto &c = m_conteo->CConteodet;
    // Covers an empty grid or no current row, as well as a row past the end of the data set.
    if (fila < 0 || fila >= c.filas())
        return;
    try {
        const QString codigo = c.valor(fila, c.indiceCampo(u"BCCD_CODIGO"_s)).toString();
        if (m_dm.interlocutor().pregunta(u"Desea quitar del conteo la línea del código "_s +
                                         codigo + u" ?"_s))
            m_conteo->quitar(fila);
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void Tfconteo::grabar()
{
    // A stored count is not stored again (a second F2 would number it anew).
    if (m_grabado)
        return;
    // What is in the box counts as a line.
    if (!Cod->text().isEmpty())
        codigoTecleado();
    // Checked after the box has been processed: a lone code that was refused leaves zero lines,
    // and nothing is sent.
    if (m_conteo->lineas() == 0)
        return;
    try {
        const int id = m_conteo->grabar();
        if (id == 0)
            return; // reported; the count stays, every line with it
        // Set before the summary is read: if resumir() throws, the failure is reported, and
        // another F2 stops at the top instead of storing the same count twice.
        m_grabado = true;
        Cod->setEnabled(false);
        SBGrabar->setEnabled(false);
        m_conteo->resumir(id);
        panelResumen->show();
        panelResumen->activateWindow();
    } catch (const datos::Abortado &) {
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
}

void Tfconteo::cancelar()
{
    // Scanned lines are an operator's work: they go only when he says so.
    const int lineas = m_grabado ? 0 : m_conteo->lineas();
    if (lineas > 0 &&
        !m_dm.interlocutor().pregunta(u"El conteo tiene %1 sin grabar. ¿Desea descartarlo?"_s.arg(
            lineas == 1 ? u"una línea"_s : u"%1 líneas"_s.arg(lineas))))
        return;
    // A failure to discard is reported but does not keep the window open.
    try {
        m_conteo->descartar();
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
    }
    cerrarVentana();
}

bool Tfconteo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == panelResumen) {
        // Closing the summary releases its data set and closes the whole window. The event itself
        // is not swallowed, so the panel still closes in the normal way.
        if (evento->type() == QEvent::Close) {
            m_conteo->CResumen.cerrar();
            cerrarVentana();
        }
        return false;
    }
    return VentanaHija::eventFilter(objeto, evento);
}
