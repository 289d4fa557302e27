/*
 * Shows the movements of one unit code in a read-only grid, with a line above it telling where the
 * unit is. The code comes from the constructor, read once on activation, or from Enter in the code
 * box, and both ways end in the same query. The rules object answers a typed result, which the
 * window stores, copies into the grid's model and sums up in the label. A query that throws leaves
 * the previous result on screen.
 */
#include "seguimiento/ventanas/historiacodigo.h"

#include "base/comun/formatos.h"
#include "base/datos/conjuntodatos.h"
#include "base/nucleo/dm.h"
#include "widgets/rejilla/rejilla.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace seguimiento {

/// The grid's model over the movements of a history: typed values under EditRole (the
/// grid sorts and exports them), the texts shown under DisplayRole.
class ModeloHistoria : public QAbstractTableModel
{
public:
    // The order here is the order of the columns on screen. The titles in headerData follow it and
    // columnCount returns its size, so a new column has to be added in all of these places and in
    // data.
    enum Columna {
        Fecha,
        Punto,
        Nombre,
        Mov,
        Operario,
        Documento,
        Viaje,
        Vehiculo,
        Remision,
        Motivo
    };
    using QAbstractTableModel::QAbstractTableModel;

    // The new list may be shorter than the old one, so it is swapped inside a model reset: the
    // views drop their old indexes instead of asking for rows that are gone.
    void cambiar(const QList<PasoHistoria> &pasos)
    {
        beginResetModel();
        m_pasos = pasos;
        endResetModel();
    }
    // `fila` must be an existing row, since at() does not accept a position outside the list.
    const PasoHistoria &paso(int fila) const { return m_pasos.at(fila); }

    int rowCount(const QModelIndex &p = {}) const override
    {
        // Table cells have no children, so a valid parent gets 0 rows; the model contract of Qt
        // asks for this in flat tables.
        return p.isValid() ? 0 : int(m_pasos.size());
    }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 10; }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        static const QStringList titulos{u"Fecha y Hora"_s,
                                         u"Punto"_s,
                                         u"Bodega"_s,
                                         u"Movimiento"_s,
                                         u"Operario"_s,
                                         u"Documento"_s,
                                         u"Viaje"_s,
                                         u"Vehículo"_s,
                                         u"Remisión"_s,
                                         u"Motivo"_s};
        if (rol != Qt::DisplayRole || o != Qt::Horizontal)
            return {};
        return titulos.value(s);
    }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
            return {};
        const PasoHistoria &p = m_pasos.at(i.row());
        switch (i.column()) {
        case Fecha:
            return rol == Qt::EditRole ? QVariant(p.fecha) : QVariant(formatos::fechaHora(p.fecha));
        case Punto:
            return p.punto;
        case Nombre:
            return p.nombrePunto;
        case Mov:
            return nombreMovimiento(p.movimiento);
        case Operario:
            return p.operario;
        case Documento:
            return p.documento;
        case Viaje:
            // A trip number of 0 or less leaves the cell blank under both roles: 12 shows 12, 0
            // shows nothing.
            return p.viaje > 0 ? QVariant(p.viaje) : QVariant();
        case Vehiculo:
            return p.vehiculo;
        case Remision:
            return p.remision;
        case Motivo:
            return p.motivo;
        }
        return {};
    }

    static QString nombreMovimiento(Movimiento m)
    {
        switch (m) {
        case Movimiento::Entrada:
            return u"Entrada"_s;
        case Movimiento::Salida:
            return u"Salida"_s;
        case Movimiento::Devolucion:
            return u"Devolución"_s;
        }
        return {};
    }

private:
    QList<PasoHistoria> m_pasos;
};

} // namespace seguimiento

// The code is put in the box at once but not queried here: m_inicial keeps it until activada calls
// consultar.
VentanaHistoria::VentanaHistoria(Tfdm &dm, const QString &codigo, int hermanas, QWidget *padre)
    : VentanaConsulta(dm, hermanas, padre)
    , m_reglas(dm.Tramvel)
    , m_modelo(new seguimiento::ModeloHistoria(this))
    , m_inicial(codigo)
{
    setObjectName(u"historiaCodigo"_s);
    setWindowTitle(u"Historia del código"_s);

    // No length limit here: a code cut to the box's length could name another unit. The
    // rules answer a code too long for any unit as one without movements.
    Cod = new QLineEdit(this);
    Cod->setObjectName(u"Cod"_s);
    Cod->setText(codigo);
    LUbicacion = new QLabel(this);
    LUbicacion->setObjectName(u"LUbicacion"_s);
    LUbicacion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont negrita = LUbicacion->font();
    negrita.setBold(true);
    LUbicacion->setFont(negrita);
    SBSalir = botonDeBarra(this, u"SBSalir"_s, u"Esc:Salir"_s);

    grilla = new Rejilla(this);
    grilla->setObjectName(u"Grilla"_s);
    grilla->setModelo(m_modelo);
    grilla->setSoloLectura(true);
    grilla->setFilasAlternas(true);
    grilla->setNumerosFila(true);
    grilla->setSeleccionMultiple(true);
    grilla->setTituloImpresion(u"Historia del código"_s);
    grilla->setNombreExportar(u"Historia"_s);
    grilla->setPintor([this](const QModelIndex &i, Rejilla::Colores &c) {
        // The row is used directly as a position in the list of steps, so the index received must
        // be one of m_modelo.
        if (m_modelo->paso(i.row()).movimiento == seguimiento::Movimiento::Devolucion)
            c.fondo = QColor(0xFF, 0xFF, 0x80); // light yellow, as the return window
    });

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(u"Código:"_s, this));
    arriba->addWidget(Cod, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(SBSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba);
    raiz->addWidget(LUbicacion);
    raiz->addWidget(grilla, 1);
    raiz->addLayout(abajo);

    connect(Cod, &QLineEdit::returnPressed, this, &VentanaHistoria::consultar);
    connect(SBSalir, &QPushButton::clicked, this, &VentanaHistoria::salir);
    asignarTecla(Qt::Key_Escape, SBSalir);
    setControlInicial(Cod);
}

VentanaHistoria::~VentanaHistoria()
{
    // Done in the destructor's body, while m_historia and the other members that consultar uses
    // still exist.
    desconectarControles();
}

void VentanaHistoria::activada()
{
    // The code handed over by the browser is read once; later the user types.
    if (m_inicial.isEmpty())
        return;
    // Cleared before the query, so a later activation does not repeat it even if this one fails.
    // consultar takes the code from Cod, which the constructor already filled.
    m_inicial.clear();
    consultar();
}

void VentanaHistoria::consultar()
{
    // If the reading throws, the assignment does not happen: grid, label and historia() go on
    // showing the last history read.
    try {
        m_historia = m_reglas.consultar(Cod->text());
    } catch (const std::exception &e) {
        m_dm.ENoManejada(e);
        return;
    }
    m_modelo->cambiar(m_historia.pasos);
    LUbicacion->setText(m_historia.ubicacion.texto(m_historia.codigo));
    LUbicacion->setStyleSheet(m_historia.conocida() ? QString() : u"color: red"_s);
    if (!m_historia.conocida())
        m_dm.interlocutor().pitido();
    // The steps come in time order, so the last one is the latest movement: with 5 steps the grid
    // goes to row 4. An empty history has no row to go to.
    if (!m_historia.pasos.isEmpty())
        grilla->irAFila(int(m_historia.pasos.size()) - 1);
    // The next scan replaces the code.
    Cod->setFocus();
    Cod->selectAll();
}
