#pragma once

#include <QDate>
#include <QString>

class QPrinter;
class Rejilla;

namespace rejilla {

/// Replaces "&[Page]" with the page number and "%[Today]" with the date as "yyyy/MM/dd".
QString sustituirMarcas(QString texto, int pagina, const QDate &hoy);

/// How grids print unless the user sets the printer up otherwise: margins of 10 mm, in
/// colour, within the printable area.
void prepararImpresora(QPrinter &impresora);

/// The printed form of a grid: a centred bold 14-point Arial title, then the rows shown
/// (filtered and sorted as on screen) in a table fitted to the page width, with the
/// grid's colours, rows as tall as their text, the titles repeated on every page and the
/// footer sums last, then the bold 10-point line "Impreso: " and the date. Every page is
/// headed by "Page. " and its number, centred over a double line. Sizes are in millimetres,
/// so the same document comes out on any printer and in PDF.
class ImpresionRejilla
{
public:
    static constexpr const char *kEncabezado = "Page. &[Page]";
    static constexpr const char *kFinal = "Impreso: %[Today]";

    explicit ImpresionRejilla(const Rejilla &rejilla, const QDate &hoy = QDate::currentDate());

    /// The document below the page header, as rich text.
    QString html() const;
    /// Lays the document out on the printer's pages and paints them, headers included.
    void pintar(QPrinter *impresora) const;

private:
    const Rejilla &m_rejilla;
    QDate m_hoy;
};

} // namespace rejilla
