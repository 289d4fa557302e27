/*
 * Parses the text of a pivot layout into its settings and counts data rows by them. Filters, page
 * choices and keys all work on the text that texto gives a value, so a date in a layout only
 * matches when written in that form. The calculation validates the layout first, then goes over
 * the rows to collect the distinct keys, numbers those keys in sorted order, and goes over the
 * rows again to count them. Layout faults are thrown as std::runtime_error with a message in
 * Spanish for the user.
 */
#include "widgets/pivote/cubo.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace pivote {

namespace {

[[noreturn]] void fallar(const QString &mensaje)
{
    throw std::runtime_error(mensaje.toStdString());
}

// Parts that are blank after trimming are dropped too, so "A, ,B," gives A and B.
QStringList lista(const QString &valor)
{
    QStringList r;
    for (const QString &p : valor.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString t = p.trimmed(); !t.isEmpty())
            r << t;
    return r;
}

/// Keys sort as the user reads them: numbers by value, the rest as text.
bool antes(const QStringList &a, const QStringList &b)
{
    // The first part that differs decides. "9" goes before "10" because both are numbers, while
    // "10" and "A1" are compared as text. Two numbers of equal value, such as "1" and "1.0", tie
    // here and leave the decision to the next part.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        bool na = false, nb = false;
        const double da = a[i].toDouble(&na), db = b[i].toDouble(&nb);
        if (na && nb && da != db)
            return da < db;
        if (const int c = a[i].localeAwareCompare(b[i]); (!na || !nb) && c != 0)
            return c < 0;
    }
    return a.size() < b.size();
}

} // namespace

// The time of day is dropped, so all the rows of one day share one key.
QString texto(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return u"(vacío)"_s;
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate().toString(u"yyyy/MM/dd"_s);
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date().toString(u"yyyy/MM/dd"_s);
    const QString t = valor.toString().trimmed();
    // The pattern has no end anchor, so "2024-03-05 10:20:00" also becomes "2024/03/05". A match
    // that is no real date, such as "2024-13-40", falls through and is returned as it came.
    static const QRegularExpression iso(u"^(\\d{4})-(\\d{2})-(\\d{2})"_s);
    if (const auto m = iso.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid())
            return d.toString(u"yyyy/MM/dd"_s);
    }
    return t;
}

// Field names are put in upper case here, while filter values and page choices keep their case
// because they are compared exactly with the data.
Disposicion Disposicion::deTexto(const QString &contenido)
{
    Disposicion d;
    const QStringList lineas = contenido.split(QLatin1Char('\n'));
    for (int n = 0; n < lineas.size(); ++n) {
        const QString linea = lineas[n].trimmed();
        // A "#" counts as a comment only at the start of a line; further on it is part of the
        // value.
        if (linea.isEmpty() || linea.startsWith(QLatin1Char('#')))
            continue;
        // Only the first colon separates, so "titulo: Corte: enero" keeps "Corte: enero" as its
        // title.
        const qsizetype dos = linea.indexOf(QLatin1Char(':'));
        if (dos < 0)
            fallar(u"Línea %1 de la disposición: falta \":\" en \"%2\""_s.arg(n + 1).arg(linea));
        const QString clave = linea.left(dos).trimmed().toLower();
        const QString valor = linea.mid(dos + 1).trimmed();
        const QStringList partes = clave.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (clave == u"titulo"_s)
            d.titulo = valor;
        else if (clave == u"filas"_s)
            d.filas = lista(valor.toUpper());
        else if (clave == u"columnas"_s)
            d.columnas = lista(valor.toUpper());
        else if (clave == u"paginas"_s)
            d.paginas = lista(valor.toUpper());
        else if (partes.size() == 2 && partes[0] == u"filtro"_s)
            d.filtros.insert(partes[1].toUpper(), lista(valor));
        else if (partes.size() == 2 && partes[0] == u"pagina"_s)
            d.seleccion.insert(partes[1].toUpper(), valor);
        else
            fallar(u"Línea %1 de la disposición: no se conoce \"%2\""_s.arg(n + 1).arg(
                linea.left(dos)));
    }
    // A repeated field makes the list shorter once duplicates go: rows A, B and columns A are
    // three names but two distinct ones. This also catches a field written twice in the same list.
    QStringList todos = d.filas + d.columnas + d.paginas;
    todos.removeDuplicates();
    if (todos.size() != d.filas.size() + d.columnas.size() + d.paginas.size())
        fallar(u"La disposición pone un campo en dos lugares."_s);
    return d;
}

Disposicion Disposicion::leer(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        fallar(u"No se pudo abrir el archivo %1: %2"_s.arg(ruta, f.errorString()));
    return deTexto(QString::fromUtf8(f.readAll()));
}

// The comparison is case-sensitive and deTexto gives names in upper case, so `campos` has to be in
// upper case as well.
void Disposicion::validar(const QStringList &campos) const
{
    QStringList nombrados = filas + columnas + paginas + filtros.keys() + seleccion.keys();
    for (const QString &c : nombrados)
        if (!campos.contains(c))
            fallar(u"La disposición nombra el campo %1, que los datos no tienen."_s.arg(c));
}

Cubo Cubo::calcular(const QStringList &campos,
                    const QList<QVariantList> &filas,
                    const Disposicion &d,
                    const QHash<QString, QString> &pagina)
{
    // After this check indexOf finds every field the layout names, so the lookups below need no
    // test for -1.
    d.validar(campos);
    const auto indices = [&](const QStringList &nombres) {
        QList<int> r;
        for (const QString &n : nombres)
            r << int(campos.indexOf(n));
        return r;
    };
    const QList<int> iFilas = indices(d.filas), iColumnas = indices(d.columnas);
    const auto clave = [](const QVariantList &fila, const QList<int> &is) {
        QStringList k;
        // value() gives an invalid QVariant when a row is shorter than the field list, and that
        // shows as "(vacío)" instead of failing.
        for (int i : is)
            k << texto(fila.value(i));
        return k;
    };

    Cubo c;
    // Ordered by `antes`, the maps give the keys back already sorted. Their numbers stay 0 until
    // all keys are known, since a later row may bring a key that goes before the others.
    std::map<QStringList, int, decltype(&antes)> filasVistas(&antes), columnasVistas(&antes);
    QList<std::pair<QStringList, QStringList>> claves;
    QList<bool> dentro;
    // The selector values come from all the rows, before filters and page choices, so choosing one
    // page does not take the others off the list.
    for (const QString &p : d.paginas) {
        QStringList valores;
        for (const QVariantList &f : filas)
            valores << texto(f.value(int(campos.indexOf(p))));
        valores.removeDuplicates();
        std::sort(valores.begin(), valores.end(), [](const QString &a, const QString &b) {
            return antes({a}, {b});
        });
        c.valoresPagina.insert(p, valores);
    }
    for (const QVariantList &f : filas) {
        // A row must pass every filter and every page choice. A filter with an empty list lets no
        // row through.
        bool entra = true;
        for (auto it = d.filtros.cbegin(); it != d.filtros.cend() && entra; ++it)
            entra = it.value().contains(texto(f.value(int(campos.indexOf(it.key())))));
        for (auto it = pagina.cbegin(); it != pagina.cend() && entra; ++it)
            if (campos.contains(it.key()))
                entra = texto(f.value(int(campos.indexOf(it.key())))) == it.value();
        dentro << entra;
        if (!entra) {
            // An empty pair keeps `claves` in step with `filas`, as the second pass reads both
            // with the same index.
            claves.append(std::pair<QStringList, QStringList>());
            continue;
        }
        // Without column fields the column key is an empty list, equal for all rows, so they all
        // fall in one column.
        const QStringList kf = clave(f, iFilas), kc = clave(f, iColumnas);
        filasVistas.emplace(kf, 0);
        columnasVistas.emplace(kc, 0);
        claves.append({kf, kc});
    }
    // Going through the map in order turns each key's place into its row number in the pivot.
    for (auto &[k, i] : filasVistas) {
        i = int(c.clavesFila.size());
        c.clavesFila << k;
    }
    for (auto &[k, i] : columnasVistas) {
        i = int(c.clavesColumna.size());
        c.clavesColumna << k;
    }
    c.totalesFila.fill(0, c.clavesFila.size());
    c.totalesColumna.fill(0, c.clavesColumna.size());
    // With the keys (A, x), (B, x), (A, x), cell {0, 0} ends at 2 and {1, 0} at 1, the row totals
    // are 2 and 1, the column total is 3 and the grand total 3.
    for (qsizetype n = 0; n < filas.size(); ++n) {
        if (!dentro[n]) {
            c.celdaDeFila.append({-1, -1});
            continue;
        }
        // at() finds both keys, as the first pass added them for each row that was let in.
        const int fi = filasVistas.at(claves[n].first), co = columnasVistas.at(claves[n].second);
        ++c.cuentas[{fi, co}];
        ++c.totalesFila[fi];
        ++c.totalesColumna[co];
        ++c.total;
        c.celdaDeFila.append({fi, co});
    }
    return c;
}

} // namespace pivote
