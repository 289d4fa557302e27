// The shared utilities of the core module on real databases: amounts in words, the suite's
// rounding, document dates against the lock dates, access by user code, printers per
// document and voiding reasons.

#include "base/comun/clasefallo.h"
#include "base/comun/dinero.h"
#include "base/nucleo/dm.h"
#include "base/plataforma/ajustesinstalacion.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QDir>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

// The databases are created once and stay for the whole run, while the recorder and the Tfdm
// object start afresh for each test and each data row. Settings changed through ajustar are not
// put back afterwards, so a test that depends on a setting writes it first.
class TstUtilidades : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void letras_data();
    void letras();
    void letrasFueraDeRango();
    void dineroLeido_data();
    void dineroLeido();
    void dineroAlLimite();
    void redondear_data();
    void redondear();
    void fecha_data();
    void fecha();
    void fechaConAjustesMalos();
    void accesoPorUsuario();
    void impresora();
    void razonAnulacion();

private:
    void ajustar(const QString &modulo, const QString &propiedad, const QString &valor);

    // Members are destroyed from the last to the first: m_fdm with its connections goes before the
    // recorder it was given, the databases and the folder.
    QTemporaryDir m_tmp;
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_compania, m_general;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
};

void TstUtilidades::initTestCase()
{
    // Comes before the settings are written, so that the write below lands in the test's folder.
    prueba::aislarAjustes(m_tmp.filePath(u"xdg"_s));
    // impresora() relies on this folder: it expects impresoras.cfg to be looked for there.
    plataforma::ajustes::escribir({{u"Directorio"_s, m_tmp.path()}});
    m_bases = std::make_unique<prueba::Bases>();
    m_compania = m_bases->compania();
    m_general = m_bases->general();
    bd::Conexion g;
    g.conectar(prueba::Bases::como(m_general, prueba::personas::administrador));
    // The two databases hold different names for ANA. razonAnulacion expects "Ana Pérez", which is
    // only in this one, so the name must come from the general database.
    g.ejecutar(u"INSERT INTO USUARIO (USUA_COD, USUA_NOMBRE) VALUES ('ANA', 'Ana Pérez')"_s);
    bd::Conexion c;
    c.conectar(prueba::Bases::como(m_compania, prueba::personas::administrador));
    // Document 7 of type 31 also has an 'M' row dated after both 'A' rows. It must not be taken as
    // the voiding, although it is the latest. Document 3 of type 62 has a voiding with an empty
    // reason.
    for (const char *sql :
         {"INSERT INTO USUARIO (USER_COD, USER_NOMBRE) VALUES ('ANA', 'Ana')",
          "INSERT INTO USUARIO (USER_COD, USER_NOMBRE) VALUES ('LUIS', 'Luis')",
          "INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES "
          "('ANA', 'CONTABILIDAD', 7, 'S')",
          "INSERT INTO ACCESO_USUARIO (USER_COD, ACUS_MODULO, ACUS_OPCION, ACUS_SI) VALUES "
          "('LUIS', 'CONTABILIDAD', 7, 'N')",
          // Invoice 7 voided twice: the later voiding is the one that counts.
          "INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_RAZON, AUDI_USUARIO, "
          "AUDI_FECHA) VALUES (31, 7, 'A', 'Error de digitación', 'LUIS', '2026-11-30')",
          "INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_RAZON, AUDI_USUARIO, "
          "AUDI_FECHA) VALUES (31, 7, 'A', 'El cliente desistió', 'ANA', '2026-12-01')",
          "INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_RAZON, AUDI_USUARIO, "
          "AUDI_FECHA) VALUES (31, 7, 'M', 'Cambio de fecha', 'ANA', '2026-12-02')",
          "INSERT INTO AUDITORIA (TIDO_COD, AUDI_IDDOC, AUDI_OPER, AUDI_RAZON, AUDI_USUARIO, "
          "AUDI_FECHA) VALUES (62, 3, 'A', '', 'ANA', '2026-10-05')"})
        c.ejecutar(QString::fromUtf8(sql));
}

// Qt Test calls this before each test function and again before each data row. Tests may therefore
// disconnect a database or change the session, as accesoPorUsuario does, without affecting the
// next one.
void TstUtilidades::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    m_fdm->usuario = u"ANA"_s;
    m_fdm->ConGeneral.conectar(prueba::Bases::como(m_general, prueba::personas::administrador));
    m_fdm->Tramvel.conectar(prueba::Bases::como(m_compania, prueba::personas::administrador));
    // Needs the connections opened above, since the settings are read from the database.
    m_fdm->cargue_configuracion();
}

// Changes the stored value only; m_fdm sees it after the next cargue_configuracion. The UPDATE
// adds no row, so the setting must already exist in category GENERAL, otherwise nothing changes.
void TstUtilidades::ajustar(const QString &modulo, const QString &propiedad, const QString &valor)
{
    m_fdm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = ? AND "
                            "CONF_CATEGORIA = 'GENERAL' AND CONF_PROPIEDAD = ?"_s,
                            {valor, modulo, propiedad});
}

void TstUtilidades::letras_data()
{
    QTest::addColumn<QString>("monto");
    QTest::addColumn<QString>("texto");
    // The amount doubles as the row name, so a failure shows which amount it was.
    const auto fila = [](const char *monto, const char *texto) {
        QTest::newRow(monto) << QString::fromLatin1(monto) << QString::fromLatin1(texto);
    };
    fila("1234.56", "UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56 CENTAVOS M/CTE.");
    // Without cents, one blank from the currency and one before the closing text.
    fila("21", "VEINTIUN PESOS  M/CTE.");
    fila("16", "DIECISEIS PESOS  M/CTE.");
    fila("26", "VEINTISEIS PESOS  M/CTE.");
    fila("100", "CIEN PESOS  M/CTE.");
    fila("101", "CIENTO UN PESOS  M/CTE.");
    fila("115", "CIENTO QUINCE PESOS  M/CTE.");
    fila("1000", "UN MIL PESOS  M/CTE.");
    fila("1001", "UN MIL UN PESOS  M/CTE.");
    // "DE" goes before the currency only when nothing follows the millions: 1000000 has it,
    // 5000123000 does not.
    fila("1000000", "UN MILLON DE PESOS  M/CTE.");
    fila("1000000000", "UN MIL MILLONES DE PESOS  M/CTE.");
    // The singular MILLON follows the last word, UN, although there are 2001 millions.
    fila("2001000000", "DOS MIL UN MILLON DE PESOS  M/CTE.");
    fila("5000123000", "CINCO MIL MILLONES CIENTO VEINTITRES MIL PESOS  M/CTE.");
    // A whole part of zero gets no word at all, so the text starts with the currency.
    fila("0.50", "PESOS 50 CENTAVOS M/CTE.");
    // Cents are written without a leading zero: 5, not 05.
    fila("250.05", "DOSCIENTOS CINCUENTA PESOS 5 CENTAVOS M/CTE.");
    // Rounded to cents before the split: never "100 CENTAVOS".
    fila("1234.995", "UN MIL DOSCIENTOS TREINTA Y CINCO PESOS  M/CTE.");
    // An exact half goes to the even cent: 12.5 becomes 12, while 1234.995 above, 123499.5 cents,
    // becomes 123500.
    fila("0.125", "PESOS 12 CENTAVOS M/CTE.");
    fila("999999999999.99",
         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS "
         "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 99 CENTAVOS M/CTE.");
    // Zero and negative amounts give an empty text, not an exception.
    fila("0", "");
    fila("-5", "");
    // Above zero but below half a cent: the currency and the closing text.
    fila("0.004", "PESOS  M/CTE.");
    fila("0.0001", "PESOS  M/CTE.");
    // The largest amount whose cents round up keeps its whole part.
    fila("999999999999.995",
         "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS "
         "NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 100 CENTAVOS M/CTE.");
}

void TstUtilidades::letras()
{
    QFETCH(QString, monto);
    // The optional is dereferenced unchecked, so each amount in the table must be one that
    // Dinero::leer accepts.
    QTEST(m_fdm->numero_a_letras(*Dinero::leer(monto)), "texto");
    QVERIFY(m_g.mensajes.isEmpty());
}

void TstUtilidades::dineroLeido_data()
{
    // What a typed amount or a setting reads as; empty: not a number.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("valor");
    const auto fila = [](const char *texto, const char *valor) {
        QTest::newRow(texto) << QString::fromLatin1(texto) << QString::fromLatin1(valor);
    };
    // The text form has four decimals whatever was typed, because an amount is a count of
    // ten-thousandths.
    fila("1234.5", "1234.5000");
    fila("-0.0001", "-0.0001");
    fila("1,234.56", "1234.5600");
    fila("1,234,567", "1234567.0000");
    fila("999,999.5", "999999.5000");
    // A comma anywhere but between groups of three is not taken as a thousands separator:
    // "15,5" is never 155.
    fila("15,5", "");
    fila("1,5", "");
    fila("12,34", "");
    fila("1,2345", "");
    fila("1234,567", "");
    fila(",123", "");
    fila("1,,234", "");
    // A comma after the decimal point is refused too, so an amount with the two signs swapped is
    // not misread.
    fila("1.234,5", "");
    fila("1,234.5,6", "");
}

void TstUtilidades::dineroLeido()
{
    QFETCH(QString, texto);
    QFETCH(QString, valor);
    const std::optional<Dinero> d = Dinero::leer(texto);
    // A failed reading becomes an empty string, which no amount prints as, so one comparison
    // covers both outcomes.
    QCOMPARE(d ? d->texto() : QString(), valor);
}

void TstUtilidades::dineroAlLimite()
{
    // Beyond the range a typed failure, never a value that wrapped around; doubles in any
    // notation read as their value; NaN and infinity refused.
    const Dinero maximo = Dinero::crudo(std::numeric_limits<int64_t>::max());
    // The int64 range reaches one further below zero than above it, so this value has no opposite
    // that fits.
    const Dinero minimo = Dinero::crudo(std::numeric_limits<int64_t>::min());
    const Dinero poco = Dinero::crudo(1);
    // Each calculation is wrapped in a function so that it runs inside the try below. The product
    // would be 10^15 units, over the limit of about 9.22 × 10^14. The quotient divides by 1000
    // ten-thousandths, that is 0.1, and so would be ten times the maximum. The whole number in
    // "unidades" is one above the largest that fits.
    const QList<std::pair<const char *, std::function<Dinero()>>> desbordan{
        {"suma", [&] { return maximo + poco; }},
        {"resta", [&] { return minimo - poco; }},
        {"opuesto", [&] { return -minimo; }},
        {"acumulado",
         [&] {
             // The compound assignment has a row of its own besides the plain sum, so its range
             // check is tested as well.
             Dinero d = maximo;
             d += poco;
             return d;
         }},
        {"producto", [] { return Dinero::unidades(1'000'000'000) * Dinero::unidades(1'000'000); }},
        {"cociente", [&] { return maximo / Dinero::crudo(1000); }},
        {"unidades", [] { return Dinero::unidades(922'337'203'685'478); }},
        {"double grande", [] { return Dinero::deValor(1e16); }},
        {"NaN", [] { return Dinero::deValor(std::nan("")); }},
        {"infinito", [] { return Dinero::deValor(std::numeric_limits<double>::infinity()); }},
    };
    for (const auto &[que, calculo] : desbordan) {
        try {
            const Dinero d = calculo();
            QFAIL(qPrintable(QString::fromLatin1(que) + u" = "_s + d.texto()));
        } catch (const FalloTipificado &e) {
            // NaN and infinity must carry the same failure class as a real overflow.
            QVERIFY2(e.clase() == ClaseFallo::Desborde, que);
        }
    }
    // Evaluated from left to right, so no step leaves the range and the exact maximum comes back.
    QCOMPARE((maximo - poco + poco).texto(), u"922337203685477.5807"_s);
    QCOMPARE(Dinero::unidades(922'337'203'685'477).texto(), u"922337203685477.0000"_s);
    QCOMPARE(Dinero::deValor(1e14).texto(), u"100000000000000.0000"_s);
    // 0.00007 is 0.7 of the smallest step and rounds to one step instead of being cut to zero.
    QCOMPARE(Dinero::deValor(7e-05).texto(), u"0.0001"_s);
    QCOMPARE(Dinero::deValor(-1.5e3).texto(), u"-1500.0000"_s);
    QCOMPARE(Dinero::leer(u"922337203685477.5807"), std::optional<Dinero>(maximo));
    // One step above the maximum. Reading reports it as no value, whereas arithmetic throws.
    QCOMPARE(Dinero::leer(u"922337203685477.5808"), std::nullopt);
}

// The limit for words is 10^12: letras_data accepts 999999999999.99, and the first amount here is
// already refused. The others check that decimals and an amount near the maximum of Dinero are
// refused as well.
void TstUtilidades::letrasFueraDeRango()
{
    for (const char *monto : {"1000000000000", "1000000000000.001", "922337203685477"}) {
        try {
            m_fdm->numero_a_letras(*Dinero::leer(QString::fromLatin1(monto)));
            QFAIL(monto);
        } catch (const std::out_of_range &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(u"demasiado grande"_s), e.what());
        }
    }
}

// digito is the power of ten of the last place kept: -2 for cents, 0 for units, 3 for thousands.
void TstUtilidades::redondear_data()
{
    QTest::addColumn<int>("digito");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("esperado");
    // The double product decides: 2.335 × 100 is exactly 233.5, 1.005 × 100 just below.
    QTest::newRow("2.335") << -2 << 2.335 << 2.34;
    QTest::newRow("1.005") << -2 << 1.005 << 1.00;
    QTest::newRow("2.5") << 0 << 2.5 << 3.0;
    // Halves go towards positive infinity, as in floor(x + 0.5): -2.5 gives -2, while -2.6 gives
    // floor(-2.1), which is -3.
    QTest::newRow("-2.5 sube") << 0 << -2.5 << -2.0;
    QTest::newRow("-2.6") << 0 << -2.6 << -3.0;
    // 1500 / 1000 is 1.5, which rounds to 2 and is scaled back to 2000.
    QTest::newRow("miles") << 3 << 1500.0 << 2000.0;
    QTest::newRow("décimas") << -1 << 0.25 << 0.3;
}

void TstUtilidades::redondear()
{
    QFETCH(int, digito);
    QFETCH(double, valor);
    // Qt compares doubles with a small relative tolerance, so a difference in the last bits from
    // scaling back does not fail the row.
    QTEST(Tfdm::Redondear(digito, valor), "esperado");
}

void TstUtilidades::fecha_data()
{
    QTest::addColumn<QDate>("administrativa");
    QTest::addColumn<QDate>("contable"); // invalid: no accounting lock
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QDate>("esperada");
    QTest::addColumn<QStringList>("avisos"); // A administrative, C accounting, F future

    // The rows are built around today because the limit for future documents is counted from the
    // system date.
    const QDate hoy = QDate::currentDate();
    const QDate pasado(2024, 1, 31);
    // The lock day itself is closed, so the first open date is the day after it.
    QTest::newRow("día del bloqueo administrativo")
        << pasado << QDate() << pasado << QDate(2024, 2, 1) << QStringList{u"A"_s};
    QTest::newRow("día después") << pasado << QDate() << QDate(2024, 2, 1) << QDate(2024, 2, 1)
                                 << QStringList();
    // Unlike the administrative lock, a past accounting lock moves the date to today, not to the
    // day after the lock.
    QTest::newRow("contabilidad cerrada: hoy")
        << pasado << hoy.addDays(-10) << hoy.addDays(-11) << hoy << QStringList{u"C"_s};
    QTest::newRow("día del cierre contable")
        << pasado << hoy.addDays(-10) << hoy.addDays(-10) << hoy << QStringList{u"C"_s};
    // A lock ahead of today: the day after it, never the lock day itself.
    QTest::newRow("cierre contable futuro")
        << pasado << hoy.addDays(10) << hoy << hoy.addDays(11) << QStringList{u"C"_s};
    // Moved past one lock into the other, then past that one too.
    QTest::newRow("de un bloqueo al otro")
        << pasado << hoy.addDays(10) << pasado << hoy.addDays(11) << QStringList{u"A"_s, u"C"_s};
    // The administrative lock moves the date to today + 21, already past the accounting lock at
    // today + 10, so no second message follows. Nor does the future warning, although the limit is
    // five days.
    QTest::newRow("administrativo futuro sobre el contable")
        << hoy.addDays(20) << hoy.addDays(10) << hoy << hoy.addDays(21) << QStringList{u"A"_s};
    // The limit of five days, set in fecha(), is inclusive: five days ahead stays and six goes
    // back to today.
    QTest::newRow("cinco días adelante")
        << pasado << pasado << hoy.addDays(5) << hoy.addDays(5) << QStringList();
    QTest::newRow("seis días adelante")
        << pasado << pasado << hoy.addDays(6) << hoy << QStringList{u"F"_s};
    // Without an accounting lock the checks stop after the administrative one.
    QTest::newRow("sin cierre contable no mira los días futuros")
        << pasado << QDate() << hoy.addDays(60) << hoy.addDays(60) << QStringList();
    // Back to today, which a lock ahead of today closes: the day after the lock.
    QTest::newRow("lejana con cierre por delante") << pasado << hoy.addDays(3) << hoy.addDays(30)
                                                   << hoy.addDays(4) << QStringList{u"F"_s, u"C"_s};
    QTest::newRow("vacía") << pasado << QDate() << QDate() << QDate() << QStringList();
}

void TstUtilidades::fecha()
{
    QFETCH(QDate, administrativa);
    QFETCH(QDate, contable);
    QFETCH(QDate, fecha);
    QFETCH(QStringList, avisos);
    ajustar(u"GENERAL"_s,
            u"FECHA DE BLOQUEO ADMINISTRATIVO"_s,
            administrativa.toString(u"yyyy/MM/dd"_s));
    // The two locks are stored in different formats, 2024/01/31 and 20240131. An invalid date
    // turns into an empty string, which is how a row says there is no accounting lock.
    ajustar(u"CONTABILIDAD"_s, u"FECHA DE BLOQUEO"_s, contable.toString(u"yyyyMMdd"_s));
    ajustar(u"GENERAL"_s, u"MAXIMO NUMERO DE DIAS PARA DOCUMENTOS FUTUROS"_s, u"5"_s);
    m_fdm->cargue_configuracion();

    // An invalid date goes in as an empty QVariant, to stand for a field left blank.
    datos::CampoValor campo(fecha.isValid() ? QVariant(fecha) : QVariant());
    m_fdm->valide_fecha(campo);
    QTEST(campo.valor().toDate(), "esperada");

    const QHash<QString, QString> textos = {
        {u"A"_s, u"Los módulos estan bloqueados a: "_s + administrativa.toString(u"yyyy/MM/dd"_s)},
        {u"C"_s, u"La contabilidad esta bloqueada a: "_s + contable.toString(u"yyyy/MM/dd"_s)},
        {u"F"_s,
         u"La fecha del documento es demasiado lejana. Revise la fecha del mismo y la fecha del "
         "sistema."_s}};
    QStringList esperados;
    for (const QString &a : avisos)
        esperados << textos.value(a);
    // The whole list is compared, so a repeated message, an extra one or a wrong order fails too.
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::Informacion), esperados);
}

// An empty administrative lock is an error, whereas fecha() uses an empty accounting lock as
// "none". The last two values fail by length, with seven digits, and by range, with month 13 and
// day 40.
void TstUtilidades::fechaConAjustesMalos()
{
    // Settings that are not dates fail to the error path, the date untouched.
    for (const auto &[modulo, propiedad, valor] :
         {std::tuple{u"GENERAL"_s, u"FECHA DE BLOQUEO ADMINISTRATIVO"_s, QString()},
          {u"GENERAL"_s, u"FECHA DE BLOQUEO ADMINISTRATIVO"_s, u"31/01/2024"_s},
          {u"CONTABILIDAD"_s, u"FECHA DE BLOQUEO"_s, u"2024131"_s},
          {u"CONTABILIDAD"_s, u"FECHA DE BLOQUEO"_s, u"20241340"_s}}) {
        // Both settings are made valid again in each round, so that the single bad one is the only
        // possible cause of the exception.
        ajustar(u"GENERAL"_s, u"FECHA DE BLOQUEO ADMINISTRATIVO"_s, u"2024/01/31"_s);
        ajustar(u"CONTABILIDAD"_s, u"FECHA DE BLOQUEO"_s, u"20240131"_s);
        ajustar(modulo, propiedad, valor);
        m_fdm->cargue_configuracion();
        datos::CampoValor campo(QDate(2025, 6, 1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m_fdm->valide_fecha(campo));
        QCOMPARE(campo.valor().toDate(), QDate(2025, 6, 1));
    }
}

void TstUtilidades::accesoPorUsuario()
{
    m_fdm->sesion.es_administrador = false;
    // Access needs a row marked 'S'. LUIS has a row with 'N' and ANA has none for option 8, and
    // both are refused. The code passed in decides, not the signed-in user, which is ANA
    // throughout.
    QVERIFY(m_fdm->acceso_editacomproba(u"ANA"_s, u"CONTABILIDAD"_s, 7));
    QVERIFY(!m_fdm->acceso_editacomproba(u"LUIS"_s, u"CONTABILIDAD"_s, 7));
    QVERIFY(!m_fdm->acceso_editacomproba(u"ANA"_s, u"CONTABILIDAD"_s, 8));
    // An administrator signed in passes for anyone, without a query.
    m_fdm->sesion.es_administrador = true;
    // With the connection closed a query could not succeed, so a true answer shows that the flag
    // alone decided.
    m_fdm->Tramvel.desconectar();
    QVERIFY(m_fdm->acceso_editacomproba(u"LUIS"_s, u"CONTABILIDAD"_s, 7));
}

void TstUtilidades::impresora()
{
    const QString ruta = QDir(m_tmp.path()).filePath(u"impresoras.cfg"_s);
    // The first lookup needs the file to be missing, so the file is removed again at the end.
    QVERIFY(!QFile::exists(ruta));
    QCOMPARE(m_fdm->nombre_impresora(u"FACTURA"_s), QString());
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::Informacion),
             QStringList{u"Error abriendo el archivo"_s + ruta});

    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written on Windows: CR LF line ends and Latin-1.
    f.write("XFACTURA,Epson Caja\r\nFACTURA,HP Oficina\r\nRECIBO,\r\nRECIBO,Zebra\r\n"
            "REMISI\xd3N,Bodega\r\n");
    // Closing writes the buffered lines to disk before nombre_impresora reads them.
    f.close();
    // Drops the message about the missing file, so the later check covers only the lookups made
    // with the file present.
    m_g.limpiar();
    QCOMPARE(m_fdm->nombre_impresora(u"FACTURA"_s), u"Epson Caja"_s); // a tail matches first
    QCOMPARE(m_fdm->nombre_impresora(u"RECIBO"_s), u"Zebra"_s);       // an empty one is skipped
    // The byte D3 is Ó in Latin-1; read as UTF-8 this line would not match.
    QCOMPARE(m_fdm->nombre_impresora(u"REMISIÓN"_s), u"Bodega"_s);
    // A document that is not listed gives an empty name and no message, unlike a missing file.
    QCOMPARE(m_fdm->nombre_impresora(u"PEDIDO"_s), QString());
    QVERIFY(m_g.mensajes.isEmpty());
    QVERIFY(f.remove());
}

void TstUtilidades::razonAnulacion()
{
    QCOMPARE(m_fdm->razon_anulacion(31, 7),
             u"El cliente desistió. Anulado por:Ana Pérez, el dia: 2026/12/01"_s);
    // The stored reason is empty, so a fixed text takes its place while the name and date still
    // come from the record.
    QCOMPARE(m_fdm->razon_anulacion(62, 3),
             u"Sin explicación del usuario. Anulado por:Ana Pérez, el dia: 2026/10/05"_s);
    // Document 8 has no voiding: the same fixed text appears with name and date left blank, and
    // nothing is thrown.
    QCOMPARE(m_fdm->razon_anulacion(31, 8),
             u"Sin explicación del usuario. Anulado por:, el dia: "_s);
}

QTEST_GUILESS_MAIN(TstUtilidades)
#include "tst_utilidades.moc"
