// The client data sets against a real database: packets, the change log and its one
// transaction, rows changed by another user, NULLs, master and detail.

#include "base/bd/errorbd.h"
#include "base/comun/dinero.h"
#include "base/datos/conjuntodatos.h"
#include "base/datos/consultalibre.h"
#include "base/datos/modeloconjunto.h"
#include "prueba/entornoprueba.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using datos::ConjuntoDatos;
using datos::Proveedor;
using datos::Respuesta;

namespace {

/// A provider and its client data set over one statement, as a window owns them.
struct Par
{
    // Wires the pair the way the tests need it. The handlers capture this, so a Par must stay
    // where it was built: copying or moving one would leave them writing into the old object's
    // errores.
    Par(bd::Conexion &c, const QString &sql, const QString &nombre = u"CPrueba"_s)
        : proveedor(u"PPrueba"_s)
        , conjunto(nombre)
    {
        proveedor.setConexion(&c);
        proveedor.setConsulta(sql);
        proveedor.setNombreConsulta(u"TBodega"_s);
        proveedor.setPermitirComandoCliente(true);
        // The data set keeps working through this provider, so proveedor is declared before
        // conjunto: members are destroyed in reverse order, and the data set goes first.
        conjunto.setProveedor(&proveedor);
        // What the error path does: note the failure and abort.
        proveedor.alErrorActualizar =
            [this](Proveedor &, ConjuntoDatos &, const std::exception &e, Respuesta &r) {
                errores << QString::fromUtf8(e.what());
                r = Respuesta::Abortar;
            };
        // One handler serves the three client events. Because it answers Abortar, a failed post or
        // delete surfaces in the tests as datos::Abortado, with the original text left in errores.
        auto cliente = [this](ConjuntoDatos &, const std::exception &e, Respuesta &r) {
            errores << QString::fromUtf8(e.what());
            r = Respuesta::Abortar;
        };
        conjunto.alErrorPublicar = cliente;
        conjunto.alErrorBorrar = cliente;
        conjunto.alErrorEditar = cliente;
    }
    Proveedor proveedor;
    ConjuntoDatos conjunto;
    QStringList errores;
};

} // namespace

class TstConjuntoDatos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void paquetes();
    void modeloTraeAlDesplazar();
    void grabarTodoONada();
    void cambiadoPorOtro();
    void nulosEnLaCondicion();
    void dineroExacto();
    void erroresDelCliente();
    void claveTrasEditarYCancelar();
    void maestroDetalle();
    void borrarMaestroConDetalles();
    void consultaLibre();
    void manejadorDeCambioQueReabre();

private:
    // Declared before m_db so that the connection is destroyed before the test databases it points
    // to.
    std::unique_ptr<prueba::Bases> m_bases;
    QString m_ruta;
    bd::Conexion m_db;
};

void TstConjuntoDatos::initTestCase()
{
    m_bases = std::make_unique<prueba::Bases>();
    m_ruta = m_bases->compania();
    m_db.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    // The rows get MVIN_ID 1 to 2500 and codes such as LAV000001500 for id 1500; the tests below
    // rely on both. init() leaves this table alone, so no test may store or delete rows in it.
    prueba::movimientosDePrueba(m_db, 2500); // for the packet tests
}

void TstConjuntoDatos::cleanupTestCase()
{
    // The connection is closed first, so the database is not in use when the object that made it
    // is reset.
    m_db.desconectar();
    m_bases.reset();
}

// QTest runs this before each test function, so every test finds the three tables empty and may
// reuse small ids. Count lines are deleted before their headers, which leaves no line without its
// header at any moment.
void TstConjuntoDatos::init()
{
    m_db.ejecutar(u"DELETE FROM BODEGA_CONTROL_CONTEO_DET"_s);
    m_db.ejecutar(u"DELETE FROM BODEGA_CONTROL_CONTEO"_s);
    m_db.ejecutar(u"DELETE FROM BODEGA_OPERARIO"_s);
}

// With 2500 rows and packets of 1000, opening brings 1000 rows, the next two calls 1000 and 500,
// and a further call 0.
void TstConjuntoDatos::paquetes()
{
    Par p(m_db, u"SELECT * FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s);
    // The size has to be set before abrir(), because opening already fetches the first packet.
    p.conjunto.setTamanoPaquete(1000);
    int antes = 0, despues = 0;
    p.conjunto.antesDeTraer = [&](ConjuntoDatos &) { ++antes; };
    p.conjunto.despuesDeTraer = [&](ConjuntoDatos &) { ++despues; };
    p.conjunto.abrir();
    QCOMPARE(p.conjunto.filas(), 1000);
    QVERIFY(p.conjunto.hayMas());
    QCOMPARE(p.conjunto.traerPaquete(), 1000);
    QCOMPARE(p.conjunto.traerPaquete(), 500);
    QVERIFY(!p.conjunto.hayMas());
    QCOMPARE(p.conjunto.traerPaquete(), 0);
    // Three, although traerPaquete() was called three times after the opening: the fetch made by
    // abrir() counts, and the last call, with nothing left to bring, fires neither hook.
    QCOMPARE(antes, 3);
    QCOMPARE(despues, 3);
    // Rows are counted from 0, so row 2499 is the last one, with id 2500.
    QCOMPARE(p.conjunto.valor(2499, 0).toInt(), 2500);

    // Walking past the loaded rows fetches on demand; locating does too.
    Par q(m_db, u"SELECT * FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s);
    q.conjunto.setTamanoPaquete(1000);
    q.conjunto.abrir();
    // Row 1500 lies in the second packet, so the search stops fetching at 2000 rows and makes the
    // found row the current one.
    QVERIFY(q.conjunto.localizar({u"MVIN_CODIGO"_s}, {u"LAV000001500"_s}));
    QCOMPARE(q.conjunto.filas(), 2000);
    QCOMPARE(q.conjunto.valor(u"MVIN_ID"_s).toInt(), 1500);
    // A value that is nowhere can only be ruled out by reading to the end, hence the 2500 rows
    // afterwards.
    QVERIFY(!q.conjunto.localizar({u"MVIN_CODIGO"_s}, {u"NO EXISTE"_s}));
    QCOMPARE(q.conjunto.filas(), 2500);
}

void TstConjuntoDatos::modeloTraeAlDesplazar()
{
    Par p(m_db,
          u"SELECT MVIN_ID, MVIN_CODIGO, MVIN_FECHA FROM MOVIMIENTO_INVENTARIO ORDER BY MVIN_ID"_s);
    p.conjunto.setTamanoPaquete(1000);
    datos::ModeloConjunto m(&p.conjunto);
    // Before opening, the model cannot tell how many rows there are. It then reports a partial
    // count while packets remain and a complete one after the last.
    QCOMPARE(m.cuenta(), datos::ModeloConjunto::Cuenta::Desconocida);
    p.conjunto.abrir();
    QCOMPARE(m.rowCount(), 1000);
    QCOMPARE(m.cuenta(), datos::ModeloConjunto::Cuenta::Parcial);
    // The spy is created after the opening, so it records only what fetchMore() inserts. The
    // signal's arguments are parent, first and last: the second packet is announced once, as rows
    // 1000 to 1999.
    QSignalSpy insertadas(&m, &QAbstractItemModel::rowsInserted);
    QVERIFY(m.canFetchMore({}));
    m.fetchMore({});
    QCOMPARE(m.rowCount(), 2000);
    QCOMPARE(insertadas.size(), 1);
    QCOMPARE(insertadas.at(0).at(1).toInt(), 1000);
    QCOMPARE(insertadas.at(0).at(2).toInt(), 1999);
    m.fetchMore({});
    QVERIFY(!m.canFetchMore({}));
    QCOMPARE(m.cuenta(), datos::ModeloConjunto::Cuenta::Completa);
    // Column 2 is MVIN_FECHA in the statement above; the model hands out the date as text, with
    // the time included.
    QCOMPARE(m.data(m.index(0, 2)).toString(), u"2026/03/01 08:00:01"_s);
}

void TstConjuntoDatos::grabarTodoONada()
{
    m_db.ejecutar(
        u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (9, 'Ya estaba', 1)"_s);
    // The condition matches no row, so the data set opens empty and knows nothing of the stored id
    // 9. The collision therefore passes its own key check and is found only by the database.
    Par p(m_db, u"SELECT * FROM BODEGA_OPERARIO WHERE BDOP_ID < 0"_s);
    p.conjunto.abrir();
    for (int id : {1, 2, 9}) { // the third collides with a row already stored
        p.conjunto.insertar();
        p.conjunto.asignar(u"BDOP_ID"_s, id);
        p.conjunto.asignar(u"BDOP_NOMBRE"_s, u"Operario %1"_s.arg(id));
        p.conjunto.asignar(u"BODC_COD"_s, 1);
        p.conjunto.publicar();
    }
    // The result is the number of errors. Ids 1 and 2 were acceptable by themselves, yet the table
    // still holds just the old row and the change log keeps all three insertions for another try.
    QCOMPARE(p.conjunto.aplicarCambios(0), 1);
    QCOMPARE(p.errores.size(), 1);
    QVERIFY2(p.errores.first().contains(u"violation of PRIMARY"_s), qPrintable(p.errores.first()));
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM BODEGA_OPERARIO"_s).toInt(), 1);
    QCOMPARE(p.conjunto.cambiosPendientes(), 3);

    // Corrected, the same save goes through whole.
    QVERIFY(p.conjunto.localizar({u"BDOP_ID"_s}, {9}));
    // The edit is left unposted on purpose: aplicarCambios() has to take it along, or id 9 would
    // collide again. The four rows at the end are the old 9 plus 1, 2 and 3.
    p.conjunto.asignar(u"BDOP_ID"_s, 3);
    QCOMPARE(p.conjunto.aplicarCambios(0), 0);
    QCOMPARE(p.conjunto.cambiosPendientes(), 0);
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM BODEGA_OPERARIO"_s).toInt(), 4);
}

void TstConjuntoDatos::cambiadoPorOtro()
{
    m_db.ejecutar(
        u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD) VALUES (5, 'Ana', 1)"_s);
    Par p(m_db, u"SELECT * FROM BODEGA_OPERARIO"_s);
    p.conjunto.abrir();
    // Another station renames her meanwhile.
    bd::Conexion otra;
    // A second connection to the same database plays the other user. Its update is already visible
    // to m_db by the time the data set saves.
    otra.conectar(prueba::Bases::como(m_ruta, prueba::personas::administrador));
    otra.ejecutar(u"UPDATE BODEGA_OPERARIO SET BDOP_NOMBRE = 'Ana María' WHERE BDOP_ID = 5"_s);
    // The data set still remembers 'Ana' as the old value, while the database now says 'Ana
    // María'. The update finds no matching row, and the other user's name must survive.
    p.conjunto.asignar(u"BDOP_NOMBRE"_s, u"Ana Pérez"_s);
    QCOMPARE(p.conjunto.aplicarCambios(0), 1);
    QCOMPARE(p.errores, QStringList{u"Record not found or changed by another user"_s});
    QCOMPARE(m_db.valor(u"SELECT BDOP_NOMBRE FROM BODEGA_OPERARIO WHERE BDOP_ID = 5"_s).toString(),
             u"Ana María"_s);
    // Deleting it is refused the same way.
    p.errores.clear();
    // Drops the refused edit so the deletion is the only pending change. The local row goes back
    // to the stale 'Ana', which is why deleting it fails too.
    p.conjunto.cancelarCambios();
    p.conjunto.borrar();
    QCOMPARE(p.conjunto.aplicarCambios(0), 1);
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM BODEGA_OPERARIO"_s).toInt(), 1);
}

void TstConjuntoDatos::nulosEnLaCondicion()
{
    // In SQL a comparison with NULL using = is never true, so an update that looks for its old
    // values must treat NULLs apart. Row 6 has NULL in BDOP_META and USER_COD, row 7 has values in
    // both: the save must find each of them.
    m_db.ejecutar(
        u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD, BDOP_META, USER_COD) "
        "VALUES (6, 'Luis', 1, NULL, NULL)"_s);
    m_db.ejecutar(
        u"INSERT INTO BODEGA_OPERARIO (BDOP_ID, BDOP_NOMBRE, BODC_COD, BDOP_META, USER_COD) "
        "VALUES (7, 'Luis', 1, 10, 'LUIS')"_s);
    Par p(m_db, u"SELECT * FROM BODEGA_OPERARIO ORDER BY BDOP_ID"_s);
    p.conjunto.abrir();
    p.conjunto.asignar(u"USER_COD"_s, u"LUISITO"_s);
    // Moving on keeps the edit of row 6, which is the current row after opening, so a single save
    // carries one update and one deletion.
    p.conjunto.siguiente();
    p.conjunto.borrar();
    QCOMPARE(p.conjunto.aplicarCambios(0), 0);
    QCOMPARE(m_db.filas(u"SELECT BDOP_ID, USER_COD FROM BODEGA_OPERARIO"_s),
             (QList<QVariantList>{{6, u"LUISITO"_s}}));
}

void TstConjuntoDatos::dineroExacto()
{
    Par p(m_db, u"SELECT * FROM BODEGA_OPERARIO"_s);
    p.conjunto.abrir();
    p.conjunto.insertar();
    p.conjunto.asignar(u"BDOP_ID"_s, 8);
    p.conjunto.asignar(u"BDOP_NOMBRE"_s, u"Meta fina"_s);
    p.conjunto.asignar(u"BODC_COD"_s, 1);
    p.conjunto.asignar(u"BDOP_META"_s, u"1234567890.1235"_s);
    QCOMPARE(p.conjunto.aplicarCambios(0), 0);
    const QVariant v = m_db.valor(u"SELECT BDOP_META FROM BODEGA_OPERARIO WHERE BDOP_ID = 8"_s);
    QCOMPARE(v.value<Dinero>().texto(), u"1234567890.1235"_s);
    // A money value read back locates its row again (no double on the way).
    Par q(m_db, u"SELECT * FROM BODEGA_OPERARIO WHERE BDOP_ID = 8"_s);
    q.conjunto.abrir();
    // Only the name changes, so the old amount serves to find the row: had it lost a digit, the
    // update would match nothing and the save would report an error.
    q.conjunto.asignar(u"BDOP_NOMBRE"_s, u"Meta exacta"_s);
    QCOMPARE(q.conjunto.aplicarCambios(0), 0);
}

void TstConjuntoDatos::erroresDelCliente()
{
    Par p(m_db, u"SELECT * FROM BODEGA_OPERARIO"_s, u"COper"_s);
    p.conjunto.abrir();
    // Required fields: the failure goes to the handler and the post stops silently.
    p.conjunto.insertar();
    p.conjunto.asignar(u"BDOP_ID"_s, 10);
    // The handler answers Abortar, so the caller gets Abortado instead of the original failure.
    // The message names just the first empty required field, the row stays in insertion for the
    // user to finish, and datosError() lists both missing fields.
    QVERIFY_THROWS_EXCEPTION(datos::Abortado, p.conjunto.publicar());
    QCOMPARE(p.errores, QStringList{u"Field 'BDOP_NOMBRE' must have a value"_s});
    QCOMPARE(p.conjunto.estado(), ConjuntoDatos::Estado::Insertando);
    const auto d = p.conjunto.datosError();
    QCOMPARE(d.nombre, u"COper"_s);
    QStringList requeridosNulos;
    for (const auto &c : d.campos)
        if (c.requerido && c.nulo)
            requeridosNulos << c.nombre;
    QCOMPARE(requeridosNulos, (QStringList{u"BDOP_NOMBRE"_s, u"BODC_COD"_s}));
    // The key is the data set's unique index.
    p.conjunto.asignar(u"BDOP_NOMBRE"_s, u"Uno"_s);
    p.conjunto.asignar(u"BODC_COD"_s, 1);
    p.conjunto.publicar();
    // Nothing has been sent to the database yet, so the repeated id 10 is caught among the rows in
    // memory.
    p.conjunto.insertar();
    p.conjunto.asignar(u"BDOP_ID"_s, 10);
    p.conjunto.asignar(u"BDOP_NOMBRE"_s, u"Otro"_s);
    p.conjunto.asignar(u"BODC_COD"_s, 1);
    p.errores.clear();
    QVERIFY_THROWS_EXCEPTION(datos::Abortado, p.conjunto.publicar());
    QCOMPARE(p.errores, QStringList{u"Key violation."_s});
    // A refused post leaves the insertion open; cancelling removes the unfinished row and keeps
    // the one already posted.
    p.conjunto.cancelar();
    QCOMPARE(p.conjunto.filas(), 1);
    // Without a handler the failure reaches the caller as it is.
    Par sin(m_db, u"SELECT * FROM BODEGA_OPERARIO"_s);
    sin.conjunto.alErrorPublicar = nullptr;
    sin.conjunto.abrir();
    sin.conjunto.insertar();
    QVERIFY_THROWS_EXCEPTION(datos::ErrorConjunto, sin.conjunto.publicar());
}

void TstConjuntoDatos::claveTrasEditarYCancelar()
{
    Par p(m_db, u"SELECT * FROM BODEGA_OPERARIO"_s);
    p.conjunto.abrir();
    // agregar() puts each row at the end, so the row numbers given to irA() below are predictable:
    // row 0 starts with id 1 and row 1 with id 2.
    const auto nuevo = [&p](int id) {
        p.conjunto.agregar();
        p.conjunto.asignar(u"BDOP_ID"_s, id);
        p.conjunto.asignar(u"BDOP_NOMBRE"_s, u"Op %1"_s.arg(id));
        p.conjunto.asignar(u"BODC_COD"_s, 1);
        p.conjunto.publicar();
    };
    nuevo(1);
    nuevo(2);
    // A key edited away is free again, and the new one is taken.
    p.conjunto.irA(0);
    // Row 0 goes from id 1 to 3. The keys in use are then 3 and 2, so a new 1 is accepted and a
    // new 3 is refused.
    p.conjunto.asignar(u"BDOP_ID"_s, 3);
    p.conjunto.publicar();
    nuevo(1);
    QVERIFY_THROWS_EXCEPTION(datos::Abortado, nuevo(3));
    QCOMPARE(p.errores, QStringList{u"Key violation."_s});
    p.conjunto.cancelar();
    // An edit cancelled gives the row its key back.
    p.conjunto.irA(1);
    // Id 3 belongs to row 0, so this post fails and the cancel restores 2. The new row with id 2
    // below must then be refused: if the index had lost the old key during the failed edit, a
    // duplicate would slip in.
    p.conjunto.asignar(u"BDOP_ID"_s, 3);
    QVERIFY_THROWS_EXCEPTION(datos::Abortado, p.conjunto.publicar());
    p.conjunto.cancelar();
    QCOMPARE(p.conjunto.valor(u"BDOP_ID"_s).toInt(), 2);
    p.errores.clear();
    QVERIFY_THROWS_EXCEPTION(datos::Abortado, nuevo(2));
    QCOMPARE(p.errores, QStringList{u"Key violation."_s});
    p.conjunto.cancelar();
    // The index still takes a free key after the failures. The four rows are 3, 2, 1 and 4.
    nuevo(4);
    QCOMPARE(p.conjunto.filas(), 4);
}

void TstConjuntoDatos::maestroDetalle()
{
    // A count header and its lines, stored together under the header's new id.
    Par cab(m_db, u"SELECT * FROM BODEGA_CONTROL_CONTEO WHERE BCCN_ID = ?"_s, u"CConteo"_s);
    Par det(m_db, u"SELECT * FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCN_ID = ?"_s, u"CConteodet"_s);
    // No header has id 0 yet, so both data sets open empty. The detail gets no parameter of its
    // own: the link made below supplies it from the header.
    cab.conjunto.setParametros({0});
    cab.conjunto.agregarDetalle(&det.conjunto, {u"BCCN_ID"_s}, {u"BCCN_ID"_s});
    cab.conjunto.abrir();
    det.conjunto.abrir();
    cab.conjunto.insertar();
    cab.conjunto.asignar(u"BCCN_ID"_s, 0);
    cab.conjunto.asignar(u"BODC_COD"_s, 1);
    cab.conjunto.asignar(u"BCCN_FECHA"_s, QDate(2026, 3, 31));
    for (int item : {1, 2, 3}) { // the third code is too long for its column: the save fails
        det.conjunto.insertar();
        det.conjunto.asignar(u"BCCD_ITEM"_s, item);
        det.conjunto.asignar(u"BCCD_CODIGO"_s,
                             item == 3 ? QString(51, u'9') : u"LAV00000000%1"_s.arg(item));
        det.conjunto.publicar();
    }
    QCOMPARE(cab.conjunto.valor(u"BCCN_ID"_s).toInt(), 0);
    // The lines were entered while the header had the provisional id 0. Changing it just before
    // the save must carry all of them over to 77.
    cab.conjunto.asignar(u"BCCN_ID"_s, 77);
    QVERIFY(cab.conjunto.aplicarCambios(0) > 0);
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s).toInt(), 0);
    QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET"_s).toInt(), 0);
    // The master's count includes its detail: one header and three lines. The header was valid,
    // but it is not stored without its lines.
    QCOMPARE(cab.conjunto.cambiosPendientes(), 4);

    QVERIFY(cab.errores.first().contains(u"truncation"_s));
    // The failure of a line arrived in the master's list, because the save was started there.
    // Correcting the line and saving the master again stores everything.
    QVERIFY(det.conjunto.localizar({u"BCCD_ITEM"_s}, {3}));
    det.conjunto.asignar(u"BCCD_CODIGO"_s, u"LAV000000003"_s);
    QCOMPARE(cab.conjunto.aplicarCambios(0), 0);
    QCOMPARE(m_db.filas(u"SELECT BCCN_ID, BCCD_ITEM FROM BODEGA_CONTROL_CONTEO_DET ORDER BY 2"_s),
             (QList<QVariantList>{{77, 1}, {77, 2}, {77, 3}}));
    QCOMPARE(cab.conjunto.cambiosPendientes(), 0);
}

void TstConjuntoDatos::borrarMaestroConDetalles()
{
    m_db.ejecutar(u"INSERT INTO BODEGA_CONTROL_CONTEO (BCCN_ID, BODC_COD) VALUES (5, 1)"_s);
    m_db.ejecutar(
        u"INSERT INTO BODEGA_CONTROL_CONTEO_DET (BCCN_ID, BCCD_ITEM, BCCD_CODIGO) VALUES (5, 1, 'X')"_s);
    // The order matters: the refused deletion leaves the stored rows as they were, and the second
    // round needs them to delete.
    for (bool cascada : {false, true}) {
        Par cab(m_db, u"SELECT * FROM BODEGA_CONTROL_CONTEO WHERE BCCN_ID = 5"_s);
        Par det(m_db, u"SELECT * FROM BODEGA_CONTROL_CONTEO_DET WHERE BCCN_ID = ?"_s);
        cab.proveedor.setBorrarEnCascada(cascada);
        cab.conjunto.agregarDetalle(&det.conjunto, {u"BCCN_ID"_s}, {u"BCCN_ID"_s});
        cab.conjunto.abrir();
        det.conjunto.abrir();
        QCOMPARE(det.conjunto.filas(), 1);
        if (!cascada) {
            // The refusal comes from borrar() itself, before any save, and the header stays in the
            // data set.
            QVERIFY_THROWS_EXCEPTION(datos::Abortado, cab.conjunto.borrar());
            QCOMPARE(cab.errores, QStringList{u"Cannot delete master record with details"_s});
            QCOMPARE(cab.conjunto.filas(), 1);
            continue;
        }
        cab.conjunto.borrar();
        QCOMPARE(cab.conjunto.aplicarCambios(0), 0);
        QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO_DET"_s).toInt(), 0);
        QCOMPARE(m_db.valor(u"SELECT COUNT(*) FROM BODEGA_CONTROL_CONTEO"_s).toInt(), 0);
    }
}

void TstConjuntoDatos::consultaLibre()
{
    QObject ventana;
    datos::ConsultaLibre libre(&m_db, &ventana);
    QCOMPARE(
        libre.valor(u"SELECT BODC_NOMBRE FROM BODEGA_CONTROL WHERE BODC_COD = ?"_s, {1}).toString(),
        u"Recepción"_s);
    // A query that finds no row gives an invalid QVariant, not an exception, so callers can tell a
    // missing row by isValid().
    QVERIFY(!libre.valor(u"SELECT BODC_NOMBRE FROM BODEGA_CONTROL WHERE BODC_COD = ?"_s, {99})
                 .isValid());
    QCOMPARE(libre.primeraFila(u"SELECT COUNT(*), MAX(MVIN_ID) FROM MOVIMIENTO_INVENTARIO"_s),
             (QVariantList{2500, 2500}));
    QVERIFY(!libre.CBorrar.abierto()); // closed again after each use
}

void TstConjuntoDatos::manejadorDeCambioQueReabre()
{
    // A window's handler may save and reopen the data set while it runs: the field name it
    // was handed must outlive the fields the reopening rebuilds.
    Par p(m_db, u"SELECT * FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID = ?"_s);
    // Ids begin at 1, so the data set opens empty. The inserted row is never saved, which keeps
    // the table at its 2500 rows.
    p.conjunto.setParametros({0});
    p.conjunto.abrir();
    p.conjunto.insertar();
    QStringList vistos;
    // The name is read only after the reopening: if campo referred to storage inside the old
    // fields, it would dangle here. The single entry in vistos also shows that reopening does not
    // call the handler again.
    p.conjunto.alCambiarCampo = [&vistos](ConjuntoDatos &c, const QString &campo) {
        c.cerrar();
        c.abrir();
        vistos << campo;
    };
    p.conjunto.asignar(u"MVIN_CODIGO"_s, u"LAV000000001"_s);
    QCOMPARE(vistos, QStringList{u"MVIN_CODIGO"_s});
}

QTEST_GUILESS_MAIN(TstConjuntoDatos)
#include "tst_conjuntodatos.moc"
