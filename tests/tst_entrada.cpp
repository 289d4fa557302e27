// The entry window, driven as an operator and a barcode scanner drive it: codes typed into
// the real window followed by Enter, against a real company database.

#include "articles/dmart.h"
#include "comun/entornoprueba.h"
#include "comun/grabadora.h"
#include "core/dm/dm.h"
#include "tracking/dmctrin.h"
#include "tracking/ui/entrada.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

// Covers which codes are stored, held or refused, and what the operator sees. The database is
// built once, so its points, operators and articles carry over between tests, while init empties
// the movement table and clears the recorder. Tests judge the result by table rows, by messages in
// m_g and by the widgets.
class TstEntrada : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void codigos_data();
    void codigos();
    void documentoEsperaF2();
    void teclasConModificadores();
    void operarioHeredado();
    void sinPuntoAsignado();
    void puntoSinEntradas();
    void grabacionRechazadaConservaElRegistro();
    void rafagaDeCincuenta();
    void otraEstacionSeAdelanta();

private:
    Tfentrada *abrir(int punto, int vendedor = 0, bool esperar = true);
    void escanear(const QString &codigo);
    int contar(const QString &where = u"1 = 1"_s);
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
    std::unique_ptr<TfdmArt> m_art;
    // Becomes null if the window deletes itself, so cleanup can delete it either way.
    QPointer<Tfentrada> m_w;
};

void TstEntrada::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    fb::Conexion db;
    db.conectar(prueba::Bases::duenio(m_ruta));
    // Each point's order equals its code, so point 3 expects a unit to have passed point 2. Point
    // 1 asks for an operator, point 2 for a document, and point 4 takes no entries.
    const char *fijos[] = {
        "INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')",
        // code, order, entries, operator, document, vehicle
        "INSERT INTO BODEGA_CONTROL VALUES (1, '01', 1, 'Recepción', 'S', 'S', 'N', 'S', 'N', 'N')",
        "INSERT INTO BODEGA_CONTROL VALUES (2, '01', 2, 'Calidad', 'N', 'S', 'S', 'S', 'S', 'N')",
        "INSERT INTO BODEGA_CONTROL VALUES (3, '01', 3, 'Terminado', 'N', 'S', 'S', 'S', 'N', 'N')",
        "INSERT INTO BODEGA_CONTROL VALUES (4, '01', 4, 'Sin entradas', 'N', 'N', 'S', 'S', 'N', 'N')",
        "INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (1, 'Ana', 1)",
        "INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (2, 'Beto', 1)",
        "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')",
        "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('NEVERA20', 'Nevera 20 pies')",
        // A store the server refuses, for the refused-save case.
        "CREATE EXCEPTION E_PRUEBA 'Unidad bloqueada para la prueba'",
    };
    for (const char *s : fijos)
        db.ejecutar(QString::fromUtf8(s));
    // Fires for one code, which leaves the other tests untouched. It names E_PRUEBA, so it must
    // follow the list above.
    db.ejecutar(u"CREATE TRIGGER T_PRUEBA FOR MOVIMIENTO_INVENTARIO BEFORE INSERT AS BEGIN "
                "IF (NEW.MVIN_CODIGO = 'LAV000000666') THEN EXCEPTION E_PRUEBA; END"_s);
}

void TstEntrada::cleanupTestCase()
{
    m_bases.reset();
}

void TstEntrada::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    // The window's constructor is given no data module, so the globals must be set before a test
    // opens it.
    fdm = m_fdm.get();
    fdm->Tramvel.conectar(prueba::Bases::duenio(m_ruta));
    fdm->cargue_configuracion();
    fdm->sesion.color_final_ventana = u"16777215"_s;
    m_art = std::make_unique<TfdmArt>(fdm->Tramvel);
    fdmArt = m_art.get();
    fdm->Tramvel.ejecutar(u"DELETE FROM MOVIMIENTO_INVENTARIO"_s);
}

// The window goes first because it works on both modules, then m_art, which was built on the
// connection that m_fdm owns.
void TstEntrada::cleanup()
{
    delete m_w;
    m_art.reset();
    m_fdm.reset();
}

// The point and operator go into the session before the window is built, and 0 stands for none
// assigned. Pass esperar as false for a window that closes by itself, since waiting for it to
// become active could fail.
Tfentrada *TstEntrada::abrir(int punto, int vendedor, bool esperar)
{
    fdm->sesion.punto_venta = punto;
    fdm->sesion.vendedor = vendedor;
    m_w = new Tfentrada;
    // Keeps the object alive after closing, so tests can still ask whether it is visible; cleanup
    // deletes it.
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->show();
    if (!esperar)
        return m_w;
    m_w->activateWindow();
    // QVERIFY expands to a bare return, which this pointer-returning function cannot contain, so a
    // lambda holds it. A failure is recorded, but abrir still carries on.
    [&] { QVERIFY(QTest::qWaitForWindowActive(m_w)); }();
    m_w->Cod->setFocus();
    return m_w;
}

void TstEntrada::escanear(const QString &codigo)
{
    // A scanner types like a keyboard and ends with Enter.
    QTest::keyClicks(m_w->Cod, codigo);
    QTest::keyClick(m_w->Cod, Qt::Key_Return);
}

int TstEntrada::contar(const QString &where)
{
    return fdm->Tramvel.valor(u"SELECT COUNT(*) FROM MOVIMIENTO_INVENTARIO WHERE "_s + where).toInt();
}

// The last nine characters are the serial and the rest is the article: NEVERA20000000001 has 17,
// so the article is the first 8, NEVERA20. Eleven characters are too few. A unit enters order n
// when it has reached n - 1: with movements at 1 and 2, point 3 accepts it; with 1 alone, it lacks
// the previous step; at point 1, either history counts as already entered.
void TstEntrada::codigos_data()
{
    QTest::addColumn<int>("punto");
    QTest::addColumn<QStringList>("antes"); // "code@point" movements stored beforehand
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mensaje");   // empty: stored

    const QString previa = u"El código LAV000000001 no tiene una entrada en la bodega previa."_s;
    const QString ya = u"El código LAV000000001 ya tiene una entrada en la bodega."_s;
    QTest::newRow("11 caracteres") << 1 << QStringList{} << "LAV00000001" << "Código incorrecto.";
    QTest::newRow("12 caracteres en el primer punto") << 1 << QStringList{} << "LAV000000001" << "";
    QTest::newRow("articulo largo") << 1 << QStringList{} << "NEVERA20000000001" << "";
    QTest::newRow("articulo inexistente") << 1 << QStringList{} << "XYZ000000001"
                                          << "El artículo XYZ no existe o está inactivo.";
    QTest::newRow("sin movimientos en el punto 3") << 3 << QStringList{} << "LAV000000001" << previa;
    QTest::newRow("un orden abajo") << 3 << QStringList{u"1"_s, u"2"_s} << "LAV000000001" << "";
    QTest::newRow("dos ordenes abajo") << 3 << QStringList{u"1"_s} << "LAV000000001" << previa;
    QTest::newRow("mismo orden") << 1 << QStringList{u"1"_s} << "LAV000000001" << ya;
    QTest::newRow("orden mayor") << 1 << QStringList{u"1"_s, u"2"_s} << "LAV000000001" << ya;
}

void TstEntrada::codigos()
{
    QFETCH(int, punto);
    QFETCH(QStringList, antes);
    QFETCH(QString, codigo);
    QFETCH(QString, mensaje);
    // Earlier movements get ids from 1001 up, so the checks below can pick out the window's own
    // row with MVIN_ID < 1000. That relies on the generator staying below 1000 during the run.
    int id = 1000;
    // Each entry is a point number. Braced arguments are evaluated left to right, so the time uses
    // the raised id and each movement falls one second after the one before.
    for (const QString &p : antes)
        fdm->Tramvel.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, "
                              "MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA) VALUES (?, ?, ?, ?, 'LAV', 'S')"_s,
                              {++id, p.toInt(), QDateTime::currentDateTime().addSecs(-100 + id), codigo});
    abrir(punto);
    escanear(codigo);
    const int guardados = contar(u"BODC_COD = "_s + QString::number(punto) + u" AND MVIN_ID < 1000"_s);
    if (mensaje.isEmpty()) {
        QCOMPARE(m_g.textos(), QStringList{});
        QCOMPARE(guardados, 1);
        QVERIFY(m_w->LUltimo->isVisible());
        QVERIFY(m_w->LUltimo->text().startsWith(u"Ultimo código:"_s + codigo + u"-"_s));
        QVERIFY(m_w->Cod->text().isEmpty()); // ready for the next unit
        QCOMPARE(fdm->Tramvel.valor(u"SELECT MVIN_ARTICULO FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID < 1000"_s)
                     .toString(),
                 codigo.left(codigo.size() - 9));
    } else {
        QCOMPARE(m_g.textos(), QStringList{u"informacion: "_s + mensaje});
        QCOMPARE(guardados, 0);
        QVERIFY(m_w->Cod->text().isEmpty());
        QVERIFY(m_w->Articulo->text().isEmpty());
        QVERIFY(m_w->Edit1->text().isEmpty());
        // Focus must be back on the code box, or the next scan would land elsewhere.
        QCOMPARE(QApplication::focusWidget(), m_w->Cod);
    }
}

void TstEntrada::documentoEsperaF2()
{
    // Gives the unit its step at point 1, dated a day back because Firebird counts the subtracted
    // 1 in days. Without it point 2 would refuse the code.
    fdm->Tramvel.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                          "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (5000, 1, CURRENT_TIMESTAMP - 1, 'LAV000000007', 'LAV', 'S')"_s);
    abrir(2);
    QVERIFY(m_w->EDoc->isVisible());
    QVERIFY(!m_w->EVeh->isVisible());
    escanear(u"LAV000000007"_s);
    QCOMPARE(contar(u"BODC_COD = 2"_s), 0); // accepted, waiting for the document
    QCOMPARE(m_w->Edit1->text(), u"Lavadora"_s);
    QCOMPARE(QApplication::focusWidget(), m_w->EDoc);
    QTest::keyClicks(m_w->EDoc, u"REM-778"_s);
    QTest::keyClick(m_w->EDoc, Qt::Key_F2);
    QCOMPARE(fdm->Tramvel.valor(u"SELECT MVIN_NRODOC FROM MOVIMIENTO_INVENTARIO WHERE BODC_COD = 2"_s).toString(),
             u"REM-778"_s);
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstEntrada::teclasConModificadores()
{
    fdm->Tramvel.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                          "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (5000, 1, CURRENT_TIMESTAMP - 1, 'LAV000000008', 'LAV', 'S')"_s);
    // Point 2 holds the accepted record until F2. At point 1 Enter alone would store it, leaving
    // nothing for these keys to save or cancel.
    abrir(2);
    escanear(u"LAV000000008"_s);
    for (auto mod : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier})
        QTest::keyClick(m_w->EDoc, Qt::Key_F2, mod);
    QCOMPARE(contar(u"BODC_COD = 2"_s), 0);
    QTest::keyClick(m_w->EDoc, Qt::Key_Escape, Qt::ShiftModifier);
    QVERIFY(m_w->isVisible());
    QTest::keyClick(m_w->EDoc, Qt::Key_Escape); // Esc alone cancels and closes
    QTRY_VERIFY(!m_w->isVisible());
    QCOMPARE(contar(u"BODC_COD = 2"_s), 0);
}

void TstEntrada::operarioHeredado()
{
    abrir(1, 1); // the user's operator id is 1 (Ana)
    QVERIFY(m_w->LOper->isVisible());
    QCOMPARE(m_w->LOper->currentText(), u"Ana"_s);
    // Beto takes over; the next records keep him.
    const int beto = m_w->LOper->findText(u"Beto"_s);
    m_w->LOper->setCurrentIndex(beto);
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the test emits it to run the window's handler.
    emit m_w->LOper->activated(beto);
    escanear(u"LAV000000101"_s);
    QCOMPARE(m_w->LOper->currentText(), u"Beto"_s);
    escanear(u"LAV000000102"_s);
    QCOMPARE(fdm->Tramvel.filas(u"SELECT MVIN_CODIGO, BDOP_ID FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s),
             (QList<QVariantList>{{u"LAV000000101"_s, 2}, {u"LAV000000102"_s, 2}}));
}

void TstEntrada::sinPuntoAsignado()
{
    abrir(0);
    // Every box shows until a point is picked.
    for (QWidget *w : {static_cast<QWidget *>(m_w->EDoc), static_cast<QWidget *>(m_w->EVeh),
                       static_cast<QWidget *>(m_w->LOper)})
        QVERIFY(w->isVisible());
    QVERIFY(m_w->LBod->isEnabled());
    const int i = m_w->LBod->findText(u"Terminado"_s);
    m_w->LBod->setCurrentIndex(i);
    emit m_w->LBod->activated(i);
    QVERIFY(!m_w->EDoc->isVisible());
    QVERIFY(!m_w->LOper->isVisible());
    // The order comes from the picked point, since the session still has none.
    QCOMPARE(m_w->orden(), 3);
}

void TstEntrada::puntoSinEntradas()
{
    abrir(4, 0, false);
    QCOMPARE(m_g.textos(), (QStringList{u"informacion: La bodega asignada 4 no permite registrar entradas."_s,
                                        u"informacion: La bodega asignada al usuario no permite registrar entradas."_s}));
    // The window may close on a later pass of the event loop, and a null pointer counts as closed
    // too.
    QTRY_VERIFY(!m_w || !m_w->isVisible());
}

void TstEntrada::grabacionRechazadaConservaElRegistro()
{
    abrir(1);
    escanear(u"LAV000000666"_s);
    QCOMPARE(contar(), 0);
    QCOMPARE(m_g.ultimo().tipo, prueba::Grabadora::Tipo::DialogoError);
    QVERIFY2(m_g.ultimo().crudo.contains(u"Unidad bloqueada para la prueba"_s), qPrintable(m_g.ultimo().crudo));
    // The record stays for correction; the window takes the next code.
    QCOMPARE(m_w->Cod->text(), u"LAV000000666"_s);
    QCOMPARE(m_w->CActivo.cambiosPendientes(), 1);
    QVERIFY(m_w->Timer1.isActive());
    // Selecting the refused code makes the next scan replace it; otherwise the new characters
    // would be added to the old ones.
    m_w->Cod->selectAll();
    escanear(u"LAV000000667"_s);
    QTest::keyClick(m_w->Cod, Qt::Key_F2);
    QCOMPARE(fdm->Tramvel.valor(u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO"_s).toString(), u"LAV000000667"_s);
}

void TstEntrada::rafagaDeCincuenta()
{
    abrir(1);
    QString rafaga;
    QStringList codigos;
    for (int i = 1; i <= 50; ++i) {
        // Pads the number to nine digits, so 7 gives LAV000000007, a valid code for article LAV.
        codigos << u"LAV%1"_s.arg(i, 9, 10, QLatin1Char('0'));
        rafaga += codigos.last() + u'\r';
    }
    // The carriage returns act as the scanner's Enter. Each code must be checked, stored and
    // cleared from the box before the next character arrives, or the stored list would differ from
    // the typed one.
    QTest::keyClicks(m_w->Cod, rafaga); // back to back, no pause between codes
    QStringList guardados;
    for (const QVariantList &f : fdm->Tramvel.filas(u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s))
        guardados << f.at(0).toString();
    QCOMPARE(guardados, codigos);
    QCOMPARE(m_g.mensajes.size(), 0);
}

namespace {

/// An entry window whose unit another station stores between the check and the save.
class EntradaConCarrera : public Tfentrada
{
public:
    // Must be set before a code is scanned, because calling an empty std::function throws.
    std::function<void(const QString &codigo)> otraEstacion;

protected:
    // The base step runs before the rival insert. Swapped, the other row would already exist when
    // that step ran, and the test would no longer cover a unit taken at the last moment.
    void antesDeGrabar() override
    {
        Tfentrada::antesDeGrabar();
        otraEstacion(CActivo.valor(u"MVIN_CODIGO"_s).toString());
    }
};

} // namespace

// Repeats the steps of abrir, which can only build a plain Tfentrada.
void TstEntrada::otraEstacionSeAdelanta()
{
    fdm->sesion.punto_venta = 1;
    auto *w = new EntradaConCarrera;
    m_w = w;
    fb::Conexion otra;
    otra.conectar(prueba::Bases::duenio(m_ruta));
    // Captures otra by reference, and otra dies when this function returns, while the window lives
    // until cleanup. No save may happen after that point.
    w->otraEstacion = [&otra](const QString &c) {
        otra.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
                      "MVIN_ARTICULO, MVIN_ENTRADA) VALUES (GEN_ID(GEN_MVIN_ID, 1), 1, CURRENT_TIMESTAMP, ?, "
                      "'LAV', 'S')"_s,
                      {c});
    };
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->Cod->setFocus();
    escanear(u"LAV000000777"_s);
    // The server refuses the second store of the same step, with a message for the user.
    QCOMPARE(contar(u"MVIN_CODIGO = 'LAV000000777'"_s), 1);
    // The single row belongs to the other station. The text matches the one in codigos_data, but
    // here it arrives as an error dialog instead of an information message.
    QCOMPARE(m_g.textos(prueba::Grabadora::Tipo::DialogoError),
             QStringList{u"El código LAV000000777 ya tiene una entrada en la bodega."_s});
    QCOMPARE(w->CActivo.cambiosPendientes(), 1); // kept for correction
}

QTEST_MAIN(TstEntrada)
#include "tst_entrada.moc"
