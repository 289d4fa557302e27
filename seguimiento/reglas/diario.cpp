/*
 * Keeps scans that could not reach the server in a local file of JSON lines and replays them into
 * MOVIMIENTO_INVENTARIO later. The file is only appended to while in use: a "lectura" line adds a
 * scan, and later lines with the same number give it an id or mark it stored, rejected or
 * discarded. cargar rebuilds the list in memory from those lines, and each change is written to
 * the file before memory follows. reproducir relies on ids being in the file before any insert, so
 * that a lost answer does not store a scan twice.
 */
#include "seguimiento/reglas/diario.h"

#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <stdexcept>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace seguimiento {

namespace {

// Milliseconds are kept but no zone is written, so a moment is read back as local time.
const QString kFormatoMomento = u"yyyy-MM-ddTHH:mm:ss.zzz"_s;

// A value becomes a pair of type id and text: the int 5 is written as [2,"5"]. Text keeps 64-bit
// integers exact, which a JSON number held as a double would not, and a null still keeps its type.
QJsonValue aJson(const QVariant &v)
{
    const int tipo = v.metaType().isValid() ? v.metaType().id() : int(QMetaType::QString);
    QJsonArray a{tipo};
    if (v.isNull())
        a.append(QJsonValue::Null);
    else if (v.typeId() == QMetaType::QDateTime)
        a.append(v.toDateTime().toString(kFormatoMomento));
    else
        a.append(v.toString());
    return a;
}

// Reverses aJson. Anything that is not a pair with a known type and a convertible value throws,
// and cargar then treats the whole file as damaged.
QVariant deJson(const QJsonValue &j)
{
    const QJsonArray a = j.toArray();
    if (a.size() != 2 || !a.at(0).isDouble())
        throw std::runtime_error("campo ilegible");
    const QMetaType tipo(a.at(0).toInt());
    if (!tipo.isValid())
        throw std::runtime_error("tipo desconocido");
    if (a.at(1).isNull())
        return QVariant(tipo);
    if (tipo.id() == QMetaType::QDateTime)
        return QDateTime::fromString(a.at(1).toString(), kFormatoMomento);
    QVariant v(a.at(1).toString());
    if (!v.convert(tipo))
        throw std::runtime_error("valor ilegible");
    return v;
}

} // namespace

/// The text a server rule raised for the user ("exception 1 - RUTA_UNIDAD - <text> - At
/// trigger ..."), or the error's own text.
QString motivoDelServidor(const bd::ErrorBD &e)
{
    // From "exception 1 - RUTA_UNIDAD - Unidad sin ruta - At trigger X" the group captures "Unidad
    // sin ruta". It is lazy so that it stops before the optional "At ..." tail, and the dot also
    // matches line breaks so that a text of several lines is kept whole.
    static const QRegularExpression regla(
        u"exception \\d+\\s*-\\s*\\S+\\s*-\\s*(.*?)(?:\\s*-?\\s*At (?:trigger|procedure|block)\\b.*)?$"_s,
        QRegularExpression::DotMatchesEverythingOption);
    const QString t = e.textoBD().trimmed();
    if (const auto m = regla.match(t); m.hasMatch() && !m.captured(1).trimmed().isEmpty())
        return m.captured(1).trimmed();
    return e.texto();
}

DiarioEstacion::DiarioEstacion(QString ruta)
    : m_ruta(std::move(ruta))
    , m_archivo(m_ruta)
{
    // Loading may throw, and then no journal object exists. The file is not held open here;
    // escribir opens it when first needed.
    cargar();
}

DiarioEstacion::~DiarioEstacion() = default;

// The user is upper-cased so that "ana" and "ANA" reach the same file, and the line break keeps
// database and user apart within the hashed text. Changing either part gives another file name,
// and scans pending under the old name would no longer be found.
QString
DiarioEstacion::rutaPara(const QString &carpeta, const QString &baseDatos, const QString &usuario)
{
    // The database path may hold anything a file name cannot: a digest names the file.
    const QByteArray clave =
        QCryptographicHash::hash((baseDatos + u'\n' + usuario.toUpper()).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QDir(carpeta).filePath(u"pendientes-"_s + QString::fromLatin1(clave) + u".jsonl"_s);
}

std::shared_ptr<DiarioEstacion> DiarioEstacion::deSesion(const QString &carpeta,
                                                         const bd::Credenciales &credenciales)
{
    return de(rutaPara(carpeta, credenciales.baseDatos, credenciales.usuario));
}

std::shared_ptr<DiarioEstacion> DiarioEstacion::de(const QString &ruta)
{
    // One object per absolute path is shared within the process. Two objects on the same file
    // would each count from their own m_ultimo and write the same number twice, which cargar
    // rejects. The lock covers both the lookup and the creation, so two threads cannot each create
    // one.
    static QMutex cerrojo;
    // Weak pointers let a journal be destroyed with its last user; the next call then finds an
    // expired entry, loads the file again and replaces it.
    static QHash<QString, std::weak_ptr<DiarioEstacion>> abiertos;
    const QMutexLocker bloqueo(&cerrojo);
    const QString clave = QFileInfo(ruta).absoluteFilePath();
    if (auto d = abiertos.value(clave).lock())
        return d;
    auto d = std::make_shared<DiarioEstacion>(clave);
    abiertos.insert(clave, d);
    return d;
}

void DiarioEstacion::cargar()
{
    QFile f(m_ruta);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(u"No se pudo leer el diario de lecturas pendientes %1: %2"_s
                                     .arg(m_ruta, f.errorString())
                                     .toStdString());
    QByteArray todo = f.readAll();
    f.close();
    // A last line without its end is a write that never finished: the operator was not
    // told that scan was taken.
    qsizetype completo = todo.lastIndexOf('\n') + 1;
    const bool cortado = completo < todo.size();
    QList<LecturaPendiente> lecturas;
    QHash<qint64, qsizetype> indice;
    qint64 ultimo = 0;
    try {
        for (const QByteArray &linea : todo.left(completo).split('\n')) {
            if (linea.trimmed().isEmpty())
                continue;
            QJsonParseError error{};
            const QJsonObject o = QJsonDocument::fromJson(linea, &error).object();
            if (error.error != QJsonParseError::NoError)
                throw std::runtime_error("línea ilegible");
            const qint64 n = qint64(o.value(u"n").toDouble());
            const QString op = o.value(u"op").toString();
            // Numbers start at 1, which leaves negative values free to mark settled scans below.
            if (n <= 0)
                throw std::runtime_error("línea sin número");
            if (op == u"lectura") {
                LecturaPendiente l;
                l.numero = n;
                l.momento = QDateTime::fromString(o.value(u"t").toString(), kFormatoMomento);
                l.codigo = o.value(u"c").toString();
                // A repeated number is refused because later marks find their scan by number
                // alone.
                if (!l.momento.isValid() || l.codigo.isEmpty() || indice.contains(n))
                    throw std::runtime_error("lectura ilegible");
                const QJsonObject campos = o.value(u"campos").toObject();
                for (auto it = campos.begin(); it != campos.end(); ++it)
                    l.campos.insert(it.key(), deJson(it.value()));
                indice.insert(n, lecturas.size());
                lecturas.append(l);
                ultimo = std::max(ultimo, n);
                continue;
            }
            // A mark is valid only after the line of its scan, so the order of lines in the file
            // matters.
            const qsizetype i = indice.value(n, -1);
            if (i < 0)
                throw std::runtime_error("marca de una lectura que no está");
            if (op == u"id")
                lecturas[i].campos.insert(u"MVIN_ID"_s, qint64(o.value(u"id").toDouble()));
            else if (op == u"grabada" || op == u"descartada")
                lecturas[i].numero = -lecturas[i].numero; // gone
            else if (op == u"rechazada")
                lecturas[i].rechazo = o.value(u"motivo").toString();
            else
                throw std::runtime_error("marca desconocida");
        }
    } catch (const std::exception &) {
        // Nothing of it is dropped: the file moves aside for the administrator, and the
        // station starts a new one.
        m_apartado =
            m_ruta + u".danado-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
        if (!QFile::rename(m_ruta, m_apartado))
            throw std::runtime_error(
                u"El diario de lecturas pendientes %1 está dañado y no se pudo apartar."_s
                    .arg(m_ruta)
                    .toStdString());
        return;
    }
    for (const LecturaPendiente &l : std::as_const(lecturas))
        if (l.numero > 0)
            m_lecturas.append(l);
    // The highest number includes scans already settled, since their lines may still be in the
    // file and a reused number would clash with them.
    m_ultimo = ultimo;
    // The unfinished tail must go before anything is appended, or the next entry would join it on
    // one line and be unreadable.
    if (cortado && !QFile::resize(m_ruta, completo))
        throw std::runtime_error(
            u"No se pudo reparar el diario de lecturas pendientes %1."_s.arg(m_ruta).toStdString());
    // With no scan left, the old lines serve no purpose and the file is emptied whatever its size.
    if (m_lecturas.isEmpty())
        QFile::resize(m_ruta, 0);
}

void DiarioEstacion::escribir(const QByteArray &lineas, bool sincronizar)
{
    // Opened at the first scan it keeps: a station that never loses its server has none.
    if (!m_archivo.isOpen()) {
        QDir().mkpath(QFileInfo(m_ruta).absolutePath());
        if (!m_archivo.open(QIODevice::ReadWrite | QIODevice::Append))
            throw std::runtime_error(u"No se pudo abrir el diario de lecturas pendientes %1: %2"_s
                                         .arg(m_ruta, m_archivo.errorString())
                                         .toStdString());
    }
    // Compact JSON contains no raw line break, so this one marks the end of an entry, and cargar
    // uses it to tell a finished write from a cut one.
    const QByteArray l = lineas + '\n';
    // The steps run in this order: write may leave data in Qt's buffer, flush hands it to the
    // system, and fsync waits for the disk. A failure at any step throws, so callers must not
    // change their memory before this returns.
    const bool ok = m_archivo.write(l) == l.size() && m_archivo.flush() &&
                    (!sincronizar || ::fsync(m_archivo.handle()) == 0);
    if (!ok)
        throw std::runtime_error(u"No se pudo escribir en el diario de lecturas pendientes %1: %2"_s
                                     .arg(m_ruta, m_archivo.errorString())
                                     .toStdString());
}

qint64 DiarioEstacion::anotar(const QDateTime &momento,
                              const QString &codigo,
                              const QHash<QString, QVariant> &campos)
{
    LecturaPendiente l;
    l.numero = m_ultimo + 1;
    l.momento = momento;
    l.codigo = codigo;
    l.campos = campos;
    // The code and the moment travel in their own keys "c" and "t", and the replay sets both
    // columns from there.
    l.campos.remove(u"MVIN_CODIGO"_s);
    l.campos.remove(u"MVIN_FECHA"_s);
    QJsonObject c;
    for (auto it = l.campos.cbegin(); it != l.campos.cend(); ++it)
        c.insert(it.key(), aJson(it.value()));
    escribir(QJsonDocument(QJsonObject{{u"n"_s, double(l.numero)},
                                       {u"op"_s, u"lectura"_s},
                                       {u"t"_s, momento.toString(kFormatoMomento)},
                                       {u"c"_s, codigo},
                                       {u"campos"_s, c}})
                 .toJson(QJsonDocument::Compact));
    // Number and list advance only after the line is written, so a throw from escribir leaves both
    // as they were and the caller knows the scan was not taken.
    m_ultimo = l.numero;
    m_lecturas.append(l);
    return l.numero;
}

void DiarioEstacion::identificar(qint64 numero, qint64 id)
{
    identificar(QList<std::pair<qint64, qint64>>{{numero, id}});
}

void DiarioEstacion::identificar(const QList<std::pair<qint64, qint64>> &numerosEIds)
{
    if (numerosEIds.isEmpty())
        return;
    QByteArrayList lineas;
    for (const auto &[numero, id] : numerosEIds)
        lineas << QJsonDocument(QJsonObject{{u"n"_s, double(numero)},
                                            {u"op"_s, u"id"_s},
                                            {u"id"_s, double(id)}})
                      .toJson(QJsonDocument::Compact);
    // All the marks go out in one write, so a block of 200 ids waits for the disk once rather than
    // 200 times.
    escribir(lineas.join('\n'));
    for (const auto &[numero, id] : numerosEIds)
        for (LecturaPendiente &l : m_lecturas)
            if (l.numero == numero)
                l.campos.insert(u"MVIN_ID"_s, id);
}

void DiarioEstacion::grabada(qint64 numero)
{
    // Not waited for: should the mark be lost, the next replay finds the movement by the
    // id written down before it was stored.
    escribir(QJsonDocument(QJsonObject{{u"n"_s, double(numero)}, {u"op"_s, u"grabada"_s}})
                 .toJson(QJsonDocument::Compact),
             false);
    m_lecturas.removeIf([numero](const LecturaPendiente &l) { return l.numero == numero; });
    compactarSiVacio();
}

void DiarioEstacion::rechazada(qint64 numero, const QString &motivo)
{
    escribir(
        QJsonDocument(
            QJsonObject{{u"n"_s, double(numero)}, {u"op"_s, u"rechazada"_s}, {u"motivo"_s, motivo}})
            .toJson(QJsonDocument::Compact));
    // The scan stays in the list, but with a reason it moves from pendientes to rechazadas until
    // someone discards it.
    for (LecturaPendiente &l : m_lecturas)
        if (l.numero == numero)
            l.rechazo = motivo;
}

void DiarioEstacion::descartada(qint64 numero, const QString &usuario)
{
    // User and time are kept only in the file as a record; cargar needs no more than the number
    // and the operation.
    escribir(
        QJsonDocument(QJsonObject{{u"n"_s, double(numero)},
                                  {u"op"_s, u"descartada"_s},
                                  {u"usuario"_s, usuario},
                                  {u"t"_s, QDateTime::currentDateTime().toString(kFormatoMomento)}})
            .toJson(QJsonDocument::Compact));
    m_lecturas.removeIf([numero](const LecturaPendiente &l) { return l.numero == numero; });
    compactarSiVacio();
}

// Runs after a scan leaves the list. A file of up to 65536 bytes is left as it is, which avoids
// truncating after every small batch; a larger one is emptied. As it is open for appending, the
// next entry starts at the new end.
void DiarioEstacion::compactarSiVacio()
{
    // Everything written is settled: the file starts again (numbers keep growing).
    if (m_lecturas.isEmpty() && m_archivo.isOpen() && m_archivo.size() > (1 << 16))
        m_archivo.resize(0);
}

QList<LecturaPendiente> DiarioEstacion::pendientes() const
{
    QList<LecturaPendiente> r;
    // An empty rechazo is what makes a scan pending; there is no separate state field.
    for (const LecturaPendiente &l : m_lecturas)
        if (l.rechazo.isEmpty())
            r.append(l);
    return r;
}

QList<LecturaPendiente> DiarioEstacion::rechazadas() const
{
    QList<LecturaPendiente> r;
    for (const LecturaPendiente &l : m_lecturas)
        if (!l.rechazo.isEmpty())
            r.append(l);
    return r;
}

int DiarioEstacion::cuantasPendientes() const
{
    return int(std::count_if(
        m_lecturas.cbegin(), m_lecturas.cend(), [](const auto &l) { return l.rechazo.isEmpty(); }));
}

bool DiarioEstacion::pendiente(const QString &codigo) const
{
    // Rejected scans do not count, so a code whose only entry was rejected is reported as not
    // pending.
    return std::any_of(m_lecturas.cbegin(), m_lecturas.cend(), [&codigo](const auto &l) {
        return l.rechazo.isEmpty() && l.codigo == codigo;
    });
}

QString ResultadoReproduccion::aviso(int quedan) const
{
    // With 3 stored and 2 left the text is "Pendientes grabados:3 (quedan 2)". A run that only had
    // rejections still gives a text, with 0 stored.
    if (grabadas == 0 && rechazadas == 0)
        return {};
    return u"Pendientes grabados:%1"_s.arg(grabadas) +
           (quedan > 0 ? u" (quedan %1)"_s.arg(quedan) : QString());
}

QString ResultadoReproduccion::avisoDeRechazadas() const
{
    if (rechazadas == 0)
        return {};
    return u"El servidor rechazó %1 de las lecturas pendientes:\n"_s.arg(rechazadas) +
           motivos.join(u'\n') + u"\nQuedan en la ventana Pendientes."_s;
}

// Replays the pending scans in three passes: it checks which of those with an id already arrived,
// gives ids to the rest, then inserts them in journal order. A lost connection ends the run with
// sinServidor set and the counts reached so far; scans not yet settled stay pending for the next
// call.
ResultadoReproduccion reproducir(DiarioEstacion &diario, bd::Conexion &db)
{
    ResultadoReproduccion r;
    // This is a separate list, so grabada and rechazada can change the journal's own list while
    // the loops below run over this one.
    const QList<LecturaPendiente> pendientes = diario.pendientes();
    if (pendientes.isEmpty())
        return r;
    try {
        // Only the table's own columns reach the statement, whatever the file says.
        QSet<QString> columnas;
        // Column names go into the statement as text because they cannot be bound. TRIM is needed
        // because the system table pads names with blanks, and a padded name would match no key.
        for (const QVariantList &f :
             db.filas(u"SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                      "WHERE RDB$RELATION_NAME = 'MOVIMIENTO_INVENTARIO'"_s))
            columnas.insert(f.at(0).toString());

        // A scan with an id was tried before: if its store reached the server and the
        // answer was lost, the movement is there, and it is not stored again.
        QHash<qint64, qint64> ids;
        QList<std::pair<qint64, qint64>> sinId;
        for (const LecturaPendiente &l : pendientes) {
            const qint64 id = l.campos.value(u"MVIN_ID"_s).toLongLong();
            if (id > 0) {
                const QVariant c = db.valor(
                    u"SELECT MVIN_CODIGO FROM MOVIMIENTO_INVENTARIO WHERE MVIN_ID = ?"_s, {id});
                // No movement has this id, so the earlier insert did not arrive and the same id is
                // used again.
                if (!c.isValid()) {
                    ids.insert(l.numero, id);
                    continue;
                }
                // The code is compared as well, since an id alone does not prove it is this scan.
                // If another code holds the id, the scan falls through to sinId and gets a new
                // one.
                if (c.toString() == l.codigo) {
                    ids.insert(l.numero, -1); // stored already
                    continue;
                }
            }
            sinId.append({l.numero, 0});
        }
        // The others get ids a block at a time, written down before any of them is stored.
        constexpr qsizetype kBloque = 200;
        for (qsizetype desde = 0; desde < sinId.size(); desde += kBloque) {
            const qsizetype k = std::min(kBloque, sinId.size() - desde);
            // GEN_ID advances the generator by k and returns the last number of the block: with k
            // = 200 and an answer of 1200, the ids run from 1001 to 1200.
            const qint64 ultimo =
                db.valor(u"SELECT GEN_ID(GEN_MVIN_ID, %1) FROM RDB$DATABASE"_s.arg(k)).toLongLong();
            for (qsizetype i = 0; i < k; ++i) {
                sinId[desde + i].second = ultimo - k + 1 + i;
                ids.insert(sinId.at(desde + i).first, sinId.at(desde + i).second);
            }
            // This must precede the inserts: an id missing from the file could not be looked up
            // after a lost answer, and the scan would be stored again under another.
            diario.identificar(sinId.mid(desde, k));
        }

        for (const LecturaPendiente &l : pendientes) {
            const qint64 id = ids.value(l.numero);
            // An id of -1 skips the insert, but the scan is still marked and counted as stored
            // below.
            if (id > 0) {
                QStringList nombres{u"MVIN_ID"_s, u"MVIN_FECHA"_s, u"MVIN_CODIGO"_s};
                QVariantList valores{id, l.momento, l.codigo};
                // Null fields are left out of the insert, and names already listed are skipped, so
                // an MVIN_ID kept among the fields does not appear twice or override the id chosen
                // above.
                for (auto it = l.campos.cbegin(); it != l.campos.cend(); ++it)
                    if (!it.value().isNull() && columnas.contains(it.key()) &&
                        !nombres.contains(it.key())) {
                        nombres << it.key();
                        valores << it.value();
                    }
                try {
                    db.ejecutar(u"INSERT INTO MOVIMIENTO_INVENTARIO (%1) VALUES (%2)"_s.arg(
                                    nombres.join(u", "_s),
                                    QStringList(nombres.size(), u"?"_s).join(u", "_s)),
                                valores);
                } catch (const bd::ErrorBD &e) {
                    // A lost connection says nothing about the scan, so it goes to the outer
                    // handler and the scan stays pending. Any other database error is the server's
                    // answer to this scan: it is recorded as rejected and the loop continues, so
                    // one bad scan does not hold back those after it.
                    if (e.tipo() == ClaseFallo::ConexionPerdida)
                        throw;
                    const QString m = motivoDelServidor(e);
                    diario.rechazada(l.numero, m);
                    ++r.rechazadas;
                    r.motivos << l.codigo + u": "_s + m;
                    continue;
                }
            }
            diario.grabada(l.numero);
            ++r.grabadas;
        }
    } catch (const bd::ErrorBD &e) {
        // Only a lost connection is turned into a result; other database errors reach the caller,
        // and so do the journal's own write errors, which this handler does not catch.
        if (e.tipo() != ClaseFallo::ConexionPerdida)
            throw;
        r.sinServidor = true;
    }
    return r;
}

} // namespace seguimiento
