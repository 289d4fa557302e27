// The receivable and payable document rules, the cash-register rules and the invoicing and
// import lookups on a real company database.

#include "base/nucleo/dm.h"
#include "contabilidad/reglas/dmcar.h"
#include "contabilidad/reglas/dmcja.h"
#include "contabilidad/reglas/dmcxp.h"
#include "contabilidad/reglas/dmfact.h"
#include "contabilidad/reglas/dmimport.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Tipo = prueba::Grabadora::Tipo;

namespace {

// The literal must be an amount that leer accepts, because its result is dereferenced with no
// check. Amounts are written as text, as in d("700.01"), so no expected value passes through a
// floating-point number.
Dinero d(const char *texto)
{
    return *Dinero::leer(QString::fromLatin1(texto));
}

// Turns the field's variant back into money, so the checks compare two Dinero values and not two
// variants.
Dinero monto(const datos::CampoValor &c)
{
    return Dinero::deValor(c.valor());
}

/// The fields of a paying document's line, holding what a previous line left in them.
struct Linea
{
    // The starting values 77, 99 and XX are none of the ids or amounts the tests expect. A field
    // that comes back as 0 was therefore really written, and an extra that still reads XX was left
    // alone. A new case should not expect 77 or 99, or it could pass without the rule having done
    // anything.
    datos::CampoValor id{77}, rtfte{QVariant::fromValue(d("99"))},
        rtiva{QVariant::fromValue(d("99"))}, rtica{QVariant::fromValue(d("99"))},
        rcree{QVariant::fromValue(d("99"))}, dtof{QVariant::fromValue(d("99"))},
        saldo{QVariant::fromValue(d("99"))}, extra{u"XX"_s};
};

// Read once, when the program starts. The lock stored by initTestCase and the one computed in
// fechaCaja both count back from it, so they agree even if the run crosses midnight.
const QDate kHoy = QDate::currentDate();

/// A payables reference of prefix 0000 on 2026/12/01, into the fields of a line.
bool referenciaCxp(Tfdmcxp &cxp, const QString &nit, int tipo, const QString &numero, Linea &l)
{
    // The arguments go by position and six of the fields share one type, so a swapped pair would
    // still compile. The order is id, the four withholdings, discount, balance and last the text
    // field.
    return cxp.valide_doc_cxpagar(nit,
                                  tipo,
                                  u"0000"_s,
                                  numero,
                                  QDate(2026, 12, 1),
                                  l.id,
                                  l.rtfte,
                                  l.rtiva,
                                  l.rtica,
                                  l.rcree,
                                  l.dtof,
                                  l.saldo,
                                  l.extra);
}

} // namespace

// Runs the accounting rules against one company database that is filled once and then shared by
// every test. Each test, and each data row of cartera, gets its own connection and rule modules,
// and a recorder that keeps the messages the rules would show, so a test checks returned values,
// output fields and messages together. Since the data is shared, a test that changes it has to put
// it back, as efectivo does with its setting, or work on a second company, as anticipoSinFila
// does.
class TstCuentas : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds this slot and the next two by their names: this one runs once before the first
    // test, while init and cleanup run around each test and each data row.
    void initTestCase();
    void init();
    void cleanup();
    // Paired with cartera by the _data suffix; cartera runs once for each row built here.
    void cartera_data();
    void cartera();
    void cxpagar();
    void idDoc();
    void saldos();
    void anticipoSinFila();
    void efectivo();
    void documentosEnCaja();
    void bonos();
    void fechaCaja();
    void facturacionEImportacion();

private:
    // Runs the statements in the order given. One that the server refuses throws, and those after
    // it do not run.
    static void ejecutar(const QString &ruta, std::initializer_list<const char *> sentencias);

    // Declared ahead of the modules, so it is destroyed after them, members being destroyed in
    // reverse order.
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    // The modules write to this through m_dm. Checks on it compare the complete list of messages,
    // so it must be emptied between two steps that are judged separately.
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_dm;
    std::unique_ptr<Tfdmcar> m_car;
    std::unique_ptr<Tfdmcxp> m_cxp;
    std::unique_ptr<Tfdmcja> m_cja;
};

void TstCuentas::ejecutar(const QString &ruta, std::initializer_list<const char *> sentencias)
{
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    bd::Conexion duenio; // a schema change is the owner's, as in an upgrade
    for (const char *sql : sentencias) {
        // Names and texts in the statements may hold accented letters, so the bytes are read as
        // UTF-8.
        const QString texto = QString::fromUtf8(sql);
        // The match is on the exact start of the text: capitals, no leading blank, and a space
        // after the word. A schema change written in another way would go to the administrator's
        // connection.
        if (texto.startsWith(u"ALTER "_s)) {
            // The owner's connection is opened at the first ALTER and kept for the following ones.
            // A list without any, such as the one in initTestCase, does not open it.
            if (!duenio.conectada())
                duenio.conectar(prueba::Bases::duenio(ruta));
            duenio.ejecutar(texto);
        } else {
            db.ejecutar(texto);
        }
    }
}

// Builds the data that the tests' numbers come from. Changing an amount or a date here means
// working out the expected values again in several tests, since cartera, idDoc and saldos all read
// the same documents.
void TstCuentas::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    // Order matters: an advance row must exist before the document that refers to it. Invoice 1 is
    // worth 1000, with 300 applied on 2026-11-10 and 200 on 2026-12-05, so it owes 1000, then 700,
    // then 500. Invoice 2 is worth 500 and was settled on 2026-11-20. Register 1 holds 500 from
    // 2026-12-10, 700 after the +300 and -100 of 2026-12-15, and 750 from 2026-12-16. Both general
    // lock dates are moved to the start of 2020, well before the days used in the tests.
    ejecutar(
        m_ruta,
        {"INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_CLIE) VALUES ('800', 'Cliente A', 'S')",
         "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_CLIE) VALUES ('801', 'Cliente B', 'S')",
         "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_PROV) VALUES ('900', 'Aceros', 'S')",
         "INSERT INTO ANTICIPOS_CLIENTE (ANCL_ID, PREF_PRE, ANCL_NUMERO, RECA_ID) VALUES (10, "
         "'0000', '00000010', 5)",
         "INSERT INTO ANTICIPOS_CLIENTE (ANCL_ID, PREF_PRE, ANCL_NUMERO, RECA_ID) VALUES (11, "
         "'0000', '00000011', 0)",
         "INSERT INTO ANTICIPOS_PROVEEDOR (ANPR_ID, PREF_PRE, ANPR_NUMERO, EGRE_ID) VALUES (20, "
         "'0000', '00000020', 0)",
         // Receivables of customer 800: an invoice partly paid, one paid in full, two
         // advances (one paid by a cash receipt, one not); a debit note of customer 801.
         "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
         "TERC_NIT, DOCU_FECHA, DOCU_VENCE, DOCU_VALOR, DOCU_RTFTE, DOCU_RTIVA, DOCU_RTICA, "
         "DOCU_RCREE, DOCU_DTOF) VALUES ('C', 31, 1, '0000', '00000001', '800', '2026-11-01', "
         "'2026-11-30', 1000, 25, 15, 5, 4, 10)",
         "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
         "TERC_NIT, DOCU_FECHA, DOCU_VALOR) VALUES ('C', 31, 2, 'FV', '00000002', '800', "
         "'2026-11-15', 500)",
         "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
         "TERC_NIT, DOCU_FECHA, DOCU_VALOR, DOCU_RTFTE, ANCL_ID) VALUES ('C', 45, 10, '0000', "
         "'00000010', '800', '2026-11-02', 400, 8, 10)",
         "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
         "TERC_NIT, DOCU_FECHA, DOCU_VALOR, DOCU_RTFTE, DOCU_DTOF, ANCL_ID) VALUES ('C', 45, 11, "
         "'0000', '00000011', '800', '2026-11-02', 250, 5, 2, 11)",
         "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
         "TERC_NIT, DOCU_FECHA, DOCU_VALOR) VALUES ('C', 41, 3, '0000', '00000003', '801', "
         "'2026-11-01', 100)",
         "INSERT INTO ABONOS_DOCUMENTO (DOCU_CUENTA, TIDO_COD, DOCU_ID, ABON_TIPO, ABON_IDDOC, "
         "ABON_FECHA, ABON_VALOR) VALUES ('C', 31, 1, 44, 1, '2026-11-10', 300)",
         "INSERT INTO ABONOS_DOCUMENTO (DOCU_CUENTA, TIDO_COD, DOCU_ID, ABON_TIPO, ABON_IDDOC, "
         "ABON_FECHA, ABON_VALOR) VALUES ('C', 31, 1, 44, 2, '2026-12-05', 200)",
         "INSERT INTO ABONOS_DOCUMENTO (DOCU_CUENTA, TIDO_COD, DOCU_ID, ABON_TIPO, ABON_IDDOC, "
         "ABON_FECHA, ABON_VALOR) VALUES ('C', 31, 2, 42, 1, '2026-11-20', 500)",
         "INSERT INTO MOVIMIENTO_CLIENTES (TERC_NIT, MVCL_TIPOREF, MVCL_IDREF, MVCL_SUCURSAL, "
         "MVCL_FECHA) VALUES ('800', 31, 1, '02', '2026-11-01')",
         "INSERT INTO MOVIMIENTO_CLIENTES (TERC_NIT, MVCL_TIPOREF, MVCL_IDREF, MVCL_SUCURSAL, "
         "MVCL_FECHA) VALUES ('800', 31, 2, NULL, '2026-11-15')",
         // Payables of supplier 900: a purchase invoice with the supplier's own number and an
         // advance not paid by a disbursement.
         "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
         "DOCU_NUMPROV, TERC_NIT, DOCU_FECHA, DOCU_VALOR, DOCU_RTFTE, DOCU_RTICA) VALUES ('P', 21, "
         "1, '0000', '00000001', 'A-77', '900', '2026-11-01', 2000, 50, 7)",
         "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
         "DOCU_NUMPROV, TERC_NIT, DOCU_FECHA, DOCU_VALOR, DOCU_RTFTE, ANPR_ID) VALUES ('P', 55, "
         "20, '0000', '00000020', 'ANT-1', '900', '2026-11-03', 300, 6, 20)",
         // Cash: register 1 with its cash movements, register 2 without any.
         "INSERT INTO CAJAS (CAJA_ID, CAJA_NOMBRE) VALUES (1, 'Principal')",
         "INSERT INTO CAJAS (CAJA_ID, CAJA_NOMBRE) VALUES (2, 'Sin movimientos')",
         "INSERT INTO FORMAS_PAGO (FOPA_ID, FOPA_NOMBRE) VALUES (1, 'Efectivo')",
         "INSERT INTO FORMAS_PAGO (FOPA_ID, FOPA_NOMBRE) VALUES (2, 'Cheque')",
         "INSERT INTO MOVIMIENTO_CAJA (CAJA_ID, TIDO_COD, MVCJ_IDDOC, MVCJ_FECHA, MVCJ_EFECTIVO) "
         "VALUES (1, 61, 1, '2026-12-10', 500)",
         "INSERT INTO MOVIMIENTO_CAJA (CAJA_ID, TIDO_COD, MVCJ_IDDOC, MVCJ_FECHA, MVCJ_EFECTIVO) "
         "VALUES (1, 61, 2, '2026-12-15', 300)",
         "INSERT INTO MOVIMIENTO_CAJA (CAJA_ID, TIDO_COD, MVCJ_IDDOC, MVCJ_FECHA, MVCJ_EFECTIVO) "
         "VALUES (1, 62, 1, '2026-12-15', -100)",
         "INSERT INTO MOVIMIENTO_CAJA (CAJA_ID, TIDO_COD, MVCJ_IDDOC, MVCJ_FECHA, MVCJ_EFECTIVO) "
         "VALUES (1, 61, 3, '2026-12-16', 50)",
         "INSERT INTO RECIBOS_CAJA (RECA_ID, PREF_PRE, RECA_NUMERO) VALUES (5, '0000', '00000005')",
         "INSERT INTO RECIBOS_CAJA_PAGO (RECA_ID, FOPA_ID, RCPA_BANCO, RCPA_CUENTA, RCPA_NUMERO, "
         "RCPA_MONTO, RCPA_IVAMONTO) VALUES (5, 2, '07', '123', '555', 800, 76)",
         "INSERT INTO DOCUMENTOS_PAGO_CAJA (FOPA_ID, CAJA_ID, DPCA_BANCO, DPCA_CUENTA, "
         "DPCA_NUMERO, DPCA_FECHA, DPCA_MONTO, DPCA_TIPOENT, DPCA_IDENT) VALUES (2, 1, '07', "
         "'123', '555', '2026-12-10', 800, 61, 5)",
         "INSERT INTO DOCUMENTOS_PAGO_CAJA (FOPA_ID, CAJA_ID, DPCA_BANCO, DPCA_CUENTA, "
         "DPCA_NUMERO, DPCA_FECHA, DPCA_MONTO, DPCA_TIPOENT, DPCA_IDENT, DPCA_TIPOSAL, "
         "DPCA_IDSAL) VALUES (2, 1, '07', '123', '556', '2026-12-10', 900, 61, 5, 62, 3)",
         "INSERT INTO DOCUMENTOS_PAGO_CAJA (FOPA_ID, CAJA_ID, DPCA_BANCO, DPCA_CUENTA, "
         "DPCA_NUMERO, DPCA_MONTO) VALUES (1, 1, '00', '0', '1', 50)",
         "INSERT INTO BONOS (BONO_BANCO, BONO_CUENTA, BONO_NUMERO, BONO_FECHA, BONO_VENCE, "
         "BONO_VALOR) VALUES ('01', '1000', '000002', '2026-11-01', '2026-11-30', 20000)",
         "INSERT INTO BONOS (BONO_BANCO, BONO_CUENTA, BONO_NUMERO, BONO_FECHA, BONO_VENCE, "
         "BONO_VALOR) VALUES ('01', '1000', '000001', '2026-11-01', '2026-12-31', 50000)",
         "INSERT INTO BONOS (BONO_BANCO, BONO_CUENTA, BONO_NUMERO, BONO_FECHA, BONO_VALOR, "
         "BONO_REDIMIDO) VALUES ('01', '1000', '000003', '2026-10-01', 50000, 'S')",
         "UPDATE CONFIGURACION SET CONF_VALOR = '2020/01/01' WHERE CONF_PROPIEDAD = 'FECHA DE "
         "BLOQUEO ADMINISTRATIVO'",
         "UPDATE CONFIGURACION SET CONF_VALOR = '20200101' WHERE CONF_MODULO = 'CONTABILIDAD' "
         "AND CONF_PROPIEDAD = 'FECHA DE BLOQUEO'",
         // Invoicing and imports.
         "INSERT INTO CLIENTES (TERC_NIT, CLIE_DTOPOR) VALUES ('800', 3)",
         "INSERT INTO CLIENTES (TERC_NIT) VALUES ('801')",
         "INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD, CLSU_RECARGO) VALUES ('800', '01', "
         "5.5)",
         "INSERT INTO CLIENTE_SUCURSALES (TERC_NIT, CLCU_COD) VALUES ('800', '02')",
         "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_TRANS) VALUES ('950', 'Naviera', 'S')",
         "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_TRANS) VALUES ('951', 'Ya no', 'N')",
         "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_DEPOS) VALUES ('952', 'Zona Franca', 'S')",
         "INSERT INTO TRANSPORTADORES_INTERNAC (TERC_NIT, TRAN_CODIGOINT) VALUES ('950', 'N1')",
         "INSERT INTO TRANSPORTADORES_INTERNAC (TERC_NIT, TRAN_CODIGOINT) VALUES ('951', 'N2')",
         "INSERT INTO DEPOSITOS (DETO_COD, TERC_NIT) VALUES (7, '952')"});
    // The lock date depends on the day of the run, so it is bound as a parameter here; ejecutar
    // takes fixed text only.
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // Only register 1 gets a lock. Register 2 stays without one, which the last part of fechaCaja
    // relies on.
    db.ejecutar(u"UPDATE CAJAS SET CAJA_FECBLO = ? WHERE CAJA_ID = 1"_s, {kHoy.addDays(-10)});
}

// The order counts: the connection must be open before the configuration is read from it, and the
// three modules are built on a Tfdm that is ready for use. Emptying the recorder first keeps the
// messages of the previous test out of this one.
void TstCuentas::init()
{
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_dm->cargue_configuracion();
    m_car = std::make_unique<Tfdmcar>(*m_dm);
    m_cxp = std::make_unique<Tfdmcxp>(*m_dm);
    m_cja = std::make_unique<Tfdmcja>(*m_dm);
}

// Undoes init backwards. The three modules were built on *m_dm, so it has to go last.
void TstCuentas::cleanup()
{
    m_cja.reset();
    m_cxp.reset();
    m_car.reset();
    m_dm.reset();
}

// The column names must be the same as the strings used in cartera, and each row must give its
// values in this order and with these types. In the refused rows the id and the amounts are 0
// while the branch stays XX: a refusal clears the numbers but does not touch the branch.
void TstCuentas::cartera_data()
{
    QTest::addColumn<QString>("nit");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("prefijo");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("id");
    QTest::addColumn<Dinero>("saldo");
    QTest::addColumn<Dinero>("rtfte");
    QTest::addColumn<Dinero>("dtof");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<QString>("mensaje");

    const QString a = u"800"_s, cero = u"0000"_s;
    // 1000 less the 300 of November 10 gives 700; the 200 of December 5 falls after the date
    // asked. The withholding of 25 and the discount of 10 come back as stored, not reduced in
    // proportion to what was paid. Branch 02 comes from the customer movement of this invoice.
    QTest::newRow("factura con abono")
        << a << 31 << cero << u"00000001"_s << QDate(2026, 12, 1) << true << 1 << d("700")
        << d("25") << d("10") << u"02"_s << QString();
    // What was applied on the day itself counts.
    QTest::newRow("abono del mismo día")
        << a << 31 << cero << u"00000001"_s << QDate(2026, 12, 5) << true << 1 << d("500")
        << d("25") << d("10") << u"02"_s << QString();
    // November 5 lies between the invoice date and the first payment of November 10, so the full
    // 1000 is still owed.
    QTest::newRow("antes de los abonos")
        << a << 31 << cero << u"00000001"_s << QDate(2026, 11, 5) << true << 1 << d("1000")
        << d("25") << d("10") << u"02"_s << QString();
    // A movement without a branch gives an empty branch.
    QTest::newRow("antes de pagarla")
        << a << 31 << u"FV"_s << u"00000002"_s << QDate(2026, 11, 16) << true << 2 << d("500")
        << d("0") << d("0") << QString() << QString();
    // The same invoice as in the row above, now after the payment of November 20: 500 less 500
    // leaves 0, and a document with nothing owed is refused.
    QTest::newRow("cancelada") << a << 31 << u"FV"_s << u"00000002"_s << QDate(2026, 12, 1) << false
                               << 0 << d("0") << d("0") << d("0") << u"XX"_s
                               << u"Documento totalmente cancelado."_s;
    // The invoice is dated November 1, so a payment on October 1 would come before it.
    QTest::newRow("fecha anterior")
        << a << 31 << cero << u"00000001"_s << QDate(2026, 10, 1) << false << 0 << d("0") << d("0")
        << d("0") << u"XX"_s << u"La fecha del abono es anterior al documento."_s;
    // The invoice belongs to 800. The message differs from the one for a missing document, so a
    // wrong customer is told apart from a wrong number.
    QTest::newRow("otro cliente") << u"801"_s << 31 << cero << u"00000001"_s << QDate(2026, 12, 1)
                                  << false << 0 << d("0") << d("0") << d("0") << u"XX"_s
                                  << u"El documento indicado pertenece a otro Cliente."_s;
    // No document has this number.
    QTest::newRow("no existe") << a << 31 << cero << u"00000099"_s << QDate(2026, 12, 1) << false
                               << 0 << d("0") << d("0") << d("0") << u"XX"_s
                               << u"No se encontró el documento indicado."_s;
    // Prefix and number do exist, but under type 31; the type is part of what identifies a
    // document.
    QTest::newRow("otro tipo") << a << 41 << cero << u"00000001"_s << QDate(2026, 12, 1) << false
                               << 0 << d("0") << d("0") << d("0") << u"XX"_s
                               << u"No se encontró el documento indicado."_s;
    // Advances: as stored when a cash receipt paid them, negated otherwise; without a
    // customer movement the branch stays as it was.
    QTest::newRow("anticipo con recibo")
        << a << 45 << cero << u"00000010"_s << QDate(2026, 12, 1) << true << 10 << d("400")
        << d("8") << d("0") << u"XX"_s << QString();
    // Advance 11 has RECA_ID 0, so no receipt paid it: the stored 250, 5 and 2 come back as -250,
    // -5 and -2. The sign changes on the withholding and the discount too, not only on the
    // balance. Advance 10, in the row above, has receipt 5 and keeps its sign.
    QTest::newRow("anticipo sin recibo")
        << a << 45 << cero << u"00000011"_s << QDate(2026, 12, 1) << true << 11 << d("-250")
        << d("-5") << d("-2") << u"XX"_s << QString();
}

// Makes one call per row and then compares the answer, the fields and the messages with the
// columns. The fields are new for each row, so nothing carries over from the row before.
void TstCuentas::cartera()
{
    QFETCH(QString, nit);
    QFETCH(int, tipo);
    QFETCH(QString, prefijo);
    QFETCH(QString, numero);
    QFETCH(QDate, fecha);
    QFETCH(QString, mensaje);
    Linea l;
    // QTEST compares with the column named in its last argument and leaves the function on a
    // mismatch, so the fields below are looked at only when the answer was the expected one.
    QTEST(m_car->valide_doc_cartera(nit,
                                    tipo,
                                    prefijo,
                                    numero,
                                    fecha,
                                    l.id,
                                    l.rtfte,
                                    l.rtiva,
                                    l.rtica,
                                    l.rcree,
                                    l.dtof,
                                    l.saldo,
                                    l.extra),
          "ok");
    QTEST(l.id.valor().toInt(), "id");
    QTEST(monto(l.saldo), "saldo");
    QTEST(monto(l.rtfte), "rtfte");
    QTEST(monto(l.dtof), "dtof");
    QTEST(l.extra.texto(), "sucursal");
    // An accepted document must give no notice at all and a refused one exactly one, so a repeated
    // message fails as well.
    QCOMPARE(m_g.textos(Tipo::Informacion),
             mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
}

// One Linea serves all three calls on purpose: each starts from what the call before left, as when
// a user changes the reference on the same line.
void TstCuentas::cxpagar()
{
    Linea l;
    // No payments are stored for this purchase invoice, so its balance is the full 2000.
    QVERIFY(referenciaCxp(*m_cxp, u"900"_s, 21, u"00000001"_s, l));
    QCOMPARE(l.id.valor().toInt(), 1);
    QCOMPARE(monto(l.saldo), d("2000"));
    QCOMPARE(monto(l.rtica), d("7"));
    QCOMPARE(l.extra.texto(), u"A-77"_s);

    // An advance no disbursement paid: negated, with the supplier's number.
    QVERIFY(referenciaCxp(*m_cxp, u"900"_s, 55, u"00000020"_s, l));
    // Advance 20 has EGRE_ID 0, the supplier-side match of a receivable advance without a receipt:
    // 300 and 6 come back as -300 and -6.
    QCOMPARE(monto(l.saldo), d("-300"));
    QCOMPARE(monto(l.rtfte), d("-6"));
    QCOMPARE(l.extra.texto(), u"ANT-1"_s);

    // Another supplier's document: the customers' text, every field back to 0, no number.
    QVERIFY(!referenciaCxp(*m_cxp, u"901"_s, 21, u"00000001"_s, l));
    // A single entry also shows that the two accepted references before it gave no message.
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{u"El documento indicado pertenece a otro Cliente."_s});
    for (const datos::CampoValor *c : {&l.rtfte, &l.rtiva, &l.rtica, &l.rcree, &l.dtof, &l.saldo})
        QCOMPARE(monto(*c), Dinero());
    QCOMPARE(l.id.valor().toInt(), 0);
    // Here a refusal empties the text field. In the receivables rule the same field keeps its old
    // content, so the two must not be treated alike.
    QCOMPARE(l.extra.texto(), QString());
}

// id_doc returns the id, or 0 when there is nothing to pay, and leaves the amounts in members of
// the module. A caller has to read them before the next call, which overwrites them.
void TstCuentas::idDoc()
{
    // Same invoice and date as the first row of cartera, so both ways of looking it up must agree
    // on 700.
    QCOMPARE(m_car->id_doc(31, u"0000"_s, u"00000001"_s, u"800"_s, QDate(2026, 12, 1)), 1);
    QCOMPARE(m_car->saldo_doc, d("700"));
    QCOMPARE(m_car->rtfte_doc, d("25"));
    QCOMPARE(m_car->rcree_doc, d("4"));
    // Nothing usable, found or not: 0 and every value back to zero, silently.
    for (const QString &numero : {u"00000099"_s, u"00000002"_s}) {
        // Invoice 00000002 has prefix FV, so under 0000 neither number matches. The first pass
        // follows a call that left 700 in saldo_doc, which is what makes the zeros below
        // meaningful.
        QCOMPARE(m_car->id_doc(31, u"0000"_s, numero, u"800"_s, QDate(2026, 12, 1)), 0);
        for (const Dinero &v : {m_car->saldo_doc,
                                m_car->rtfte_doc,
                                m_car->rtiva_doc,
                                m_car->rtica_doc,
                                m_car->rcree_doc})
            QCOMPARE(v, Dinero());
    }
    // With its right prefix the invoice exists but is fully paid by this date, and the answer is 0
    // as for a missing one.
    QCOMPARE(m_car->id_doc(31, u"FV"_s, u"00000002"_s, u"800"_s, QDate(2026, 12, 1)), 0);
    // Checks messages of every kind, not just notices. valide_doc_cartera reports a paid or
    // missing document; this lookup leaves it to the caller to react to the 0.
    QVERIFY(m_g.mensajes.isEmpty());

    // By the supplier's own number, whatever the prefix; ours does not find it that way.
    QCOMPARE(m_cxp->id_doc_p(21, QString(), u"A-77"_s, u"900"_s, QDate(2026, 12, 1)), 1);
    QCOMPARE(m_cxp->rtfte_doc, d("50"));
    // 00000001 is our number for the purchase, while the supplier's is A-77, so searching it as a
    // supplier's number finds nothing.
    QCOMPARE(m_cxp->id_doc_p(21, u"0000"_s, u"00000001"_s, u"900"_s, QDate(2026, 12, 1)), 0);
    QCOMPARE(m_cxp->id_doc(21, u"0000"_s, u"00000001"_s, u"900"_s, QDate(2026, 12, 1)), 1);
}

// Looks balances up by kind and id alone, with no customer or supplier and no message. The
// expected values follow from the same payments as in cartera.
void TstCuentas::saldos()
{
    QCOMPARE(m_car->saldo_doc_cartera(31, 1, QDate(2026, 12, 1)), d("700"));
    // 1000 - 300 - 200: the payment dated on the very day asked is included.
    QCOMPARE(m_car->saldo_doc_cartera(31, 1, QDate(2026, 12, 5)), d("500"));
    QCOMPARE(m_car->saldo_doc_cartera(31, 2, QDate(2026, 12, 1)), d("0"));
    QCOMPARE(m_car->saldo_doc_cartera(45, 10, QDate(2026, 12, 1)), d("400"));
    QCOMPARE(m_car->saldo_doc_cartera(45, 11, QDate(2026, 12, 1)), d("-250"));
    // An unknown id gives 0, the same as the settled invoice 2, so a balance of 0 does not prove
    // that the document exists.
    QCOMPARE(m_car->saldo_doc_cartera(31, 99, QDate(2026, 12, 1)), d("0"));
    QCOMPARE(m_cxp->saldo_doc_cxpagar(55, 20, QDate(2026, 12, 1)), d("-300"));
    QCOMPARE(m_cxp->saldo_doc_cxpagar(21, 1, QDate(2026, 12, 1)), d("2000"));
    // The same kind and id on the other side is another document.
    QCOMPARE(m_cxp->saldo_doc_cxpagar(31, 1, QDate(2026, 12, 1)), d("0"));
}

// First shows that the schema refuses an advance document without its advance row, then removes
// that guard in a separate company to see what the rules do with such a document.
void TstCuentas::anticipoSinFila()
{
    // The schema ties an advance document to its advance row.
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // Kind 45 with no ANCL_ID must be refused.
    QVERIFY_THROWS_EXCEPTION(
        std::exception,
        db.ejecutar(u"INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, "
                    "DOCU_NUMERO, TERC_NIT, DOCU_FECHA, DOCU_VALOR) VALUES ('C', 45, 12, '0000', "
                    "'00000012', '800', '2026-11-02', 100)"_s));
    // Document 10 still points to this row. Both statements must fail, which also keeps the shared
    // data as the other tests expect it.
    QVERIFY_THROWS_EXCEPTION(std::exception,
                             db.ejecutar(u"DELETE FROM ANTICIPOS_CLIENTE WHERE ANCL_ID = 10"_s));

    // A database where the row went missing all the same: nothing of the previous line
    // stays in the amounts, and the balance is 0.
    const QString otra = m_bases->compania();
    // The ALTER has to come first, because the document inserted last has no ANCL_ID and would be
    // refused while the constraint is there. A company of its own keeps the loosened schema away
    // from the other tests.
    ejecutar(otra,
             {"ALTER TABLE DOCUMENTOS_CUENTA DROP CONSTRAINT CK_DOCUMENTOS_CUENTA_ANCL",
              "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES ('800', 'Cliente A')",
              "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, "
              "DOCU_NUMERO, TERC_NIT, DOCU_FECHA, DOCU_VALOR, DOCU_RTFTE) VALUES ('C', 45, 12, "
              "'0000', '00000012', '800', '2026-11-02', 100, 3)"});
    // A second set of modules for the second company, writing to the same recorder. Being locals,
    // car is destroyed before the dm it was built on.
    Tfdm dm(m_g);
    dm.Tramvel.conectar(prueba::Bases::como(otra, prueba::personas::administrador));
    Tfdmcar car(dm);
    Linea l;
    QVERIFY(car.valide_doc_cartera(u"800"_s,
                                   45,
                                   u"0000"_s,
                                   u"00000012"_s,
                                   QDate(2026, 12, 1),
                                   l.id,
                                   l.rtfte,
                                   l.rtiva,
                                   l.rtica,
                                   l.rcree,
                                   l.dtof,
                                   l.saldo,
                                   l.extra));
    // The document is accepted and its id is given, even though all its amounts come back as 0 in
    // place of the stored 100 and 3.
    QCOMPARE(l.id.valor().toInt(), 12);
    for (const datos::CampoValor *c : {&l.rtfte, &l.rtiva, &l.rtica, &l.rcree, &l.dtof, &l.saldo})
        QCOMPARE(monto(*c), Dinero());
    QCOMPARE(car.saldo_doc_cartera(45, 12, QDate(2026, 12, 1)), Dinero());
}

// efectivo_caja returns the cash in the register up to and including the date, whatever amount was
// asked for. The amount only decides whether the notice appears.
void TstCuentas::efectivo()
{
    const QString falta = u"El saldo de efectivo es insuficiente."_s;
    // Asked for the day after: the cash received on the day itself counts.
    QCOMPARE(m_cja->efectivo_caja(1, d("100"), QDate(2026, 12, 14)), d("500"));
    // 500 + 300 - 100 = 700. Asking for exactly what there is counts as enough, so no notice
    // follows.
    QCOMPARE(m_cja->efectivo_caja(1, d("700"), QDate(2026, 12, 15)), d("700"));
    QVERIFY(m_g.mensajes.isEmpty());
    // One cent over the balance brings the notice, and the result is still the balance of 700.
    QCOMPARE(m_cja->efectivo_caja(1, d("700.01"), QDate(2026, 12, 15)), d("700"));
    QCOMPARE(m_g.textos(Tipo::Informacion), QStringList{falta});
    // The 50 of December 16 brings the balance to 750.
    QCOMPARE(m_cja->efectivo_caja(1, d("0"), QDate(2026, 12, 16)), d("750"));
    // A register without movements has no cash: the server says 0, not the amount asked.
    m_g.limpiar();
    QCOMPARE(m_cja->efectivo_caja(2, d("10"), QDate(2026, 12, 16)), d("0"));
    QCOMPARE(m_g.textos(Tipo::Informacion), QStringList{falta});

    // Turns the check off in the database. The module works from the configuration it has loaded,
    // hence the reload that follows.
    m_dm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = 'NO' WHERE CONF_PROPIEDAD = "
                           "'VALIDAR EFECTIVO EN CAJA'"_s);
    m_dm->cargue_configuracion();
    m_g.limpiar();
    // The same request that brought the notice a moment ago: the balance returned is unchanged and
    // only the message is gone.
    QCOMPARE(m_cja->efectivo_caja(2, d("10"), QDate(2026, 12, 16)), d("0"));
    QVERIFY(m_g.mensajes.isEmpty());
    // Puts the setting back for the tests that follow; their init loads the configuration again,
    // so no reload is needed here.
    m_dm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = 'SI' WHERE CONF_PROPIEDAD = "
                           "'VALIDAR EFECTIVO EN CAJA'"_s);
}

// A payment document is identified by register, payment form, bank, account and number together.
// Number 555 is still in register 1, while 556 has its exit columns filled and so counts as gone.
void TstCuentas::documentosEnCaja()
{
    const QString b = u"07"_s, c = u"123"_s;
    // Received and with no exit recorded, so it is available.
    QVERIFY(m_cja->valide_doc_en_caja(1, 2, b, c, u"555"_s));
    QVERIFY(!m_cja->valide_doc_en_caja(2, 2, b, c, u"555"_s)); // another register
    // Without the bank there is no match: a missing part of the key is not taken as "any bank".
    QVERIFY(!m_cja->valide_doc_en_caja(1, 2, QString(), c, u"555"_s));
    // Given out already: none of the three finds it.
    QVERIFY(!m_cja->valide_doc_en_caja(1, 2, b, c, u"556"_s));
    // The date field is optional, and null is passed when only the amount matters. The row does
    // hold 900, but a document already given out yields 0.
    QCOMPARE(m_cja->monto_doc_en_caja(1, 2, nullptr, b, c, u"556"_s), Dinero());
    QCOMPARE(m_cja->iva_doc_en_caja(1, 2, nullptr, b, c, u"556"_s), Dinero());
    // Cash is never "in the register" as a document, yet its amount is read.
    QVERIFY(!m_cja->valide_doc_en_caja(1, 1, u"00"_s, u"0"_s, u"1"_s));
    // Payment form 1 is cash. valide_doc_en_caja says no to this same row, so its answer cannot be
    // used to decide whether there is an amount to read.
    QCOMPARE(m_cja->monto_doc_en_caja(1, 1, nullptr, u"00"_s, u"0"_s, u"1"_s), d("50"));
    QCOMPARE(m_cja->iva_doc_en_caja(1, 1, nullptr, u"00"_s, u"0"_s, u"1"_s), Dinero());

    datos::CampoValor fecha;
    // With a field passed, the date of the document is handed back along with its amount.
    QCOMPARE(m_cja->monto_doc_en_caja(1, 2, &fecha, b, c, u"555"_s), d("800"));
    QCOMPARE(fecha.valor().toDate(), QDate(2026, 12, 10));
    // The 76 is stored with the payment of receipt 5, not in the register's own row, which names
    // that receipt as its entry.
    QCOMPARE(m_cja->iva_doc_en_caja(1, 2, nullptr, b, c, u"555"_s), d("76"));
}

// Three bonds are stored: 000001 for 50000 valid to December 31, 000002 for 20000 expired on
// November 30, and 000003 for 50000 already redeemed. Asking for 50000 must therefore choose
// 000001 and pass over 000003.
void TstCuentas::bonos()
{
    datos::CampoValor banco(u"-"_s), cuenta(u"-"_s), numero(u"-"_s), fecha;
    // The one of that value still valid and not redeemed.
    QVERIFY(m_cja->valide_bono(QDate(2026, 12, 10), d("50000"), banco, cuenta, numero, fecha));
    QCOMPARE((QStringList{banco.texto(), cuenta.texto(), numero.texto()}),
             (QStringList{u"01"_s, u"1000"_s, u"000001"_s}));
    // The date given back is the bond's own date, November 1, not its expiry.
    QCOMPARE(fecha.valor().toDate(), QDate(2026, 11, 1));
    // Filled with a dash so that the check below can tell an untouched field from an emptied one.
    datos::CampoValor b2(u"-"_s), c2(u"-"_s), n2(u"-"_s), f2(u"-"_s);
    QVERIFY(!m_cja->valide_bono(QDate(2026, 12, 10), d("20000"), b2, c2, n2, f2)); // expired
    // One unit under a stored bond finds nothing, so the value has to match exactly.
    QVERIFY(!m_cja->valide_bono(QDate(2026, 12, 10), d("49999"), b2, c2, n2, f2));
    // A failed search must leave the caller's four fields as they were.
    QCOMPARE((QStringList{b2.texto(), c2.texto(), n2.texto(), f2.texto()}),
             (QStringList{u"-"_s, u"-"_s, u"-"_s, u"-"_s}));
}

// valide_fecha_caja returns no answer to check: it corrects the field in place, moving a date
// before the register's lock up to the lock day and telling the user.
void TstCuentas::fechaCaja()
{
    // Must be the same day that initTestCase stored for register 1.
    const QDate bloqueo = kHoy.addDays(-10);
    datos::CampoValor fecha(bloqueo);
    m_cja->valide_fecha_caja(1, fecha);
    QCOMPARE(fecha.valor().toDate(), bloqueo); // the lock day itself passes
    QVERIFY(m_g.mensajes.isEmpty());

    fecha.asignar(bloqueo.addDays(-1));
    m_cja->valide_fecha_caja(1, fecha);
    QCOMPARE(fecha.valor().toDate(), bloqueo);
    // The text quotes the date as it was entered, although the field already holds the corrected
    // one, and names the register.
    QCOMPARE(m_g.textos(Tipo::Informacion),
             QStringList{u"La fecha indicada "_s + bloqueo.addDays(-1).toString(u"yyyy/MM/dd"_s) +
                         u" es anterior a la fecha de bloqueo de la caja 1: "_s +
                         bloqueo.toString(u"yyyy/MM/dd"_s)});
    // A register without a lock: only the general check.
    m_g.limpiar();
    fecha.asignar(bloqueo.addDays(-1));
    m_cja->valide_fecha_caja(2, fecha);
    // The same date that was corrected for register 1 stays as entered here, so a lock belongs to
    // its own register.
    QCOMPARE(fecha.valor().toDate(), bloqueo.addDays(-1));
    QVERIFY(m_g.mensajes.isEmpty());
}

// These lookups answer with a neutral value, 0 or an empty text, when the row is missing or its
// column is NULL, so a caller cannot tell the two cases apart.
void TstCuentas::facturacionEImportacion()
{
    Tfdmfact fact(*m_dm);
    QCOMPARE(fact.recargo_cliente(u"800"_s, u"01"_s), d("5.5"));
    QCOMPARE(fact.recargo_cliente(u"800"_s, u"02"_s), Dinero()); // NULL
    // Customer 800 has no branch 99.
    QCOMPARE(fact.recargo_cliente(u"800"_s, u"99"_s), Dinero());
    QCOMPARE(fact.descuento_cliente(u"800"_s), d("3"));
    QCOMPARE(fact.descuento_cliente(u"801"_s), Dinero()); // NULL
    // No customer has this number, so there is no discount row to read.
    QCOMPARE(fact.descuento_cliente(u"999"_s), Dinero());
    // Longer than a NIT (and than any parameter): as an unknown one, no server error.
    for (const QString &largo : {QString(21, u'8'), QString(300, u'8')}) {
        // The length must not reach the server as an error; both lookups have to treat such a text
        // as a customer that does not exist.
        QCOMPARE(fact.recargo_cliente(largo, u"01"_s), Dinero());
        QCOMPARE(fact.descuento_cliente(largo), Dinero());
    }

    Tfdmimport imp(*m_dm);
    // The name comes from the third party, which must also be marked as a carrier. 951 has a
    // carrier row too, but its mark is N, so it gives no name below.
    QCOMPARE(imp.nombre_transportador(u"950"_s), u"Naviera"_s);
    QCOMPARE(imp.nombre_transportador(u"951"_s), QString()); // not marked as a carrier
    QCOMPARE(imp.nombre_transportador(QString(300, u'9')), QString());
    // Warehouse 7 only stores the number 952; the name is that third party's.
    QCOMPARE(imp.nombre_deposito(7), u"Zona Franca"_s);
    // The lookup also keeps the code it found in a member.
    QCOMPARE(imp.deposito_cod, 7);
    QCOMPARE(imp.nombre_deposito(8), QString());
    // A search without result sets the code back to 0, so the 7 of the earlier search does not
    // linger beside an empty name.
    QCOMPARE(imp.deposito_cod, 0);
}

// Gives a main without a graphical application, since these rules are tested with no windows. The
// moc file is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TstCuentas)
#include "tst_cuentas.moc"
