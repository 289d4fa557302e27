/*
 * Presents a client data set as a Qt table without keeping a copy of the rows: counts, values and
 * headers are read from the set on request, and edits are written straight into it. The set's
 * before and after signals become the begin and end calls Qt requires around structural changes.
 * Titles and check box marks are kept here, keyed by upper-case field name. When a view scrolls,
 * fetchMore asks for a packet and relies on those same signals to announce the new rows.
 */
#include "base/datos/modeloconjunto.h"

#include "base/comun/dinero.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace datos {

ModeloConjunto::ModeloConjunto(ConjuntoDatos *conjunto, QObject *padre)
    : QAbstractTableModel(padre)
    , m_conjunto(conjunto)
{
    // Qt needs the begin call before the rows change and the end call after, so these connections
    // must run directly; a queued begin would reach the views too late.
    connect(conjunto, &ConjuntoDatos::antesDeReiniciar, this, [this] { beginResetModel(); });
    connect(conjunto, &ConjuntoDatos::reiniciado, this, [this] { endResetModel(); });
    connect(conjunto, &ConjuntoDatos::antesDeAgregarFilas, this, [this](int primera, int ultima) {
        // Both ends are inclusive: 50 and 99 announce fifty rows.
        beginInsertRows({}, primera, ultima);
    });
    connect(conjunto, &ConjuntoDatos::filasAgregadas, this, [this] { endInsertRows(); });
    connect(conjunto, &ConjuntoDatos::antesDeQuitarFila, this, [this](int fila) {
        beginRemoveRows({}, fila, fila);
    });
    connect(conjunto, &ConjuntoDatos::filaQuitada, this, [this] { endRemoveRows(); });
    connect(conjunto, &ConjuntoDatos::filaCambiada, this, [this](int fila) {
        // The signal names just a row, so the whole row is repainted, from column 0 to the last.
        emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
    });
}

ModeloConjunto::Cuenta ModeloConjunto::cuenta() const
{
    if (!m_conjunto->abierto())
        return Cuenta::Desconocida;
    return m_conjunto->hayMas() ? Cuenta::Parcial : Cuenta::Completa;
}

void ModeloConjunto::setTitulo(const QString &campo, const QString &titulo)
{
    // Lookups upper-case the name too, so "mvin_id" and "MVIN_ID" share one title.
    m_titulos.insert(campo.toUpper(), titulo);
}

void ModeloConjunto::setCasilla(const QString &campo, bool casilla)
{
    if (casilla)
        m_casillas.insert(campo.toUpper());
    else
        m_casillas.remove(campo.toUpper());
}

int ModeloConjunto::rowCount(const QModelIndex &padre) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return padre.isValid() ? 0 : m_conjunto->filas();
}

int ModeloConjunto::columnCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_conjunto->campos().size());
}

QString ModeloConjunto::texto(const DefCampo &campo, const QVariant &valor)
{
    // NULL shows as blank, so a missing amount can't be mistaken for zero.
    if (valor.isNull())
        return {};
    switch (campo.tipo) {
    case Tipo::Fecha:
        return valor.toDate().toString(u"yyyy/MM/dd"_s);
    case Tipo::FechaHora:
        return valor.toDateTime().toString(u"yyyy/MM/dd HH:mm:ss"_s);
    case Tipo::Hora:
        return valor.toTime().toString(u"HH:mm:ss"_s);
    case Tipo::Dinero:
        // A scale of 3 gives three decimals, 6 is capped at four, and 0 or less falls back to two.
        return valor.value<Dinero>().formato(campo.escala > 0 ? std::min(campo.escala, 4) : 2);
    default:
        return valor.toString();
    }
}

QVariant ModeloConjunto::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid())
        return {};
    const DefCampo &c = m_conjunto->campos().at(size_t(indice.column()));
    const QVariant v = m_conjunto->valor(indice.row(), indice.column());
    const bool casilla = m_casillas.contains(c.nombre.toUpper());
    switch (rol) {
    case Qt::DisplayRole:
        // No text for a check box field, or its "S" or "N" would appear beside the box.
        return casilla ? QVariant() : QVariant(texto(c, v));
    case Qt::EditRole:
        return v;
    case Qt::CheckStateRole:
        // Just an exact "S" is checked; NULL or a lower-case "s" shows unchecked.
        if (casilla)
            return v.toString() == u"S"_s ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (c.tipo == Tipo::Dinero || c.tipo == Tipo::Entero || c.tipo == Tipo::Entero64 ||
            c.tipo == Tipo::Real)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool ModeloConjunto::setData(const QModelIndex &indice, const QVariant &valor, int rol)
{
    if (!indice.isValid() || m_soloLectura)
        return false;
    const DefCampo &c = m_conjunto->campos().at(size_t(indice.column()));
    QVariant v = valor;
    // A tick is stored as "S" and any other check state as "N"; edit values pass through
    // unchanged.
    if (rol == Qt::CheckStateRole && m_casillas.contains(c.nombre.toUpper()))
        v = valor.toInt() == Qt::Checked ? u"S"_s : u"N"_s;
    else if (rol != Qt::EditRole)
        return false;
    m_conjunto->asignarEn(indice.row(), indice.column(), v);
    return true;
}

Qt::ItemFlags ModeloConjunto::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (!indice.isValid() || m_soloLectura)
        return f;
    const DefCampo &c = m_conjunto->campos().at(size_t(indice.column()));
    // Checkable but not editable: a click toggles the box and no text editor opens over it.
    if (m_casillas.contains(c.nombre.toUpper()))
        return f | Qt::ItemIsUserCheckable;
    return c.calculado ? f : f | Qt::ItemIsEditable;
}

QVariant ModeloConjunto::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (rol != Qt::DisplayRole)
        return {};
    // Row headers count from 1, so section 0 shows 1.
    if (orientacion == Qt::Vertical)
        return seccion + 1;
    if (seccion < 0 || seccion >= columnCount())
        return {};
    const QString nombre = m_conjunto->campos().at(size_t(seccion)).nombre;
    return m_titulos.value(nombre.toUpper(), nombre);
}

bool ModeloConjunto::canFetchMore(const QModelIndex &padre) const
{
    return !padre.isValid() && m_conjunto->hayMas();
}

void ModeloConjunto::fetchMore(const QModelIndex &padre)
{
    if (!padre.isValid())
        m_conjunto->traerPaquete();
}

} // namespace datos
