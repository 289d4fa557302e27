#pragma once

#include "base/exportar/tabla.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

/// Exports of a grid selection to files for other programs, and the save dialog that asks
/// where. Every format states its encoding, so Spanish text survives on any machine:
///
/// - "txt": UTF-8 with a byte-order mark, one line per row ending in CR LF, cells separated
///   by a tab; a tab or line break inside a cell becomes a blank. Texts as the grid shows them.
/// - "csv": RFC 4180: UTF-8 with a byte-order mark (so spreadsheets do not guess Latin-1),
///   "," between cells, CR LF after every row, a cell quoted when it holds a comma, a double
///   quote, a line break or leading or trailing blanks, with its quotes doubled. Numbers and
///   dates in plain form (see textoPlano()) so they read back as numbers and dates.
/// - "htm": an HTML 5 document in UTF-8 (declared by <meta charset>) that is also
///   well-formed XML; every text escaped; line breaks inside a cell as <br/>.
/// - "rtf": 7-bit RTF: a table with bold titles; characters outside ASCII as \uN? escapes.
/// - "xls": an Excel 97-2003 workbook (BIFF8 in an OLE2 compound document), one sheet;
///   numbers and dates are number cells with their display format, texts shared strings.
///
/// The first line of every format holds the titles.
namespace exportar {

enum class Formato { Texto, Csv, Html, Rtf, Excel };

/// The filter of the grids' "Guardar selección" dialog: description|mask pairs.
QString filtroGuardar();
/// Qt name filters for a "description|mask|description|mask..." text, one per entry; the
/// masks are offered in both letter cases, since file systems may tell them apart.
QStringList filtrosQt(const QString &filtro);
/// Format of filter entry 1 to 5 of filtroGuardar(); nullopt for any other entry.
std::optional<Formato> formatoDeEntrada(int entrada);
/// "txt", "csv", "htm", "rtf" or "xls".
QString extension(Formato formato);
/// The chosen file name, with "." and the extension appended unless its last three
/// characters already are the extension, whatever their letter case.
QString conExtension(const QString &nombre, const QString &extension);

/// The file's bytes. Throws std::runtime_error (Spanish message) when the table does not fit
/// the format (a worksheet holds 65,536 rows and 256 columns).
QByteArray generar(Formato formato, const Tabla &tabla);
/// Writes the file; throws std::runtime_error (Spanish message) when it cannot.
void escribir(Formato formato, const Tabla &tabla, const QString &ruta);

} // namespace exportar
