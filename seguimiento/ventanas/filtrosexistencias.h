#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QWidget;
class Tfdm;

namespace datos {
class ConjuntoDatos;
}

// What the stock window and the units of one of its articles share.
namespace seguimiento {

/// The title of both stock windows' exports and prints, and the name of their export file.
extern const QString kTituloExistencias;
extern const QString kExportarExistencias;

/// What both stock windows have above their grid: "Corte:" (today), the control points
/// (none chosen) and "Habilitar filtros".
struct FiltrosExistencias
{
    QDateEdit *corte;
    QComboBox *bodega;
    QCheckBox *filtro;
};

FiltrosExistencias filtrosExistencias(QWidget *w, Tfdm &dm);

/// A double click hands the month of the cut-off date and the article to windows opened
/// later.
void entregarPeriodo(Tfdm &dm, const QDate &corte, const QString &articulo);

/// The article of a row, or empty outside the rows.
QString articuloDe(const datos::ConjuntoDatos &c, int fila);

} // namespace seguimiento
