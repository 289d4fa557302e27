// The third-party rules on a real company database: the check digit, suppliers and their
// withholdings, customers and their states, collectors, the other roles.

#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "terceros/reglas/modulos.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Tipo = prueba::Grabadora::Tipo;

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
    db.conectar(prueba::Bases::duenio(m_ruta));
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
          "INSERT INTO CRM_ESTADO_TRATOS (CRET_ID, CRET_NOMBRE) VALUES (3, 'Negociación')"})
        db.ejecutar(QString::fromUtf8(sql));
}

void TstTerceros::init()
{
    m_g.limpiar();
    m_dm = std::make_unique<Tfdm>(m_g);
    m_dm->Tramvel.conectar(prueba::Bases::duenio(m_ruta));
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
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: Tercero 901 Inactivo o no encontrado."_s});

    Tfdmcrm crm(*m_dm);
    QVERIFY(crm.existe_nit(u"600"_s));
    QVERIFY(!crm.existe_nit(u"601"_s));
    QCOMPARE(crm.nombre_estado_trato(3), u"Negociación"_s);
    QCOMPARE(crm.nombre_estado_trato(4), QString());
}

QTEST_GUILESS_MAIN(TstTerceros)
#include "tst_terceros.moc"
