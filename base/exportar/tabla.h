#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

namespace exportar {

/// One cell of an export: the typed value, which numbers and dates are written from, and
/// the text the grid shows for it.
struct Celda
{
    QVariant
        valor; ///< QString, int, qlonglong, double, Dinero, QDate, QDateTime, QTime; null = empty
    QString texto; ///< as the grid shows it (money with thousands separators...)
};

/// What is written: the titles and the cells of a selection, in the order they appear.
struct Tabla
{
    QStringList titulos;
    QList<QList<Celda>> filas;

    int columnas() const { return int(titulos.size()); }
};

/// Reads rows `filas` and columns `columnas` of a table model: titles from the horizontal
/// header, values from Qt::EditRole and texts from Qt::DisplayRole. A check-box cell, which
/// shows no text, takes its stored value ("S"/"N") as text, or "S"/"N" from its check state.
Tabla tablaDe(const QAbstractItemModel &modelo,
              const QList<int> &filas,
              const QList<int> &columnas);

/// How a value is written.
enum class Clase { Vacio, Texto, Entero, Decimal, Fecha, FechaHora, Hora };
Clase claseDe(const QVariant &valor);

/// Decimal places of a money or real cell: those the grid shows, so an export keeps the
/// field's scale ("1,234.50" has two); without a shown text, the fewest that keep the value.
int decimales(const Celda &celda);

/// The value as a number, for numeric classes.
double numero(const QVariant &valor);

/// The value for other programs to read back: numbers with "." and no thousands separator,
/// money with decimales(), dates "yyyy/MM/dd", timestamps "yyyy/MM/dd HH:mm:ss"; texts as
/// they are.
QString textoPlano(const Celda &celda);

/// The text a person reads: the grid's text, or the plain text when the grid shows none.
QString textoVisible(const Celda &celda);

} // namespace exportar
