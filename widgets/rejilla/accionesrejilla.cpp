// The grid's popup commands: copy, select all, print and save the selection.

#include "base/exportar/formatos.h"
#include "widgets/rejilla/rejilla.h"
#include "widgets/rejilla/vistarejilla.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>

using namespace Qt::StringLiterals;

// Each action gets an object name of its own, apart from its translated text, so it can be found
// whatever the language.
void Rejilla::armarMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"menuRejilla"_s);
    auto agregar = [this](const QString &nombre, const QString &texto, auto accion) {
        QAction *a = m_menu->addAction(texto, this, accion);
        a->setObjectName(nombre);
        return a;
    };
    QAction *copiar = agregar(u"Copiar"_s, tr("&Copiar"), [this] { Rejilla::copiar(); });
    QAction *todo =
        agregar(u"SeleccionarTodo"_s, tr("Se&lecccionar todo"), [this] { seleccionarTodo(); });
    QAction *imprimir = agregar(u"Imprimir"_s, tr("&Imprimir"), [this] { Rejilla::imprimir(); });
    QAction *guardar =
        agregar(u"GuardarSeleccion"_s, tr("&Guardar selección"), [this] { guardarSeleccion(); });
    // The states are worked out each time the menu opens, as the rows or the selection mode may
    // have changed since the last time. The action pointers are captured by value because the
    // local variables are gone by then.
    connect(m_menu, &QMenu::aboutToShow, this, [=, this] {
        const bool abiertos = datosAbiertos();
        const bool filas = abiertos && m_proxy->rowCount() > 0;
        copiar->setEnabled(abiertos);
        todo->setEnabled(filas && m_vista->selectionMode() != QAbstractItemView::SingleSelection);
        imprimir->setEnabled(abiertos);
        guardar->setEnabled(filas);
    });
}

// Row numbers here are those of the proxy, so the table follows the order and the filter seen on
// screen.
exportar::Tabla Rejilla::tablaSeleccion() const
{
    QList<int> filas;
    QSet<int> marcadas;
    for (const QModelIndex &i : m_vista->selectionModel()->selectedIndexes()) {
        filas << i.row();
        marcadas.insert(i.column());
    }
    if (filas.isEmpty()) {
        // Nothing selected: the current cell alone.
        const QModelIndex actual = m_vista->currentIndex();
        if (!actual.isValid())
            return exportar::tablaDe(*m_proxy, {}, columnasVisibles());
        return exportar::tablaDe(*m_proxy, {actual.row()}, {actual.column()});
    }
    // selectedIndexes has one entry per cell, in no set order, so rows may come as 4, 2, 4.
    // std::unique only removes equal neighbours, which is why the sort goes first; the result is
    // 2, 4.
    std::sort(filas.begin(), filas.end());
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
    // Starting from the visible columns keeps their order on screen and leaves hidden ones out. In
    // a grid of cells the result is a full block: selecting row 1 of column A and row 2 of column
    // B gives both columns for both rows.
    QList<int> columnas = columnasVisibles();
    // Whole rows are selected in a read-only grid; cells, in an editable one.
    if (m_vista->selectionBehavior() != QAbstractItemView::SelectRows)
        columnas.removeIf([&](int c) { return !marcadas.contains(c); });
    return exportar::tablaDe(*m_proxy, filas, columnas);
}

// Returns false, with the clipboard untouched, when there is no open data or no row to copy.
bool Rejilla::copiar()
{
    if (!datosAbiertos())
        return false;
    const exportar::Tabla t = tablaSeleccion();
    if (t.filas.isEmpty())
        return false;
    QStringList lineas;
    // A tab separates cells and a line break separates rows, so those inside a value become
    // spaces. Removing the carriage return makes a "\r\n" count as one space, not two.
    for (const QList<exportar::Celda> &fila : t.filas) {
        QStringList celdas;
        for (const exportar::Celda &c : fila)
            celdas << exportar::textoVisible(c)
                          .replace(u'\t', u' ')
                          .replace(u'\n', u' ')
                          .remove(u'\r');
        lineas << celdas.join(u'\t');
    }
    QGuiApplication::clipboard()->setText(lineas.join(u'\n'));
    return true;
}

// Returns false in single selection mode, where selecting everything has no meaning; the menu
// disables the command by the same rule.
bool Rejilla::seleccionarTodo()
{
    if (!datosAbiertos() || m_proxy->rowCount() == 0 ||
        m_vista->selectionMode() == QAbstractItemView::SingleSelection)
        return false;
    m_vista->selectAll();
    return true;
}

void Rejilla::guardarSeleccion()
{
    if (!datosAbiertos() || m_proxy->rowCount() == 0)
        return;
    const QStringList filtros = exportar::filtrosQt(exportar::filtroGuardar());
    QFileDialog dialogo(this, tr("Guardar selección"));
    dialogo.setObjectName(u"dialogoGuardar"_s);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilters(filtros);
    dialogo.selectFile(m_nombreExportar);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return;
    // Filter entries count from 1: the third one has index 2 and is passed as 3. A filter that is
    // not in the list gives 0.
    guardarSeleccionComo(dialogo.selectedFiles().constFirst(),
                         int(filtros.indexOf(dialogo.selectedNameFilter())) + 1);
}

// Returns the path written to, which can differ from `nombre` once the extension of the format is
// applied.
QString Rejilla::guardarSeleccionComo(const QString &nombre, int entradaFiltro)
{
    // An entry that stands for no format is saved as text.
    const exportar::Formato formato =
        exportar::formatoDeEntrada(entradaFiltro).value_or(exportar::Formato::Texto);
    const QString ruta = exportar::conExtension(nombre, exportar::extension(formato));
    exportar::escribir(formato, tablaSeleccion(), ruta);
    return ruta;
}
