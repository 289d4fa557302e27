// Excel 97-2003 workbook: a BIFF8 stream with one worksheet, inside an OLE2 compound
// document. Record layouts follow Microsoft's [MS-XLS] documentation.

#include "base/exportar/biff8.h"

#include "base/exportar/compuesto.h"
#include "base/exportar/escritores.h"

#include <QDateTime>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace exportar {

// The length field has 16 bits and is not checked here: the caller keeps each body within
// kMaxDatos, as tablaCadenas does by splitting its contents.
void RegistrosBiff::registro(quint16 tipo, const QByteArray &datos)
{
    Cuerpo c;
    c.u16(tipo).u16(quint16(datos.size()));
    m_flujo += c.b + datos;
}

// The four bytes must already be in the stream, since this overwrites them and never lengthens it.
void RegistrosBiff::corregir32(qsizetype pos, quint32 valor)
{
    qToLittleEndian(valor, m_flujo.data() + pos);
}

Cuerpo &Cuerpo::u8(quint8 v)
{
    b += char(v);
    return *this;
}

Cuerpo &Cuerpo::u16(quint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
    return *this;
}

Cuerpo &Cuerpo::u32(quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
    return *this;
}

Cuerpo &Cuerpo::f64(double v)
{
    quint64 bits;
    // Copies the bit pattern of the double into an integer, so that the byte order can be fixed as
    // for the other values.
    std::memcpy(&bits, &v, 8);
    char x[8];
    qToLittleEndian(bits, x);
    b.append(x, 8);
    return *this;
}

namespace {

bool latin1(const QString &t)
{
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x100; });
}

void caracteres(QByteArray &b, QStringView t, bool compacta)
{
    for (QChar c : t) {
        if (compacta) {
            b += char(c.unicode());
        } else {
            b += char(c.unicode() & 0xFF);
            b += char(c.unicode() >> 8);
        }
    }
}

} // namespace

Cuerpo &Cuerpo::cadena(const QString &texto, bool largo16)
{
    // One character above 0xFF makes the whole string two bytes per character. The length counts
    // UTF-16 units, so with `largo16` false the text must not pass 255 of them. "Hoja1" in the
    // short form gives 5, 0 and then five bytes.
    const bool compacta = latin1(texto);
    largo16 ? u16(quint16(texto.size())) : u8(quint8(texto.size()));
    u8(compacta ? 0 : 1);
    caracteres(b, texto, compacta);
    return *this;
}

void tablaCadenas(RegistrosBiff &r, const std::vector<QString> &cadenas, quint32 referencias)
{
    const int n = int(cadenas.size());
    // Up to 1024 strings the minimum of 8 per bucket is enough; 1025 strings give (1025 + 127) /
    // 128 = 9 per bucket, hence 114 buckets.
    const int porCubeta = std::max(8, (n + 127) / 128); // EXTSST holds at most 128 buckets
    Cuerpo indice;
    indice.u16(quint16(porCubeta));

    QByteArray actual;
    quint16 tipo = 0x00FC; // SST, then CONTINUE
    // Writes the pending body and starts another; after the first call every record is a CONTINUE.
    auto cerrar = [&] {
        r.registro(tipo, actual);
        actual.clear();
        tipo = 0x003C;
    };
    Cuerpo inicio;
    inicio.u32(referencias).u32(quint32(n));
    actual = inicio.b;

    for (int k = 0; k < n; ++k) {
        const QString &s = cadenas[size_t(k)];
        const bool compacta = latin1(s);
        const int porCaracter = compacta ? 1 : 2;
        // The 3 header bytes and at least one character must fit in the open record. With 8221
        // bytes used only 3 are left, so the record is closed first and the header starts the next
        // one.
        if (RegistrosBiff::kMaxDatos - actual.size() < 3 + porCaracter)
            cerrar();
        if (k % porCubeta == 0) {
            // The open record is not in the stream yet: it will start at r.posicion(), and the 4
            // is its type and length. The first string therefore lies at 4 + 8 = 12 within the SST
            // record. This has to run after the possible cerrar() and before the header is
            // appended, or the index would point to the wrong place.
            const qsizetype desplazamiento = 4 + actual.size();
            indice.u32(quint32(r.posicion() + desplazamiento)).u16(quint16(desplazamiento)).u16(0);
        }
        Cuerpo cabeza;
        cabeza.u16(quint16(s.size())).u8(compacta ? 0 : 1);
        actual += cabeza.b;
        QStringView resto(s);
        for (;;) {
            // The division rounds down, so a two-byte character is never cut in half. After the
            // repeated flags byte a CONTINUE record has 8223 bytes free, which hold 4111 such
            // characters and leave one byte unused.
            const qsizetype caben = (RegistrosBiff::kMaxDatos - actual.size()) / porCaracter;
            caracteres(actual, resto.left(caben), compacta);
            if (resto.size() <= caben)
                break;
            resto = resto.mid(caben);
            cerrar();
            actual += char(compacta ? 0 : 1); // a split string repeats its flags
        }
    }
    // Writes what is still pending; with no strings at all this is the SST record with just its
    // two counts.
    cerrar();
    r.registro(0x00FF, indice.b); // EXTSST
}

namespace {

constexpr int kMaxFilas = 65536;
constexpr int kMaxColumnas = 256;
constexpr int kMaxCaracteres = 32767;

// Cell formats: the 15 style records and the default cell record that every workbook has,
// then ours.
enum Xf : quint16 {
    // These values are positions in the sequence of XF records that libroExcel writes, so the
    // enumerators and those calls must keep the same order.
    XfGeneral = 15,
    XfTitulo,
    XfFecha,
    XfFechaHora,
    XfHora,
    XfEntero0, // "#,##0" and then one to four decimals
};
const std::vector<std::pair<quint16, QString>> kFormatosPropios = {
    {164, u"yyyy/mm/dd"_s},
    {165, u"yyyy/mm/dd hh:mm:ss"_s},
    {166, u"hh:mm:ss"_s},
    {167, u"#,##0.0"_s},
    {168, u"#,##0.000"_s},
    {169, u"#,##0.0000"_s},
};
// Number formats of XfEntero0 + decimals: 3 and 4 are Excel's built-in "#,##0" and "#,##0.00".
constexpr quint16 kFormatoDecimales[5] = {3, 167, 4, 168, 169};

QByteArray registroXf(quint16 fuente, quint16 formato, bool estilo)
{
    Cuerpo c;
    c.u16(fuente).u16(formato);
    c.u16(estilo ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell's is style 0
    c.u8(0x20);                      // general alignment, bottom
    c.u8(0).u8(0);
    c.u8(estilo ? 0x00 : 0xFC); // a cell record states its own format, font...
    c.u32(0).u32(0);
    c.u16(0x20C0); // system window colours
    return c.b;
}

QByteArray registroFuente(bool negrilla)
{
    Cuerpo c;
    c.u16(200).u16(0).u16(0x7FFF).u16(negrilla ? 700 : 400).u16(0);
    c.u8(0).u8(2).u8(0).u8(0); // no underline, swiss family, ANSI
    c.cadena(u"Arial"_s, false);
    return c.b;
}

double serial(const QDateTime &t)
{
    // Excel counts a 29 February 1900 that did not exist; starting at 30 December 1899 makes the
    // serials agree from 1 March 1900 (61) onwards. The time is the fraction of the day: 1 January
    // 2000 at 12:00 gives 36526.5.
    static const QDate kOrigen(1899, 12, 30);
    return double(kOrigen.daysTo(t.date())) + t.time().msecsSinceStartOfDay() / 86'400'000.0;
}

/// A cell as the sheet stores it: a number with its format, a shared string, or nothing.
struct Cubo
{
    bool numero = false;
    double valor = 0;
    quint16 xf = XfGeneral;
    QString texto;

    // False for an empty text too, so such a cell takes no shared string and no record in the
    // sheet.
    bool esTexto() const { return !numero && !texto.isEmpty(); }
};

Cubo celdaExcel(const Celda &c)
{
    Cubo r;
    switch (claseDe(c.valor)) {
    case Clase::Vacio:
        break;
    case Clase::Entero:
        r = {true, c.valor.toDouble(), XfGeneral, {}};
        break;
    case Clase::Decimal: {
        const int d = decimales(c);
        // A negative count of decimals means the General format. Two decimals give XfEntero0 + 2,
        // whose number format is 4; above four the cell shows four, while the stored value is not
        // rounded here.
        r = {true, numero(c.valor), quint16(d < 0 ? XfGeneral : XfEntero0 + std::min(d, 4)), {}};
        break;
    }
    case Clase::Fecha:
        r = {true, serial(c.valor.toDate().startOfDay()), XfFecha, {}};
        break;
    case Clase::FechaHora:
        r = {true, serial(c.valor.toDateTime()), XfFechaHora, {}};
        break;
    case Clase::Hora:
        // A time alone is a fraction of a day with no date part: 18:00 is 0.75.
        r = {true, c.valor.toTime().msecsSinceStartOfDay() / 86'400'000.0, XfHora, {}};
        break;
    case Clase::Texto:
        r.texto = textoVisible(c).left(kMaxCaracteres);
        break;
    }
    return r;
}

} // namespace

QByteArray libroExcel(const Tabla &tabla)
{
    // The title row counts as a row, so 65535 rows of data are the most that fit.
    const int filas = int(tabla.filas.size()) + 1;
    const int columnas = tabla.columnas();
    if (filas > kMaxFilas || columnas > kMaxColumnas)
        throw std::runtime_error(
            u"Una hoja de Excel admite hasta %1 filas y %2 columnas; la selección "
            "tiene %3 filas y %4 columnas."_s.arg(kMaxFilas - 1)
                .arg(kMaxColumnas)
                .arg(filas - 1)
                .arg(columnas)
                .toStdString());

    // Shared strings first: the sheet's cells refer to them by number.
    std::vector<QString> cadenas;
    QHash<QString, quint32> numeros;
    quint32 referencias = 0;
    auto numeroCadena = [&](const QString &s) {
        // Counts every use, while a repeated text keeps its first number: "A", "B", "A" give three
        // references, two strings and the numbers 0, 1, 0.
        ++referencias;
        auto it = numeros.constFind(s);
        if (it != numeros.cend())
            return *it;
        cadenas.push_back(s);
        return *numeros.insert(s, quint32(cadenas.size() - 1));
    };
    // All the cells are converted before any record is written, because the string table precedes
    // the sheet in the stream. The number in each pair has a meaning only when the cell is text.
    std::vector<std::vector<std::pair<Cubo, quint32>>> celdas(static_cast<size_t>(filas));
    for (int c = 0; c < columnas; ++c) {
        const Cubo t{false, 0, XfTitulo, tabla.titulos.at(c).left(kMaxCaracteres)};
        celdas[0].push_back({t, t.esTexto() ? numeroCadena(t.texto) : 0});
    }
    std::vector<int> anchos(size_t(columnas), 0);
    for (int f = 1; f < filas; ++f) {
        const QList<Celda> &fila = tabla.filas.at(f - 1);
        for (int c = 0; c < columnas; ++c) {
            const Cubo x = celdaExcel(fila.at(c));
            celdas[size_t(f)].push_back({x, x.esTexto() ? numeroCadena(x.texto) : 0});
            // Measures the text as shown, not the stored number, so that dates and formatted
            // figures count with their full length.
            anchos[size_t(c)] = std::max(anchos[size_t(c)], int(textoVisible(fila.at(c)).size()));
        }
    }

    RegistrosBiff r;
    Cuerpo bof;
    bof.u16(0x0600).u16(0x0005).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    r.registro(0x0809, bof.b);
    r.registro(0x0042, Cuerpo().u16(1200).b); // CODEPAGE: UTF-16
    Cuerpo ventana;
    ventana.u16(0).u16(0).u16(0x4000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(600);
    r.registro(0x003D, ventana.b);         // WINDOW1
    r.registro(0x0022, Cuerpo().u16(0).b); // DATEMODE: 1900
    for (int i = 0; i < 4; ++i)
        r.registro(0x0031, registroFuente(false)); // fonts 0 to 3
    r.registro(0x0031, registroFuente(true));      // font 5 (there is no 4)
    for (const auto &[numero, patron] : kFormatosPropios)
        r.registro(0x041E, Cuerpo().u16(numero).cadena(patron, true).b);
    r.registro(0x00E0, registroXf(0, 0, true));
    for (int i = 1; i < 15; ++i)
        r.registro(0x00E0, registroXf(0, 0, true));
    r.registro(0x00E0, registroXf(0, 0, false)); // 15: default cell
    r.registro(0x00E0, registroXf(5, 0, false)); // titles, bold
    r.registro(0x00E0, registroXf(0, 164, false));
    r.registro(0x00E0, registroXf(0, 165, false));
    r.registro(0x00E0, registroXf(0, 166, false));
    for (quint16 f : kFormatoDecimales)
        r.registro(0x00E0, registroXf(0, f, false));
    r.registro(0x0293, Cuerpo().u16(0x8000).u8(0).u8(0xFF).b); // STYLE: built-in Normal
    // Skips the 4 bytes of the record header to reach the sheet's offset, written as 0 for now and
    // filled in by corregir32 below.
    const qsizetype hojaEn = r.posicion() + 4;
    r.registro(0x0085, Cuerpo().u32(0).u8(0).u8(0).cadena(u"Hoja1"_s, false).b);
    // The index in this table holds absolute positions, so it must be written straight into the
    // workbook's own stream, after everything that precedes it.
    tablaCadenas(r, cadenas, referencias);
    r.registro(0x000A, {}); // EOF

    // The sheet's BOF record starts exactly here, so the offset must be set before anything else
    // is appended.
    r.corregir32(hojaEn, quint32(r.posicion()));
    bof.b.clear();
    bof.u16(0x0600).u16(0x0010).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    r.registro(0x0809, bof.b);
    for (int c = 0; c < columnas; ++c) {
        // Two characters of margin, kept between 6 and 60, in units of 1/256 of a character. A
        // longest text of 10 gives 12, stored as 3072; one of 100 is cut to 60, stored as 15360.
        const int ancho =
            std::clamp(std::max(anchos[size_t(c)], int(tabla.titulos.at(c).size())) + 2, 6, 60);
        r.registro(0x007D,
                   Cuerpo()
                       .u16(quint16(c))
                       .u16(quint16(c))
                       .u16(quint16(ancho * 256))
                       .u16(XfGeneral)
                       .u16(0)
                       .u16(0)
                       .b); // COLINFO
    }
    Cuerpo dimensiones;
    // The end row and end column are one past the last used, and a table without columns declares
    // an empty range.
    dimensiones.u32(0).u32(quint32(columnas ? filas : 0)).u16(0).u16(quint16(columnas)).u16(0);
    r.registro(0x0200, dimensiones.b);
    for (int f = 0; f < filas; ++f) {
        for (int c = 0; c < columnas; ++c) {
            const auto &[x, cadena] = celdas[size_t(f)][size_t(c)];
            Cuerpo cuerpo;
            cuerpo.u16(quint16(f)).u16(quint16(c)).u16(x.xf);
            if (x.numero)
                r.registro(0x0203, cuerpo.f64(x.valor).b); // NUMBER
            else if (x.esTexto())
                r.registro(0x00FD, cuerpo.u32(cadena).b); // LABELSST
        }
    }
    Cuerpo ventana2;
    ventana2.u16(0x06B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0);
    r.registro(0x023E, ventana2.b); // WINDOW2
    r.registro(0x000A, {});
    // The offsets stored above count from the start of this stream, so placing it inside the
    // container does not alter them.
    return documentoCompuesto(u"Workbook"_s, r.flujo());
}

} // namespace exportar
