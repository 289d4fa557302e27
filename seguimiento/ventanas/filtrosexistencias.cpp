/*
 * Builds the filter controls placed above a stock grid and turns what they and the grid hold into
 * values for other windows. The controls are created as children of the given widget, which owns
 * them. No state is kept here: the month limits and the article are written into the Tfdm passed
 * in.
 */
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

namespace seguimiento {

const QString kTituloExistencias = u"Movimiento Consolidado Mensual"_s;
const QString kExportarExistencias = u"Inventario"_s;

FiltrosExistencias filtrosExistencias(QWidget *w, Tfdm &dm)
{
    FiltrosExistencias f{
        new QDateEdit(QDate::currentDate(), w), new QComboBox(w), new QCheckBox(w)};
    f.corte->setObjectName(u"Corte"_s);
    f.corte->setDisplayFormat(u"yyyy/MM/dd"_s);
    f.corte->setCalendarPopup(true);
    f.bodega->setObjectName(u"LBod"_s);
    for (const auto &[codigo, nombre] : seguimiento::puntosDeControl(dm.Tramvel))
        f.bodega->addItem(nombre, codigo);
    // An empty combo box selects the first item added to it, so the index is reset after the loop.
    f.bodega->setCurrentIndex(-1);
    f.filtro->setText(u"Habilitar filtros"_s);
    f.filtro->setObjectName(u"ckfiltro"_s);
    return f;
}

void entregarPeriodo(Tfdm &dm, const QDate &corte, const QString &articulo)
{
    const formatos::PeriodoMes mes = formatos::periodoMes(corte);
    dm.periodo_desde = mes.desde;
    dm.periodo_hasta = mes.hasta;
    dm.articulo_seleccionado = articulo;
}

QString articuloDe(const datos::ConjuntoDatos &c, int fila)
{
    // Checked before reading: a closed set or a row of -1 gives an empty string.
    if (!c.abierto() || fila < 0 || fila >= c.filas())
        return {};
    return c.valor(fila, c.indiceCampo(u"ARTICULO"_s)).toString();
}

} // namespace seguimiento
