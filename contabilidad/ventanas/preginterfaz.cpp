/*
 * Builds a one-column list from id and name pairs, runs it as a modal dialog and hands back the id
 * of the row picked. The constructor stores each id in its row under a private role. Grabar, F2,
 * Enter and a double click all end in aceptar, which saves the id before it accepts; elegir
 * collects it from the accepted signal.
 */
#include "contabilidad/ventanas/preginterfaz.h"

#include "base/comun/sesion.h"
#include "widgets/paneldegradado.h"
#include "widgets/rejilla/rejilla.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRolId = Qt::UserRole + 1;

} // namespace

Tfpreginterfaz::Tfpreginterfaz(const Sesion &sesion, const Opciones &opciones, QWidget *padre)
    : QDialog(padre)
    , grilla(new Rejilla(this))
    , SBGrabar(new QPushButton(u"F2:Grabar"_s, this))
    , SBCancelar(new QPushButton(u"Esc:Cancelar"_s, this))
    , panel1(new PanelDegradado(this))
    , m_modelo(new QStandardItemModel(0, 1, this))
{
    setObjectName(u"fpreginterfaz"_s);
    setWindowTitle(u"Interfaz contable"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(271, 172);

    m_modelo->setHorizontalHeaderLabels({u"Interfaz a aplicar"_s});
    for (const auto &[id, nombre] : opciones) {
        auto *item = new QStandardItem(nombre);
        item->setData(id, kRolId);
        item->setEditable(false);
        m_modelo->appendRow(item);
    }
    grilla->setObjectName(u"Grilla"_s);
    grilla->setModelo(m_modelo);
    grilla->setSoloLectura(true);
    grilla->setFilasAlternas(true);
    grilla->setAjustarAlAncho(true);
    grilla->setResaltarCeldaActual(true);
    grilla->setDuracionBusquedas(sesion.duracion_busquedas);
    connect(grilla, &Rejilla::dobleClic, this, [this](int) { aceptar(); });

    SBGrabar->setObjectName(u"SBGrabar"_s);
    SBCancelar->setObjectName(u"SBCancelar"_s);
    for (QPushButton *b : {SBGrabar, SBCancelar}) {
        // Clicking a button leaves the focus on the grid, and without auto-default QDialog has no
        // button of its own to press on Enter.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(SBGrabar, &QPushButton::clicked, this, &Tfpreginterfaz::aceptar);
    connect(SBCancelar, &QPushButton::clicked, this, &QDialog::reject);

    panel1->setObjectName(u"Panel1"_s);
    panel1->setColorVentana(sesion.color_final_ventana);
    auto *botones = new QHBoxLayout(panel1);
    botones->setContentsMargins(6, 4, 6, 4);
    botones->addWidget(SBGrabar);
    botones->addWidget(SBCancelar);

    auto *cuerpo = new QVBoxLayout(this);
    cuerpo->setContentsMargins(0, 0, 0, 0);
    cuerpo->setSpacing(0);
    cuerpo->addWidget(grilla, 1);
    cuerpo->addWidget(panel1);

    m_teclas.asignar(Qt::Key_F2, SBGrabar);
    m_teclas.asignar(Qt::Key_Return, [this] { aceptar(); });
    m_teclas.asignar(Qt::Key_Enter, [this] { aceptar(); });
    m_teclas.asignar(Qt::Key_Escape, SBCancelar);
    // Must come after all widgets are created: findChildren sees only those that exist now, so a
    // child added later would miss the shortcuts.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

int Tfpreginterfaz::elegir(const Sesion &sesion, const Opciones &opciones, QWidget *padre)
{
    QPointer<Tfpreginterfaz> d = new Tfpreginterfaz(sesion, opciones, padre);
    int elegida = 0;
    // The dialog is deleted by the time exec returns, so the id is copied out while accepted is
    // being emitted. On cancel this never runs and 0 is returned.
    connect(d, &QDialog::accepted, d, [&elegida, d] { elegida = d->m_elegida; });
    d->exec();
    return elegida;
}

void Tfpreginterfaz::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (QWidget *p = parentWidget()) {
        QRect r = geometry();
        r.moveCenter(p->window()->geometry().center());
        setGeometry(r);
    }
    grilla->vista()->setFocus();
}

void Tfpreginterfaz::aceptar()
{
    // With no current row, as in an empty list, the dialog stays open.
    const QModelIndex actual = grilla->vista()->currentIndex();
    if (!actual.isValid())
        return;
    m_elegida = actual.data(kRolId).toInt();
    accept();
}

bool Tfpreginterfaz::eventFilter(QObject *objeto, QEvent *evento)
{
    // A handled key stops here, so neither the focused widget nor QDialog's own Enter and Escape
    // handling acts on it again.
    if (evento->type() == QEvent::KeyPress && m_teclas.atender(static_cast<QKeyEvent *>(evento)))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
