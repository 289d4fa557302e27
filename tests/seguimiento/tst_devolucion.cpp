// The return window, driven as an operator drives it: a reason typed, then codes scanned
// into the real window, against a real company database.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "prueba/puesto.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/ventanas/devolucion.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Types a reason and a unit code into a real Tfdevolucion, then checks that either one return
// movement was stored or a message was shown and nothing written. The rows of devolver_data feed
// devolver, which gives each unit a past with historia before it opens the window at the row's
// point; the other two tests cover a refusal by the server and a point without exits. The database
// is shared by the whole class, so each unit has its own code, while the Puesto and the window are
// renewed for every row.
class TstDevolucion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void devolver_data();
    void devolver();
    void rechazoDelServidorConservaElMotivo();
    void puntoSinSalidas();

private:
    Tfdevolucion *abrir(int punto);
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    std::unique_ptr<prueba::Puesto> m_p;
    Tfdevolucion *m_w = nullptr;
};

void TstDevolucion::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // The marks take the point's code, its order, its name and whether it allows exits.
    const QString punto =
        u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, "
        "BODC_NOMBRE, BODC_ENTRADA, BODE_SALIDA) VALUES (?, '01', ?, ?, 'S', ?)"_s;
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    db.ejecutar(punto, {1, 1, u"Recepción"_s, u"S"_s});
    db.ejecutar(punto, {2, 2, u"Calidad"_s, u"S"_s});
    // Code and order differ from here on: point 9 is third, so the point before it is 2, not 8.
    db.ejecutar(punto, {9, 3, u"Terminado"_s, u"S"_s});
    db.ejecutar(punto, {10, 4, u"Despacho"_s, u"S"_s});
    // The only point with 'N' for exits; puntoSinSalidas opens the window on it.
    db.ejecutar(punto, {11, 5, u"Archivo"_s, u"N"_s});
    db.ejecutar(u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (7, "
                "'Ana', 9)"_s);
    db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')"_s);
    // The server refuses this one unit whatever the route says.
    prueba::cambiarEsquema(
        m_ruta,
        {u"CREATE EXCEPTION PRUEBA_RECHAZO 'Rechazado por la prueba'"_s,
         u"CREATE TRIGGER PRUEBA_RECHAZO FOR MOVIMIENTO_INVENTARIO BEFORE INSERT "
         "POSITION 200 AS BEGIN IF (NEW.MVIN_CODIGO = 'LAV000000999' AND "
         "NEW.MVIN_DEVOLUCION = 'S') THEN EXCEPTION PRUEBA_RECHAZO; END"_s});
}

void TstDevolucion::init()
{
    m_g.limpiar();
    m_p = std::make_unique<prueba::Puesto>(m_g, m_ruta, prueba::personas::supervisor);
    // Operator 7 is assigned to point 9, so a stored return must carry a 7 and the point box must
    // show 9.
    m_p->fdm.sesion.vendedor = 7;
}

void TstDevolucion::cleanup()
{
    delete m_w;
    m_w = nullptr;
    m_p.reset();
}

Tfdevolucion *TstDevolucion::abrir(int punto)
{
    return m_w = m_p->abrir<Tfdevolucion>(punto);
}

// Each row gives the point the window opens at, the unit's earlier movements, the reason typed and
// the message expected.
void TstDevolucion::devolver_data()
{
    QTest::addColumn<int>("punto");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("mensaje"); // %1 the code; empty: stored at point 2
    // The unit is at point 9, third in order, so the return takes it to point 2, second in order.
    QTest::newRow("al punto anterior por su orden")
        << 9 << u"E1 E2 S2 E9"_s << u"Empaque dañado"_s << QString();
    QTest::newRow("sin motivo sigue siendo devolución")
        << 9 << u"E1 E2 S2 E9"_s << QString() << QString();
    // The unit has already gone out of 9 and into 10, so point 9 no longer holds it and cannot
    // return it.
    QTest::newRow("ya siguió adelante")
        << 9 << u"E1 E2 S2 E9 S9 E10"_s << u"x"_s << u"El código %1 no existe en la bodega."_s;
    QTest::newRow("sin movimientos")
        << 9 << QString() << u"x"_s << u"El código %1 no existe en la bodega."_s;
    // Point 1 is first in order, so there is no point before it to return to.
    QTest::newRow("primer punto") << 1 << u"E1"_s << u"x"_s
                                  << u"No se puede grabar una devolución sobre esa bodega."_s;
    QTest::newRow("usuario sin punto")
        << 0 << u"E1 E2 S2 E9"_s << u"x"_s << u"El código %1 no existe en la bodega."_s;
}

void TstDevolucion::devolver()
{
    QFETCH(int, punto);
    QFETCH(QString, antes);
    QFETCH(QString, motivo);
    QFETCH(QString, mensaje);
    // Static, so it keeps counting from row to row and each row gets a unit without movements from
    // earlier ones: LAV000000001, then LAV000000002. It stays far below 999, the unit the trigger
    // refuses.
    static int unidad = 0;
    const QString codigo = u"LAV%1"_s.arg(++unidad, 9, 10, QLatin1Char('0'));
    m_p->historia(codigo, antes);
    abrir(punto);
    QCOMPARE(m_w->nombrePunto->text(), punto == 9 ? u"Terminado"_s : m_p->ctr.nom_bodega(punto));
    // The condition holds for every row, so this counts all movements, not just this unit's. It is
    // taken after historia has written the unit's past.
    const int previos = m_p->contar(u"1 = 1"_s);
    // The reason first, Enter, then the scanner.
    m_w->cajaMotivo->setFocus();
    prueba::teclear(m_w->cajaMotivo, motivo + u"\r"_s);
    // Enter in the reason box leads to the code box, also when the reason is empty.
    QCOMPARE(QApplication::focusWidget(), m_w->Cod);
    prueba::teclear(m_w->Cod, codigo + u"\r"_s);
    if (mensaje.isEmpty()) {
        QCOMPARE(m_g.textos(), QStringList());
        const QVariantList fila =
            m_p->fdm.Tramvel
                .filas(u"SELECT BODC_COD, MVIN_ENTRADA, BDOP_ID, MVIN_MOTIVODEV, "
                       "MVIN_DEVOLUCION FROM MOVIMIENTO_INVENTARIO WHERE MVIN_CODIGO = ? "
                       "ORDER BY MVIN_ID DESC ROWS 1"_s,
                       {codigo})
                .value(0);
        // If nothing was stored, value(0) gives an empty list; checking the size first stops the
        // test before at() would read past its end.
        QCOMPARE(fila.size(), 5);
        // The return is stored as an entry at the earlier point, with the operator, the reason and
        // the return mark.
        QCOMPARE(fila.at(0), QVariant(2));
        QCOMPARE(fila.at(1), QVariant(u"S"_s));
        QCOMPARE(fila.at(2), QVariant(7));
        QCOMPARE(fila.at(3).toString(), motivo);
        QCOMPARE(fila.at(4), QVariant(u"S"_s));
        QCOMPARE(m_g.pitidos, 0);
        QVERIFY(m_w->ultimo->text().startsWith(u"Ultimo código:"_s + codigo + u"-"_s));
        // The next unit starts without a reason, at the user's point.
        QVERIFY(m_w->cajaMotivo->text().isEmpty());
        QCOMPARE(m_w->cajaPunto->text(), u"9"_s);
    } else {
        // A message without %1 passes through arg unchanged, as in the row for the first point.
        QCOMPARE(m_g.textos(), QStringList{u"informacion: "_s + mensaje.arg(codigo)});
        QCOMPARE(m_p->contar(u"1 = 1"_s), previos);
    }
    QVERIFY(m_w->Cod->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), m_w->Cod);
}

void TstDevolucion::rechazoDelServidorConservaElMotivo()
{
    // The trigger refuses this code only when the movement is marked as a return, so the ordinary
    // history can still be stored.
    m_p->historia(u"LAV000000999"_s, u"E1 E2 S2 E9"_s);
    abrir(9);
    const int previos = m_p->contar(u"1 = 1"_s);
    m_w->cajaMotivo->setFocus();
    prueba::teclear(m_w->cajaMotivo, u"Golpe\r"_s);
    prueba::teclear(m_w->Cod, u"LAV000000999\r"_s);
    QCOMPARE(m_p->contar(u"1 = 1"_s), previos);
    // One dialog only, and the movement count above is unchanged, so the refused return left
    // nothing behind.
    QCOMPARE(m_g.mensajes.size(), 1); // the error path's dialog
    QVERIFY(m_g.ultimo().texto.contains(u"Rechazado por la prueba"_s) ||
            m_g.ultimo().crudo.contains(u"Rechazado por la prueba"_s));
    // Nothing says it was registered; the reason waits for the next try.
    QVERIFY(!m_w->ultimo->isVisible());
    QCOMPARE(m_w->cajaMotivo->text(), u"Golpe"_s);
    QVERIFY(m_w->Cod->text().isEmpty());
}

void TstDevolucion::puntoSinSalidas()
{
    // The session is pointed at 11 before the window is built, because the refusal comes as soon
    // as it is shown.
    m_p->fdm.sesion.punto_venta = 11;
    m_w = new Tfdevolucion(m_p->fdm, m_p->art, m_p->ctr);
    m_w->setAttribute(Qt::WA_DeleteOnClose, false);
    m_w->show();
    QCOMPARE(
        m_g.textos(),
        QStringList{u"informacion: La bodega asignada al usuario no permite registrar salidas."_s});
    // The window closes by itself after the message, so the test waits for it to disappear.
    QTRY_VERIFY(!m_w->isVisible());
}

QTEST_MAIN(TstDevolucion)
#include "tst_devolucion.moc"
