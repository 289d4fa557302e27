#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

/// A pivot of our own over the rows of a data set: which fields go to rows, columns and
/// pages, and which values the filters keep, come from a layout file; every cell counts
/// the rows that fall in it.
namespace pivote {

/// A layout, as a layout file ("*.mds") holds it. The file is UTF-8 text, one setting per
/// line, "#" starting a comment:
///
///     titulo: Análisis del inventario
///     filas: BODCOD, BODNOM
///     columnas: FECHA
///     paginas: SERIAL
///     filtro BODNOM: Recepción, Despacho
///     pagina SERIAL: LAV000000001
///
/// "filas", "columnas" and "paginas" list fields (a field in one place only); "filtro F"
/// keeps only the rows whose F is one of the values (dates written yyyy/MM/dd); "pagina F"
/// chooses the value a page field starts on (all of them without it).
struct Disposicion
{
    QString titulo;
    QStringList filas, columnas, paginas;
    QHash<QString, QStringList> filtros;
    QHash<QString, QString> seleccion;

    /// Reads a layout text; throws std::runtime_error naming the line of a fault.
    static Disposicion deTexto(const QString &texto);
    /// Reads a layout file; throws std::runtime_error (with the file's name) when it cannot
    /// be opened or read.
    static Disposicion leer(const QString &ruta);
    /// Throws when the layout names a field that is not among `campos`.
    void validar(const QStringList &campos) const;
};

/// How a value shows in the pivot: dates (a date, or a text "yyyy-MM-dd" as the database
/// writes them) as "yyyy/MM/dd", NULL as "(vacío)", the rest as text.
QString texto(const QVariant &valor);

/// The counts of a layout over some rows.
struct Cubo
{
    QList<QStringList> clavesFila;    ///< one per row of the pivot, in order
    QList<QStringList> clavesColumna; ///< one per column of the pivot, in order
    QHash<QPair<int, int>, int> cuentas;
    QList<int> totalesFila, totalesColumna;
    int total = 0;
    /// The values of each page field, sorted, for its selector.
    QHash<QString, QStringList> valoresPagina;
    /// The pivot cell each data row counts in; (-1, -1) for rows filtered out.
    QList<QPair<int, int>> celdaDeFila;

    /// `pagina` holds the chosen value of each page field (absent: all).
    static Cubo calcular(const QStringList &campos,
                         const QList<QVariantList> &filas,
                         const Disposicion &d,
                         const QHash<QString, QString> &pagina);
};

} // namespace pivote
