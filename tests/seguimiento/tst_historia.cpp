// The history of a unit code: its rules against a real company database without widgets,
// then its window as a supervisor uses it (a scanned code, F8 from the movements browser,
// the export of the grid).

#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "seguimiento/reglas/historiacodigo.h"
#include "seguimiento/ventanas/historiacodigo.h"
#include "seguimiento/ventanas/movinven.h"
#include "widgets/rejilla/rejilla.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using seguimiento::Movimiento;

namespace {

// Seconds between the fixture's movements: all of them fit in the server's ten minutes of
// tolerance even just after midnight.
constexpr int kPaso = 20;

// A unit code as long as the movements' code column.
const QString kLargo = u"LAV"_s + QString(47, u'7');

/// One movement of the fixture: unit, point, direction, operator, document, trip, reason.
struct Mov
{
    const char *codigo;
    int punto;
    Movimiento mov;
    int operario = 0;
    const char *documento = nullptr;
    int viaje = 0;
    const char *motivo = nullptr;
};

/// A movement as the tests compare it: "point
/// name|direction|operator|document|trip|remission|reason".
QString resumen(const seguimiento::PasoHistoria &p)
{
    const QString mov = p.movimiento == Movimiento::Entrada  ? u"E"_s
                        : p.movimiento == Movimiento::Salida ? u"S"_s
                                                             : u"D"_s;
    return QStringList{QString::number(p.punto) + u' ' + p.nombrePunto,
                       mov,
                       p.operario,
                       p.documento,
                       p.viaje ? QString::number(p.viaje) + u' ' + p.vehiculo : QString(),
                       p.remision,
                       p.motivo}
        .join(u'|');
}

} // namespace

class TstHistoria : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reglas_data();
    void reglas();
    void codigoInadmisibleNoConsulta();
    void ventanaTecleada();
    void desdeMovimientosConF8();
    void exportar();

private:
    VentanaHistoria *abrirHistoria();
    /// Types into the focused control key by key, letting the event loop run between keys.
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    QDateTime m_inicio; ///< time of the first movement of the fixture
    prueba::Grabadora m_g;
    std::unique_ptr<Tfdm> m_fdm;
    QWidget *m_w = nullptr;
};

void TstHistoria::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania(true); // the demo's points, operators, vehicles, remissions
    // Trip 1 of TRK01 carries remission RM00001001 (washers among its lines) and
    // RM00001002 (none).
    for (const char *s :
         {"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, "
          "VIDE_ABIERTO, VIDE_REMISIONES) VALUES (1, 'TRK01', 1, CURRENT_DATE, 'S', "
          "'RM00001001,RM00001002')",
          "INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, VIDR_IDREM) VALUES (1, 1, "
          "1)",
          "INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, VIDR_IDREM) VALUES (1, 2, "
          "2)"})
        prueba::comoDuenio(m_ruta, QString::fromLatin1(s));
    // Today, and never ahead of the server's clock.
    m_inicio = std::max(QDateTime::currentDateTime().addSecs(-100 * 60),
                        QDate::currentDate().startOfDay().addSecs(1));
    const Mov movs[] = {
        // The washer: in, on to quality control, returned to reception, on again to the
        // end of the chain and dispatched on trip 1.
        {"LAV000000001", 1, Movimiento::Entrada, 1},
        {"LAV000000001", 2, Movimiento::Entrada, 3, "OP-77"},
        {"LAV000000001", 1, Movimiento::Devolucion, 9, nullptr, 0, "Golpe en la tapa"},
        {"LAV000000001", 2, Movimiento::Entrada, 4},
        {"LAV000000001", 2, Movimiento::Salida},
        {"LAV000000001", 3, Movimiento::Entrada, 5},
        {"LAV000000001", 3, Movimiento::Salida},
        {"LAV000000001", 4, Movimiento::Entrada, 7},
        {"LAV000000001", 4, Movimiento::Salida, 7, nullptr, 1},
        // The fridge: back at reception after a return.
        {"NEV000000001", 1, Movimiento::Entrada, 2},
        {"NEV000000001", 2, Movimiento::Entrada, 3},
        {"NEV000000001", 1, Movimiento::Devolucion, 9, nullptr, 0, "Sin manual"},
        // A code as long as the column: still a unit.
        {nullptr, 1, Movimiento::Entrada, 1},
        // The stove: out of quality control, not yet in the next point.
        {"EST000000001", 1, Movimiento::Entrada, 1},
        {"EST000000001", 2, Movimiento::Entrada, 4},
        {"EST000000001", 2, Movimiento::Salida},
    };
    int id = 0;
    for (const Mov &m : movs) {
        const QString codigo = m.codigo ? QString::fromLatin1(m.codigo) : kLargo;
        prueba::comoDuenio(
            m_ruta,
            u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, MVIN_FECHA, MVIN_CODIGO, "
            "MVIN_ARTICULO, MVIN_ENTRADA, MVIN_DEVOLUCION, BDOP_ID, MVIN_NRODOC, MVIN_VIAJE, "
            "MVIN_VEHICULO, MVIN_MOTIVODEV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {++id,
             m.punto,
             m_inicio.addSecs(kPaso * id),
             codigo,
             codigo.left(3),
             m.mov == Movimiento::Salida ? u"N"_s : u"S"_s,
             m.mov == Movimiento::Devolucion ? u"S"_s : u"N"_s,
             m.operario ? QVariant(m.operario) : QVariant(QMetaType::fromType<int>()),
             m.documento ? QVariant(QString::fromLatin1(m.documento))
                         : QVariant(QMetaType::fromType<QString>()),
             m.viaje ? QVariant(m.viaje) : QVariant(QMetaType::fromType<int>()),
             m.viaje ? QVariant(u"TRK01"_s) : QVariant(QMetaType::fromType<QString>()),
             m.motivo ? QVariant(QString::fromUtf8(m.motivo))
                      : QVariant(QMetaType::fromType<QString>())});
    }
}

void TstHistoria::init()
{
    m_g.limpiar();
    m_fdm = std::make_unique<Tfdm>(m_g);
    // A supervisor, holding only his own rights: the history asks for none beyond them.
    m_fdm->Tramvel.conectar(prueba::Bases::como(m_ruta, prueba::personas::supervisor));
    m_fdm->cargue_configuracion();
    m_fdm->usuario = m_fdm->sesion.usuario = prueba::personas::supervisor;
}

void TstHistoria::cleanup()
{
    delete m_w;
    m_w = nullptr;
    // The histories F8 opened on their own.
    QList<QPointer<QWidget>> abiertas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<VentanaHistoria *>(w))
            abiertas << w;
    qDeleteAll(abiertas);
    m_fdm.reset();
}

void TstHistoria::reglas_data()
{
    const QString puntos[] = {{},
                              u"1 Recepción planta"_s,
                              u"2 Control calidad"_s,
                              u"3 Bodega producto terminado"_s,
                              u"4 Despacho vehículos"_s};
    const auto hora = [this](int id) {
        return m_inicio.addSecs(kPaso * id).toString(u"yyyy/MM/dd HH:mm:ss"_s);
    };
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("pasos");
    QTest::addColumn<QString>("ubicacion");

    QTest::newRow("desconocido") << u"LAV999999999"_s << QStringList{}
                                 << u"El código LAV999999999 no tiene movimientos."_s;
    QTest::newRow("vacío") << u"  "_s << QStringList{}
                           << u"Escriba o lea el código de una unidad."_s;
    QTest::newRow("prefijo de un código")
        << u"LAV00000000"_s << QStringList{} << u"El código LAV00000000 no tiene movimientos."_s;
    QTest::newRow("entradas, salidas y devolución en cuatro puntos, viaje y remisión")
        << u"LAV000000001"_s
        << QStringList{puntos[1] + u"|E|Luis Fernando Ortega||||"_s,
                       puntos[2] + u"|E|Édgar Muñoz Salcedo|OP-77|||"_s,
                       puntos[1] + u"|D|Claudia Patricia Roa||||Golpe en la tapa"_s,
                       puntos[2] + u"|E|Marta Lucía Pérez||||"_s,
                       puntos[2] + u"|S|||||"_s,
                       puntos[3] + u"|E|Jhon Jairo Cárdenas||||"_s,
                       puntos[3] + u"|S|||||"_s,
                       puntos[4] + u"|E|Wilmer Ospina Núñez||||"_s,
                       // Only the trip's remission that carries washers.
                       puntos[4] + u"|S|Wilmer Ospina Núñez||1 TRK01|RM00001001|"_s}
        << u"Despachado desde Despacho vehículos (punto 4) en el viaje 1 (vehículo TRK01) el "_s +
               hora(9) + u"."_s;
    QTest::newRow("donde está tras una devolución")
        << u" NEV000000001 "_s
        << QStringList{puntos[1] + u"|E|Yesenia Barrios Mercado||||"_s,
                       puntos[2] + u"|E|Édgar Muñoz Salcedo||||"_s,
                       puntos[1] + u"|D|Claudia Patricia Roa||||Sin manual"_s}
        << u"Está en Recepción planta (punto 1): devuelto el "_s + hora(12) + u"."_s;
    QTest::newRow("tan largo como la columna")
        << kLargo << QStringList{puntos[1] + u"|E|Luis Fernando Ortega||||"_s}
        << u"Está en Recepción planta (punto 1) desde el "_s + hora(13) + u"."_s;
    QTest::newRow("entre dos puntos")
        << u"EST000000001"_s
        << QStringList{puntos[1] + u"|E|Luis Fernando Ortega||||"_s,
                       puntos[2] + u"|E|Marta Lucía Pérez||||"_s,
                       puntos[2] + u"|S|||||"_s}
        << u"Salió de Control calidad (punto 2) el "_s + hora(16) + u"."_s;
    // Cut to the column it would be the unit above: it is no unit at all.
    QTest::newRow("más largo que la columna")
        << kLargo + u"7"_s << QStringList{}
        << u"El código "_s + kLargo + u"7 no tiene movimientos."_s;
    QTest::newRow("fuera de Latin-1")
        << u"LAV€00000001"_s << QStringList{} << u"El código LAV€00000001 no tiene movimientos."_s;
}

void TstHistoria::reglas()
{
    QFETCH(QString, codigo);
    seguimiento::HistoriaCodigo reglas(m_fdm->Tramvel);
    const seguimiento::Historia h = reglas.consultar(codigo);
    QStringList pasos;
    for (const seguimiento::PasoHistoria &p : h.pasos)
        pasos << resumen(p);
    QTEST(pasos, "pasos");
    QTEST(h.ubicacion.texto(h.codigo), "ubicacion");
    QCOMPARE(h.conocida(), !pasos.isEmpty());
    // In time order.
    for (qsizetype i = 1; i < h.pasos.size(); ++i)
        QVERIFY(h.pasos[i - 1].fecha < h.pasos[i].fecha);
}

void TstHistoria::codigoInadmisibleNoConsulta()
{
    // A connection never attached fails any statement: a code that cannot be stored is
    // answered without one.
    bd::Conexion sinBase;
    seguimiento::HistoriaCodigo reglas(sinBase);
    for (const QString &codigo : {kLargo + u"7"_s, u"LAV€00000001"_s, QString(), u" "_s}) {
        const seguimiento::Historia h = reglas.consultar(codigo);
        QVERIFY(!h.conocida());
        QCOMPARE(h.ubicacion.estado, seguimiento::Ubicacion::Estado::SinMovimientos);
    }
    QVERIFY_THROWS_EXCEPTION(std::exception, reglas.consultar(kLargo));
}

VentanaHistoria *TstHistoria::abrirHistoria()
{
    auto *w = new VentanaHistoria(*m_fdm);
    m_w = w;
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(1000, 500);
    w->show();
    w->activateWindow();
    [w] { QVERIFY(QTest::qWaitForWindowActive(w)); }();
    return w;
}

void TstHistoria::ventanaTecleada()
{
    VentanaHistoria *w = abrirHistoria();
    QCOMPARE(QApplication::focusWidget(), w->Cod);
    prueba::teclear(w->Cod, u"LAV000000001\r"_s, 1);
    QCOMPARE(w->grilla->proxy()->rowCount(), 9);
    QVERIFY(w->LUbicacion->text().startsWith(u"Despachado desde Despacho vehículos"_s));
    // The return stands out; the row the user is on is the latest movement.
    const int fila = 2, columna = w->grilla->columna(u"Movimiento"_s);
    const QModelIndex devolucion = w->grilla->proxy()->index(fila, columna);
    QCOMPARE(devolucion.data().toString(), u"Devolución"_s);
    QCOMPARE(w->grilla->colores(devolucion).fondo, QColor(0xFF, 0xFF, 0x80));
    QVERIFY(w->grilla->colores(devolucion.siblingAtRow(1)).fondo != QColor(0xFF, 0xFF, 0x80));
    QCOMPARE(w->grilla->filaActual(), 8);
    QCOMPARE(m_g.pitidos, 0);

    // The next scan replaces the code: an unknown one empties the grid and says so.
    QCOMPARE(w->Cod->selectedText(), u"LAV000000001"_s);
    prueba::teclear(w->Cod, u"LAV000000009\r"_s, 1);
    QCOMPARE(w->Cod->text(), u"LAV000000009"_s);
    QCOMPARE(w->grilla->proxy()->rowCount(), 0);
    QCOMPARE(w->LUbicacion->text(), u"El código LAV000000009 no tiene movimientos."_s);
    QCOMPARE(m_g.pitidos, 1);
    // A code longer than the column, although its first 50 characters name a unit.
    prueba::teclear(w->Cod, kLargo + u"7\r"_s, 1);
    QCOMPARE(w->Cod->text(), kLargo + u"7"_s);
    QCOMPARE(w->grilla->proxy()->rowCount(), 0);
    QCOMPARE(m_g.pitidos, 2);
    prueba::teclear(w->Cod, u"NEV000000001\r"_s, 1);
    QCOMPARE(w->grilla->proxy()->rowCount(), 3);
    QVERIFY(w->LUbicacion->text().startsWith(u"Está en Recepción planta (punto 1): devuelto"_s));
    QCOMPARE(m_g.mensajes.size(), 0);
}

void TstHistoria::desdeMovimientosConF8()
{
    auto *mov = new Tfmovinven(*m_fdm);
    m_w = mov;
    mov->setAttribute(Qt::WA_DeleteOnClose, false);
    QPrinter impresora; // the program's, as the main window hands it to its windows' grids
    mov->grilla->setImpresora(&impresora);
    mov->resize(900, 600);
    mov->show();
    mov->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mov));
    mov->LBod->setFocus();
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(mov->LBod, u"Cont"_s);
    QCOMPARE(mov->LBod->currentText(), u"Control calidad"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // Point 2 today: the washer's and the stove's entries and exits, the fridge's entry.
    Rejilla *r = mov->grilla;
    QCOMPARE(r->proxy()->rowCount(), 6);
    const int cCodigo = r->columna(u"CODIGO"_s);
    int fila = -1;
    for (int f = 0; f < r->proxy()->rowCount(); ++f)
        if (r->proxy()->index(f, cCodigo).data().toString() == u"NEV000000001"_s)
            fila = f;
    QVERIFY(fila >= 0);
    const QModelIndex i = r->proxy()->index(fila, cCodigo);
    QTest::mouseClick(
        r->vista()->viewport(), Qt::LeftButton, {}, r->vista()->visualRect(i).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    VentanaHistoria *h = nullptr;
    QTRY_VERIFY((h = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<VentanaHistoria *>(w); v && v->isVisible())
                return v;
        return static_cast<VentanaHistoria *>(nullptr);
    }()));
    QTRY_COMPARE(h->historia().codigo, u"NEV000000001"_s);
    QCOMPARE(h->Cod->text(), u"NEV000000001"_s);
    QCOMPARE(h->grilla->proxy()->rowCount(), 3);
    QVERIFY(h->LUbicacion->text().startsWith(u"Está en Recepción planta"_s));
    QCOMPARE(h->grilla->impresora(), &impresora);
    // Coming back to it does not read again over what the user typed since.
    h->Cod->selectAll();
    prueba::teclear(h->Cod, u"LAV000000001\r"_s, 1);
    mov->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(mov));
    h->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(h));
    QCOMPARE(h->historia().codigo, u"LAV000000001"_s);
    QCOMPARE(h->grilla->proxy()->rowCount(), 9);
}

void TstHistoria::exportar()
{
    VentanaHistoria *w = abrirHistoria();
    prueba::teclear(w->Cod, u"LAV000000001\r"_s, 1);
    QCOMPARE(w->grilla->proxy()->rowCount(), 9);
    // Every row, as the user selects them: a click on the first, Shift+click on the last.
    QTableView *v = w->grilla->vista();
    const int c = w->grilla->columnasVisibles().value(0);
    QTest::mouseClick(
        v->viewport(), Qt::LeftButton, {}, v->visualRect(w->grilla->proxy()->index(0, c)).center());
    v->scrollToBottom();
    QTest::mouseClick(v->viewport(),
                      Qt::LeftButton,
                      Qt::ShiftModifier,
                      v->visualRect(w->grilla->proxy()->index(8, c)).center());
    QTemporaryDir dir;
    QTimer::singleShot(0, [&dir] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->setDirectory(dir.path());
        d->selectNameFilter(d->nameFilters().value(1)); // CSV
        d->selectFile(u"historia"_s);
        static_cast<QDialog *>(d)->accept();
    });
    w->grilla->menu()->findChild<QAction *>(u"GuardarSeleccion"_s)->trigger();
    QFile f(dir.filePath(u"historia.csv"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    const QStringList lineas = texto.split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lineas.size(), 10); // titles and the nine movements
    QVERIFY(lineas[0].contains(u"Remisi"_s) && lineas[0].contains(u"Operario"_s));
    QVERIFY(lineas[3].contains(u"Golpe en la tapa"_s));
    QVERIFY(lineas[9].contains(u"RM00001001"_s) && lineas[9].contains(u"TRK01"_s));
    QVERIFY(lineas[1].contains(m_inicio.addSecs(kPaso).toString(u"yyyy/MM/dd"_s)));
}

QTEST_MAIN(TstHistoria)
#include "tst_historia.moc"
