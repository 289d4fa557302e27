// Exports of a grid selection: every format written from a small model with Spanish text,
// quotes, commas, line breaks, numbers, money and dates, then read back; the save dialog's
// filter and extension rule.

#include "base/comun/dinero.h"
#include "base/exportar/formatos.h"
#include "prueba/modelofilas.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using exportar::Formato;

namespace {

/// The rows every format is written from.
class ModeloPrueba : public prueba::ModeloFilas
{
public:
    ModeloPrueba()
    {
        titulos = {
            u"Código"_s, u"Descripción"_s, u"Cant."_s, u"Precio"_s, u"Fecha"_s, u"Entrada"_s};
        // Counted from 0, so this is "Entrada", whose cells hold S or N and whose export
        // seleccion() checks.
        columnaCasilla = 5;
        // The result of leer() is dereferenced unchecked, so each literal passed here has to parse
        // as money.
        auto dinero = [](const QString &t) { return QVariant::fromValue(*Dinero::leer(t)); };
        // Each row strains a different escape: quotes and a comma; a line break inside a cell; a
        // comma in the code, outer blanks and a missing date; a tab, braces, a backslash and
        // markup. The tests address these rows by position and count them, so a new or moved row
        // means changing their expected values too.
        filas << QVariantList{u"A-001"_s,
                              u"Niño pequeño, \"el mejor\""_s,
                              12,
                              dinero(u"1234.5"_s),
                              QDate(2026, 3, 15),
                              u"S"_s}
              << QVariantList{u"B-002"_s,
                              u"Línea uno\r\nlínea dos; pingüino"_s,
                              -3,
                              dinero(u"0.25"_s),
                              QDate(1999, 12, 31),
                              u"N"_s}
              << QVariantList{u"C,003"_s, u"  espacios  "_s, 0, dinero(u"-7"_s), QVariant(), u"S"_s}
              << QVariantList{u"€uro"_s,
                              u"tab\there {llave} \\barra <b>&amp; 'ü'"_s,
                              qlonglong(123456789012),
                              dinero(u"1000000"_s),
                              QDate(2000, 2, 29),
                              u"N"_s};
    }
};

using Filas = QList<QStringList>;

/// What a person reads in the grid, row by row, titles first: what the text, HTML and
/// spreadsheet files must show.
Filas visibles(const exportar::Tabla &t)
{
    // With the titles at index 0, row n of the table sits at n + 1 here: the line-break text of
    // t.filas[1] is esperado[2][1] in the tests.
    Filas r{t.titulos};
    for (const auto &fila : t.filas) {
        QStringList celdas;
        for (const auto &c : fila)
            celdas << exportar::textoVisible(c);
        r << celdas;
    }
    return r;
}

/// RFC 4180 reader: quoted cells may hold commas, doubled quotes and line breaks.
Filas leerCsv(QString texto)
{
    // Left in place, the byte order mark would become the first character of the first title and
    // spoil its comparison.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    Filas filas;
    QStringList fila;
    QString celda;
    bool comillas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (comillas) {
            // The doubled quote has to be tested before the closing one. In "a ""b""" the last
            // three quotes are a pair, which adds one quote to the cell, and then a single one,
            // which closes it, leaving a "b".
            if (c == u'"' && i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                celda += u'"';
                ++i;
            } else if (c == u'"') {
                comillas = false;
            } else {
                celda += c;
            }
        } else if (c == u'"') {
            comillas = true;
        } else if (c == u',') {
            fila << celda;
            celda.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break; taken as two, it would add a row with one empty cell
            // after every line.
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n')
                ++i;
            filas << (fila << celda);
            fila.clear();
            celda.clear();
        } else {
            celda += c;
        }
    }
    // Keeps a last row that has no line break after it. When the text does end in a break, both
    // are already empty and no extra row appears.
    if (!celda.isEmpty() || !fila.isEmpty())
        filas << (fila << celda);
    return filas;
}

exportar::Tabla tablaCompleta(const QAbstractItemModel &m)
{
    QList<int> filas, columnas;
    for (int f = 0; f < m.rowCount(); ++f)
        filas << f;
    for (int c = 0; c < m.columnCount(); ++c)
        columnas << c;
    return exportar::tablaDe(m, filas, columnas);
}

} // namespace

// The model and the table made from it are shared by the tests, which only read them; a test that
// needs other data, such as excel(), works on its own copy. Qt Test runs initTestCase() before the
// others and each _data() slot before the test of the same name.
class TstExportar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void seleccion();
    void texto();
    void csv();
    void html();
    void rtf();
    void excel_data();
    void excel();
    void excelDemasiadasFilas();
    void filtros();
    void extension_data();
    void extension();

private:
    // Holds the xls files, the LibreOffice profile and the converted csv files, and deletes them
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    ModeloPrueba m_modelo;
    // Empty until initTestCase() fills it.
    exportar::Tabla m_tabla;
};

void TstExportar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tabla = tablaCompleta(m_modelo);
}

void TstExportar::seleccion()
{
    // Only the selected rows and columns, in the order given; numbers stay typed.
    const auto t = exportar::tablaDe(m_modelo, {3, 0}, {5, 2, 1});
    QCOMPARE(t.titulos, (QStringList{u"Entrada"_s, u"Cant."_s, u"Descripción"_s}));
    QCOMPARE(t.filas.size(), 2);
    QCOMPARE(t.filas[0][0].texto, u"N"_s); // a check box reads as its stored value
    QCOMPARE(t.filas[1][0].texto, u"S"_s);
    // 123456789012 does not fit in 32 bits, so the 64-bit type must survive the trip from model to
    // table.
    QCOMPARE(t.filas[0][1].valor.typeId(), QMetaType::LongLong);
    QCOMPARE(exportar::claseDe(t.filas[1][1].valor), exportar::Clase::Entero);
    // The table carries the text unescaped; quoting is left to each format.
    QCOMPARE(t.filas[1][2].texto, m_modelo.filas[0][1].toString());
}

void TstExportar::texto()
{
    const QByteArray b = exportar::generar(Formato::Texto, m_tabla);
    QVERIFY(b.startsWith("\xEF\xBB\xBF"));
    QVERIFY(b.endsWith("\r\n"));
    QStringList lineas = QString::fromUtf8(b.mid(3)).split(u"\r\n"_s);
    // The text ends in a line break, so split() leaves one empty piece at the end, which is
    // removed before counting lines.
    QCOMPARE(lineas.takeLast(), QString());
    Filas esperado = visibles(m_tabla);
    // A tab-separated line cannot hold tabs or line breaks: they became blanks.
    esperado[2][1] = u"Línea uno línea dos; pingüino"_s;
    esperado[4][1] = u"tab here {llave} \\barra <b>&amp; 'ü'"_s;
    QCOMPARE(lineas.size(), esperado.size());
    for (int i = 0; i < lineas.size(); ++i)
        QCOMPARE(lineas[i].split(u'\t'), esperado[i]);
    // Guards the expectation itself: it comes from textoVisible(), so an error shared with the
    // writer would otherwise go unseen.
    QCOMPARE(esperado[1][3], u"1,234.50"_s); // as the grid shows money
}

void TstExportar::csv()
{
    const QByteArray b = exportar::generar(Formato::Csv, m_tabla);
    QVERIFY(b.startsWith("\xEF\xBB\xBF"));
    QVERIFY(b.contains("\"Niño pequeño, \"\"el mejor\"\"\""));
    QVERIFY(b.contains("\"C,003\",\"  espacios  \""));
    QCOMPARE(b.count("\r\n"), 6); // five rows, and the line break inside a quoted cell
    const Filas filas = leerCsv(QString::fromUtf8(b));
    // Written out by hand because CSV differs from the grid: money has no thousands separator
    // (1234.50, not 1,234.50), while tabs and line breaks stay whole. The missing date becomes an
    // empty cell.
    const Filas esperado{
        m_modelo.titulos,
        {u"A-001"_s,
         u"Niño pequeño, \"el mejor\""_s,
         u"12"_s,
         u"1234.50"_s,
         u"2026/03/15"_s,
         u"S"_s},
        {u"B-002"_s,
         u"Línea uno\r\nlínea dos; pingüino"_s,
         u"-3"_s,
         u"0.25"_s,
         u"1999/12/31"_s,
         u"N"_s},
        {u"C,003"_s, u"  espacios  "_s, u"0"_s, u"-7.00"_s, QString(), u"S"_s},
        {u"€uro"_s,
         u"tab\there {llave} \\barra <b>&amp; 'ü'"_s,
         u"123456789012"_s,
         u"1000000.00"_s,
         u"2000/02/29"_s,
         u"N"_s},
    };
    QCOMPARE(filas, esperado);
}

void TstExportar::html()
{
    const QByteArray b = exportar::generar(Formato::Html, m_tabla);
    QVERIFY(b.contains("<meta charset=\"utf-8\"/>"));
    // Reading with an XML parser also demands well-formed output, with every tag closed, even meta
    // and br.
    QXmlStreamReader xml(b);
    Filas filas;
    QString celda;
    bool enCelda = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"tr"_s) {
            filas << QStringList();
        } else if (xml.isStartElement() && (xml.name() == u"td"_s || xml.name() == u"th"_s)) {
            // Text counts only between a cell's start and end tags, so blanks between tags and any
            // text outside the table are ignored.
            enCelda = true;
            celda.clear();
        } else if (xml.isStartElement() && xml.name() == u"br"_s) {
            celda += u'\n';
        } else if (xml.isCharacters() && enCelda) {
            // Appended, not assigned, since a br splits the text of a cell into several pieces.
            celda += xml.text();
        } else if (xml.isEndElement() && (xml.name() == u"td"_s || xml.name() == u"th"_s)) {
            filas.last() << celda;
            enCelda = false;
        }
    }
    // atEnd() is also true after a parse error, so the loop may have stopped early; checking here
    // reports the cause instead of a puzzling row mismatch.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    Filas esperado = visibles(m_tabla);
    esperado[2][1] = u"Línea uno\nlínea dos; pingüino"_s;
    QCOMPARE(filas, esperado);
    // The cell literally holds <b>&amp; so its ampersand must be escaped again, giving &amp;amp;
    // in the file.
    QVERIFY(b.contains("&lt;b&gt;&amp;amp;"));
}

void TstExportar::rtf()
{
    const QByteArray b = exportar::generar(Formato::Rtf, m_tabla);
    QVERIFY(b.startsWith("{\\rtf1\\ansi"));
    // The cast matters: where char is signed, bytes from 0x80 up are negative and would pass the
    // comparison.
    QVERIFY(std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; }));
    // Group braces must balance. Literal ones, as in {llave}, are written with a backslash and are
    // subtracted from both sides.
    QCOMPARE(b.count('{') - b.count("\\{"), b.count('}') - b.count("\\}"));
    // Characters outside ASCII appear as their decimal code plus a ? for readers without Unicode:
    // ñ is 241, € is 8364. Numbers and money are aligned right, dates left.
    for (const char *escapado : {"Ni\\u241?o peque\\u241?o, \"el mejor\"",
                                 "{\\b C\\u243?digo}",
                                 "L\\u237?nea uno\\line l\\u237?nea dos; ping\\u252?ino",
                                 "\\{llave\\} \\\\barra <b>&amp; '\\u252?'",
                                 "\\u8364?uro",
                                 "\\qr 1,234.50\\cell",
                                 "\\qr 123456789012\\cell",
                                 "\\ql 2026/03/15\\cell"})
        QVERIFY2(b.contains(escapado), escapado);
    // One row of titles and four of data. The search does not match \trowd, where a t stands
    // between the backslash and "row".
    QCOMPARE(b.count("\\row"), 5);
}

void TstExportar::excel_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("largo");
    QTest::addColumn<int>("extras");
    // The model above; many distinct and long strings (shared string table over several
    // CONTINUE records, split in 1- and 2-byte characters); a file past 7 MB, whose
    // allocation table no longer fits the header.
    QTest::newRow("modelo") << u"modelo"_s << 0 << 0 << 0;
    QTest::newRow("cadenas largas") << u"cadenas"_s << 400 << 9000 << 0;
    // With the title row this makes 65536 rows, the most the format accepts; the four extra
    // columns add bulk.
    QTest::newRow("grande") << u"grande"_s << 65535 << 0 << 4;
}

void TstExportar::excel()
{
    QFETCH(QString, nombre);
    QFETCH(int, filas);
    QFETCH(int, largo);
    QFETCH(int, extras);
    // A copy, so replacing its rows leaves m_tabla intact for the other tests.
    exportar::Tabla t = m_tabla;
    if (filas > 0) {
        t.titulos = {u"N"_s, u"Texto"_s, u"Valor"_s, u"Día"_s};
        t.filas.clear();
        for (int i = 0; i < filas; ++i) {
            QString s = u"fila %1 ñandú"_s.arg(i);
            // Odd rows repeat á, which fits in one byte, and even rows Ω, which needs two. Lengths
            // vary from largo to largo + 6, so strings meet the record ends at different points.
            if (largo > 0)
                s += QString(largo + i % 7, i % 2 ? QChar(u'á') : QChar(u'Ω'));
            const Dinero d = Dinero::crudo(qint64(i) * 12345);
            const QDate dia = QDate(2026, 1, 1).addDays(i % 400);
            t.filas << QList<exportar::Celda>{{i, QString::number(i)},
                                              {s, s},
                                              {QVariant::fromValue(d), d.formato(4)},
                                              {dia, dia.toString(u"yyyy/MM/dd"_s)}};
            for (int x = 1; x <= extras; ++x)
                t.filas.last() << exportar::Celda{i * x, QString::number(i * x)};
        }
        for (int x = 1; x <= extras; ++x)
            t.titulos << u"x%1"_s.arg(x);
    }
    const QString xls = m_dir.filePath(nombre + u".xls"_s);
    exportar::escribir(Formato::Excel, t, xls);
    QFile f(xls);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    // A compound file is made of whole 512-byte sectors, header included.
    QCOMPARE(f.size() % 512, 0);
    f.close();
    // The header has room for 109 allocation sectors of 128 entries, each entry standing for 512
    // bytes: 7,143,424 in all. Without this check the row could shrink below that size and no
    // longer test the overflow.
    if (filas > 60000)
        QVERIFY(f.size() > 109 * 128 * 512);

    const QString lo = QStandardPaths::findExecutable(u"libreoffice"_s);
    // Only the round trip needs LibreOffice; the checks above have already run.
    if (lo.isEmpty())
        QSKIP("libreoffice no está instalado");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A profile of its own keeps the conversion apart from any LibreOffice the user has open. In
    // the filter options, 44 and 34 are the character codes of the comma and the double quote that
    // leerCsv() expects.
    p.start(lo,
            {u"-env:UserInstallation=file://"_s + m_dir.filePath(u"perfil"_s),
             u"--headless"_s,
             u"--convert-to"_s,
             u"csv:Text - txt - csv (StarCalc):44,34,76,1"_s,
             u"--outdir"_s,
             m_dir.path(),
             xls});
    QVERIFY(p.waitForFinished(300'000));
    QFile csv(m_dir.filePath(nombre + u".csv"_s));
    // A failed conversion shows up here as a missing csv, so the message carries the program's
    // output, errors included thanks to the merged channels.
    QVERIFY2(csv.open(QIODevice::ReadOnly), p.readAll().constData());
    // Calc shows every cell as the grid does: numbers with the grid's decimals and
    // thousands separators, dates as yyyy/mm/dd, texts whole.
    const Filas leidas = leerCsv(QString::fromUtf8(csv.readAll()));
    const Filas esperado = visibles(t);
    QCOMPARE(leidas.size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) {
        QStringList e = esperado[i];
        for (QString &celda : e)
            celda.replace(u"\r\n"_s, u"\n"_s); // Calc keeps one line-break character
        QCOMPARE(leidas[i], e);
    }
}

void TstExportar::excelDemasiadasFilas()
{
    exportar::Tabla t;
    t.titulos = {u"A"_s};
    // One row too many: 65536 plus the titles is 65537. Removing one below lands exactly on the
    // limit, which must still be written.
    t.filas.resize(65536, {{1, u"1"_s}});
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, exportar::generar(Formato::Excel, t));
    t.filas.removeLast();
    QVERIFY(!exportar::generar(Formato::Excel, t).isEmpty());
}

void TstExportar::filtros()
{
    const QStringList f = exportar::filtrosQt(exportar::filtroGuardar());
    // The order matters as much as the text: an entry's position, counted from 1, is what
    // formatoDeEntrada() turns into a format.
    QCOMPARE(f,
             (QStringList{u"Archivo texto (*.txt *.TXT)"_s,
                          u"Valores separados por comas (*.csv *.CSV)"_s,
                          u"Archivo HTML (*.htm *.HTM)"_s,
                          u"Texto con formato (*.rtf *.RTF)"_s,
                          u"Libro de Microsoft Excel (*.xls *.XLS)"_s}));
    const QStringList extensiones{u"txt"_s, u"csv"_s, u"htm"_s, u"rtf"_s, u"xls"_s};
    for (int entrada = 1; entrada <= 5; ++entrada)
        QCOMPARE(exportar::extension(*exportar::formatoDeEntrada(entrada)),
                 extensiones[entrada - 1]);
    // Just outside 1 to 5 there is no format, so the result must be tested before it is
    // dereferenced.
    QVERIFY(!exportar::formatoDeEntrada(0));
    QVERIFY(!exportar::formatoDeEntrada(6));
}

void TstExportar::extension_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("entrada");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("sin extensión") << u"Inventario"_s << 2 << u"Inventario.csv"_s;
    QTest::newRow("minúsculas") << u"Inventario.csv"_s << 2 << u"Inventario.csv"_s;
    QTest::newRow("mayúsculas") << u"INVENTARIO.CSV"_s << 2 << u"INVENTARIO.CSV"_s;
    QTest::newRow("mezcla") << u"Resumen.cSv"_s << 2 << u"Resumen.cSv"_s;
    // Only the closing letters are compared, in any case and without the dot, so this name stays
    // as it is.
    QTest::newRow("termina en csv sin punto") << u"datoscsv"_s << 2 << u"datoscsv"_s;
    // A different extension is kept and the new one added after it, never swapped.
    QTest::newRow("otra extensión") << u"Resumen.txt"_s << 2 << u"Resumen.txt.csv"_s;
    QTest::newRow("html no es htm") << u"pagina.html"_s << 3 << u"pagina.html.htm"_s;
    // The name is shorter than the extension it is compared with.
    QTest::newRow("nombre corto") << u"ab"_s << 5 << u"ab.xls"_s;
    // An extension inside a folder name does not count; only the end of the whole path does.
    QTest::newRow("carpeta con punto")
        << u"/tmp/copia.xls/Bodegas"_s << 5 << u"/tmp/copia.xls/Bodegas.xls"_s;
    QTest::newRow("texto") << u"Operarios.TXT"_s << 1 << u"Operarios.TXT"_s;
    QTest::newRow("rtf") << u"Bodegas"_s << 4 << u"Bodegas.rtf"_s;
}

void TstExportar::extension()
{
    QFETCH(QString, nombre);
    QFETCH(int, entrada);
    QFETCH(QString, esperado);
    QCOMPARE(
        exportar::conExtension(nombre, exportar::extension(*exportar::formatoDeEntrada(entrada))),
        esperado);
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstExportar)
#include "tst_exportar.moc"
