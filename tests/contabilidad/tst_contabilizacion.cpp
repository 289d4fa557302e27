// The posting sequence of the business modules against the server's posting procedures on
// a real company database: interfaces, the local and the NIIF phase, the errors the server
// records, the cash-sale gate, the default receipt interface and the shared flag.

#include "base/nucleo/dm.h"
#include "contabilidad/reglas/dmcja.h"
#include "contabilidad/reglas/dmfact.h"
#include "contabilidad/reglas/dmimport.h"
#include "contabilidad/reglas/dminv.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QScopeGuard>
#include <QTest>

using namespace Qt::StringLiterals;
using Tipo = prueba::Grabadora::Tipo;
using contabilidad::Contabilizador;

namespace {

const QString kErrores = u"Se presentaron los siguientes errores en la contabilización: "_s;
const QString kErroresNiif =
    u"Se presentaron los siguientes errores en la contabilización niif: "_s;

} // namespace

class TstContabilizacion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void interfaces();
    void anioNiif_data();
    void anioNiif();
    void erroresLocales();
    void erroresNiif();
    void dosVeces();
    void ajusteMaloNoDejaComprobante();
    void repetidaConErrores_data();
    void repetidaConErrores();
    void niifFallaTrasLocal();
    void contado();
    void reciboPorOmision();
    void importacion();
    void copias();

private:
    int interfaz(const QString &nombre) const;
    int comprobantes(const QString &condicion, const QVariantList &valores = {}) const;
    void entrada(int id, const QString &fecha, const QString &costo);
    int niifDe(int local) const;
    void cuadra(int comprobante, const Dinero &valor);
    void ajustar(const QString &modulo,
                 const QString &categoria,
                 const QString &propiedad,
                 const QString &valor);

    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    mutable bd::Conexion m_otra; // a second connection, as another station
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_dm;
    std::unique_ptr<TfdmInv> m_inv;
    QList<Contabilizador::Area> m_areas;
    int m_preguntas = 0;
    int m_respuesta = 0;
    QList<std::pair<int, QString>> m_opciones; // what the user was asked last
};

void TstContabilizacion::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    m_otra.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    for (const char *sql :
         {// Entries: two interfaces for prefix 0000, one for AAAA without NIIF accounts.
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (1, 'I', 'Entradas nacionales', 11, '0000')",
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (2, 'I', 'Entradas importadas', 11, '0000')",
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (3, 'I', 'Entradas de obsequio', 11, 'AAAA')",
          // An invoice interface whose accounts do not balance (base and VAT against a
          // total that lacks the consumption tax).
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (4, 'V', 'Ventas', 31, 'CONT')",
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (5, 'V', 'Ventas crédito', 31, 'CRED')",
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (6, 'V', 'Rutero', 37, '0000')",
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (7, 'J', 'Recibos B', 61, '0000')",
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (8, 'J', 'Recibos A', 61, '0000')",
          "INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, TIDO_COD, PREF_PRE) "
          "VALUES (9, 'M', 'Importaciones', 137, '0000')",
          "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
          "CUEN_NATURALEZA) SELECT I.INTE_ID, L.LIBRO, L.CONCEPTO, L.CUENTA, L.NATURALEZA "
          "FROM INTERFACES I CROSS JOIN (SELECT 'L' AS LIBRO, 'COSTO' AS CONCEPTO, '143505' "
          "AS CUENTA, 'D' AS NATURALEZA FROM RDB$DATABASE UNION ALL SELECT 'L', 'COSTO', "
          "'220505', 'C' FROM RDB$DATABASE UNION ALL SELECT 'N', 'COSTO', '1435', 'D' FROM "
          "RDB$DATABASE UNION ALL SELECT 'N', 'COSTO', '2205', 'C' FROM RDB$DATABASE) L "
          "WHERE I.INTE_ID IN (1, 2, 7, 8, 9)",
          "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
          "CUEN_NATURALEZA) VALUES (3, 'L', 'COSTO', '143505', 'D')",
          "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
          "CUEN_NATURALEZA) VALUES (3, 'L', 'COSTO', '429505', 'C')",
          "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
          "CUEN_NATURALEZA) SELECT I.INTE_ID, 'L', C.CONCEPTO, C.CUENTA, C.NATURALEZA FROM "
          "INTERFACES I CROSS JOIN (SELECT 'TOTAL' AS CONCEPTO, '130505' AS CUENTA, 'D' AS "
          "NATURALEZA FROM RDB$DATABASE UNION ALL SELECT 'BASE', '413505', 'C' FROM "
          "RDB$DATABASE UNION ALL SELECT 'IVA', '240801', 'C' FROM RDB$DATABASE) C WHERE "
          "I.INTE_ID IN (4, 5, 6)",
          // Stored documents and their amounts.
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA, TERC_NIT) "
          "VALUES (11, 1, '2026-12-10', '900')",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (11, 2, "
          "'2025-12-31')",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (11, 3, "
          "'2019-12-31')",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (11, 4, "
          "'2026-12-10')",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (11, 1, 'COSTO', 1000)",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (11, 2, 'COSTO', 250.5)",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (11, 3, 'COSTO', 10)",
          // A negative cost: the sides swap.
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (11, 4, 'COSTO', -40)",
          "INSERT INTO AUTORIZACIONES (PREF_PRE, AUTO_CONTADO) VALUES ('CONT', 'S')",
          "INSERT INTO AUTORIZACIONES (PREF_PRE, AUTO_CONTADO) VALUES ('CRED', 'N')",
          "INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO) VALUES (1, 'CONT', '1')",
          "INSERT INTO FACTURAS (FACT_ID, PREF_PRE, FACT_NUMERO) VALUES (2, 'CRED', '2')",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (31, 1, "
          "'2026-12-10')",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (31, 2, "
          "'2026-12-10')",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) SELECT D.DOCO_IDDOC * 0 + 31, D.DOCO_IDDOC, V.CONCEPTO, V.VALOR FROM "
          "DOCUMENTOS_CONTABLES D CROSS JOIN (SELECT 'TOTAL' AS CONCEPTO, 119 AS VALOR FROM "
          "RDB$DATABASE UNION ALL SELECT 'BASE', 100 FROM RDB$DATABASE UNION ALL SELECT "
          "'IVA', 19 FROM RDB$DATABASE) V WHERE D.TIDO_COD = 31",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (37, 1, "
          "'2026-12-10')",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (37, 1, 'TOTAL', 119)",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (37, 1, 'BASE', 100)",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (37, 1, 'IVA', 15)",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (61, 1, "
          "'2026-12-10')",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (61, 1, 'COSTO', 70)",
          "INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES (137, 1, "
          "'2026-12-10')",
          "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
          "DCVA_VALOR) VALUES (137, 1, 'COSTO', 5000)",
          "INSERT INTO COPIAS_DOCUMENTO (TIDO_COD, CODO_COPIA, CODO_NOMBRE) VALUES (0, 1, "
          "'ORIGINAL')",
          "INSERT INTO COPIAS_DOCUMENTO (TIDO_COD, CODO_COPIA, CODO_NOMBRE) VALUES (31, 2, "
          "'COPIA CLIENTE')",
          "UPDATE CONFIGURACION SET CONF_VALOR = '20200101' WHERE CONF_MODULO = 'CONTABILIDAD' "
          "AND CONF_PROPIEDAD = 'FECHA DE BLOQUEO'",
          "UPDATE CONFIGURACION SET CONF_VALOR = '2026' WHERE CONF_PROPIEDAD = 'ANO BALANCE "
          "DE APERTURA NIIF'"})
        m_otra.ejecutar(QString::fromUtf8(sql));
    Contabilizador::setElegirInterfaz([this](const QList<std::pair<int, QString>> &opciones) {
        ++m_preguntas;
        m_opciones = opciones;
        return m_respuesta;
    });
}

void TstContabilizacion::init()
{
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_dm->cargue_configuracion();
    m_inv = std::make_unique<TfdmInv>(*m_dm);
    m_preguntas = 0;
}

void TstContabilizacion::cleanup()
{
    m_inv.reset();
    m_dm.reset();
}

void TstContabilizacion::cleanupTestCase()
{
    // Every voucher written balances to the cent, and none is left without lines.
    QCOMPARE(
        m_otra.filas(u"SELECT C.COMP_ID FROM COMPROBANTES C LEFT JOIN COMPROBANTES_DETALLE "
                     "D ON D.COMP_ID = C.COMP_ID GROUP BY C.COMP_ID HAVING "
                     "COALESCE(SUM(D.CODE_DEBITO), -1) <> COALESCE(SUM(D.CODE_CREDITO), -2)"_s),
        QList<QVariantList>());
    Contabilizador::setElegirInterfaz({});
}

int TstContabilizacion::comprobantes(const QString &condicion, const QVariantList &valores) const
{
    return m_otra.valor(u"SELECT COUNT(*) FROM COMPROBANTES WHERE "_s + condicion, valores).toInt();
}

// A stored entry and its cost, as the program that stores it leaves them.
void TstContabilizacion::entrada(int id, const QString &fecha, const QString &costo)
{
    m_otra.ejecutar(u"UPDATE OR INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, "
                    "DOCO_FECHA, TERC_NIT) VALUES (11, ?, ?, '900')"_s,
                    {id, QDate::fromString(fecha, Qt::ISODate)});
    m_otra.ejecutar(
        u"UPDATE OR INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, "
        "DCVA_CONCEPTO, DCVA_VALOR) VALUES (11, ?, 'COSTO', CAST(? AS NUMERIC(15,2)))"_s,
        {id, costo});
}

// The NIIF voucher linked to a local one; 0 when there is none.
int TstContabilizacion::niifDe(int local) const
{
    return m_otra
        .valor(u"SELECT MAX(COMP_ID) FROM COMPROBANTES WHERE COMP_LOCAL = ? AND COMP_LIBRO = 'N'"_s,
               {local})
        .toInt();
}

// A voucher with two lines, one on each side, for the value.
void TstContabilizacion::cuadra(int comprobante, const Dinero &valor)
{
    const QList<QVariantList> lineas =
        m_otra.filas(u"SELECT CODE_DEBITO, CODE_CREDITO FROM COMPROBANTES_DETALLE WHERE "
                     "COMP_ID = ? ORDER BY CODE_ID"_s,
                     {comprobante});
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(Dinero::deValor(lineas.at(0).value(0)), valor);
    QCOMPARE(Dinero::deValor(lineas.at(1).value(1)), valor);
}

void TstContabilizacion::ajustar(const QString &modulo,
                                 const QString &categoria,
                                 const QString &propiedad,
                                 const QString &valor)
{
    m_otra.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = ? AND "
                    "CONF_CATEGORIA = ? AND CONF_PROPIEDAD = ?"_s,
                    {valor, modulo, categoria, propiedad});
    m_dm->cargue_configuracion();
}

void TstContabilizacion::interfaces()
{
    // Two for the prefix: without choosing, 0 and nothing asked or said.
    QCOMPARE(m_inv->abre_interfaz(11, u"0000"_s, false), 0);
    QCOMPARE(m_preguntas, 0);
    QVERIFY(m_g.mensajes.isEmpty());
    // One: its id, without asking.
    QCOMPARE(m_inv->abre_interfaz(11, u"AAAA"_s, true), 3);
    QCOMPARE(m_preguntas, 0);
    // Two, choosing: the user's answer, or 0 when cancelled.
    m_respuesta = 2;
    QCOMPARE(m_inv->abre_interfaz(11, u"0000"_s, true), 2);
    m_respuesta = 0;
    QCOMPARE(m_inv->abre_interfaz(11, u"0000"_s, true), 0);
    QCOMPARE(m_preguntas, 2);
    QCOMPARE(m_opciones,
             (QList<std::pair<int, QString>>{{1, u"Entradas nacionales"_s},
                                             {2, u"Entradas importadas"_s}}));
    // None: the message with the kind's short name.
    QCOMPARE(m_inv->abre_interfaz(12, u"0000"_s, true), 0);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{u"No se han definido interfaces para el tipo "_s + m_dm->nombre_tipo(12) +
                         u" con prefijo 0000. No podrá grabar hasta no definirla."_s});
    // Another area's interface of the same kind is not this area's.
    Tfdmcja cja(*m_dm);
    m_g.limpiar();
    QCOMPARE(cja.abre_interfaz(11, u"AAAA"_s, true), 0);
    QCOMPARE(m_g.mensajes.size(), 1);
}

void TstContabilizacion::anioNiif_data()
{
    QTest::addColumn<int>("documento");
    QTest::addColumn<int>("niif");
    QTest::newRow("año anterior a la apertura") << 2 << 0;
    QTest::newRow("año de la apertura") << 1 << 1;
}

void TstContabilizacion::anioNiif()
{
    QFETCH(int, documento);
    const QDate fecha =
        m_otra
            .valor(u"SELECT DOCO_FECHA FROM DOCUMENTOS_CONTABLES WHERE TIDO_COD = 11 AND "
                   "DOCO_IDDOC = ?"_s,
                   {documento})
            .toDate();
    const int local = m_inv->contabilice_entrada(documento, 1, fecha);
    QVERIFY(local > 0);
    QVERIFY(m_dm->contabilizado);
    QVERIFY(m_g.mensajes.isEmpty());
    // Seen from another station: the local voucher and, in the opening year, the NIIF one
    // linked to it.
    QCOMPARE(comprobantes(u"COMP_ID = ? AND COMP_LIBRO = 'L'"_s, {local}), 1);
    QTEST(comprobantes(u"COMP_LOCAL = ? AND COMP_LIBRO = 'N'"_s, {local}), "niif");
    const QList<QVariantList> lineas =
        m_otra.filas(u"SELECT CODE_CUENTA, CODE_DEBITO, CODE_CREDITO FROM COMPROBANTES_DETALLE "
                     "WHERE COMP_ID = ? ORDER BY CODE_ID"_s,
                     {local});
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(lineas.at(0).value(0).toString(), u"143505"_s);
    QCOMPARE(Dinero::deValor(lineas.at(0).value(1)), Dinero::deValor(lineas.at(1).value(2)));
}

void TstContabilizacion::erroresLocales()
{
    // A document that does not exist with an interface of another area: both errors in one
    // box, the NIIF phase never reached, nothing written, and the flag down.
    m_dm->contabilizado = true;
    QCOMPARE(m_inv->contabilice_entrada(99, 7, QDate(2026, 12, 10)), 0);
    QVERIFY(!m_dm->contabilizado);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{kErrores + u"1:La interfaz 7 no existe para el tipo de documento 11. "
                                    "3:El documento 11-99 no existe. "_s});
    QCOMPARE(comprobantes(u"TIDO_COD = 11 AND COMP_IDDOC = 99"_s), 0);

    // Inside the accounting lock; an interface without NIIF accounts is no local error.
    m_g.limpiar();
    QCOMPARE(m_inv->contabilice_entrada(3, 3, QDate(2019, 12, 31)), 0);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{kErrores + u"4:La fecha del documento 2019-12-31 está dentro del "
                                    "cierre contable 2020-01-01. "_s});

    // Amounts that do not balance (a VAT short of the total): the voucher is not kept.
    Tfdmfact fact(*m_dm);
    m_g.limpiar();
    QCOMPARE(fact.contabilice_rutero(1, 6, QDate(2026, 12, 10)), 0);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{kErrores + u"7:El comprobante no cuadra: débitos 119.00, créditos "
                                    "115.00. "_s});
    QCOMPARE(comprobantes(u"TIDO_COD = 37"_s), 0);
}

void TstContabilizacion::erroresNiif()
{
    // A route sale that posts locally through an interface without NIIF accounts: the NIIF
    // errors under 1037 with their own heading, the local voucher returned, the flag down.
    m_otra.ejecutar(u"INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES "
                    "(37, 2, '2026-12-10')"_s);
    m_otra.ejecutar(
        u"INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, "
        "DCVA_CONCEPTO, DCVA_VALOR) SELECT TIDO_COD, 2, DCVA_CONCEPTO, IIF(DCVA_CONCEPTO "
        "= 'IVA', 19, DCVA_VALOR) FROM DOCUMENTOS_CONTABLES_VALORES WHERE TIDO_COD = "
        "37 AND DOCO_IDDOC = 1"_s);
    Tfdmfact fact(*m_dm);
    const int local = fact.contabilice_rutero(2, 6, QDate(2026, 12, 10));
    QVERIFY(local > 0);
    QVERIFY(!m_dm->contabilizado);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{kErroresNiif + u"2:La interfaz 6 no tiene cuentas NIIF. "_s});
    QCOMPARE(m_otra.valor(u"SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 1037"_s).toInt(), 1);
    QCOMPARE(comprobantes(u"COMP_ID = ?"_s, {local}), 1);

    // An entry whose interface lacks NIIF accounts reads its NIIF errors under its own kind.
    m_g.limpiar();
    m_otra.ejecutar(
        u"UPDATE OR INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES "
        "(11, 5, '2026-12-11')"_s);
    m_otra.ejecutar(u"UPDATE OR INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, "
                    "DCVA_CONCEPTO, DCVA_VALOR) VALUES (11, 5, 'COSTO', 3)"_s);
    QVERIFY(m_inv->contabilice_entrada(5, 3, QDate(2026, 12, 11)) > 0);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{kErrores + u"2:La interfaz 3 no tiene cuentas NIIF. "_s});
}

void TstContabilizacion::dosVeces()
{
    // A failed attempt, then two good ones: one voucher per book, no old errors left.
    QCOMPARE(m_inv->contabilice_entrada(4, 99, QDate(2026, 12, 10)), 0);
    QCOMPARE(m_otra
                 .valor(u"SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 11 AND "
                        "ERRO_IDDOC = 4"_s)
                 .toInt(),
             1);
    const int primero = m_inv->contabilice_entrada(4, 1, QDate(2026, 12, 10));
    const int segundo = m_inv->contabilice_entrada(4, 2, QDate(2026, 12, 10));
    QVERIFY(primero > 0 && segundo > primero);
    QVERIFY(m_dm->contabilizado);
    QCOMPARE(comprobantes(u"TIDO_COD = 11 AND COMP_IDDOC = 4"_s), 2); // local and NIIF
    QCOMPARE(comprobantes(u"COMP_ID = ?"_s, {primero}), 0);
    QCOMPARE(m_otra
                 .valor(u"SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 11 AND "
                        "ERRO_IDDOC = 4"_s)
                 .toInt(),
             0);
    // The negative cost went to the other side.
    QCOMPARE(Dinero::deValor(m_otra.valor(u"SELECT CODE_CREDITO FROM COMPROBANTES_DETALLE WHERE "
                                          "COMP_ID = ? AND CODE_CUENTA = '143505'"_s,
                                          {segundo})),
             Dinero::unidades(40));
}

void TstContabilizacion::ajusteMaloNoDejaComprobante()
{
    QVERIFY(m_inv->contabilice_entrada(1, 1, QDate(2026, 12, 10)) > 0);
    QVERIFY(m_dm->contabilizado);
    const int antes = comprobantes(u"1 = 1"_s);
    ajustar(u"CONTABILIDAD"_s, u"GENERAL"_s, u"ANO BALANCE DE APERTURA NIIF"_s, u"dos mil"_s);
    // The setting is read before anything is posted: the error path, no voucher, the flag
    // down, the earlier vouchers untouched.
    bool rechazado = false;
    try {
        m_inv->contabilice_entrada(1, 1, QDate(2026, 12, 10));
    } catch (const std::invalid_argument &) {
        rechazado = true;
    }
    QVERIFY(rechazado);
    QVERIFY(!m_dm->contabilizado);
    QCOMPARE(comprobantes(u"1 = 1"_s), antes);
    ajustar(u"CONTABILIDAD"_s, u"GENERAL"_s, u"ANO BALANCE DE APERTURA NIIF"_s, u"2026"_s);
}

void TstContabilizacion::repetidaConErrores_data()
{
    QTest::addColumn<int>("documento");
    QTest::addColumn<int>("interfaz");
    QTest::addColumn<QString>("bloqueo");
    QTest::addColumn<QString>("errores");
    QTest::newRow("fecha ya dentro del cierre")
        << 20 << 1 << u"20261231"_s
        << u"4:La fecha del documento 2026-12-10 está dentro del cierre contable 2026-12-31. "_s;
    QTest::newRow("interfaz de otra área")
        << 21 << 7 << u"20200101"_s
        << u"1:La interfaz 7 no existe para el tipo de documento 11. "_s;
    QTest::newRow("bloqueo que no es fecha")
        << 22 << 1 << u"2026-13"_s
        << u"8:La fecha de bloqueo contable '2026-13' no es una fecha. "_s;
}

void TstContabilizacion::repetidaConErrores()
{
    QFETCH(int, documento);
    QFETCH(int, interfaz);
    QFETCH(QString, bloqueo);
    entrada(documento, u"2026-12-10"_s, u"321.45"_s);
    const int local = m_inv->contabilice_entrada(documento, 1, QDate(2026, 12, 10));
    QVERIFY(local > 0);
    const int niif = niifDe(local);
    QVERIFY(niif > 0);

    // Posted again once the books are closed over its date (or with a wrong interface, or a
    // lock that cannot be read): the errors are listed, and the books keep what they had.
    const auto reabrir = qScopeGuard(
        [this] { ajustar(u"CONTABILIDAD"_s, u"GENERAL"_s, u"FECHA DE BLOQUEO"_s, u"20200101"_s); });
    ajustar(u"CONTABILIDAD"_s, u"GENERAL"_s, u"FECHA DE BLOQUEO"_s, bloqueo);
    m_g.limpiar();
    QCOMPARE(m_inv->contabilice_entrada(documento, interfaz, QDate(2026, 12, 10)), 0);
    QVERIFY(!m_dm->contabilizado);
    QTEST(m_g.textos(Tipo::Informacion).value(0).mid(kErrores.size()), "errores");
    QCOMPARE(comprobantes(u"TIDO_COD = 11 AND COMP_IDDOC = ?"_s, {documento}), 2);
    QCOMPARE(comprobantes(u"COMP_ID = ? AND COMP_LIBRO = 'L'"_s, {local}), 1);
    QCOMPARE(niifDe(local), niif);
    cuadra(local, Dinero::deEscala(32145, 2));
    cuadra(niif, Dinero::deEscala(32145, 2));
}

void TstContabilizacion::niifFallaTrasLocal()
{
    // The NIIF phase of two entries fails on the server after their local phase went
    // through: one posted before, one never posted.
    entrada(30, u"2026-12-10"_s, u"80"_s);
    entrada(31, u"2026-12-10"_s, u"90"_s);
    const int local = m_inv->contabilice_entrada(30, 1, QDate(2026, 12, 10));
    const int niif = niifDe(local);
    QVERIFY(local > 0 && niif > 0);
    prueba::cambiarEsquema(
        m_ruta,
        {u"CREATE EXCEPTION PRUEBA_NIIF 'La fase NIIF falla en esta prueba.'"_s,
         u"CREATE TRIGGER PRUEBA_NIIF FOR COMPROBANTES BEFORE INSERT AS BEGIN IF (NEW.COMP_LIBRO "
         "= 'N' AND NEW.TIDO_COD = 11 AND NEW.COMP_IDDOC IN (30, 31)) THEN EXCEPTION PRUEBA_NIIF; "
         "END"_s});
    // Taken back with the station signed out: the trigger is in use while it is attached.
    const auto quitarCambio = [this] {
        m_dm->Tramvel.desconectar();
        prueba::cambiarEsquema(
            m_ruta, {u"DROP TRIGGER PRUEBA_NIIF"_s, u"DROP EXCEPTION PRUEBA_NIIF"_s}, false);
        m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    };
    auto quitar = qScopeGuard(quitarCambio);
    // The station signs in after the change, as after an upgrade.
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    for (int documento : {30, 31}) {
        m_dm->contabilizado = true;
        QVERIFY_THROWS_EXCEPTION(bd::ErrorBD,
                                 m_inv->contabilice_entrada(documento, 2, QDate(2026, 12, 10)));
        QVERIFY(!m_dm->contabilizado);
    }
    // Neither local phase stayed: the posted entry keeps its pair as it was, the other has
    // no voucher at all.
    QCOMPARE(m_otra
                 .valor(u"SELECT COUNT(*) FROM COMPROBANTES L WHERE L.COMP_LIBRO = 'L' AND "
                        "L.TIDO_COD = 11 AND L.COMP_IDDOC IN (30, 31) AND NOT EXISTS (SELECT 1 "
                        "FROM COMPROBANTES N WHERE N.COMP_LOCAL = L.COMP_ID)"_s)
                 .toInt(),
             0);
    QCOMPARE(comprobantes(u"TIDO_COD = 11 AND COMP_IDDOC = 31"_s), 0);
    QCOMPARE(m_otra.valor(u"SELECT INTE_ID FROM COMPROBANTES WHERE COMP_ID = ?"_s, {local}).toInt(),
             1);
    QCOMPARE(niifDe(local), niif);
    cuadra(niif, Dinero::unidades(80));

    // Once the NIIF phase works again, the next posting mends both.
    quitar.dismiss();
    quitarCambio();
    int nuevo = 0;
    for (int documento : {31, 30}) {
        nuevo = m_inv->contabilice_entrada(documento, 2, QDate(2026, 12, 10));
        QVERIFY(nuevo > 0);
        QVERIFY(m_dm->contabilizado);
        QVERIFY(niifDe(nuevo) > 0);
    }
    QCOMPARE(comprobantes(u"COMP_ID IN (?, ?)"_s, {local, niif}), 0);

    // An NIIF phase that records errors (an interface without NIIF accounts): the local
    // voucher is the new one and the list says the NIIF posting did not go through; the
    // NIIF book keeps its voucher, now under the new local one, until the next posting.
    const int niifAnterior = niifDe(nuevo);
    m_g.limpiar();
    const int otro = m_inv->contabilice_entrada(30, 3, QDate(2026, 12, 10));
    QVERIFY(otro > nuevo);
    QVERIFY(!m_dm->contabilizado);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{kErrores + u"2:La interfaz 3 no tiene cuentas NIIF. "_s});
    QCOMPARE(niifDe(otro), niifAnterior);
    QCOMPARE(comprobantes(u"TIDO_COD = 11 AND COMP_IDDOC = 30"_s), 2);
    cuadra(otro, Dinero::unidades(80));
}

void TstContabilizacion::contado()
{
    Tfdmfact fact(*m_dm);
    const QString enLinea =
        u"CONTABILIZAR EN LINEA LAS FACTURAS DE VENTA Y DEVOLUCIONES DE CONTADO"_s;
    ajustar(u"FACTURACION"_s, u"FACTURAS"_s, enLinea, u"NO"_s);
    // A cash sale is not posted at all: no voucher and no error row.
    m_dm->contabilizado = true;
    QCOMPARE(fact.contabilice_factura(1, 4, QDate(2026, 12, 10)), 0);
    QVERIFY(!m_dm->contabilizado);
    QCOMPARE(m_otra
                 .valor(u"SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 31 AND "
                        "ERRO_IDDOC = 1"_s)
                 .toInt(),
             0);
    QCOMPARE(comprobantes(u"TIDO_COD = 31 AND COMP_IDDOC = 1"_s), 0);
    ajustar(u"FACTURACION"_s, u"FACTURAS"_s, enLinea, u"SI"_s);
    QVERIFY(fact.contabilice_factura(1, 4, QDate(2026, 12, 10)) > 0);
    QVERIFY(m_dm->contabilizado);
    QVERIFY(m_g.mensajes.isEmpty());
}

void TstContabilizacion::reciboPorOmision()
{
    Tfdmcja cja(*m_dm);
    // The smallest receipt interface of the prefix.
    const int comprobante = cja.contabilice_recicaja(1, u"0000"_s, 0, QDate(2026, 12, 10));
    QVERIFY(comprobante > 0);
    QCOMPARE(m_otra.valor(u"SELECT INTE_ID FROM COMPROBANTES WHERE COMP_ID = ?"_s, {comprobante})
                 .toInt(),
             7);
    m_dm->contabilizado = true;
    QCOMPARE(cja.contabilice_recicaja(1, u"ZZZZ"_s, 0, QDate(2026, 12, 10)), 0);
    QVERIFY(!m_dm->contabilizado);
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{u"Interfaz de recibo no encontrada. No se contabilizará el recibo."_s});
}

void TstContabilizacion::importacion()
{
    // The invoice and its closing record errors under the same kind: each attempt clears
    // the document's rows, and the closing never removes the invoice's voucher.
    Tfdmimport imp(*m_dm);
    const int factura = imp.contabilice_facturai(1, 9, QDate(2026, 12, 10));
    QVERIFY(factura > 0);
    QCOMPARE(imp.contabilice_cierrefaci(1, 4, QDate(2026, 12, 10)), 0);
    QCOMPARE(m_otra.valor(u"SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 137"_s).toInt(), 1);
    QVERIFY(imp.contabilice_cierrefaci(1, 9, QDate(2026, 12, 10)) > 0);
    QCOMPARE(m_otra.valor(u"SELECT COUNT(*) FROM ERRORES WHERE ERRO_TIPODOC = 137"_s).toInt(), 0);
    QCOMPARE(comprobantes(u"COMP_ID = ?"_s, {factura}), 1);
}

void TstContabilizacion::copias()
{
    Tfdmfact fact(*m_dm);
    QCOMPARE(fact.nombre_copia(31, 1), u"ORIGINAL"_s);
    QCOMPARE(fact.nombre_copia(31, 2), u"COPIA CLIENTE"_s);
    QCOMPARE(fact.nombre_copia(31, 3), QString());
}

QTEST_GUILESS_MAIN(TstContabilizacion)
#include "tst_contabilizacion.moc"
