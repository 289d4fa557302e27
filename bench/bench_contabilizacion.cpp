// Posting stored documents through the inventory module (local and NIIF phase, the
// interface and year checks of the client) against the bare calls of the same two posting
// procedures in the same run (both in one transaction, as the module posts), alternating in
// blocks of the same documents.
//
//   bench_contabilizacion [documents] [block]   (default 10000 500)

#include "base/nucleo/dm.h"
#include "contabilidad/reglas/dminv.h"
#include "prueba/entornoprueba.h"
#include "prueba/grabadora.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QTextStream out(stdout);

/// One bare posting procedure call in the posting's transaction: the voucher it wrote.
int directo(bd::Transaccion &t, const QString &sql, const QVariantList &valores)
{
    bd::Sentencia s(t.conexion(), sql);
    s.ejecutar(t, valores);
    const int comprobante = s.siguiente() ? s.valor(2).toInt() : 0;
    s.cerrar();
    return comprobante;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int documentos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10'000;
    const int bloque = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 500;
    prueba::Bases bases;
    prueba::instalarEn(bases.carpeta());
    const QString ruta = bases.compania();
    bd::Conexion db;
    db.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    db.ejecutar(u"INSERT INTO INTERFACES (INTE_ID, INTE_AREA, INTE_NOMBRE, "
                "TIDO_COD, PREF_PRE) VALUES (1, 'I', 'Entradas', 11, '0000')"_s);
    db.ejecutar(u"EXECUTE BLOCK AS BEGIN "
                "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
                "CUEN_NATURALEZA) VALUES (1, 'L', 'COSTO', '143505', 'D'); "
                "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
                "CUEN_NATURALEZA) VALUES (1, 'L', 'IVA', '240802', 'D'); "
                "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
                "CUEN_NATURALEZA) VALUES (1, 'L', 'TOTAL', '220505', 'C'); "
                "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
                "CUEN_NATURALEZA) VALUES (1, 'N', 'COSTO', '1435', 'D'); "
                "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
                "CUEN_NATURALEZA) VALUES (1, 'N', 'IVA', '2408', 'D'); "
                "INSERT INTO INTERFACES_CUENTAS (INTE_ID, CUEN_LIBRO, CUEN_CONCEPTO, CUEN_CUENTA, "
                "CUEN_NATURALEZA) VALUES (1, 'N', 'TOTAL', '2205', 'C'); END"_s);
    db.ejecutar(u"EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= N) DO "
                "BEGIN INSERT INTO DOCUMENTOS_CONTABLES (TIDO_COD, DOCO_IDDOC, DOCO_FECHA) VALUES "
                "(11, :I, CURRENT_DATE); "
                "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
                "DCVA_VALOR) VALUES (11, :I, 'COSTO', 100 + :I); "
                "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
                "DCVA_VALOR) VALUES (11, :I, 'IVA', 19); "
                "INSERT INTO DOCUMENTOS_CONTABLES_VALORES (TIDO_COD, DOCO_IDDOC, DCVA_CONCEPTO, "
                "DCVA_VALOR) VALUES (11, :I, 'TOTAL', 119 + :I); I = I + 1; END END"_s,
                {documentos});
    db.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '20000101' WHERE "
                "CONF_MODULO = 'CONTABILIDAD' AND CONF_PROPIEDAD = 'FECHA DE "
                "BLOQUEO'"_s);
    db.ejecutar(u"UPDATE CONFIGURACION SET CONF_VALOR = '2000' WHERE "
                "CONF_PROPIEDAD = 'ANO BALANCE DE APERTURA NIIF'"_s);

    prueba::Grabadora g;
    Tfdm dm(g);
    dm.Tramvel.conectar(prueba::Bases::como(ruta, prueba::personas::administrador));
    dm.cargue_configuracion();
    TfdmInv inv(dm);
    const QDate hoy = QDate::currentDate();

    // Warm-up: both paths once over the first block.
    for (int id = 1; id <= std::min(bloque, documentos); ++id)
        inv.contabilice_entrada(id, 1, hoy);

    // Each block is posted by both paths, the module first in even blocks and the bare calls
    // first in odd ones, so that neither always finds the other's vouchers to replace.
    qint64 modulo = 0, desnudo = 0;
    QElapsedTimer r;
    const auto porModulo = [&](int desde, int hasta) {
        r.start();
        for (int id = desde; id <= hasta; ++id) {
            if (inv.contabilice_entrada(id, 1, hoy) == 0 || !dm.contabilizado) {
                out << "no se contabilizó el documento " << id << "\n";
                std::exit(1);
            }
        }
        modulo += r.nsecsElapsed();
    };
    const auto directas = [&](int desde, int hasta) {
        r.start();
        for (int id = desde; id <= hasta; ++id) {
            // Both phases in one read-write transaction, committed once, as the module does.
            bd::Transaccion t(dm.Tramvel);
            const int local = directo(t, u"SELECT * FROM CONTABIL_ENTRADA(?, ?)"_s, {id, 1});
            directo(t, u"SELECT * FROM CONTABIL_ENTRADA_NIIF(?, ?, ?)"_s, {id, 1, local});
            t.confirmar();
        }
        desnudo += r.nsecsElapsed();
    };
    for (int desde = 1, n = 0; desde <= documentos; desde += bloque, ++n) {
        const int hasta = std::min(documentos, desde + bloque - 1);
        if (n % 2 == 0) {
            porModulo(desde, hasta);
            directas(desde, hasta);
        } else {
            directas(desde, hasta);
            porModulo(desde, hasta);
        }
    }
    const int vouchers = db.valor(u"SELECT COUNT(*) FROM COMPROBANTES"_s).toInt();
    out << u"%1 documentos, locales y NIIF; %2 comprobantes al final\n"_s.arg(documentos)
               .arg(vouchers);
    out << u"módulo: %1 s (%2 ms por documento)\n"_s.arg(modulo / 1e9, 0, 'f', 2)
               .arg(modulo / 1e6 / documentos, 0, 'f', 3);
    out << u"llamadas directas: %1 s (%2 ms por documento)\n"_s.arg(desnudo / 1e9, 0, 'f', 2)
               .arg(desnudo / 1e6 / documentos, 0, 'f', 3);
    out << u"razón módulo / directas: %1 (meta: a lo sumo 1.2)\n"_s.arg(
        double(modulo) / double(desnudo), 0, 'f', 2);
    return 0;
}
