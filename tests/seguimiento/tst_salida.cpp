// The exit window, driven as an operator drives it: codes scanned into the real window,
// trip buttons and panels clicked, against a real company database.

#include "articulos/reglas/dmart.h"
#include "base/nucleo/dm.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"
#include "prueba/interaccion.h"
#include "prueba/puesto.h"
#include "prueba/ventanas.h"
#include "seguimiento/reglas/dmctrinv.h"
#include "seguimiento/reglas/viajes.h"
#include "seguimiento/ventanas/buscremi.h"
#include "seguimiento/ventanas/salida.h"
#include "seguimiento/ventanas/valviaje.h"
#include "widgets/rejilla/rejilla.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

class TstSalida : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void ruta_data();
    void ruta();
    void viajeCompleto();
    void viajeAbierto();
    void remisionesDelViaje();
    void validacionDelViaje();
    void panelesDelViaje_data();
    void panelesDelViaje();

private:
    Tfsalida *abrir(int punto);
    template<typename T> T *control(const QString &nombre)
    {
        auto *c = m_w->findChild<T *>(nombre);
        Q_ASSERT(c);
        return c;
    }
    void escanear(const QString &codigo);
    void clic(const QString &boton);
    /// Clicks a row of a grid (a row as shown), with the keys held that the user holds.
    static void clicFila(Rejilla *grilla, int fila, Qt::KeyboardModifiers teclas = {});
    /// Makes trip `id` current the way a user does: the open trips' list, a double click.
    void tomarViaje(int id);
    /// A dialog the window opened, once it is shown.
    template<typename T> T *dialogo()
    {
        T *d = nullptr;
        [&] { QTRY_VERIFY((d = m_w->findChild<T *>()) && d->isVisible()); }();
        return d;
    }
    /// A field of the rows of a window's data set, in the order its grid shows them.
    QVariantList columna(Rejilla *grilla, const QString &conjunto, const QString &campo);
    /// A remission of today (`dias` back) with one line per article (code, quantity).
    void remision(int id,
                  const QString &cliente,
                  int dias,
                  const QList<std::pair<const char *, int>> &lineas);
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    prueba::Grabadora m_g;
    std::unique_ptr<prueba::Puesto> m_p;
    Tfsalida *m_w = nullptr;
};

void TstSalida::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    prueba::instalarEn(m_bases->carpeta());
    m_ruta = m_bases->compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    const QString punto = u"INSERT INTO BODEGA_CONTROL (BODC_COD, BODE_COD, BODC_ORDEN, "
                          "BODC_NOMBRE, BODC_ENTRADA, BODE_SALIDA, BODC_VEHICULO) VALUES "
                          "(?, '01', ?, ?, 'S', ?, ?)"_s;
    db.ejecutar(u"INSERT INTO BODEGA (BODE_COD, BODE_NOMBRE) VALUES ('01', 'Principal')"_s);
    // Codes 9 and 10 must compare as numbers.
    db.ejecutar(punto, {1, 1, u"Recepción"_s, u"S"_s, u"N"_s});
    db.ejecutar(punto, {2, 2, u"Calidad"_s, u"S"_s, u"N"_s});
    db.ejecutar(punto, {9, 3, u"Terminado"_s, u"S"_s, u"N"_s});
    db.ejecutar(punto, {10, 4, u"Despacho"_s, u"S"_s, u"S"_s});
    for (const char *sql : {
             "INSERT INTO ARTICULO (ARTI_COD, ARTI_DES) VALUES ('LAV', 'Lavadora')",
             "INSERT INTO VEHICULOS (VEHI_COD, VEHI_DESCRIPCION) VALUES ('CAM1', 'Camión 1')",
             "INSERT INTO VEHICULOS (VEHI_COD, VEHI_DESCRIPCION) VALUES ('CAM2', 'Camión 2')",
             "INSERT INTO TERCEROS (TERC_NIT, TERC_NOM, TERC_CONDUCTOR) VALUES ('900', 'Conductor "
             "Uno', 'S')",
         })
        db.ejecutar(QString::fromUtf8(sql));
    db.ejecutar(u"INSERT INTO ARTICULO (ARTI_COD, ARTI_DES, ARTI_ANCHO, ARTI_LARGO, ARTI_ALTO) "
                "VALUES ('NEV', 'Nevera', 70, 70, 180)"_s);
    db.ejecutar(u"UPDATE ARTICULO SET ARTI_ANCHO = 60, ARTI_LARGO = 60, ARTI_ALTO = 85 WHERE "
                "ARTI_COD = 'LAV'"_s);
    for (const char *cliente : {"FERRETERIA EL TORNILLO", "ALMACEN BETA", "DISTRIBUIDORA SUR"})
        db.ejecutar(u"INSERT INTO TERCEROS (TERC_NIT, TERC_NOM) VALUES (?, ?)"_s,
                    {QString::fromLatin1(cliente).left(5), QString::fromLatin1(cliente)});
    for (int i = 1; i <= 2; ++i) {
        db.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA) "
                    "VALUES (?, '0000', ?, CURRENT_DATE)"_s,
                    {i, u"%1"_s.arg(i, 6, 10, QLatin1Char('0'))});
        db.ejecutar(u"INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, ARTI_COD, "
                    "RVDE_CANT) VALUES (?, 1, 'LAV', 1)"_s,
                    {i});
    }
}

void TstSalida::remision(int id,
                         const QString &cliente,
                         int dias,
                         const QList<std::pair<const char *, int>> &lineas)
{
    m_p->fdm.Tramvel.ejecutar(u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, "
                              "REVT_FECHA, TERC_NIT) VALUES (?, 'RM', ?, ?, ?)"_s,
                              {id,
                               u"%1"_s.arg(id, 8, 10, QLatin1Char('0')),
                               QDate::currentDate().addDays(-dias),
                               cliente.isEmpty() ? QVariant() : QVariant(cliente.left(5))});
    int item = 0;
    for (const auto &[articulo, cantidad] : lineas)
        m_p->fdm.Tramvel.ejecutar(u"INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, "
                                  "ARTI_COD, RVDE_CANT) VALUES (?, ?, ?, ?)"_s,
                                  {id, ++item, QString::fromLatin1(articulo), cantidad});
}

void TstSalida::init()
{
    m_g.limpiar();
    m_p = std::make_unique<prueba::Puesto>(m_g, m_ruta, prueba::personas::despacho);
}

void TstSalida::cleanup()
{
    delete m_w;
    m_w = nullptr;
    m_p.reset();
}

Tfsalida *TstSalida::abrir(int punto)
{
    return m_w = m_p->abrir<Tfsalida>(punto);
}

void TstSalida::escanear(const QString &codigo)
{
    QLineEdit *cod = control<QLineEdit>(u"Cod"_s);
    cod->setFocus();
    prueba::teclear(cod, codigo + u"\r"_s);
}

void TstSalida::clic(const QString &boton)
{
    QTest::mouseClick(control<QPushButton>(boton), Qt::LeftButton);
}

void TstSalida::clicFila(Rejilla *grilla, int fila, Qt::KeyboardModifiers teclas)
{
    QTableView *vista = grilla->vista();
    const QModelIndex i = grilla->proxy()->index(fila, grilla->columnasVisibles().value(0));
    QVERIFY(i.isValid());
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, teclas, vista->visualRect(i).center());
}

void TstSalida::tomarViaje(int id)
{
    clic(u"SBViajes"_s);
    QWidget *panel = control<QWidget>(u"PanelAbiertos"_s);
    QTRY_VERIFY(panel->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    auto *grilla = control<Rejilla>(u"GrillaViajes"_s);
    const int fila = int(columna(grilla, u"CAbiertos"_s, u"VIDE_ID"_s).indexOf(id));
    QVERIFY(fila >= 0);
    prueba::dobleClicFila(grilla, fila);
    QTRY_VERIFY(!panel->isVisible());
    QCOMPARE(m_w->viajeActual(), id);
}

QVariantList TstSalida::columna(Rejilla *grilla, const QString &conjunto, const QString &campo)
{
    auto *c = m_w->findChild<datos::ConjuntoDatos *>(conjunto);
    Q_ASSERT(c);
    QVariantList r;
    for (int f = 0; f < grilla->proxy()->rowCount(); ++f)
        r << c->valor(grilla->proxy()->mapToSource(grilla->proxy()->index(f, 0)).row(),
                      c->indiceCampo(campo));
    return r;
}

void TstSalida::ruta_data()
{
    QTest::addColumn<int>("punto");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("mensaje"); // %1 the code; empty: stored
    QTest::newRow("punto de orden 1")
        << 1 << u"E1"_s << u"No hay una bodega previa en donde dejar el código %1"_s;
    QTest::newRow("entrada en el punto") << 2 << u"E1 E2"_s << QString();
    QTest::newRow("sin entrada ni salida previa")
        << 2 << u"E1"_s
        << u"El código %1 no tiene una entrada en la bodega 2 o una salida en la bodega 1"_s;
    QTest::newRow("salida del punto anterior") << 9 << u"E1 E2 S2"_s << QString();
    QTest::newRow("ya salio") << 9 << u"E1 E2 S2 S9"_s << u"El código %1 ya salió de la bodega 9"_s;
    QTest::newRow("10 es mayor que 9")
        << 9 << u"E1 E2 S2 S9 S10"_s << u"El código %1 ya salió de la bodega 9"_s;
    QTest::newRow("codigo corto") << 2 << QString() << u"CORTO"_s;
}

void TstSalida::ruta()
{
    QFETCH(int, punto);
    QFETCH(QString, antes);
    QFETCH(QString, mensaje);
    static int unidad = 0;
    const QString codigo = u"LAV%1"_s.arg(++unidad, 9, 10, QLatin1Char('0'));
    m_p->historia(codigo, antes);
    abrir(punto);
    const int previos = m_p->contar(u"1 = 1"_s);
    if (mensaje == u"CORTO"_s) {
        escanear(u"LAV123"_s); // under ten characters
        QCOMPARE(m_p->contar(u"1 = 1"_s), previos);
        QCOMPARE(m_g.mensajes.size(), 1);
    } else {
        escanear(codigo);
        if (mensaje.isEmpty()) {
            QCOMPARE(m_g.textos(), QStringList());
            QCOMPARE(m_p->contar(u"MVIN_CODIGO = '%1' AND BODC_COD = %2 AND MVIN_ENTRADA = 'N'"_s
                                     .arg(codigo)
                                     .arg(punto)),
                     1);
        } else {
            QCOMPARE(m_g.textos(), QStringList{u"informacion: "_s + mensaje.arg(codigo)});
            QCOMPARE(m_p->contar(u"1 = 1"_s), previos);
        }
    }
    // Ready for the next scan.
    QVERIFY(control<QLineEdit>(u"Cod"_s)->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(u"Cod"_s));
}

void TstSalida::viajeCompleto()
{
    m_p->historia(u"LAV900000001"_s, u"E1 E2 S2 S9"_s);
    m_p->historia(u"LAV900000002"_s, u"E1 E2 S2 S9"_s);
    m_p->historia(u"LAV900000003"_s, u"E1 E2 S2 S9"_s);
    abrir(10);
    QVERIFY(control<QPushButton>(u"SBAbrirViaje"_s)->isVisible());
    // At a vehicle point a unit waits for a trip.
    escanear(u"LAV900000001"_s);
    QCOMPARE(m_g.textos(), QStringList{u"informacion: Debe iniciar antes el viaje"_s});
    QCOMPARE(m_p->contar(u"MVIN_CODIGO = 'LAV900000001'"_s), 4);

    // "F5:Abrir Viaje": the panel, a vehicle and a driver, "F2:Grabar".
    m_g.limpiar();
    clic(u"SBAbrirViaje"_s);
    QWidget *nuevo = control<QWidget>(u"PanelNuevo"_s);
    QTRY_VERIFY(nuevo->isVisible());
    prueba::elegir(control<QComboBox>(u"LVehiculo"_s), u"CAM1"_s);
    prueba::elegir(control<QComboBox>(u"LConductor"_s), u"Conductor Uno"_s);
    clic(u"SBGrabarViaje"_s);
    QTRY_VERIFY(!nuevo->isVisible());
    QCOMPARE(control<QLineEdit>(u"EVeh"_s)->text(), u"CAM1"_s);
    QCOMPARE(control<QLineEdit>(u"EViaje"_s)->text(), u"1"_s);
    const int viaje = m_w->viajeActual();
    QVERIFY(viaje > 0);

    // The exits carry the trip and its vehicle.
    escanear(u"LAV900000001"_s);
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(m_p->contar(u"MVIN_CODIGO = 'LAV900000001' AND BODC_COD = 10 AND MVIN_VIAJE = %1 AND "
                         "MVIN_VEHICULO = 'CAM1'"_s.arg(viaje)),
             1);
    // A second trip while this one is current.
    clic(u"SBAbrirViaje"_s);
    QCOMPARE(m_g.textos(),
             QStringList{
                 u"informacion: Cierre antes el viaje actual (%1) del vehículo CAM1"_s.arg(viaje)});
    QVERIFY(!nuevo->isVisible());

    // Two remissions on the trip, one unit dispatched: the close is refused.
    seguimiento::ViajesDespacho(m_p->fdm.Tramvel).agregarRemisiones(viaje, {1, 2});
    m_g.limpiar();
    clic(u"SBCerrarViaje"_s);
    QWidget *cerrar = control<QWidget>(u"PanelCerrar"_s);
    QTRY_VERIFY(cerrar->isVisible());
    QCOMPARE(control<QLineEdit>(u"ERemisiones"_s)->text(), u"0000000001,0000000002"_s);
    clic(u"SBCerrar"_s);
    QCOMPARE(m_g.textos(),
             QStringList{u"informacion: El artículo LAV tiene diferencia entre lo despachado "
                         "y lo remisionado,"_s});
    QVERIFY(cerrar->isVisible());
    clic(u"SBCancelarCierre"_s);
    QTRY_VERIFY(!cerrar->isVisible());

    // The second unit matches the remissions: the trip closes and leaves the open list.
    m_g.limpiar();
    escanear(u"LAV900000002"_s);
    QCOMPARE(m_p->contar(u"MVIN_VIAJE = %1"_s.arg(viaje)), 2);
    clic(u"SBCerrarViaje"_s);
    QTRY_VERIFY(cerrar->isVisible());
    clic(u"SBCerrar"_s);
    QTRY_VERIFY(!cerrar->isVisible());
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(m_p->fdm.Tramvel.filas(u"SELECT VIDE_ABIERTO, VIDE_REMISIONES FROM VIAJES_DESPACHO "
                                    "WHERE VIDE_ID = ?"_s,
                                    {viaje}),
             (QList<QVariantList>{{u"N"_s, u"0000000001,0000000002"_s}}));
    QCOMPARE(control<QLineEdit>(u"EViaje"_s)->text(), QString());
    QCOMPARE(m_w->viajeActual(), 0);
    // No trip now: the next unit waits for one.
    escanear(u"LAV900000003"_s);
    QCOMPARE(m_g.textos(), QStringList{u"informacion: Debe iniciar antes el viaje"_s});
    m_g.limpiar();
    clic(u"SBCerrarViaje"_s);
    QCOMPARE(m_g.textos(), QStringList{u"informacion: No hay un viaje iniciado."_s});
}

void TstSalida::viajeAbierto()
{
    m_p->historia(u"LAV800000001"_s, u"E1 E2 S2 S9"_s);
    m_p->fdm.Tramvel.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, "
                              "VIDE_FECHA, VIDE_ABIERTO) VALUES (50001, 'CAM1', 3, CURRENT_DATE, "
                              "'S')"_s);
    abrir(10);
    tomarViaje(50001);
    QCOMPARE(control<QLineEdit>(u"EViaje"_s)->text(), u"3"_s);
    escanear(u"LAV800000001"_s);
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(m_p->contar(u"MVIN_VIAJE = 50001"_s), 1);
}

void TstSalida::remisionesDelViaje()
{
    // A trip that already carries two remissions (items 1 and 2); four of the last month
    // still wait for a trip, one is older.
    remision(16, {}, 0, {{"LAV", 1}});
    remision(17, {}, 0, {{"LAV", 1}});
    remision(11, u"FERRETERIA EL TORNILLO"_s, 3, {{"LAV", 1}});
    remision(12, u"FERRETERIA EL TORNILLO"_s, 2, {{"LAV", 2}, {"NEV", 1}});
    remision(13, u"ALMACEN BETA"_s, 1, {{"NEV", 1}});
    remision(14, u"DISTRIBUIDORA SUR"_s, 0, {{"LAV", 1}});
    remision(15, u"ALMACEN BETA"_s, 40, {{"LAV", 1}});
    m_p->fdm.Tramvel.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, "
                              "VIDE_FECHA, VIDE_ABIERTO) VALUES (60001, 'CAM1', 1, CURRENT_DATE, "
                              "'S')"_s);
    seguimiento::ViajesDespacho(m_p->fdm.Tramvel).agregarRemisiones(60001, {16, 17});
    abrir(10);
    tomarViaje(60001);
    clic(u"SBCerrarViaje"_s);
    QTRY_VERIFY(control<QWidget>(u"PanelCerrar"_s)->isVisible());
    QCOMPARE(control<QLineEdit>(u"ERemisiones"_s)->text(), u"RM00000016,RM00000017"_s);

    clic(u"SBBuscarRemisiones"_s);
    QPointer<Tfbuscremi> d = dialogo<Tfbuscremi>();
    QCOMPARE(QApplication::activeModalWidget(), d.data());
    QCOMPARE(m_p->ctr.viaje_pendiente, 0); // taken
    QCOMPARE(d->desde->date(), QDate::currentDate().addDays(-30));
    auto ids = [&] {
        QVariantList r;
        for (const QVariant &v : columna(d->grilla, u"CRemisionesSin"_s, u"IDREM"_s))
            if (v.toInt() > 10)
                r << v; // those of the earlier tests aside
        return r;
    };
    QCOMPARE(ids(), (QVariantList{14, 13, 12, 11}));
    // A client typed in lower case finds the one stored in upper case; an empty text
    // lists the two dates again.
    d->cajaBuscar->setFocus();
    prueba::teclear(d->cajaBuscar, u"beta"_s);
    QTest::mouseClick(d->SBBuscar, Qt::LeftButton);
    QCOMPARE(ids(), QVariantList{13});
    QTest::keyClick(d->cajaBuscar, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(d->cajaBuscar, Qt::Key_Backspace);
    prueba::teclear(d->cajaBuscar, u"\r"_s);
    QCOMPARE(ids(), (QVariantList{14, 13, 12, 11}));

    // F4 on a row: its lines.
    clicFila(d->grilla, 2);
    QTest::keyClick(d->grilla->vista(), Qt::Key_F4);
    QWidget *detalle = d->findChild<QWidget *>(u"PanelDetalle"_s);
    QTRY_VERIFY(detalle->isVisible());
    QCOMPARE(columna(d->grillaDetalle, u"CDetalleRemision"_s, u"ARTI_COD"_s),
             (QVariantList{u"LAV"_s, u"NEV"_s}));
    detalle->close();

    // Three rows selected: items 3, 4 and 5 of the trip, the dialog closes, the trip's
    // remission text is rebuilt.
    clicFila(d->grilla, 0);
    clicFila(d->grilla, 1, Qt::ControlModifier);
    clicFila(d->grilla, 2, Qt::ControlModifier);
    QTest::mouseClick(d->SBSelVarios, Qt::LeftButton);
    QTRY_VERIFY(d.isNull());
    QCOMPARE(m_p->fdm.Tramvel.filas(u"SELECT VIDR_ITEM, VIDR_IDREM FROM VIAJES_DESPACHO_REMISIONES "
                                    "WHERE VIDE_ID = 60001 ORDER BY VIDR_ITEM"_s),
             (QList<QVariantList>{{1, 16}, {2, 17}, {3, 14}, {4, 13}, {5, 12}}));
    QCOMPARE(control<QLineEdit>(u"ERemisiones"_s)->text(),
             u"RM00000016,RM00000017,RM00000014,RM00000013,RM00000012"_s);

    // Nothing selected in an empty list: nothing happens.
    clic(u"SBBuscarRemisiones"_s);
    d = dialogo<Tfbuscremi>();
    prueba::teclear(d->cajaBuscar, u"no existe\r"_s);
    QCOMPARE(d->grilla->proxy()->rowCount(), 0);
    QTest::mouseClick(d->SBSelVarios, Qt::LeftButton);
    QVERIFY(d->isVisible());
    QTest::keyClick(d->grilla->vista(), Qt::Key_Escape);
    QTRY_VERIFY(d.isNull());

    // " F8: Remisiones": one line taken off; closing the list stores it and rebuilds the text.
    clic(u"SBRemisiones"_s);
    QWidget *lista = control<QWidget>(u"PanelRemisiones"_s);
    QTRY_VERIFY(lista->isVisible());
    auto *grilla = control<Rejilla>(u"GrillaRemisiones"_s);
    QCOMPARE(columna(grilla, u"CRemisiones"_s, u"NumRem"_s).value(1), u"RM00000017"_s);
    clicFila(grilla, 1);
    clic(u"NavEliminar"_s);
    QCOMPARE(m_g.textos(),
             QStringList{u"pregunta: Desea quitar la remisión RM00000017 del viaje ?"_s});
    lista->close();
    QCOMPARE(m_p->fdm.Tramvel.filas(u"SELECT VIDR_IDREM FROM VIAJES_DESPACHO_REMISIONES WHERE "
                                    "VIDE_ID = 60001 ORDER BY VIDR_ITEM"_s),
             (QList<QVariantList>{{16}, {14}, {13}, {12}}));
    QCOMPARE(control<QLineEdit>(u"ERemisiones"_s)->text(),
             u"RM00000016,RM00000014,RM00000013,RM00000012"_s);
    clic(u"SBCancelarCierre"_s);
}

void TstSalida::validacionDelViaje()
{
    // Two washers left on the trip, its remission asks for one washer and two fridges.
    remision(18, {}, 0, {{"LAV", 1}, {"NEV", 2}});
    m_p->fdm.Tramvel.ejecutar(u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, "
                              "VIDE_FECHA, VIDE_ABIERTO) VALUES (60002, 'CAM1', 2, CURRENT_DATE, "
                              "'S')"_s);
    m_p->fdm.Tramvel.ejecutar(
        u"UPDATE VEHICULOS SET VEHI_CAPACIDAD = 30 WHERE VEHI_COD = 'CAM1'"_s);
    seguimiento::ViajesDespacho(m_p->fdm.Tramvel).agregarRemisiones(60002, {18});
    m_p->historia(u"LAV700000001"_s, u"E1 E2 S2 S9"_s);
    m_p->historia(u"LAV700000002"_s, u"E1 E2 S2 S9"_s);
    abrir(10);
    tomarViaje(60002);
    escanear(u"LAV700000001"_s);
    escanear(u"LAV700000002"_s);
    QCOMPARE(m_g.textos(), QStringList());
    clic(u"SBCerrarViaje"_s);
    QTRY_VERIFY(control<QWidget>(u"PanelCerrar"_s)->isVisible());
    clic(u"SBValidar"_s);
    QPointer<Tfvalviaje> d = dialogo<Tfvalviaje>();
    QCOMPARE(m_p->ctr.viaje_pendiente, 60002); // left as it was
    QCOMPARE(d->LVehiculo->text(), u"CAM1"_s);
    QCOMPARE(d->LCapTotal->text(), u"30.00"_s);
    QCOMPARE(columna(d->grilla, u"CValoresViaje"_s, u"ARTICULO"_s),
             (QVariantList{u"LAV"_s, u"NEV"_s}));
    // More left than remissioned: yellow; less: red.
    const int dif = d->grilla->columna(u"DIFEREN"_s);
    QCOMPARE(d->grilla->colores(d->grilla->proxy()->index(0, dif)).fondo, QColor(Qt::yellow));
    QCOMPARE(d->grilla->colores(d->grilla->proxy()->index(1, 0)).fondo, QColor(Qt::red));
    // Two washers of 0.306 m³ (the server keeps two decimals).
    QCOMPARE(d->grilla->textoPie(u"VOLUMEN"_s), u".6100"_s);

    // Enter on a row: the unit codes that left on the trip.
    clicFila(d->grilla, 0);
    QTest::keyClick(d->grilla->vista(), Qt::Key_Return);
    QWidget *detalle = d->findChild<QWidget *>(u"PanelDetalle"_s);
    QTRY_VERIFY(detalle->isVisible());
    QCOMPARE(columna(d->grillaCodigos, u"CCodigosViaje"_s, u"MVIN_CODIGO"_s),
             (QVariantList{u"LAV700000001"_s, u"LAV700000002"_s}));
    detalle->close();
    // With the filter row shown Enter belongs to it.
    QTest::mouseClick(d->ckfiltro, Qt::LeftButton);
    QVERIFY(d->grilla->filtrosVisibles());
    clicFila(d->grilla, 1);
    QTest::keyClick(d->grilla->vista(), Qt::Key_Return);
    QCOMPARE(columna(d->grillaCodigos, u"CCodigosViaje"_s, u"MVIN_CODIGO"_s).size(), 2);
    QTest::keyClick(d->grilla->vista(), Qt::Key_Escape);
    QTRY_VERIFY(d.isNull());
    // Esc closed the dialog, not the exit window under it.
    QVERIFY(m_w->isVisible());
    clic(u"SBCancelarCierre"_s);
}

void TstSalida::panelesDelViaje_data()
{
    // What the user opens with trip A current (or with none), then, once trip B is taken,
    // what he still clicks of it if it is still on screen.
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QStringList>("despues");
    QTest::addColumn<bool>("conViajeA");
    QTest::newRow("F2 del cierre")
        << QStringList{u"SBCerrarViaje"_s} << QStringList{u"SBCerrar"_s} << true;
    QTest::newRow("F8 del cierre")
        << QStringList{u"SBCerrarViaje"_s} << QStringList{u"SBRemisiones"_s} << true;
    QTest::newRow("nuevo viaje") << QStringList{u"SBAbrirViaje"_s}
                                 << QStringList{u"SBCerrarViaje"_s, u"SBGrabarViaje"_s} << false;
}

void TstSalida::panelesDelViaje()
{
    // Trip A has a washer remissioned and none dispatched, so it cannot close; trip B
    // (another vehicle, no driver, three days old) has nothing and can. A panel opened
    // before B is taken must not act on either trip with the other one's data.
    QFETCH(QStringList, antes);
    QFETCH(QStringList, despues);
    QFETCH(bool, conViajeA);
    static int n = 0;
    const int a = 61000 + 10 * ++n, b = a + 1, rem = 30 + n;
    remision(rem, {}, 0, {{"LAV", 1}});
    const QString viaje = u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, "
                          "VIDE_FECHA, VIDE_ABIERTO) VALUES (?, ?, 1, ?, 'S')"_s;
    m_p->fdm.Tramvel.ejecutar(viaje, {a, u"CAM1"_s, QDate::currentDate()});
    m_p->fdm.Tramvel.ejecutar(viaje, {b, u"CAM2"_s, QDate::currentDate().addDays(-3)});
    seguimiento::ViajesDespacho(m_p->fdm.Tramvel).agregarRemisiones(a, {rem});
    auto viajes = [&] {
        return m_p->fdm.Tramvel.filas(
            u"SELECT VIDE_ID, VIDE_VEHICULO, VIDE_CONDUCTOR, VIDE_FECHA, VIDE_ABIERTO FROM "
            "VIAJES_DESPACHO WHERE VIDE_ID IN (?, ?) ORDER BY VIDE_ID"_s,
            {a, b});
    };
    const QList<QVariantList> guardados = viajes();

    abrir(10);
    QWidget *cerrar = control<QWidget>(u"PanelCerrar"_s);
    QWidget *lista = control<QWidget>(u"PanelRemisiones"_s);
    if (conViajeA)
        tomarViaje(a);
    for (const QString &boton : antes)
        clic(boton);
    if (antes.contains(u"SBAbrirViaje"_s)) {
        QTRY_VERIFY(control<QWidget>(u"PanelNuevo"_s)->isVisible());
        prueba::elegir(control<QComboBox>(u"LVehiculo"_s), u"CAM1"_s);
        prueba::elegir(control<QComboBox>(u"LConductor"_s), u"Conductor Uno"_s);
    }
    tomarViaje(b);
    for (const QString &boton : despues)
        if (control<QPushButton>(boton)->isVisible())
            clic(boton);
    // Neither trip changed, and what is still shown is trip B.
    QCOMPARE(viajes(), guardados);
    if (cerrar->isVisible())
        QCOMPARE(control<QLineEdit>(u"ECVehiculo"_s)->text(), u"CAM2"_s);
    if (lista->isVisible())
        lista->close();

    // "Cerrar viaje" for B: its data, its empty remission list, and F2 checks and closes B.
    m_g.limpiar();
    clic(u"SBCerrarViaje"_s);
    QTRY_VERIFY(cerrar->isVisible());
    QCOMPARE(control<QLineEdit>(u"ECVehiculo"_s)->text(), u"CAM2"_s);
    QCOMPARE(control<QLineEdit>(u"ERemisiones"_s)->text(), QString());
    clic(u"SBRemisiones"_s);
    QTRY_VERIFY(lista->isVisible());
    QCOMPARE(control<Rejilla>(u"GrillaRemisiones"_s)->proxy()->rowCount(), 0);
    lista->close();
    clic(u"SBCerrar"_s);
    QTRY_VERIFY(!cerrar->isVisible());
    QCOMPARE(m_g.textos(), QStringList());
    QCOMPARE(m_w->viajeActual(), 0);
    QCOMPARE(m_p->fdm.Tramvel.filas(u"SELECT VIDE_ID, VIDE_ABIERTO FROM VIAJES_DESPACHO WHERE "
                                    "VIDE_ID IN (?, ?) ORDER BY VIDE_ID"_s,
                                    {a, b}),
             (QList<QVariantList>{{a, u"S"_s}, {b, u"N"_s}}));
}

QTEST_MAIN(TstSalida)
#include "tst_salida.moc"
