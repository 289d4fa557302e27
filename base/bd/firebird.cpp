/*
 * Runs SQL on Firebird through its C client library and turns rows into Qt values. A Conexion
 * holds the attachment, a Transaccion is started on it, and a Sentencia, once prepared, is
 * executed inside a transaction and then read row by row. Statements and transactions reach into
 * the connection's private state, so the connection must outlive them. When a network failure
 * marks it as cut, the next transaction attaches again, and a changed generation number tells
 * statements to prepare themselves anew.
 */
#include "base/bd/firebird.h"

#include "base/bd/estadofb.h"
#include "base/comun/dinero.h"

#include <QDateTime>

#include <cstring>
#include <string_view>

using namespace Qt::StringLiterals;

namespace bd {

using detalle::fallo;
using detalle::lanzar;
using detalle::tipoEstado;

namespace {

const QDate kOrigenFechas(1858, 11, 17); // ISC_DATE counts days from here

/// Texts travel as ISO8859_1. A character that Latin-1 cannot hold is refused here with a
/// clear message instead of reaching the database as '?'.
QByteArray aLatin1(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto.at(i).unicode() <= 0xFF)
            continue;
        // The whole character: an emoji is a pair of UTF-16 units, and half of it names
        // nothing.
        const bool par = texto.at(i).isHighSurrogate() && i + 1 < texto.size() &&
                         texto.at(i + 1).isLowSurrogate();
        throw bd::ErrorBD(
            u"El texto \"%1\" contiene el carácter \"%2\", que la "
            "base de datos no puede guardar."_s.arg(texto, texto.mid(i, par ? 2 : 1)));
    }
    return texto.toLatin1();
}

// Allocates a zeroed descriptor area with room for n columns or parameters. sqln tells the library
// that capacity, and the library answers in sqld how many it needs. The memory comes from calloc,
// so it must be released with std::free, not delete.
XSQLDA *nuevoSqlda(int n)
{
    auto *s = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    s->version = SQLDA_VERSION1;
    s->sqln = short(n);
    return s;
}

// Bytes one value takes in its buffer. The lowest bit of sqltype only says that nulls are allowed,
// so it is masked off. A VARYING value has a two-byte length in front: a sqllen of 20 needs 22
// bytes.
int tamanoDato(const XSQLVAR &v)
{
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
        return v.sqllen;
    case SQL_VARYING:
        return v.sqllen + 2;
    case SQL_SHORT:
        return 2;
    case SQL_LONG:
    case SQL_FLOAT:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
        return 4;
    case SQL_BOOLEAN:
        return 1;
    default:
        return 8; // INT64, DOUBLE, D_FLOAT, TIMESTAMP, BLOB and ARRAY ids
    }
}

// The Qt type a column is announced with; convertir gives its nulls the same type. For texts,
// subtype 1 is the OCTETS character set, hence bytes; for blobs, subtype 1 is text. Integers with
// a negative scale are decimals and become Dinero.
QMetaType tipoDe(const XSQLVAR &v)
{
    switch (v.sqltype & ~1) {
    case SQL_TEXT:
    case SQL_VARYING:
        return v.sqlsubtype == 1 ? QMetaType::fromType<QByteArray>()
                                 : QMetaType::fromType<QString>();
    case SQL_SHORT:
    case SQL_LONG:
        return v.sqlscale < 0 ? QMetaType::fromType<Dinero>() : QMetaType::fromType<int>();
    case SQL_INT64:
        return v.sqlscale < 0 ? QMetaType::fromType<Dinero>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType::fromType<double>();
    case SQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case SQL_BLOB:
        return v.sqlsubtype == 1 ? QMetaType::fromType<QString>()
                                 : QMetaType::fromType<QByteArray>();
    case SQL_BOOLEAN:
        return QMetaType::fromType<bool>();
    default:
        return QMetaType::fromType<QByteArray>();
    }
}

QDate fechaDe(ISC_DATE d)
{
    return kOrigenFechas.addDays(d);
}

// ISC_TIME counts ten-thousandths of a second and QTime goes down to milliseconds, so the last
// digit is dropped: 123456 becomes 12345 ms, that is 00:00:12.345.
QTime horaDe(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

ISC_DATE iscFecha(const QDate &d)
{
    return ISC_DATE(kOrigenFechas.daysTo(d));
}

ISC_TIME iscHora(const QTime &t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

} // namespace

// --- Conexion ---------------------------------------------------------------------------

struct Conexion::Privado
{
    // Statements keep this field's address, not its value, so a re-attach reaches them by changing
    // it in place.
    isc_db_handle db = 0;
    Credenciales credenciales;
    // Number of the current attachment. It changes with each successful attach, which is how a
    // statement notices that its handle belongs to an earlier one.
    quint64 generacion = 0;
    /// The server went away under this attachment: the next transaction attaches again.
    bool cortada = false;
    /// The next commit of a read-write transaction lands and then loses its answer
    /// (perderRespuestaDelProximoCommit).
    bool perderRespuesta = false;

    void adjuntar(const Credenciales &c, int esperaSegundos);
};

namespace {

/// Seconds a re-attach waits for the server to answer: a host that dropped off the network
/// must not hold the window for the client library's three minutes.
constexpr int kEsperaReconexion = 10;

/// A failure of an established attachment. When the server is gone, the attachment is
/// marked so that the next transaction attaches again, and the failure says the session
/// lost its server (not the first connection's "host not found").
[[noreturn]] void fallar(Conexion::Privado *c, const ISC_STATUS *estado, const QString &sql = {})
{
    if (c && tipoEstado(estado) == ErrorBD::Tipo::Red) {
        c->cortada = true;
        throw ErrorBD::deFirebird(detalle::textoEstado(estado),
                                  long(estado[1]),
                                  int(isc_sqlcode(estado)),
                                  sql,
                                  ErrorBD::Tipo::ConexionPerdida);
    }
    lanzar(estado, sql);
}

} // namespace

namespace {
// Counted over all connections, from 1, so 0 stands for never attached and two attachments do not
// share a number.
quint64 siguienteGeneracion()
{
    static quint64 n = 0;
    return ++n;
}
} // namespace

Conexion::Conexion()
    : m_d(std::make_unique<Privado>())
{
}

Conexion::~Conexion()
{
    desconectar();
}

void conexionesAlCuidadoDelPrograma()
{
    // The library asks its "confirmation" callbacks before a shutdown caused by a signal
    // (from a thread of its own); any non-zero answer cancels that shutdown.
    static const bool registrada = [] {
        ISC_STATUS_ARRAY estado;
        fb_shutdown_callback(
            estado,
            [](const int razon, const int, void *) { return razon == fb_shutrsn_signal ? 1 : 0; },
            fb_shut_confirmation,
            nullptr);
        return !fallo(estado);
    }();
    Q_UNUSED(registrada);
}

// The old attachment goes first, so a failed attach leaves the object disconnected rather than on
// its former database. A wait of 0 sends no timeout item, and the library's own applies.
void Conexion::conectar(const Credenciales &c)
{
    desconectar();
    m_d->adjuntar(c, 0);
}

// Attaches with the given credentials and updates the state only after success, so a failed
// attempt from reanudar keeps cortada set and can be repeated.
void Conexion::Privado::adjuntar(const Credenciales &c, int esperaSegundos)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto texto = [&dpb](char item, const QByteArray &valor) {
        if (valor.size() > 255)
            throw bd::ErrorBD(u"El usuario, la clave o la ruta exceden 255 caracteres."_s);
        dpb.append(item);
        dpb.append(char(valor.size()));
        dpb.append(valor);
    };
    texto(isc_dpb_user_name, c.usuario.toUtf8());
    texto(isc_dpb_password, c.clave.toUtf8());
    // Must match aLatin1 and the fromLatin1 calls below: with another connection character set,
    // accented letters would be misread both ways.
    texto(isc_dpb_lc_ctype, "ISO8859_1");
    if (!c.rol.isEmpty())
        texto(isc_dpb_sql_role_name, c.rol.toUtf8());
    if (esperaSegundos > 0) {
        // Item, length 4, then the seconds lowest byte first: 10 goes out as 0A 00 00 00.
        dpb.append(char(isc_dpb_connect_timeout));
        dpb.append(char(4));
        for (int i = 0; i < 4; ++i)
            dpb.append(char((esperaSegundos >> (8 * i)) & 0xFF));
    }
    const QByteArray ruta = c.baseDatos.toUtf8();
    ISC_STATUS_ARRAY estado;
    if (isc_attach_database(estado,
                            short(ruta.size()),
                            ruta.constData(),
                            &db,
                            short(dpb.size()),
                            dpb.constData())) {
        db = 0;
        lanzar(estado);
    }
    credenciales = c;
    generacion = siguienteGeneracion();
    cortada = false;
}

// Attaches again if the connection is marked as cut, else does nothing. Transaccion calls it
// before starting, so recovery happens between transactions and not inside one, whose uncommitted
// work is lost with the attachment.
void Conexion::reanudar()
{
    if (!m_d->cortada)
        return;
    if (m_d->db) {
        // The old attachment is dead: the library only lets go of its handle.
        ISC_STATUS_ARRAY estado;
        isc_detach_database(estado, &m_d->db);
        m_d->db = 0;
    }
    try {
        m_d->adjuntar(m_d->credenciales, kEsperaReconexion);
    } catch (const ErrorBD &e) {
        // Still away: said as the session's loss, and the next transaction tries again.
        if (e.tipo() != ErrorBD::Tipo::Red)
            throw;
        throw ErrorBD::deFirebird(
            e.textoBD(), e.codigo(), e.sqlcode(), {}, ErrorBD::Tipo::ConexionPerdida);
    }
}

// Clearing the mark makes this a deliberate end: reanudar will not attach again, and conectada
// answers false.
void Conexion::desconectar()
{
    m_d->cortada = false;
    if (m_d->db) {
        ISC_STATUS_ARRAY estado;
        isc_detach_database(estado, &m_d->db);
        m_d->db = 0;
    }
}

// A cut connection still counts as connected, because the next transaction will try to attach it
// again; answering false would block that recovery in Sentencia::preparar, which asks before
// opening its transaction.
bool Conexion::conectada() const
{
    return m_d->db != 0 || m_d->cortada;
}

bool Conexion::cortada() const
{
    return m_d->cortada;
}

const Credenciales &Conexion::credenciales() const
{
    return m_d->credenciales;
}

quint64 Conexion::generacion() const
{
    return m_d->generacion;
}

// Runs one statement in a transaction of its own and returns the rows it changed, 0 for a SELECT.
// If something throws before confirmar, the destructors free the statement first and then roll the
// transaction back.
int Conexion::ejecutar(const QString &sql, const QVariantList &valores)
{
    Transaccion t(*this);
    Sentencia s(*this, sql);
    s.ejecutar(t, valores);
    const int n = s.esSelect() ? 0 : s.filasAfectadas();
    s.cerrar();
    t.confirmar();
    return n;
}

// First column of the first row. No row gives an invalid QVariant, while a null in the database
// gives a null one that still has the column's type. The transaction can write, so a statement
// that changes data and returns a value works too.
QVariant Conexion::valor(const QString &sql, const QVariantList &valores)
{
    Transaccion t(*this);
    Sentencia s(*this, sql);
    s.ejecutar(t, valores);
    QVariant v = s.siguiente() ? s.valor(0) : QVariant();
    s.cerrar();
    t.confirmar();
    return v;
}

QVariantList Conexion::primeraFila(const QString &sql, const QVariantList &valores)
{
    Transaccion t(*this);
    Sentencia s(*this, sql);
    s.ejecutar(t, valores);
    QVariantList fila = s.siguiente() ? s.fila() : QVariantList();
    s.cerrar();
    t.confirmar();
    return fila;
}

// Read-only, so the server refuses a statement that writes. No cerrar is needed, since siguiente
// closes the cursor when it reaches the end.
QList<QVariantList> Conexion::filas(const QString &sql, const QVariantList &valores)
{
    Transaccion t(*this, Transaccion::Modo::Lectura);
    Sentencia s(*this, sql);
    s.ejecutar(t, valores);
    QList<QVariantList> r;
    while (s.siguiente())
        r.append(s.fila());
    t.confirmar();
    return r;
}

// --- Transaccion ------------------------------------------------------------------------

struct Transaccion::Privado
{
    isc_tr_handle tr = 0;
    bool escritura = true;
};

// Starts at once, so a constructed object is an active transaction. On a network failure it
// attaches again and tries a second time; a second failure is thrown.
Transaccion::Transaccion(Conexion &c, Modo modo)
    : m_conexion(c)
    , m_d(std::make_unique<Privado>())
{
    c.reanudar();
    if (!c.conectada())
        throw bd::ErrorBD(u"No hay conexión con la base de datos."_s);
    // Read committed, newest committed version of each row, waiting on locks.
    static const char tpbEscritura[] = {
        isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait};
    static const char tpbLectura[] = {
        isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    // Without rec_version a read meets an uncommitted version and waits for its owner.
    static const char tpbEsperando[] = {isc_tpb_version3,
                                        isc_tpb_write,
                                        isc_tpb_read_committed,
                                        isc_tpb_no_rec_version,
                                        isc_tpb_wait};
    std::string_view tpb(tpbEscritura, sizeof tpbEscritura);
    if (modo == Modo::Lectura)
        tpb = {tpbLectura, sizeof tpbLectura};
    else if (modo == Modo::EscrituraEsperandoPendientes)
        tpb = {tpbEsperando, sizeof tpbEsperando};
    m_d->escritura = modo != Modo::Lectura;
    Conexion::Privado *cp = c.privado();
    auto iniciar = [&](ISC_STATUS *estado) {
        if (!isc_start_transaction(
                estado, &m_d->tr, 1, &cp->db, static_cast<short>(tpb.size()), tpb.data()))
            return true;
        m_d->tr = 0;
        return false;
    };
    ISC_STATUS_ARRAY estado;
    if (iniciar(estado))
        return;
    if (tipoEstado(estado) != ErrorBD::Tipo::Red)
        lanzar(estado);
    // The server went away since the last statement (it restarted, or the network dropped
    // and came back). Nothing was done in this transaction yet: attach again and start it
    // there, or say the server is still away.
    cp->cortada = true;
    // It acts because of the mark just set, and replaces cp->db in place, so iniciar then uses the
    // new handle.
    c.reanudar();
    if (!iniciar(estado))
        fallar(cp, estado);
}

Transaccion::~Transaccion()
{
    deshacer();
}

void Transaccion::confirmar()
{
    if (!m_d->tr)
        throw bd::ErrorBD(u"La transacción ya terminó."_s);
    ISC_STATUS_ARRAY estado;
    if (isc_commit_transaction(estado, &m_d->tr)) {
        // A failed commit leaves the transaction open, so it is rolled back into a second status
        // array: estado must keep the commit's error for fallar.
        ISC_STATUS_ARRAY otro;
        isc_rollback_transaction(otro, &m_d->tr);
        m_d->tr = 0;
        fallar(m_conexion.privado(), estado);
    }
    m_d->tr = 0;
    Conexion::Privado *cp = m_conexion.privado();
    if (cp->perderRespuesta && m_d->escritura) {
        // The commit is kept on the server, and its answer goes with the attachment: what
        // the caller sees when the network drops at this very point.
        cp->perderRespuesta = false;
        isc_detach_database(estado, &cp->db);
        cp->db = 0;
        cp->cortada = true;
        throw ErrorBD::deFirebird(u"Error writing data to the connection."_s,
                                  isc_net_write_err,
                                  -902,
                                  {},
                                  ErrorBD::Tipo::ConexionPerdida);
    }
}

// Arms the flag for one commit. Read-only transactions leave it set, which matters because
// preparing a statement commits one of those first.
void perderRespuestaDelProximoCommit(Conexion &c)
{
    c.privado()->perderRespuesta = true;
}

// May be called repeatedly or after confirmar, since a handle of 0 makes it do nothing. The status
// is dropped: the destructor calls this and must not throw.
void Transaccion::deshacer()
{
    if (m_d->tr) {
        ISC_STATUS_ARRAY estado;
        isc_rollback_transaction(estado, &m_d->tr);
        m_d->tr = 0;
    }
}

bool Transaccion::activa() const
{
    return m_d->tr != 0;
}

// --- Sentencia --------------------------------------------------------------------------

struct Sentencia::Privado
{
    Conexion::Privado *conexion = nullptr;
    quint64 generacion = 0; ///< the attachment the statement was prepared on
    isc_db_handle *db = nullptr;
    isc_stmt_handle stmt = 0;
    XSQLDA *entrada = nullptr;
    XSQLDA *salida = nullptr;
    std::vector<char> bufSalida;
    std::vector<short> indSalida;
    std::vector<std::vector<char>> bufEntrada;
    std::vector<short> indEntrada;
    std::vector<ISC_QUAD> blobsEntrada;
    int tipo = 0;
    isc_tr_handle tr = 0; // transaction of the last execution, for reading blobs
    bool cursor = false;
    // The row of a procedure arrives with its execution, already in bufSalida; this marks it as
    // not yet handed out.
    bool filaPendiente = false;
    QVariantList fila;

    // Reads the connection's state, so a statement must be destroyed before its Conexion.
    ~Privado()
    {
        // A handle of an attachment that is gone went with it.
        if (stmt && db && *db && conexion->generacion == generacion) {
            ISC_STATUS_ARRAY estado;
            isc_dsql_free_statement(estado, &stmt, DSQL_drop);
        }
        std::free(entrada);
        std::free(salida);
    }

    QString leerBlob(ISC_QUAD id, bool texto, QByteArray *binario);
    QVariant convertir(const XSQLVAR &v);
    void ligar(int i, const QVariant &valor);
};

namespace {

// Info replies hold their numbers lowest byte first, in the stated length: the bytes 04 00 read as
// 4.
int leerEntero(const char *p, int longitud)
{
    return int(isc_vax_integer(p, short(longitud)));
}

} // namespace

Sentencia::Sentencia(Conexion &c, const QString &sql)
    : m_conexion(c)
    , m_sql(sql)
{
    preparar();
}

void Sentencia::preparar()
{
    // Built aside and taken only when complete: a statement whose preparing failed (the
    // server went away again) stays as it was, and prepares again at its next run.
    Conexion &c = m_conexion;
    const QString &sql = m_sql;
    auto p = std::make_unique<Privado>();
    std::vector<Columna> columnas;
    if (!c.conectada())
        throw bd::ErrorBD(u"No hay conexión con la base de datos."_s, {}, sql);
    // The transaction first: it attaches again when the server came back meanwhile.
    Transaccion t(c, Transaccion::Modo::Lectura);
    p->conexion = c.privado();
    p->generacion = c.generacion();
    p->db = &c.privado()->db;
    ISC_STATUS_ARRAY estado;
    if (isc_dsql_allocate_statement(estado, p->db, &p->stmt))
        fallar(p->conexion, estado, sql);

    const QByteArray texto = aLatin1(sql);
    // A descriptor area too small for the statement's columns is made to measure and the
    // statement described again into it.
    auto aMedida = [&](XSQLDA *&area, auto describir) {
        // sqld is what the statement needs and sqln what the area holds: 25 columns against room
        // for 20 bring a new area of 25. The count is read before the area is freed.
        if (area->sqld <= area->sqln)
            return;
        const int n = area->sqld;
        std::free(area);
        area = nuevoSqlda(n);
        if (describir(estado, &p->stmt, 1, area))
            fallar(p->conexion, estado, sql);
    };
    p->salida = nuevoSqlda(20);
    if (isc_dsql_prepare(estado, &t.privado()->tr, &p->stmt, 0, texto.constData(), 3, p->salida))
        fallar(p->conexion, estado, sql);
    aMedida(p->salida, isc_dsql_describe);
    p->entrada = nuevoSqlda(10);
    if (isc_dsql_describe_bind(estado, &p->stmt, 1, p->entrada))
        fallar(p->conexion, estado, sql);
    aMedida(p->entrada, isc_dsql_describe_bind);
    // The handle is not tied to this transaction: a prepared statement can run in later ones.
    t.confirmar();

    static const char pedido[] = {isc_info_sql_stmt_type};
    char respuesta[16];
    if (isc_dsql_sql_info(estado, &p->stmt, sizeof pedido, pedido, sizeof respuesta, respuesta))
        fallar(p->conexion, estado, sql);
    // The reply is the item, a two-byte length and the value from offset 3. With another item tipo
    // stays 0, and the statement is not treated as a SELECT.
    if (respuesta[0] == isc_info_sql_stmt_type)
        p->tipo = leerEntero(respuesta + 3, leerEntero(respuesta + 1, 2));

    // One buffer for the output row, each value aligned to 8 bytes.
    const int n = p->salida->sqld;
    std::vector<int> desplazamiento(static_cast<size_t>(n));
    size_t total = 0;
    for (int i = 0; i < n; ++i) {
        desplazamiento[size_t(i)] = int(total);
        // Rounds up to the next multiple of 8: a 22-byte value takes 24, and the following one
        // starts there.
        total += (size_t(tamanoDato(p->salida->sqlvar[i])) + 7) & ~size_t(7);
    }
    p->bufSalida.assign(total + 8, 0);
    p->indSalida.assign(size_t(n), 0);
    columnas.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = p->salida->sqlvar[i];
        v.sqldata = p->bufSalida.data() + desplazamiento[size_t(i)];
        v.sqlind = &p->indSalida[size_t(i)];
        Columna col;
        col.nombre = QString::fromLatin1(v.aliasname, v.aliasname_length);
        col.tabla = QString::fromLatin1(v.relname, v.relname_length);
        col.campo = QString::fromLatin1(v.sqlname, v.sqlname_length);
        col.tipo = tipoDe(v);
        col.longitud =
            (v.sqltype & ~1) == SQL_TEXT || (v.sqltype & ~1) == SQL_VARYING ? v.sqllen : 0;
        col.escala = -v.sqlscale;
        col.anulable = v.sqltype & 1;
        col.blob = (v.sqltype & ~1) == SQL_BLOB;
        columnas.push_back(col);
    }
    // Replaced last, after the steps that can report a failure. The old Privado is destroyed now,
    // and drops its handle only if its attachment is still the current one.
    m_d = std::move(p);
    m_columnas = std::move(columnas);
}

Sentencia::~Sentencia() = default;

int Sentencia::parametros() const
{
    return m_d->entrada->sqld;
}

bool Sentencia::esSelect() const
{
    return m_d->tipo == isc_info_sql_stmt_select || m_d->tipo == isc_info_sql_stmt_select_for_upd;
}

// Binds one value by rewriting the parameter's description to the value's own type and pointing it
// at a buffer kept in Privado, which must live until the statement has run. A blob or boolean
// parameter changes the choice, so the described type is saved before it is overwritten.
void Sentencia::Privado::ligar(int i, const QVariant &valor)
{
    XSQLVAR &v = entrada->sqlvar[i];
    std::vector<char> &buf = bufEntrada[size_t(i)];
    auto reservar = [&buf](size_t n) {
        buf.assign(n + 8, 0);
        return buf.data();
    };
    const int descrito = v.sqltype & ~1;
    v.sqlind = &indEntrada[size_t(i)];
    // A null keeps the described type; the indicator of -1 is what carries it, and the low bit
    // must be set for the server to look at it.
    if (valor.isNull() || !valor.isValid()) {
        v.sqltype = short(descrito | 1);
        v.sqldata = reservar(size_t(tamanoDato(v)));
        indEntrada[size_t(i)] = -1;
        return;
    }
    indEntrada[size_t(i)] = 0;
    auto comoTexto = [&](const QByteArray &bytes) {
        // 32765 bytes plus the two of the length make 32767, the most a short can state.
        if (bytes.size() > 32765)
            throw bd::ErrorBD(u"Un texto excede el tamaño que admite la base de datos."_s);
        char *p = reservar(size_t(bytes.size()) + 2);
        const short largo = short(bytes.size());
        std::memcpy(p, &largo, 2);
        std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
        v.sqltype = SQL_VARYING | 1;
        v.sqllen = largo;
        v.sqlsubtype = 0;
        v.sqldata = p;
    };
    // Writes the content as a blob of the running transaction and binds just its id, so ejecutar
    // must have set tr first.
    auto comoBlob = [&](const QByteArray &bytes) {
        ISC_STATUS_ARRAY estado;
        isc_blob_handle blob = 0;
        ISC_QUAD &id = blobsEntrada[size_t(i)];
        if (isc_create_blob2(estado, db, &tr, &blob, &id, 0, nullptr))
            fallar(conexion, estado);
        // A segment's length is an unsigned short, hence the pieces: 70000 bytes go as 32768,
        // 32768 and 4464. Empty content makes a blob without segments.
        for (qsizetype p = 0; p < bytes.size(); p += 32768) {
            const auto trozo = std::min<qsizetype>(32768, bytes.size() - p);
            if (isc_put_segment(
                    estado, &blob, static_cast<unsigned short>(trozo), bytes.constData() + p)) {
                // The half-written blob is discarded, with a status array of its own so that the
                // first error is the one reported.
                ISC_STATUS_ARRAY otro;
                isc_cancel_blob(otro, &blob);
                fallar(conexion, estado);
            }
        }
        if (isc_close_blob(estado, &blob))
            fallar(conexion, estado);
        v.sqltype = SQL_BLOB | 1;
        v.sqllen = 8;
        v.sqldata = reinterpret_cast<ISC_SCHAR *>(&id);
    };

    // A fixed-size value of its own type: the server converts it to the parameter's.
    auto fijo = [&](short tipoSql, auto dato, short escala = 0) {
        char *p = reservar(sizeof dato);
        std::memcpy(p, &dato, sizeof dato);
        v.sqltype = short(tipoSql | 1);
        v.sqllen = short(sizeof dato);
        // Written also when 0, since the description arrives with the parameter's own scale: for
        // one with two decimals, an integer 5 would otherwise be read as 0.05.
        v.sqlscale = escala;
        v.sqldata = p;
    };

    switch (valor.typeId()) {
    case QMetaType::QString:
        if (descrito == SQL_BLOB)
            comoBlob(aLatin1(valor.toString()));
        else
            comoTexto(aLatin1(valor.toString()));
        return;
    case QMetaType::QByteArray:
        if (descrito == SQL_BLOB)
            comoBlob(valor.toByteArray());
        else
            comoTexto(valor.toByteArray());
        return;
    case QMetaType::Bool:
        if (descrito == SQL_BOOLEAN) {
            fijo(SQL_BOOLEAN, char(valor.toBool() ? 1 : 0));
            return;
        }
        // Where the parameter is not a BOOLEAN, a flag is written as the letter S or N.
        comoTexto(valor.toBool() ? "S" : "N");
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        fijo(SQL_INT64, ISC_INT64(valor.toLongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        fijo(SQL_DOUBLE, valor.toDouble());
        return;
    case QMetaType::QDate:
        fijo(SQL_TYPE_DATE, iscFecha(valor.toDate()));
        return;
    case QMetaType::QTime:
        fijo(SQL_TYPE_TIME, iscHora(valor.toTime()));
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        fijo(SQL_TIMESTAMP, ISC_TIMESTAMP{iscFecha(dt.date()), iscHora(dt.time())});
        return;
    }
    default:
        break;
    }
    if (valor.metaType() == QMetaType::fromType<Dinero>()) {
        // Sends the raw integer with its scale and no detour through double, so decimals stay
        // exact. With a scale of -2, a raw 1250 is read as 12.50.
        fijo(SQL_INT64, ISC_INT64(valor.value<Dinero>().valorCrudo()), -Dinero::kDecimales);
        return;
    }
    if (valor.canConvert<QString>()) {
        comoTexto(aLatin1(valor.toString()));
        return;
    }
    throw bd::ErrorBD(u"Tipo de valor no admitido en una sentencia: %1"_s.arg(
        QString::fromLatin1(valor.typeName())));
}

// Runs the statement with one value per parameter. The order matters: the old cursor is closed, a
// stale statement prepared again, tr set for the blobs that binding creates, and the vectors sized
// before ligar takes addresses into them.
void Sentencia::ejecutar(Transaccion &t, const QVariantList &valores)
{
    cerrar();
    if (!t.activa())
        throw bd::ErrorBD(u"La transacción ya terminó."_s, {}, m_sql);
    // Prepared on an attachment that is gone (the server restarted meanwhile): prepared
    // again on this one, so that callers may keep their statements across a re-attach.
    if (m_d->generacion != m_conexion.generacion())
        preparar();
    const int n = m_d->entrada->sqld;
    if (valores.size() != n)
        throw bd::ErrorBD(
            u"La sentencia espera %1 valores y recibió %2."_s.arg(n).arg(valores.size()),
            {},
            m_sql);
    m_d->tr = t.privado()->tr;
    // Bind values as their own types; the server converts them to the parameters' types
    // and reports what does not fit (a text too long, a date that is not one).
    m_d->bufEntrada.assign(size_t(n), {});
    m_d->indEntrada.assign(size_t(n), 0);
    m_d->blobsEntrada.assign(size_t(n), ISC_QUAD{});
    // The descriptions change with each binding: describe them afresh.
    ISC_STATUS_ARRAY estado;
    if (n > 0 && isc_dsql_describe_bind(estado, &m_d->stmt, 1, m_d->entrada))
        fallar(m_d->conexion, estado, m_sql);
    for (int i = 0; i < n; ++i)
        m_d->ligar(i, valores.at(i));

    // Such a procedure delivers its single row into salida during the call, so there is no cursor
    // to fetch from.
    const bool procedimiento =
        m_d->tipo == isc_info_sql_stmt_exec_procedure && m_d->salida->sqld > 0;
    const ISC_STATUS r =
        procedimiento
            ? isc_dsql_execute2(
                  estado, &m_d->tr, &m_d->stmt, 1, n ? m_d->entrada : nullptr, m_d->salida)
            : isc_dsql_execute(estado, &m_d->tr, &m_d->stmt, 1, n ? m_d->entrada : nullptr);
    if (r)
        fallar(m_d->conexion, estado, m_sql);
    m_d->cursor = esSelect();
    m_d->filaPendiente = procedimiento;
}

// Moves to the next row and converts it at once, because the next fetch overwrites the buffer.
// Blobs are read in full here, so the transaction must still be open. After the end, fila keeps
// the last row.
bool Sentencia::siguiente()
{
    if (m_d->filaPendiente) {
        m_d->filaPendiente = false;
    } else {
        if (!m_d->cursor)
            return false;
        ISC_STATUS_ARRAY estado;
        const ISC_STATUS r = isc_dsql_fetch(estado, &m_d->stmt, 1, m_d->salida);
        if (r == 100) {
            cerrar();
            return false;
        }
        if (r)
            fallar(m_d->conexion, estado, m_sql);
    }
    m_d->fila.clear();
    m_d->fila.reserve(m_d->salida->sqld);
    for (int i = 0; i < m_d->salida->sqld; ++i)
        m_d->fila.append(m_d->convertir(m_d->salida->sqlvar[i]));
    return true;
}

// Reads a blob whole. Text comes back as the result; with texto false the bytes go to binario,
// which must then not be null, and the result is empty.
QString Sentencia::Privado::leerBlob(ISC_QUAD id, bool texto, QByteArray *binario)
{
    ISC_STATUS_ARRAY estado;
    isc_blob_handle blob = 0;
    if (isc_open_blob2(estado, db, &tr, &blob, &id, 0, nullptr))
        fallar(conexion, estado);
    QByteArray datos;
    char trozo[16384];
    for (;;) {
        unsigned short leidos = 0;
        const ISC_STATUS r = isc_get_segment(estado, &blob, &leidos, sizeof trozo, trozo);
        // isc_segment says the segment is longer than the buffer and the rest comes next: one of
        // 40000 bytes arrives as 16384, 16384 and 7232.
        if (r == 0 || r == isc_segment) {
            datos.append(trozo, leidos);
            continue;
        }
        if (r == isc_segstr_eof)
            break;
        ISC_STATUS_ARRAY otro;
        isc_close_blob(otro, &blob);
        fallar(conexion, estado);
    }
    isc_close_blob(estado, &blob);
    if (!texto) {
        *binario = datos;
        return {};
    }
    return QString::fromLatin1(datos);
}

QVariant Sentencia::Privado::convertir(const XSQLVAR &v)
{
    const QMetaType tipoQt = tipoDe(v);
    if ((v.sqltype & 1) && *v.sqlind < 0)
        return QVariant(tipoQt);
    const char *p = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_TEXT: {
        if (v.sqlsubtype == 1)
            return QByteArray(p, v.sqllen);
        // "AB" in a CHAR(5) comes back as two letters, and a value of blanks alone as an empty
        // text.
        qsizetype largo = v.sqllen;
        while (largo > 0 && p[largo - 1] == ' ')
            --largo; // CHAR(n) arrives padded with blanks
        return QString::fromLatin1(p, largo);
    }
    case SQL_VARYING: {
        short largo;
        std::memcpy(&largo, p, 2);
        if (v.sqlsubtype == 1)
            return QByteArray(p + 2, largo);
        return QString::fromLatin1(p + 2, largo);
    }
    case SQL_SHORT: {
        short n;
        std::memcpy(&n, p, 2);
        return v.sqlscale < 0 ? QVariant::fromValue(Dinero::deEscala(n, -v.sqlscale))
                              : QVariant(int(n));
    }
    case SQL_LONG: {
        ISC_LONG n;
        std::memcpy(&n, p, 4);
        return v.sqlscale < 0 ? QVariant::fromValue(Dinero::deEscala(n, -v.sqlscale))
                              : QVariant(int(n));
    }
    case SQL_INT64: {
        ISC_INT64 n;
        std::memcpy(&n, p, 8);
        return v.sqlscale < 0 ? QVariant::fromValue(Dinero::deEscala(n, -v.sqlscale))
                              : QVariant(qlonglong(n));
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, 4);
        return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE f;
        std::memcpy(&f, p, 4);
        return fechaDe(f);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME h;
        std::memcpy(&h, p, 4);
        return horaDe(h);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, 8);
        return QDateTime(fechaDe(ts.timestamp_date), horaDe(ts.timestamp_time));
    }
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, 8);
        if (v.sqlsubtype == 1)
            return leerBlob(id, true, nullptr);
        QByteArray datos;
        leerBlob(id, false, &datos);
        return datos;
    }
    default:
        return QByteArray(p, tamanoDato(v));
    }
}

QVariant Sentencia::valor(int columna) const
{
    return m_d->fila.value(columna);
}

QVariantList Sentencia::fila() const
{
    return m_d->fila;
}

// Ignores case, and takes the first of two columns with the same name. The -1 for an unknown name
// makes valor answer with an invalid QVariant.
int Sentencia::indice(const QString &nombreColumna) const
{
    for (size_t i = 0; i < m_columnas.size(); ++i)
        if (m_columnas[i].nombre.compare(nombreColumna, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Adds the rows inserted, updated and deleted by the last execution, so it must be asked before
// the statement runs again.
int Sentencia::filasAfectadas() const
{
    static const char pedido[] = {isc_info_sql_records};
    char respuesta[64];
    ISC_STATUS_ARRAY estado;
    if (isc_dsql_sql_info(estado, &m_d->stmt, sizeof pedido, pedido, sizeof respuesta, respuesta))
        fallar(m_d->conexion, estado, m_sql);
    if (respuesta[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    // After the item and its two-byte length come the counters, each as a code, a length and a
    // number, up to isc_info_end. The count of rows read is passed over: 3 updated and 3 read give
    // 3.
    const char *p = respuesta + 3;
    while (*p != isc_info_end) {
        const char item = *p++;
        const int largo = leerEntero(p, 2);
        p += 2;
        const int n = leerEntero(p, largo);
        p += largo;
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count ||
            item == isc_info_req_insert_count)
            total += n;
    }
    return total;
}

// Closes the cursor and keeps the statement prepared, unlike the DSQL_drop of the destructor.
// Clearing the flag makes further calls skip the library, where closing a cursor that is not open
// is an error.
void Sentencia::cerrar()
{
    m_d->filaPendiente = false;
    if (m_d->cursor) {
        m_d->cursor = false;
        ISC_STATUS_ARRAY estado;
        isc_dsql_free_statement(estado, &m_d->stmt, DSQL_close);
    }
}

} // namespace bd
