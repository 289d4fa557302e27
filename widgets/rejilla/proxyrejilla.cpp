/*
 * Sorts and filters a grid's loaded rows. Setters store the keys, the group column or the
 * conditions and then invalidate the proxy, which calls back into lessThan() and
 * filterAcceptsRow(). Both read the source model's typed values, not the formatted text that
 * data() produces for display. Grouping relies on a cache from group value to first source row,
 * dropped when the model or the order changes and rebuilt at the next comparison that needs it.
 */
#include "widgets/rejilla/proxyrejilla.h"

#include "widgets/rejilla/formatonumero.h"

#include "base/comun/dinero.h"

#include <QCollator>
#include <QDateTime>

namespace rejilla {

ProxyRejilla::ProxyRejilla(QObject *padre)
    : QSortFilterProxyModel(padre)
{
    setDynamicSortFilter(true);
}

void ProxyRejilla::setSourceModel(QAbstractItemModel *modelo)
{
    // Without this, a model replaced earlier would go on clearing the cache of the new one.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    m_primerasValidas = false;
    QSortFilterProxyModel::setSourceModel(modelo);
    if (!modelo)
        return;
    // Group order depends on where each group first appears. The cache is dropped before
    // the model changes, so that the proxy's own re-sorting afterwards reads it afresh.
    auto olvidar = [this] { m_primerasValidas = false; };
    connect(modelo, &QAbstractItemModel::rowsAboutToBeInserted, this, olvidar);
    connect(modelo, &QAbstractItemModel::rowsAboutToBeRemoved, this, olvidar);
    connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, olvidar);
    connect(modelo, &QAbstractItemModel::layoutAboutToBeChanged, this, olvidar);
    connect(modelo, &QAbstractItemModel::dataChanged, this, olvidar);
}

void ProxyRejilla::setOrden(const QList<Clave> &claves)
{
    m_claves = claves;
    reordenar();
}

// Applies the current keys and group, and must run after either changes. Column 0 is just a handle
// for sort(): lessThan() takes the rows from the indexes it gets and the columns from m_claves.
void ProxyRejilla::reordenar()
{
    m_primerasValidas = false;
    if (m_claves.isEmpty() && m_grupo < 0) {
        // Back to the model's own order.
        sort(-1);
        invalidate();
        return;
    }
    // The keys carry their own directions; the proxy always sorts "ascending" by them.
    // Sorting again by the same column does nothing, hence the invalidate().
    sort(0, Qt::AscendingOrder);
    invalidate();
}

void ProxyRejilla::setCondicion(int columna, const QString &texto)
{
    const CondicionFiltro c = CondicionFiltro::leer(texto);
    // Empty text removes the entry, so hayCondiciones() reports real conditions. A lone "=" is not
    // empty: it is kept, with an empty operand.
    if (c.vacia())
        m_condiciones.remove(columna);
    else
        m_condiciones.insert(columna, c);
    invalidateFilter();
}

QString ProxyRejilla::condicion(int columna) const
{
    const auto it = m_condiciones.constFind(columna);
    if (it == m_condiciones.cend())
        return {};
    // Indexed by the value of Operador, so the order must follow that enum. The text comes back
    // normalised: " >=  5" returns as ">=5".
    static const char *const kSignos[] = {"", "=", "<>", ">", ">=", "<", "<="};
    return QLatin1String(kSignos[int(it->operador())]) + it->operando();
}

void ProxyRejilla::limpiarCondiciones()
{
    m_condiciones.clear();
    invalidateFilter();
}

void ProxyRejilla::setColumnaGrupo(int columna)
{
    m_grupo = columna;
    reordenar();
}

QString ProxyRejilla::grupoFuente(int filaFuente) const
{
    // Trimming puts "A" and "A " in the same group.
    return sourceModel()->index(filaFuente, m_grupo).data(Qt::EditRole).toString().trimmed();
}

QString ProxyRejilla::grupo(int fila) const
{
    if (m_grupo < 0)
        return {};
    return grupoFuente(mapToSource(index(fila, 0)).row());
}

int ProxyRejilla::primeraDelGrupo(int filaFuente) const
{
    const QString grupo = grupoFuente(filaFuente);
    // A group unknown to the cache came after it was built (a row edited into it).
    if (!m_primerasValidas || !m_primeras.contains(grupo)) {
        m_primeras.clear();
        // Walking from the last row to the first lets the earliest row overwrite later ones: for
        // the groups B, A, B the cache ends with B at 0 and A at 1.
        for (int f = sourceModel()->rowCount() - 1; f >= 0; --f)
            m_primeras.insert(grupoFuente(f), f);
        m_primerasValidas = true;
    }
    return m_primeras.value(grupo, filaFuente);
}

void ProxyRejilla::setFormatos(const QHash<int, QString> &formatos)
{
    if (formatos == m_formatos)
        return;
    m_formatos = formatos;
    // Patterns change what is displayed but not the model's data, so views must be told to
    // repaint.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant ProxyRejilla::data(const QModelIndex &indice, int rol) const
{
    if (rol == Qt::DisplayRole && !m_formatos.isEmpty()) {
        const auto it = m_formatos.constFind(indice.column());
        if (it != m_formatos.constEnd()) {
            // The pattern needs the typed value, since display text may already be formatted.
            // Values that are not numeric fall through to the model's own text.
            const QVariant v = QSortFilterProxyModel::data(indice, Qt::EditRole);
            if (v.isNull())
                return QString();
            if (const std::optional<Dinero> d = rejilla::comoDinero(v))
                return rejilla::formatoNumero(*d, it.value());
        }
    }
    return QSortFilterProxyModel::data(indice, rol);
}

QVariant ProxyRejilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (orientacion == Qt::Vertical && rol == Qt::DisplayRole)
        return seccion + 1;
    return QSortFilterProxyModel::headerData(seccion, orientacion, rol);
}

// Returns -1, 0 or 1. If either side is text both are compared as text; values with no order
// between them count as equal, which lets lessThan() go on to its next key.
int ProxyRejilla::comparar(const QVariant &a, const QVariant &b)
{
    const bool nulaA = a.isNull() || !a.isValid(), nulaB = b.isNull() || !b.isValid();
    if (nulaA || nulaB)
        return nulaA == nulaB ? 0 : (nulaA ? -1 : 1);
    if (a.metaType() == QMetaType::fromType<Dinero>() && b.metaType() == a.metaType()) {
        const Dinero x = a.value<Dinero>(), y = b.value<Dinero>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        // Built once per thread and reused, as a sort calls this for a great many pairs.
        static thread_local QCollator orden = [] {
            QCollator c;
            c.setCaseSensitivity(Qt::CaseInsensitive);
            c.setNumericMode(false);
            return c;
        }();
        return orden.compare(a.toString(), b.toString());
    }
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

void ProxyRejilla::setFiltroFilas(std::function<bool(int)> filtro)
{
    m_filtroFilas = std::move(filtro);
    invalidateFilter();
}

bool ProxyRejilla::filterAcceptsRow(int filaFuente, const QModelIndex &padre) const
{
    // The window's filter and the conditions must all hold; the first that fails settles it.
    if (m_filtroFilas && !m_filtroFilas(filaFuente))
        return false;
    for (auto it = m_condiciones.cbegin(); it != m_condiciones.cend(); ++it) {
        const QModelIndex i = sourceModel()->index(filaFuente, it.key(), padre);
        if (!it->cumple(i.data(Qt::EditRole), i.data(Qt::DisplayRole).toString()))
            return false;
    }
    return true;
}

bool ProxyRejilla::lessThan(const QModelIndex &izquierda, const QModelIndex &derecha) const
{
    const int a = izquierda.row(), b = derecha.row();
    // Groups are compared before the keys and ignore their direction, so a descending key reverses
    // rows inside a group but never the groups.
    if (m_grupo >= 0) {
        const int ga = primeraDelGrupo(a), gb = primeraDelGrupo(b);
        if (ga != gb)
            return ga < gb;
    }
    for (const Clave &k : m_claves) {
        const int c = comparar(sourceModel()->index(a, k.columna).data(Qt::EditRole),
                               sourceModel()->index(b, k.columna).data(Qt::EditRole));
        // A descending key flips the test: for 10 against 20, c is -1, "c > 0" is false, and 20
        // comes first. A tie moves on to the next key.
        if (c != 0)
            return k.orden == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    return a < b; // equal keys keep the model's order
}

} // namespace rejilla
