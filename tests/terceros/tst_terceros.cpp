// The third-party rules on a real company database: the check digit, suppliers and their
// withholdings, customers and their states, collectors, the other roles.

#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "terceros/reglas/dmcrm.h"
#include "terceros/reglas/dmter.h"

#include <QTest>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using Tipo = prueba::Grabadora::Tipo;

namespace {

// Longer than a NIT, than the widest parameter, and than any.
const QString kLargo21 = QString(21, u'9');
const QString kLargo51 = QString(51, u'9');
const QString kLargo300 = QString(300, u'9');

} // namespace

class TstTerceros : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void digito_data();
    void digito();
    void digitoFueraDeLaRegla();
    void proveedores();
    void clientes_data();
    void clientes();
    void cartera();
    void otros();
    void preciosProveedor_data();
    void preciosProveedor();
    void carteraVencida();
    void nitLargo_data();
    void nitLargo();

private:
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_dm;
    std::unique_ptr<Tfdmter> m_ter;
};

void TstTerceros::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    for (const char *sql :
         {"INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_ESTADO, TERC_CLIE, TERC_PROV, "
          "TERC_EMPL, TERC_CONDUCTOR) VALUES ('900', 'Aceros SA', 'S', 'N', 'S', 'N', 'N')",
          "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_ESTADO, TERC_PROV) VALUES ('901', "
          "'Inactivo SA', 'N', 'S')",
          "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_ESTADO, TERC_PROV) VALUES ('902', "
          "'Simple', 'S', 'S')",
          "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_ESTADO, TERC_CLIE) VALUES ('800', "
          "'Cliente A', 'S', 'S')",
          "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_ESTADO, TERC_CLIE) VALUES ('801', "
          "'Cliente B', 'S', 'S')",
          "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_ESTADO, TERC_CLIE) VALUES ('802', "
          "'Cliente I', 'S', 'S')",
          "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_ESTADO, TERC_EMPL, TERC_CONDUCTOR) "
          "VALUES ('700', 'Juana', 'S', 'S', 'S')",
          "INSERT INTO PROVEEDORES (TERC_NIT, PROV_RETEFTE, PROV_RTEIVA, PROV_RTEICA, "
          "PROV_RTCREE, PROV_RTFTEBASE, PROV_RTICABASE, PROV_SIMPLIFICADO) VALUES ('900', 2.5, "
          "15, 0.97, 0.4, 1000, 500, 'N')",
          "INSERT INTO PROVEEDORES (TERC_NIT, PROV_RTFTEBASE) VALUES ('901', 700)",
          "INSERT INTO PROVEEDORES (TERC_NIT, PROV_RTEIVA, PROV_SIMPLIFICADO) VALUES ('902', 3, "
          "'S')",
          "INSERT INTO COBRADORES (COBR_COD, COBR_NOMBRE, COBR_ESTADO) VALUES (1, 'Activo', 'S')",
          "INSERT INTO COBRADORES (COBR_COD, COBR_NOMBRE, COBR_ESTADO) VALUES (2, 'Retirado', "
          "'N')",
          "INSERT INTO VENDEDORES (VEND_COD, VEND_NOMBRE) VALUES (4, 'Pedro')",
          "INSERT INTO CLIENTES (TERC_NIT, VEND_COD, CLIE_ESTADO, CLIE_RTEFTE, CLIE_RTEIVA, "
          "CLIE_RTEICA, CLIE_RTCREE, CLIE_RTFTEBASE, CLIE_DTOMAX, CLIE_CUPO, COBR_COD) VALUES "
          "('800', 4, 'A', 2.5, 15, 0.5, 0.8, 100, 10, 5000000, 1)",
          "INSERT INTO CLIENTES (TERC_NIT, VEND_COD, CLIE_ESTADO, CLIE_CUPO, COBR_COD) VALUES "
          "('801', 4, 'B', NULL, 2)",
          "INSERT INTO CLIENTES (TERC_NIT, CLIE_ESTADO) VALUES ('802', 'I')",
          "INSERT INTO EMPLEADOS (TERC_NIT) VALUES ('700')",
          "INSERT INTO CRM_CLIENTES (CRCL_NIT, CRCL_NOM) VALUES ('600', 'Prospecto')",
          "INSERT INTO CRM_ESTADO_TRATOS (CRET_ID, CRET_NOMBRE) VALUES (3, 'Negociación')",
          // What supplier 900 charges for steel: plain prices, one of branch 2, two scales.
          "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('ACE', 'Acero')",
          "INSERT INTO PRECIOS_PROVEEDOR (ARTI_COD, TERC_NIT, PRPV_UNIDAD, PRPV_FECHA, "
          "PRPV_COSTO) VALUES ('ACE', '900', 'UND', '2026-01-01', 100)",
          "INSERT INTO PRECIOS_PROVEEDOR (ARTI_COD, TERC_NIT, PRPV_UNIDAD, PRPV_FECHA, "
          "PRPV_COSTO) VALUES ('ACE', '900', 'UND', '2026-06-01', 110)",
          "INSERT INTO PRECIOS_PROVEEDOR (ARTI_COD, TERC_NIT, PRPV_UNIDAD, SUCU_ID, PRPV_FECHA, "
          "PRPV_COSTO) VALUES ('ACE', '900', 'UND', 2, '2026-03-01', 105)",
          "INSERT INTO PRECIOS_PROVEEDOR (ARTI_COD, TERC_NIT, PRPV_UNIDAD, PRPV_FECHA, "
          "PRPV_CANTMIN, PRPV_COSTO) VALUES ('ACE', '900', 'UND', '2026-01-01', 10, 95)",
          "INSERT INTO PRECIOS_PROVEEDOR (ARTI_COD, TERC_NIT, PRPV_UNIDAD, PRPV_FECHA, "
          "PRPV_CANTMIN, PRPV_COSTO) VALUES ('ACE', '900', 'UND', '2026-01-01', 50, 90)",
          "INSERT INTO PRECIOS_PROVEEDOR (ARTI_COD, TERC_NIT, PRPV_UNIDAD, PRPV_FECHA, "
          "PRPV_COSTO) VALUES ('ACE', '900', 'CAJA', '2026-01-01', 1150)",
          // Receivables of customer 800: overdue and partly paid, not yet due, paid in full,
          // and an advance, which is never overdue.
          "INSERT INTO ANTICIPOS_CLIENTE (ANCL_ID, PREF_PRE, ANCL_NUMERO) VALUES (1, '0000', "
          "'00000001')",
          "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
          "TERC_NIT, DOCU_FECHA, DOCU_VENCE, DOCU_VALOR) VALUES ('C', 31, 1, '0000', "
          "'00000001', '800', '2026-11-01', '2026-11-30', 1000)",
          "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
          "TERC_NIT, DOCU_FECHA, DOCU_VENCE, DOCU_VALOR) VALUES ('C', 31, 2, '0000', "
          "'00000002', '800', '2026-11-20', '2026-12-20', 300)",
          "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
          "TERC_NIT, DOCU_FECHA, DOCU_VALOR) VALUES ('C', 41, 1, '0000', '00000001', '800', "
          "'2026-10-01', 50)",
          "INSERT INTO DOCUMENTOS_CUENTA (DOCU_CUENTA, TIDO_COD, DOCU_ID, PREF_PRE, DOCU_NUMERO, "
          "TERC_NIT, DOCU_FECHA, DOCU_VALOR, ANCL_ID) VALUES ('C', 45, 1, '0000', '00000001', "
          "'800', '2026-10-01', 700, 1)",
          "INSERT INTO ABONOS_DOCUMENTO (DOCU_CUENTA, TIDO_COD, DOCU_ID, ABON_TIPO, ABON_IDDOC, "
          "ABON_FECHA, ABON_VALOR) VALUES ('C', 31, 1, 44, 1, '2026-12-10', 400)",
          "INSERT INTO ABONOS_DOCUMENTO (DOCU_CUENTA, TIDO_COD, DOCU_ID, ABON_TIPO, ABON_IDDOC, "
          "ABON_FECHA, ABON_VALOR) VALUES ('C', 41, 1, 44, 2, '2026-10-15', 50)"})
        db.ejecutar(QString::fromUtf8(sql));
}

void TstTerceros::init()
{
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    m_dm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    m_dm->cargue_configuracion();
    m_ter = std::make_unique<Tfdmter>(*m_dm);
}

void TstTerceros::cleanup()
{
    m_ter.reset();
    m_dm.reset();
}

void TstTerceros::digito_data()
{
    QTest::addColumn<QString>("nit");
    QTest::addColumn<int>("dv");
    QTest::newRow("nueve") << u"123456789"_s << 6;
    QTest::newRow("uno") << u"1"_s << 8;
    QTest::newRow("cinco") << u"12345"_s << 8;
    QTest::newRow("vacio") << QString() << 0;
    // All fifteen weights; the leftmost digit by 71.
    QTest::newRow("quince") << u"123456789012345"_s << 2;
    QTest::newRow("empresa") << u"800197268"_s << 4;
}

void TstTerceros::digito()
{
    QFETCH(QString, nit);
    QTEST(Tfdmter::dv(nit), "dv");
}

void TstTerceros::digitoFueraDeLaRegla()
{
    for (const auto &[nit, texto] : {std::pair{u"1234567890123456"_s, u"más de 15 dígitos"_s},
                                     {u"12-3"_s, u"no son dígitos"_s},
                                     {u"١٢"_s, u"no son dígitos"_s}}) {
        try {
            Tfdmter::dv(nit);
            QFAIL(qPrintable(nit));
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(texto), e.what());
        }
    }
}

void TstTerceros::proveedores()
{
    QCOMPARE(m_ter->nombre_proveedor(u"900"_s), u"Aceros SA"_s);
    QCOMPARE(m_ter->valide_proveedor(u"900"_s), u"S"_s);
    // An inactive supplier has a base but no name.
    QCOMPARE(m_ter->nombre_proveedor(u"901"_s), QString());
    QCOMPARE(m_ter->base_rtfte(u"901"_s), Dinero::unidades(700));
    QCOMPARE(m_ter->base_rtica(u"900"_s), Dinero::unidades(500));
    QCOMPARE(m_ter->base_rtfte(u"999"_s), Dinero());

    QString fte = u"x"_s, iva, ica, cree, simple;
    datos::CampoTexto cf(fte), ci(iva), cc(ica), cr(cree), cs(simple);
    QCOMPARE(m_ter->valide_proveedor_ret(u"900"_s, cf, ci, cc, cr, cs), u"Aceros SA"_s);
    QCOMPARE((QStringList{fte, iva, ica, cree, simple}),
             (QStringList{u"2.5000"_s, u"15.0000"_s, u"0.9700"_s, u"0.4000"_s, u"N"_s}));
    // The simplified regime takes the company's percentage (a decimal point).
    QCOMPARE(m_ter->valide_proveedor_ret(u"902"_s, cf, ci, cc, cr, cs), u"Simple"_s);
    QCOMPARE(iva, u"15.0000"_s);
    fte = u"sin tocar"_s;
    QCOMPARE(m_ter->valide_proveedor_ret(u"999"_s, cf, ci, cc, cr, cs), QString());
    QCOMPARE(fte, u"sin tocar"_s);
    QCOMPARE(m_ter->valide_retenciones(u"900"_s, cf, cr, ci, cc), u"Aceros SA"_s);
    QCOMPARE(cree, u"0.4000"_s);

    // The company's percentage is a decimal with a point: "15,5" is refused, never 155 %.
    const auto porcentaje = [this](const QString &texto) {
        m_dm->Tramvel.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = ? WHERE CONF_MODULO = "
                               "'COMPRAS' AND CONF_CATEGORIA = 'FACTURAS' AND CONF_PROPIEDAD = "
                               "'PORCENTAJE DE RETENCION DE IVA PARA REGIMEN SIMPLIFICADO'"_s,
                               {texto});
        m_dm->cargue_configuracion();
    };
    porcentaje(u"15.5"_s);
    QCOMPARE(m_ter->valide_proveedor_ret(u"902"_s, cf, ci, cc, cr, cs), u"Simple"_s);
    QCOMPARE(iva, u"15.5000"_s);
    for (const QString &mal : {u"15,5"_s, u"1,5"_s}) {
        porcentaje(mal);
        try {
            m_ter->valide_proveedor_ret(u"902"_s, cf, ci, cc, cr, cs);
            QFAIL(qPrintable(mal));
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     u"'%1' no es un número válido (PORCENTAJE DE RETENCION DE IVA PARA "
                     "REGIMEN SIMPLIFICADO)"_s.arg(mal));
        }
    }
    porcentaje(u"15.00"_s);
}

void TstTerceros::clientes_data()
{
    QTest::addColumn<QString>("nit");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("factura");
    QTest::newRow("activo") << u"800"_s << u"Cliente A"_s << u"Cliente A"_s;
    QTest::newRow("bloqueado") << u"801"_s << u"Cliente B"_s << Tfdmter::kInactivo;
    QTest::newRow("inactivo") << u"802"_s << Tfdmter::kInactivo << Tfdmter::kInactivo;
    QTest::newRow("no es cliente") << u"900"_s << QString() << QString();
    QTest::newRow("mas largo que un nit") << kLargo21 << QString() << QString();
    QTest::newRow("mas largo que cualquier parametro") << kLargo300 << QString() << QString();
}

void TstTerceros::clientes()
{
    QFETCH(QString, nit);
    QFETCH(QString, normal);
    QFETCH(QString, factura);
    for (const auto &[fac, esperado] : {std::pair{false, normal}, {true, factura}}) {
        m_g.limpiar();
        QString fte = u"x"_s, iva, ica, cree, vend;
        datos::CampoTexto cf(fte), ci(iva), cc(ica), cr(cree), cv(vend);
        const QString r = fac ? m_ter->valide_cliente_fac(nit, cf, ci, cc, cr, cv)
                              : m_ter->valide_cliente(nit, cf, ci, cc, cr, cv);
        QCOMPARE(r, esperado);
        if (r == Tfdmter::kInactivo) {
            QCOMPARE(m_g.textos(),
                     QStringList{u"informacion: Cliente %1 inactivo o bloqueado. consulte el "
                                 "estado del cliente."_s.arg(nit)});
            QCOMPARE(fte, u"x"_s);
        } else if (!r.isEmpty()) {
            QCOMPARE(vend, u"4"_s);
            QVERIFY(m_g.textos().isEmpty());
        }
    }
}

void TstTerceros::cartera()
{
    QCOMPARE(m_ter->cupo_credito(u"800"_s), Dinero::unidades(5000000));
    QCOMPARE(m_ter->cupo_credito(u"801"_s), Dinero());
    QCOMPARE(m_ter->cupo_credito(u"999"_s), Dinero());
    QCOMPARE(m_ter->descuento_max(u"800"_s), Dinero::unidades(10));
    QCOMPARE(m_ter->base_rtfte_cli(u"800"_s), Dinero::unidades(100));
    QCOMPARE(m_ter->cobrador_cliente(u"800"_s), 1);
    QString cob = u"x"_s, fte, cree, iva, ica;
    datos::CampoTexto cc(cob), cf(fte), cr(cree), ci(iva), ca(ica);
    QCOMPARE(m_ter->valide_clientCartera(u"800"_s, cc), u"Cliente A"_s);
    QCOMPARE(cob, u"1"_s);
    // An inactive collector leaves the field empty; the name still comes back.
    QCOMPARE(m_ter->valide_clientCartera(u"801"_s, cc), u"Cliente B"_s);
    QCOMPARE(cob, QString());
    QCOMPARE(m_ter->valide_retenCartera(u"801"_s, cf, cr, ci, ca, cc), u"Cliente B"_s);
    QCOMPARE(cob, QString());
    QCOMPARE(m_ter->valide_retenCartera(u"800"_s, cf, cr, ci, ca, cc), u"Cliente A"_s);
    QCOMPARE((QStringList{fte, cree, iva, ica, cob}),
             (QStringList{u"2.5000"_s, u"0.8000"_s, u"15.0000"_s, u"0.5000"_s, u"1"_s}));
    QCOMPARE(m_ter->nombre_cliente(u"802"_s), u"Cliente I"_s);
    QCOMPARE(m_ter->valide_solocliente(u"800"_s), u"S"_s);
    QCOMPARE(m_ter->valide_solocliente(u"900"_s), u"N"_s);
}

void TstTerceros::otros()
{
    QVERIFY(m_ter->existe_nit(u"901"_s));
    QVERIFY(!m_ter->existe_nit(u"999"_s));
    QCOMPARE(m_ter->nom_tercero(u"901"_s), QString());
    QCOMPARE(m_ter->nom_tercero(u"900"_s), u"Aceros SA"_s);
    QCOMPARE(m_ter->nombre_empleado(u"700"_s), u"Juana"_s);
    QCOMPARE(m_ter->nombre_empleado(u"900"_s), QString());
    QCOMPARE(m_ter->nombre_vendedor(u"4"_s), u"Pedro"_s);
    QCOMPARE(m_ter->nombre_vendedor(u"cuatro"_s), QString());
    QCOMPARE(m_ter->nombre_vendedor(u"5"_s), QString());
    QVERIFY(m_ter->valide_conductor(u"700"_s));
    QCOMPARE(m_ter->nombre_conductor(u"700"_s), u"Juana"_s);
    QVERIFY(!m_ter->valide_conductor(u"900"_s));
    QVERIFY(m_g.textos().isEmpty());
    QVERIFY(m_ter->valide_tercero(u"900"_s));
    QVERIFY(!m_ter->valide_tercero(u"901"_s));
    QCOMPARE(m_g.textos(), QStringList{u"informacion: Tercero 901 Inactivo o no encontrado."_s});

    Tfdmcrm crm(*m_dm);
    QVERIFY(crm.existe_nit(u"600"_s));
    QVERIFY(!crm.existe_nit(u"601"_s));
    QCOMPARE(crm.nombre_estado_trato(3), u"Negociación"_s);
    QCOMPARE(crm.nombre_estado_trato(4), QString());
}

void TstTerceros::preciosProveedor_data()
{
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("unidad");
    QTest::addColumn<QDate>("fecha");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<int>("sucursal");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("escala");
    const QString a = u"ACE"_s, u = u"UND"_s;
    QTest::newRow("el último") << a << u << QDate(2026, 7, 1) << u"20"_s << 0 << u"110"_s
                               << u"95"_s;
    QTest::newRow("antes del cambio")
        << a << u << QDate(2026, 2, 1) << u"5"_s << 0 << u"100"_s << u"100"_s;
    QTest::newRow("el de la sucursal")
        << a << u << QDate(2026, 7, 1) << u"5"_s << 2 << u"105"_s << u"105"_s;
    QTest::newRow("escala mayor") << a << u << QDate(2026, 7, 1) << u"50"_s << 0 << u"110"_s
                                  << u"90"_s;
    QTest::newRow("otra unidad") << a << u"CAJA"_s << QDate(2026, 7, 1) << u"1"_s << 0 << u"1150"_s
                                 << u"1150"_s;
    QTest::newRow("sin precio aún")
        << a << u << QDate(2025, 12, 31) << u"20"_s << 0 << u"0"_s << u"0"_s;
    QTest::newRow("sin artículo") << QString() << u << QDate(2026, 7, 1) << u"20"_s << 0 << u"0"_s
                                  << u"0"_s;
    QTest::newRow("artículo más largo que un parámetro")
        << QString(51, u'A') << u << QDate(2026, 7, 1) << u"20"_s << 0 << u"0"_s << u"0"_s;
}

void TstTerceros::preciosProveedor()
{
    QFETCH(QString, articulo);
    QFETCH(QString, unidad);
    QFETCH(QDate, fecha);
    QFETCH(QString, cantidad);
    QFETCH(int, sucursal);
    QFETCH(QString, precio);
    QFETCH(QString, escala);
    const Dinero c = *Dinero::leer(cantidad);
    QCOMPARE(m_ter->precio_proveedor(articulo, u"900"_s, unidad, fecha, c, sucursal),
             *Dinero::leer(precio));
    QCOMPARE(m_ter->precio_proveedor_escala(articulo, u"900"_s, unidad, fecha, c, sucursal),
             *Dinero::leer(escala));
    QCOMPARE(m_ter->precio_proveedor(articulo, QString(), unidad, fecha, c, sucursal), Dinero());
}

void TstTerceros::carteraVencida()
{
    const auto vencida = [this](const QString &nit, const QDate &fecha) {
        return m_ter->cartera_vencida_cliente(nit, fecha);
    };
    QCOMPARE(vencida(u"800"_s, QDate(2026, 11, 30)), Dinero()); // due that day: not yet
    QCOMPARE(vencida(u"800"_s, QDate(2026, 12, 1)), Dinero::unidades(1000));
    QCOMPARE(vencida(u"800"_s, QDate(2026, 12, 15)), Dinero::unidades(600));
    QCOMPARE(vencida(u"800"_s, QDate(2026, 12, 21)), Dinero::unidades(900));
    QCOMPARE(vencida(u"801"_s, QDate(2026, 12, 21)), Dinero());
    QCOMPARE(vencida(QString(), QDate(2026, 12, 21)), Dinero());

    // The procedure's total form and its days of grace.
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    const QString total = u"SELECT SALDO FROM VENCIDO_CLIENTE('800', ?, ?, 'N')"_s;
    QCOMPARE(Dinero::deValor(db.valor(total, {QDate(2026, 12, 21), 0})), Dinero::unidades(900));
    QCOMPARE(Dinero::deValor(db.valor(total, {QDate(2026, 12, 21), 5})), Dinero::unidades(600));
    QCOMPARE(Dinero::deValor(db.valor(total, {QDate(2026, 12, 1), 30})), Dinero());
}

namespace {

using Consulta = std::function<QString(Tfdm &, Tfdmter &, const QString &)>;

/// The public look-ups of a NIT, each giving what it answered as text.
const std::map<QString, Consulta> &consultasDeNit()
{
    const auto texto = [](QString (Tfdmter::*f)(const QString &)) {
        return [f](Tfdm &, Tfdmter &t, const QString &nit) { return (t.*f)(nit); };
    };
    const auto monto = [](Dinero (Tfdmter::*f)(const QString &)) {
        return [f](Tfdm &, Tfdmter &t, const QString &nit) { return (t.*f)(nit).texto(); };
    };
    const auto si = [](bool (Tfdmter::*f)(const QString &)) {
        return [f](Tfdm &, Tfdmter &t, const QString &nit) { return QString::number((t.*f)(nit)); };
    };
    static const std::map<QString, Consulta> mapa{
        {u"existe_nit"_s, si(&Tfdmter::existe_nit)},
        {u"nom_tercero"_s, texto(&Tfdmter::nom_tercero)},
        {u"nombre_proveedor"_s, texto(&Tfdmter::nombre_proveedor)},
        {u"valide_proveedor"_s, texto(&Tfdmter::valide_proveedor)},
        {u"valide_proveedor_ret"_s,
         [](Tfdm &, Tfdmter &t, const QString &nit) {
             QString a = u"?"_s, b = u"?"_s, c = u"?"_s, d = u"?"_s, e = u"?"_s;
             datos::CampoTexto ca(a), cb(b), cc(c), cd(d), ce(e);
             return QStringList{t.valide_proveedor_ret(nit, ca, cb, cc, cd, ce), a, b, c, d, e}
                 .join(u',');
         }},
        {u"valide_retenciones"_s,
         [](Tfdm &, Tfdmter &t, const QString &nit) {
             QString a = u"?"_s, b = u"?"_s, c = u"?"_s, d = u"?"_s;
             datos::CampoTexto ca(a), cb(b), cc(c), cd(d);
             return QStringList{t.valide_retenciones(nit, ca, cb, cc, cd), a, b, c, d}.join(u',');
         }},
        {u"base_rtfte"_s, monto(&Tfdmter::base_rtfte)},
        {u"base_rtica"_s, monto(&Tfdmter::base_rtica)},
        {u"precio_proveedor"_s,
         [](Tfdm &, Tfdmter &t, const QString &nit) {
             const QDate dia(2026, 7, 1);
             const Dinero uno = Dinero::unidades(1);
             return t.precio_proveedor(u"ACE"_s, nit, u"UND"_s, dia, uno, 0).texto() + u',' +
                    t.precio_proveedor_escala(u"ACE"_s, nit, u"UND"_s, dia, uno, 0).texto();
         }},
        {u"nombre_cliente"_s, texto(&Tfdmter::nombre_cliente)},
        {u"valide_solocliente"_s, texto(&Tfdmter::valide_solocliente)},
        {u"base_rtfte_cli"_s, monto(&Tfdmter::base_rtfte_cli)},
        {u"descuento_max"_s, monto(&Tfdmter::descuento_max)},
        {u"cupo_credito"_s, monto(&Tfdmter::cupo_credito)},
        {u"cobrador_cliente"_s,
         [](Tfdm &, Tfdmter &t, const QString &nit) {
             return QString::number(t.cobrador_cliente(nit));
         }},
        {u"cartera_vencida_cliente"_s,
         [](Tfdm &, Tfdmter &t, const QString &nit) {
             return t.cartera_vencida_cliente(nit, QDate(2026, 12, 21)).texto();
         }},
        {u"valide_clientCartera"_s,
         [](Tfdm &, Tfdmter &t, const QString &nit) {
             QString a = u"?"_s;
             datos::CampoTexto ca(a);
             return t.valide_clientCartera(nit, ca) + u',' + a;
         }},
        {u"valide_retenCartera"_s,
         [](Tfdm &, Tfdmter &t, const QString &nit) {
             QString a = u"?"_s, b = u"?"_s, c = u"?"_s, d = u"?"_s, e = u"?"_s;
             datos::CampoTexto ca(a), cb(b), cc(c), cd(d), ce(e);
             return QStringList{t.valide_retenCartera(nit, ca, cb, cc, cd, ce), a, b, c, d, e}.join(
                 u',');
         }},
        {u"nombre_empleado"_s, texto(&Tfdmter::nombre_empleado)},
        {u"valide_tercero"_s, si(&Tfdmter::valide_tercero)},
        {u"valide_conductor"_s, si(&Tfdmter::valide_conductor)},
        {u"nombre_conductor"_s, texto(&Tfdmter::nombre_conductor)},
        {u"crm existe_nit"_s,
         [](Tfdm &dm, Tfdmter &, const QString &nit) {
             return QString::number(Tfdmcrm(dm).existe_nit(nit));
         }},
    };
    return mapa;
}

} // namespace

void TstTerceros::nitLargo_data()
{
    QTest::addColumn<QString>("consulta");
    for (const auto &[nombre, consulta] : consultasDeNit())
        QTest::newRow(qPrintable(nombre)) << nombre;
}

void TstTerceros::nitLargo()
{
    QFETCH(QString, consulta);
    const Consulta &c = consultasDeNit().at(consulta);
    // The answer and what was shown, for one NIT.
    const auto respuesta = [&](const QString &nit) {
        m_g.limpiar();
        QStringList r{c(*m_dm, *m_ter, nit)};
        r << m_g.textos();
        return r.join(u'\n').replace(nit, u"<nit>"_s);
    };
    const QString desconocido = respuesta(u"999"_s);
    // Each answered as an unknown NIT is, never with the server's truncation error.
    for (const QString &largo : {kLargo21, kLargo51, kLargo300})
        QCOMPARE(respuesta(largo), desconocido);
}

QTEST_GUILESS_MAIN(TstTerceros)
#include "tst_terceros.moc"
