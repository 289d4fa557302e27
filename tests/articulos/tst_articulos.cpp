// The article description the scanning windows show.

#include "articulos/reglas/dmart.h"
#include "prueba/entornoprueba.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstArticulos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void descripcion_data();
    void descripcion();
    void codigoVacioNoConsulta();

private:
    std::unique_ptr<prueba::Bases> m_bases;
    bd::Conexion m_db;
};

void TstArticulos::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_db.conectar(prueba::Bases::duenio(m_bases->compania()));
    m_db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora 18 kg')"_s);
    m_db.ejecutar(
        u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('NEV', 'Nevera de dos puertas')"_s);
    m_db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('SIN', NULL)"_s);
    m_db.ejecutar(
        u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('ESTUFA4P', 'Estufa a gas, 4 puestos')"_s);
}

void TstArticulos::descripcion_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("descripcion");
    QTest::newRow("existe") << "LAV"
                            << "Lavadora 18 kg";
    QTest::newRow("codigo largo") << "ESTUFA4P"
                                  << "Estufa a gas, 4 puestos";
    QTest::newRow("descripcion nula") << "SIN"
                                      << "";
    QTest::newRow("otra letra") << "lav"
                                << "";
    QTest::newRow("no existe") << "XYZ"
                               << "";
    QTest::newRow("mas largo que la columna") << "LAVADORA-CARGA-FRONTAL-20KG"
                                              << "";
    // The database compares with trailing blanks ignored (pad-space): its equality decides.
    QTest::newRow("con espacios") << "LAV "
                                  << "Lavadora 18 kg";
    QTest::newRow("vacio") << ""
                           << "";
}

void TstArticulos::descripcion()
{
    TfdmArt art(m_db);
    QFETCH(QString, codigo);
    QString d = u"lo que había antes"_s;
    art.desc_articulo(codigo, d);
    QTEST(d, "descripcion");
    // Nothing carries over to the next call.
    art.desc_articulo(u"NEV"_s, d);
    QCOMPARE(d, u"Nevera de dos puertas"_s);
}

void TstArticulos::codigoVacioNoConsulta()
{
    bd::Conexion cerrada;
    TfdmArt art(cerrada); // a query would fail on a closed connection
    QString d = u"x"_s;
    art.desc_articulo(QString(), d);
    QVERIFY(d.isEmpty());
    QVERIFY_THROWS_EXCEPTION(std::exception, art.desc_articulo(u"LAV"_s, d));
}

QTEST_GUILESS_MAIN(TstArticulos)
#include "tst_articulos.moc"
