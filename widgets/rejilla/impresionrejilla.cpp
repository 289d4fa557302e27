/*
 * Prints a grid by building it as HTML and letting QTextDocument split that into pages. html()
 * reads rows, colours and footers from the grid; pintar() lays the document out at the printer's
 * resolution and draws a band of it on each page, below a header it paints itself. The Rejilla
 * methods at the end feed this from a preview dialog or straight into a PDF, and both go through
 * pintarImpresion(), which loads the remaining rows first.
 */
#include "widgets/rejilla/impresionrejilla.h"

#include "widgets/rejilla/rejilla.h"

#include "widgets/rejilla/vistarejilla.h"
#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace rejilla {

QString sustituirMarcas(QString texto, int pagina, const QDate &hoy)
{
    texto.replace(u"&[Page]"_s, QString::number(pagina));
    texto.replace(u"%[Today]"_s, hoy.toString(u"yyyy/MM/dd"_s));
    return texto;
}

ImpresionRejilla::ImpresionRejilla(const Rejilla &rejilla, const QDate &hoy)
    : m_rejilla(rejilla)
    , m_hoy(hoy)
{
}

namespace {

QString celdaHtml(const QString &texto,
                  const Rejilla::Colores &c,
                  bool derecha,
                  bool negrilla,
                  const QString &ancho = {})
{
    // Escaping comes first; done after the replacement it would turn the <br> tags into visible
    // text.
    QString t = texto.toHtmlEscaped().replace(u'\n', u"<br>"_s);
    if (negrilla)
        t = u"<b>"_s + t + u"</b>"_s;
    // Passing the strings in a single arg() call substitutes them in one pass, so a cell whose own
    // text contains "%1" prints unchanged.
    return u"<td bgcolor=\"%1\"%2%3><font color=\"%4\">%5</font></td>"_s.arg(
        c.fondo.name(),
        derecha ? u" align=\"right\""_s : QString(),
        ancho.isEmpty() ? QString() : u" width=\"%1\""_s.arg(ancho),
        c.texto.name(),
        t);
}

} // namespace

QString ImpresionRejilla::html() const
{
    const ProxyRejilla &proxy = *m_rejilla.proxy();
    const QList<int> columnas = m_rejilla.columnasVisibles();
    const bool numeros = m_rejilla.vista()->verticalHeader()->isVisible();
    // The rows are listed in proxy order, so row f of the table below is also row f of the proxy;
    // the cell loop relies on this to pair values with colours.
    QList<int> filas;
    for (int f = 0; f < proxy.rowCount(); ++f)
        filas << f;
    const exportar::Tabla tabla = exportar::tablaDe(proxy, filas, columnas);

    const QString titulo = sustituirMarcas(m_rejilla.tituloImpresion(), 1, m_hoy).toHtmlEscaped();
    QString h = u"<html><body><p align=\"center\" style=\"font-family:Arial; font-size:14pt; "
                "font-weight:bold\">%1</p>"_s.arg(titulo);
    // Lengths in a rich-text document are 1/96 inch, whatever the device.
    h += u"<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" "
         "style=\"border-collapse:collapse; border-color:#808080; "
         "border-style:solid\">"_s;

    // Titles, repeated on every page; widths in the proportions of the screen.
    const QFontMetrics medidas(m_rejilla.vista()->font());
    // Ten times the row count leaves room for one more digit: 120 rows are measured as "1200".
    const int anchoNumeros = medidas.horizontalAdvance(QString::number(filas.size() * 10)) + 8;
    // The last column stretches to the window's width on screen; on paper it keeps the
    // width of its contents.
    auto *vista = static_cast<rejilla::VistaRejilla *>(m_rejilla.vista());
    // Takes a column number of the proxy, not a position in columnas. A last column stretched to
    // 600 whose contents need 80 and whose title needs 100 gets 100; the outer minimum keeps it
    // from being wider than on screen.
    auto anchoColumna = [&columnas, vista](int c) {
        if (c != columnas.last() || !vista->horizontalHeader()->stretchLastSection())
            return vista->columnWidth(c);
        return std::min(
            vista->columnWidth(c),
            std::max(vista->anchoContenido(c), vista->horizontalHeader()->sectionSizeHint(c)));
    };
    double total = numeros ? anchoNumeros : 0;
    for (int c : columnas)
        total += anchoColumna(c);
    // Turns a screen width into a share of the total: 50 of 200 gives "25%". Very narrow columns
    // are raised to 1%, and since shares are rounded one by one they need not add up to 100.
    auto porcentaje = [total](int ancho) {
        return QString::number(std::max(1, qRound(total > 0 ? 100.0 * ancho / total : 0))) + u'%';
    };
    const Rejilla::Colores gris{QColor(0xC0, 0xC0, 0xC0), Qt::black};
    h += u"<thead><tr>"_s;
    if (numeros)
        h += celdaHtml(u"#"_s, gris, true, true, porcentaje(anchoNumeros));
    for (int i = 0; i < columnas.size(); ++i)
        h += celdaHtml(tabla.titulos[i], gris, false, true, porcentaje(anchoColumna(columnas[i])));
    h += u"</tr></thead>"_s;

    for (int f = 0; f < tabla.filas.size(); ++f) {
        h += u"<tr>"_s;
        if (numeros)
            h += celdaHtml(QString::number(f + 1), gris, true, false);
        for (int i = 0; i < columnas.size(); ++i) {
            const QModelIndex indice = proxy.index(f, columnas[i]);
            const exportar::Celda &celda = tabla.filas[f][i];
            const exportar::Clase k = exportar::claseDe(celda.valor);
            // Repeated group values are left blank as on screen, but the cell still gets its
            // colours.
            const QString texto =
                m_rejilla.grupoRepetido(indice) ? QString() : exportar::textoVisible(celda);
            // Alignment follows the class of the value, not the text, so numbers stay on the right
            // whatever their format.
            h += celdaHtml(texto,
                           m_rejilla.colores(indice),
                           k == exportar::Clase::Entero || k == exportar::Clase::Decimal,
                           false);
        }
        h += u"</tr>"_s;
    }

    // The footer row is built in any case and appended only if some column has footer text, so a
    // grid without sums does not end in an empty row.
    bool pies = false;
    QString filaPie = u"<tr>"_s;
    const Rejilla::Colores blanco{Qt::white, Qt::black};
    if (numeros)
        filaPie += celdaHtml({}, blanco, true, true);
    for (int c : columnas) {
        const QString t = m_rejilla.textoPie(m_rejilla.nombreColumna(c));
        pies = pies || !t.isEmpty();
        filaPie += celdaHtml(t, blanco, true, true);
    }
    if (pies)
        h += filaPie + u"</tr>"_s;
    h += u"</table>"_s;

    h += u"<p style=\"font-family:Arial; font-size:10pt; font-weight:bold\">%1</p>"
         "</body></html>"_s.arg(
             sustituirMarcas(QString::fromLatin1(kFinal), 1, m_hoy).toHtmlEscaped());
    return h;
}

// Works in printer dots throughout. Page i shows the part of the document from i to i + 1 body
// heights, so the page size given to the document and the step used when drawing must be the same
// value.
void ImpresionRejilla::pintar(QPrinter *impresora) const
{
    // Dots per millimetre: at 600 dpi, 600 / 25.4 is about 23.6.
    const double mm = impresora->resolution() / 25.4;
    const QRectF pagina = impresora->pageRect(QPrinter::DevicePixel);
    QFont fuenteEncabezado(u"Arial"_s);
    fuenteEncabezado.setPointSizeF(9);
    const QFontMetricsF medidas(fuenteEncabezado, impresora);
    // The 4 mm below the header text hold the double line, drawn 0.8 and 1.6 mm under it, and
    // leave 2.4 mm before the table.
    const double altoEncabezado = medidas.height() + 4 * mm;
    const QSizeF cuerpo(pagina.width(), pagina.height() - altoEncabezado);

    QTextDocument doc;
    // The layout must measure fonts on the printer; with screen metrics the text would not match a
    // page size given in printer dots.
    doc.documentLayout()->setPaintDevice(impresora);
    doc.setDocumentMargin(0);
    QFont base(u"Arial"_s);
    base.setPointSizeF(8);
    doc.setDefaultFont(base);
    doc.setHtml(html());
    doc.setPageSize(cuerpo);

    QPainter p(impresora);
    for (int i = 0; i < doc.pageCount(); ++i) {
        // The painter already starts on the first page, so a new one is asked for only from the
        // second on.
        if (i > 0)
            impresora->newPage();
        p.setFont(fuenteEncabezado);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, pagina.width(), medidas.height()),
                   Qt::AlignHCenter | Qt::AlignTop,
                   sustituirMarcas(QString::fromLatin1(kEncabezado), i + 1, m_hoy));
        p.setPen(QPen(Qt::black, 0.25 * mm));
        const double y = medidas.height() + 0.8 * mm;
        p.drawLine(QPointF(0, y), QPointF(pagina.width(), y));
        p.drawLine(QPointF(0, y + 0.8 * mm), QPointF(pagina.width(), y + 0.8 * mm));

        p.save();
        // Moves the band of page i up to just below the header. With a body of 6000 dots and a
        // header of 300, page index 2 starts at 12000 in the document and lands at 300. The
        // restore() lets the next header be drawn unshifted.
        p.translate(0, altoEncabezado - i * cuerpo.height());
        doc.drawContents(&p, QRectF(QPointF(0, i * cuerpo.height()), cuerpo));
        p.restore();
    }
}

void prepararImpresora(QPrinter &impresora)
{
    impresora.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    impresora.setColorMode(QPrinter::Color);
    // With full page off, the painter's origin is the corner inside the margins, which is why
    // pintar() can draw from (0, 0).
    impresora.setFullPage(false);
}

} // namespace rejilla

// The grid's print commands live here, next to the document they print.

namespace {

QString nombreDocumento(const QString &titulo)
{
    return titulo.isEmpty() ? u"Inventario"_s : titulo;
}

void prepararImpresora(QPrinter &impresora, const QString &titulo)
{
    rejilla::prepararImpresora(impresora);
    impresora.setDocName(nombreDocumento(titulo));
}

} // namespace

// Serves as the preview's slot, which may run again whenever the dialog needs its pages, and is
// called directly for PDF.
void Rejilla::pintarImpresion(QPrinter *impresora)
{
    // A report shows the whole result, not just the packets scrolled through so far.
    while (m_proxy->canFetchMore({}))
        m_proxy->fetchMore({});
    rejilla::ImpresionRejilla(*this).pintar(impresora);
}

void Rejilla::imprimir()
{
    if (!datosAbiertos())
        return;
    // The program's printer, as the user set it up, keeps its paper and margins.
    QPrinter propia(QPrinter::HighResolution);
    QPrinter *impresora = m_impresora;
    if (impresora) {
        impresora->setDocName(nombreDocumento(m_tituloImpresion));
    } else {
        prepararImpresora(propia, m_tituloImpresion);
        impresora = &propia;
    }
    QPrintPreviewDialog vista(impresora, this);
    vista.setObjectName(u"vistaPrevia"_s);
    connect(&vista, &QPrintPreviewDialog::paintRequested, this, &Rejilla::pintarImpresion);
    vista.exec();
}

bool Rejilla::imprimirPdf(const QString &ruta)
{
    if (!datosAbiertos())
        return false;
    QPrinter impresora(QPrinter::HighResolution);
    prepararImpresora(impresora, m_tituloImpresion);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta);
    pintarImpresion(&impresora);
    // Painting returns no result, so success is judged by the file having contents. By now the
    // painter in pintar() has ended, which completes the document.
    return QFileInfo(ruta).size() > 0;
}
