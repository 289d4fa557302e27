#include "instalador/historia.h"

#include "base/bd/errorbd.h"

#include <QHash>
#include <QMap>
#include <QRandomGenerator>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace instalador {

namespace {

constexpr int kFilasPorTransaccion = 10000;
const char *const kMotivos[] = {"Empaque dañado", "Error de despacho", "Revisión de calidad"};

struct Punto
{
    int cod = 0;
    bool entrada = false, salida = false, operario = false, documento = false, vehiculo = false;
    QList<int> operarios;
};

struct Paso
{
    int punto; // index into the chain
    bool entrada;
};

struct Movimiento
{
    qint64 t;        // msecs since epoch
    qint32 unidad;   // index of the unit
    qint32 operario; // 0 = none
    qint16 punto;    // index into the chain
    qint16 vehiculo; // index into the vehicles, -1 = none
    qint32 viaje;    // index into the trips, -1 = none
    bool entrada;
    bool devolucion;
};

struct Viaje
{
    QDate fecha;
    int vehiculo;
    int id = 0;
    QMap<int, int> despachado; // article index -> units
};

QList<Punto> leerCadena(bd::Conexion &db)
{
    QList<Punto> cadena;
    QHash<int, int> indice;
    const auto puntos =
        db.filas(u"SELECT BODC_COD, BODC_ENTRADA, BODE_SALIDA, BODC_OPERARIO, BODC_DOCUMENTO, "
                 "BODC_VEHICULO FROM BODEGA_CONTROL ORDER BY BODC_ORDEN, BODC_COD"_s);
    for (const QVariantList &f : puntos) {
        auto si = [&](int col) { return f.at(col).toString() == u"S"_s; };
        indice.insert(f.at(0).toInt(), int(cadena.size()));
        cadena.append({f.at(0).toInt(), si(1), si(2), si(3), si(4), si(5), {}});
    }
    const auto operarios =
        db.filas(u"SELECT BDOP_ID, BODC_COD FROM BODEGA_OPERARIO ORDER BY BDOP_ID"_s);
    for (const QVariantList &f : operarios) {
        const auto it = indice.constFind(f.at(1).toInt());
        if (it != indice.constEnd())
            cadena[*it].operarios.append(f.at(0).toInt());
    }
    return cadena;
}

QStringList leerColumna(bd::Conexion &db, const QString &sql)
{
    QStringList valores;
    for (const QVariantList &f : db.filas(sql))
        valores.append(f.at(0).toString());
    return valores;
}

/// The longest route a unit can take along the chain: entries where allowed, and an exit
/// wherever one is allowed and the route rules let the unit leave (after an entry at that
/// point when it never left any point, or straight after leaving the point before).
QList<Paso> rutaCompleta(const QList<Punto> &cadena)
{
    QList<Paso> ruta;
    int alcanzado = -1; // furthest point with any movement
    int ultimaSalida = -1;
    for (int k = 0; k < cadena.size(); ++k) {
        const Punto &p = cadena.at(k);
        bool entro = false;
        if (p.entrada && alcanzado == k - 1) {
            ruta.append({k, true});
            alcanzado = k;
            entro = true;
        }
        const bool puedeSalir =
            k > 0 && p.salida && (ultimaSalida == -1 ? entro : ultimaSalida == k - 1);
        if (puedeSalir) {
            ruta.append({k, false});
            alcanzado = k;
            ultimaSalida = k;
        }
        if (alcanzado != k)
            break;
    }
    return ruta;
}

QVariant nulo()
{
    return QVariant(QMetaType::fromType<QString>());
}
QVariant enteroNulo()
{
    return QVariant(QMetaType::fromType<int>());
}

} // namespace

ResultadoHistoria generarHistoria(bd::Conexion &db, const ParametrosHistoria &p)
{
    const QList<Punto> cadena = leerCadena(db);
    const QList<Paso> ruta = rutaCompleta(cadena);
    if (ruta.isEmpty())
        throw std::invalid_argument("La cadena de puntos de control no permite ningún "
                                    "movimiento (ningún punto de orden 1 admite entradas).");
    const QStringList articulos =
        leerColumna(db, u"SELECT ARTI_COD FROM ARTICULO ORDER BY ARTI_COD"_s);
    if (articulos.isEmpty())
        throw std::invalid_argument("La compañía no tiene artículos.");
    QStringList vehiculos = leerColumna(db, u"SELECT VEHI_COD FROM VEHICULOS ORDER BY VEHI_COD"_s);
    vehiculos.removeIf([](const QString &v) { return v.size() > 8; });
    const bool hayPuntoVehiculo = std::any_of(
        ruta.begin(), ruta.end(), [&](const Paso &s) { return cadena.at(s.punto).vehiculo; });
    if (hayPuntoVehiculo && vehiculos.isEmpty())
        throw std::invalid_argument("Hay puntos de vehículo y ningún vehículo de hasta 8 "
                                    "caracteres.");
    const QStringList conductores = leerColumna(
        db, u"SELECT TERC_NIT FROM TERCEROS WHERE TERC_CONDUCTOR = 'S' ORDER BY TERC_NIT"_s);
    const QStringList clientes = leerColumna(db,
                                             u"SELECT TERC_NIT FROM TERCEROS WHERE TERC_CLIE = 'S' "
                                             "ORDER BY TERC_NIT"_s);

    QRandomGenerator azar(p.semilla);
    const qint64 t0 = p.desde.toMSecsSinceEpoch();
    const qint64 t1 = p.hasta.toMSecsSinceEpoch();
    if (t1 <= t0)
        throw std::invalid_argument("El periodo de la historia está vacío.");
    const qint64 minuto = 60'000;

    // Units walk a prefix of the route, starting at random moments of the period (up to
    // its end: a walk that would pass it stops there, so the last movements are recent at
    // any hour of the day).
    std::vector<Movimiento> movs;
    movs.reserve(size_t(p.movimientos));
    std::vector<qint16> articuloDeUnidad;
    while (qint64(movs.size()) < p.movimientos) {
        const qint32 unidad = qint32(articuloDeUnidad.size());
        articuloDeUnidad.push_back(qint16(azar.bounded(int(articulos.size()))));
        qint64 t = t0 + qint64(azar.generateDouble() * double(t1 - t0));
        const int pasos = 1 + azar.bounded(int(ruta.size()));
        int ultimo = -1;
        for (int i = 0; i < pasos && qint64(movs.size()) < p.movimientos; ++i) {
            const Paso &s = ruta.at(i);
            const Punto &pt = cadena.at(s.punto);
            Movimiento m{t, unidad, 0, qint16(s.punto), -1, -1, s.entrada, false};
            if (s.entrada && !pt.operarios.isEmpty())
                m.operario = pt.operarios.at(azar.bounded(int(pt.operarios.size())));
            if (pt.vehiculo)
                m.vehiculo = qint16(azar.bounded(int(std::min<qsizetype>(2, vehiculos.size()))));
            movs.push_back(m);
            ultimo = s.punto;
            t += (5 + azar.bounded(175)) * minuto;
            if (t > t1)
                break;
        }
        // Now and then the point that holds the unit sends it back to the one before.
        if (ultimo > 0 && t <= t1 && qint64(movs.size()) < p.movimientos && azar.bounded(100) < 3) {
            const Punto &anterior = cadena.at(ultimo - 1);
            Movimiento m{t, unidad, 0, qint16(ultimo - 1), -1, -1, true, true};
            if (!cadena.at(ultimo).operarios.isEmpty())
                m.operario = cadena.at(ultimo).operarios.first();
            if (anterior.vehiculo)
                m.vehiculo = 0;
            movs.push_back(m);
        }
    }
    std::sort(movs.begin(), movs.end(), [](const Movimiento &a, const Movimiento &b) {
        return a.t < b.t;
    });

    // Exits at vehicle points travel on trips: one trip a day for each vehicle used.
    std::vector<Viaje> viajes;
    QMap<QPair<QDate, int>, int> viajeDe;
    for (Movimiento &m : movs) {
        if (m.entrada || !cadena.at(m.punto).vehiculo)
            continue;
        const QDate dia = QDateTime::fromMSecsSinceEpoch(m.t).date();
        const auto clave = qMakePair(dia, int(m.vehiculo));
        auto it = viajeDe.find(clave);
        if (it == viajeDe.end()) {
            it = viajeDe.insert(clave, int(viajes.size()));
            viajes.push_back({dia, m.vehiculo, 0, {}});
        }
        m.viaje = *it;
        viajes[size_t(*it)].despachado[articuloDeUnidad[size_t(m.unidad)]] += 1;
    }

    ResultadoHistoria r;
    r.unidades = qint64(articuloDeUnidad.size());

    // Trips and their remissions: every trip but the newest is closed with a remission
    // that matches what it dispatched; the newest stays open, one unit short. A closed trip
    // takes no exits nor remissions, so trips are stored open and closed once their exits
    // are in, as the exit window does.
    if (!viajes.empty()) {
        if (clientes.isEmpty())
            throw std::invalid_argument("Hay viajes de despacho y ningún cliente en TERCEROS.");
        int revtId = db.valor(u"SELECT COALESCE(MAX(REVT_ID), 0) FROM REMISIONES_VENTA"_s).toInt();
        // Numbers are six-digit texts under the default prefix, after the ones in use.
        int numeroRemision = db.valor(u"SELECT MAX(REVT_NUMERO) FROM "
                                      "REMISIONES_VENTA WHERE PREF_PRE = '0000'"_s)
                                 .toString()
                                 .toInt();
        bd::Transaccion t(db);
        bd::Sentencia id(db, u"EXECUTE PROCEDURE CAMBIE_ID_VIAJED"_s);
        bd::Sentencia viaje(
            db,
            u"INSERT INTO VIAJES_DESPACHO (VIDE_ID, VIDE_VEHICULO, VIDE_VIAJE, VIDE_FECHA, "
            "VIDE_ABIERTO, VIDE_CONDUCTOR, VIDE_REMISIONES) VALUES (?, ?, 1, ?, ?, ?, ?)"_s);
        bd::Sentencia remision(
            db,
            u"INSERT INTO REMISIONES_VENTA (REVT_ID, PREF_PRE, REVT_NUMERO, REVT_FECHA, "
            "TERC_NIT) VALUES (?, '0000', ?, ?, ?)"_s);
        bd::Sentencia linea(
            db,
            u"INSERT INTO REMISIONES_VENTA_DETALLE (REVT_ID, RVDE_ITEM, ARTI_COD, RVDE_DESC, "
            "RVDE_CANT, RVDE_UNIDAD) VALUES (?, ?, ?, ?, ?, 'UND')"_s);
        bd::Sentencia enlace(
            db,
            u"INSERT INTO VIAJES_DESPACHO_REMISIONES (VIDE_ID, VIDR_ITEM, VIDR_IDREM) "
            "VALUES (?, 1, ?)"_s);
        bd::Sentencia desc(db, u"SELECT ARTI_DES FROM ARTICULO WHERE ARTI_COD = ?"_s);
        QHash<int, QString> descripciones;
        for (size_t i = 0; i < viajes.size(); ++i) {
            Viaje &v = viajes[i];
            const bool abierto = p.dejarViajeAbierto && i + 1 == viajes.size();
            id.ejecutar(t);
            id.siguiente();
            v.id = id.valor(0).toInt();
            ++revtId;
            const QString numero = QString::number(++numeroRemision).rightJustified(6, u'0');
            viaje.ejecutar(t,
                           {v.id,
                            vehiculos.at(v.vehiculo),
                            v.fecha,
                            u"S"_s,
                            conductores.isEmpty()
                                ? nulo()
                                : QVariant(conductores.at(azar.bounded(int(conductores.size())))),
                            u"0000"_s + numero});
            remision.ejecutar(
                t, {revtId, numero, v.fecha, clientes.at(azar.bounded(int(clientes.size())))});
            int item = 0;
            for (auto it = v.despachado.cbegin(); it != v.despachado.cend(); ++it) {
                const QString &art = articulos.at(it.key());
                if (!descripciones.contains(it.key())) {
                    desc.ejecutar(t, {art});
                    descripciones.insert(it.key(),
                                         desc.siguiente() ? desc.valor(0).toString() : QString());
                    desc.cerrar();
                }
                // The open trip's remission asks for one unit more than it carries yet.
                const int cantidad = it.value() + (abierto && item == 0 ? 1 : 0);
                linea.ejecutar(t, {revtId, ++item, art, descripciones.value(it.key()), cantidad});
            }
            enlace.ejecutar(t, {v.id, revtId});
            ++r.remisiones;
        }
        t.confirmar();
        r.viajes = int(viajes.size());
    }

    // Movement ids come from the same generator as the scanning windows' ids, reserved as
    // one block.
    const qint64 total = qint64(movs.size());
    const qint64 ultimoId =
        db.valor(u"SELECT GEN_ID(GEN_MVIN_ID, %1) FROM RDB$DATABASE"_s.arg(total)).toLongLong();
    qint64 siguienteId = ultimoId - total + 1;
    // Serial suffixes follow the ids already used, so codes never repeat across runs.
    const qint64 baseSerie = siguienteId;
    // A schema before version 5 tells a return by its reason alone.
    const bool conMarca = db.valor(u"SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                   "RDB$RELATION_NAME = 'MOVIMIENTO_INVENTARIO' AND "
                                   "RDB$FIELD_NAME = 'MVIN_DEVOLUCION'"_s)
                              .toInt() > 0;
    bd::Sentencia insertar(
        db,
        u"INSERT INTO MOVIMIENTO_INVENTARIO (MVIN_ID, BODC_COD, BDOP_ID, MVIN_FECHA, "
        "MVIN_VEHICULO, MVIN_NRODOC, MVIN_CODIGO, MVIN_ARTICULO, MVIN_ENTRADA, "
        "MVIN_MOTIVODEV, MVIN_VIAJE%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)"_s.arg(
            conMarca ? u", MVIN_DEVOLUCION"_s : QString(), conMarca ? u", ?"_s : QString()));
    size_t i = 0;
    while (i < movs.size()) {
        bd::Transaccion t(db);
        const size_t fin = std::min(movs.size(), i + kFilasPorTransaccion);
        for (; i < fin; ++i) {
            const Movimiento &m = movs[i];
            const Punto &pt = cadena.at(m.punto);
            const QString &art = articulos.at(articuloDeUnidad[size_t(m.unidad)]);
            QVariantList valores{
                siguienteId++,
                pt.cod,
                m.operario ? QVariant(m.operario) : enteroNulo(),
                QDateTime::fromMSecsSinceEpoch(m.t),
                m.vehiculo >= 0 ? QVariant(vehiculos.at(m.vehiculo)) : nulo(),
                m.entrada && pt.documento && !m.devolucion
                    ? QVariant(u"EN-%1"_s.arg(m.unidad % 9000 + 1000))
                    : nulo(),
                art + QString::number(baseSerie + m.unidad).rightJustified(9, u'0'),
                art,
                m.entrada ? u"S"_s : u"N"_s,
                m.devolucion ? QVariant(QString::fromUtf8(kMotivos[m.unidad % 3])) : nulo(),
                m.viaje >= 0 ? QVariant(viajes[size_t(m.viaje)].id) : enteroNulo()};
            if (conMarca)
                valores << (m.devolucion ? u"S"_s : u"N"_s);
            insertar.ejecutar(t, valores);
        }
        t.confirmar();
    }
    if (!viajes.empty()) {
        bd::Transaccion t(db);
        bd::Sentencia cerrar(db,
                             u"UPDATE VIAJES_DESPACHO SET VIDE_ABIERTO = 'N' WHERE VIDE_ID = ?"_s);
        for (size_t k = 0; k < viajes.size(); ++k)
            if (!(p.dejarViajeAbierto && k + 1 == viajes.size()))
                cerrar.ejecutar(t, {viajes[k].id});
        t.confirmar();
    }
    r.movimientos = total;
    return r;
}

} // namespace instalador
