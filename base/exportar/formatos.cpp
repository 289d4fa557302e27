/*
 * Connects the choice of an export format in a save dialog with the bytes that end up on disk. One
 * filter string describes the formats; its entry number selects a format, which in turn gives the
 * extension and the writer to call. The filter order and the entry numbers must therefore change
 * together. No state is shared between calls.
 */
#include "base/exportar/formatos.h"

#include "base/exportar/escritores.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace exportar {

QString filtroGuardar()
{
    return u"Archivo texto (*.txt)|*.TXT|Valores separados por comas (*.csv)|*.CSV|"
           "Archivo HTML (*.htm)|*.HTM|Texto con formato (*.rtf)|*.RTF|"
           "Libro de Microsoft Excel (*.xls)|*.XLS"_s;
}

QStringList filtrosQt(const QString &filtro)
{
    const QStringList partes = filtro.split(u'|');
    QStringList r;
    // Descriptions and masks come in pairs; a last description without its mask is dropped.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString descripcion = partes.at(i).trimmed();
        // The description may carry its own "(*.txt)": Qt reads the patterns from the
        // parentheses, so they are rebuilt from the mask.
        const qsizetype abre = descripcion.lastIndexOf(u'(');
        if (abre > 0 && descripcion.endsWith(u')'))
            descripcion = descripcion.left(abre).trimmed();
        QStringList patrones;
        for (const QString &m : partes.at(i + 1).split(u';', Qt::SkipEmptyParts)) {
            // Both cases are listed for file systems that tell them apart: "Archivo texto
            // (*.txt)|*.TXT" becomes "Archivo texto (*.txt *.TXT)". A mask without letters, such
            // as "*.*", appears once.
            for (const QString &p : {m.trimmed().toLower(), m.trimmed().toUpper()})
                if (!patrones.contains(p))
                    patrones << p;
        }
        r << descripcion + u" ("_s + patrones.join(u' ') + u')';
    }
    return r;
}

std::optional<Formato> formatoDeEntrada(int entrada)
{
    // Entries count from 1, as the pairs of filtroGuardar do; any other number gives no format.
    switch (entrada) {
    case 1:
        return Formato::Texto;
    case 2:
        return Formato::Csv;
    case 3:
        return Formato::Html;
    case 4:
        return Formato::Rtf;
    case 5:
        return Formato::Excel;
    default:
        return std::nullopt;
    }
}

QString extension(Formato formato)
{
    switch (formato) {
    case Formato::Texto:
        return u"txt"_s;
    case Formato::Csv:
        return u"csv"_s;
    case Formato::Html:
        return u"htm"_s;
    case Formato::Rtf:
        return u"rtf"_s;
    case Formato::Excel:
        return u"xls"_s;
    }
    return {};
}

QString conExtension(const QString &nombre, const QString &extension)
{
    // Case is ignored, so "datos.TXT" stays as it is, while "datos" becomes "datos.txt". Comparing
    // three characters relies on the extensions having that length.
    if (nombre.right(3).toUpper() != extension.toUpper())
        return nombre + u'.' + extension;
    return nombre;
}

QByteArray generar(Formato formato, const Tabla &tabla)
{
    switch (formato) {
    case Formato::Texto:
        return textoTabulado(tabla);
    case Formato::Csv:
        return valoresComas(tabla);
    case Formato::Html:
        return documentoHtml(tabla);
    case Formato::Rtf:
        return textoRtf(tabla);
    case Formato::Excel:
        return libroExcel(tabla);
    }
    return {};
}

void escribir(Formato formato, const Tabla &tabla, const QString &ruta)
{
    // The bytes are complete before the file is opened, so a table that libroExcel rejects as too
    // large leaves the disk untouched.
    const QByteArray bytes = generar(formato, tabla);
    // A failed write must not leave half a file over an earlier good one.
    QSaveFile archivo(ruta);
    // QSaveFile writes to a temporary file, and only commit() puts it in the place of the old one.
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(bytes) != bytes.size() ||
        !archivo.commit())
        throw std::runtime_error(
            u"No se pudo escribir el archivo %1: %2"_s.arg(ruta, archivo.errorString())
                .toStdString());
}

} // namespace exportar
