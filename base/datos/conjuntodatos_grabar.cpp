// ConjuntoDatos: the change log and its one-transaction save through the provider.

#include "base/datos/conjuntodatos.h"

#include "base/datos/conjuntodatos_interno.h"

using namespace Qt::StringLiterals;

namespace datos {

namespace {

// Quotes a name for SQL, doubling any quote inside it: a"b becomes "a""b". Without the doubling,
// the name would end at the inner quote.
QString comillas(const QString &identificador)
{
    QString t = identificador;
    t.replace(QLatin1Char('"'), u"\"\""_s);
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

// --- change log ----------------------------------------------------------------------------

bool ConjuntoDatos::hayCambios() const
{
    return cambiosPendientes() > 0;
}

int ConjuntoDatos::cambiosPendientes() const
{
    // A row open for editing counts even before it is posted, and an inserted row still open
    // counts once. One deleted row, two modified ones and one just opened for editing give 4, plus
    // whatever the details hold.
    int n = int(m_borrados.size());
    for (const auto &r : m_filas)
        if (r->cambio != Registro::Cambio::Ninguno ||
            (r.get() == (m_actual >= 0 ? m_filas[size_t(m_actual)].get() : nullptr) &&
             m_estado != Estado::Navegando))
            ++n;
    for (const Detalle &d : m_detalles)
        n += d.conjunto->cambiosPendientes();
    return n;
}

void ConjuntoDatos::cancelarCambios()
{
    // The open row is settled first, so no insert or edit is in progress while the rows are
    // rebuilt.
    cancelar();
    for (Detalle &d : m_detalles)
        d.conjunto->cancelarCambios();
    emit antesDeReiniciar();
    // Surviving rows go back to their original values, inserted ones are left behind to be
    // destroyed, and deleted ones return at the end, not at their old positions. The cursor then
    // goes to the first row, or to -1 when none is left.
    std::vector<std::unique_ptr<Registro>> quedan;
    for (auto &r : m_filas) {
        if (r->cambio == Registro::Cambio::Insertado)
            continue;
        r->actual = r->original;
        r->cambio = Registro::Cambio::Ninguno;
        quedan.push_back(std::move(r));
    }
    for (auto &r : m_borrados) {
        r->actual = r->original;
        quedan.push_back(std::move(r));
    }
    m_borrados.clear();
    m_filas = std::move(quedan);
    olvidarClaves();
    m_actual = m_filas.empty() ? -1 : 0;
    emit reiniciado();
}

/// Runs one statement of a save; on failure asks the provider's handler and records the
/// row as failed. Returns false when the whole save must be given up.
bool ConjuntoDatos::intentar(const Registro *r, const std::function<void()> &paso, Aplicacion &a)
{
    try {
        paso();
        return true;
    } catch (const std::exception &e) {
        // The counter is shared by the master and its details, while each data set remembers its
        // own failed rows for confirmarLog().
        ++a.errores;
        m_fallidos.insert(r);
        // A detail is saved by its master's provider, which hears of its failures.
        const ConjuntoDatos *raiz = this;
        while (raiz->m_maestro)
            raiz = raiz->m_maestro;
        Proveedor &p = *raiz->m_proveedor;
        // With no handler the error itself ends the save: it passes through aplicarCambios(),
        // where the transaction is undone.
        if (!p.alErrorActualizar)
            throw;
        Respuesta resp = Respuesta::Abortar;
        p.alErrorActualizar(p, *this, e, resp);
        // With maxErrores 2, two failures may be skipped and the third (3 <= 2 is false) stops the
        // save. With 0 the first one stops it, even if the handler answers Continuar.
        return resp == Respuesta::Continuar && (a.maxErrores < 0 || a.errores <= a.maxErrores);
    }
}

void ConjuntoDatos::ejecutarCambio(Aplicacion &a,
                                   const QString &sql,
                                   const QVariantList &valores,
                                   bool unaFila)
{
    const auto s = preparada(sql);
    s->ejecutar(a.t, valores);
    // The WHERE of an UPDATE or DELETE carries the values read earlier, so no affected row means
    // that it was changed or removed meanwhile. More than one means that the values do not single
    // out a row. Either way the exception goes to intentar() like a database error.
    if (unaFila && s->filasAfectadas() != 1)
        throw bd::ErrorBD(u"Record not found or changed by another user"_s,
                          {},
                          sql,
                          ClaseFallo::RegistroCambiado);
}

/// The row is located by every stored value it had when it was read.
QString ConjuntoDatos::condicion(const Registro &r, QVariantList &valores) const
{
    // Values are appended to valores in the order of the question marks, so the caller must
    // already have added those that come earlier in the statement. Originals 7 and null give "a" =
    // ? AND "b" IS NULL, with only 7 appended.
    QStringList partes;
    for (size_t i = 0; i < m_campos.size(); ++i) {
        const DefCampo &f = m_campos[i];
        if (!f.almacenado() || f.blob)
            continue;
        const QVariant &v = r.original.at(int(i));
        // In SQL a comparison with NULL is never true, so a null needs IS NULL or the row would
        // not be found.
        if (v.isNull()) {
            partes << comillas(f.columna) + u" IS NULL"_s;
        } else {
            partes << comillas(f.columna) + u" = ?"_s;
            valores << v;
        }
    }
    return partes.join(u" AND "_s);
}

bool ConjuntoDatos::aplicarBorrados(Aplicacion &a)
{
    // Details first: their rows refer to the master's.
    for (Detalle &d : m_detalles)
        if (!d.conjunto->aplicarBorrados(a))
            return false;
    if (m_borrados.empty())
        return true;
    // The table name is demanded only once there is something to write, so a set without one can
    // still be read.
    if (m_tabla.isEmpty())
        throw ErrorConjunto("Unable to find table name in query");
    for (const auto &r : m_borrados) {
        QVariantList valores;
        const QString sql =
            u"DELETE FROM %1 WHERE %2"_s.arg(comillas(m_tabla), condicion(*r, valores));
        if (!intentar(
                r.get(), [&] { ejecutarCambio(a, sql, valores, true); }, a))
            return false;
    }
    return true;
}

// Writes this data set's inserted and modified rows in row order and only then its details', the
// reverse of aplicarBorrados(), because a detail row needs its master row to exist. False means
// that the save was given up.
bool ConjuntoDatos::aplicarAltas(Aplicacion &a)
{
    for (const auto &r : m_filas) {
        if (r->cambio == Registro::Cambio::Ninguno)
            continue;
        if (m_tabla.isEmpty())
            throw ErrorConjunto("Unable to find table name in query");
        QString sql;
        QVariantList valores;
        if (r->cambio == Registro::Cambio::Insertado) {
            QStringList cols, marcas;
            for (size_t i = 0; i < m_campos.size(); ++i) {
                const DefCampo &f = m_campos[i];
                // Null fields are left out of the INSERT, so the database applies the column's
                // default, if it has one.
                if (!f.almacenado() || r->actual.at(int(i)).isNull())
                    continue;
                cols << comillas(f.columna);
                marcas << u"?"_s;
                valores << r->actual.at(int(i));
            }
            sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                comillas(m_tabla), cols.join(u", "_s), marcas.join(u", "_s));
        } else {
            QStringList sets;
            for (size_t i = 0; i < m_campos.size(); ++i) {
                const DefCampo &f = m_campos[i];
                const QVariant &nuevo = r->actual.at(int(i));
                const QVariant &viejo = r->original.at(int(i));
                // Nullness is compared separately because a null string and an empty one compare
                // equal as values, yet are stored differently.
                if (!f.almacenado() || (nuevo == viejo && nuevo.isNull() == viejo.isNull()))
                    continue;
                sets << comillas(f.columna) + u" = ?"_s;
                valores << nuevo;
            }
            // Only fields that are not stored have changed, so there is nothing to send;
            // confirmarLog() clears the mark after the commit.
            if (sets.isEmpty())
                continue;
            // This must follow the loop above: the SET values come before the WHERE values in the
            // statement, and so in valores.
            const QString w = condicion(*r, valores);
            sql = u"UPDATE %1 SET %2 WHERE %3"_s.arg(comillas(m_tabla), sets.join(u", "_s), w);
        }
        const bool unaFila = r->cambio == Registro::Cambio::Modificado;
        if (!intentar(
                r.get(), [&] { ejecutarCambio(a, sql, valores, unaFila); }, a))
            return false;
    }
    for (Detalle &d : m_detalles) {
        ConjuntoDatos *det = d.conjunto;
        // Lines of a master that got its key only now are stored under that key.
        det->olvidarClaves();
        for (auto &r : det->m_filas) {
            if (r->cambio == Registro::Cambio::Ninguno)
                continue;
            for (qsizetype i = 0; i < d.maestro.size(); ++i)
                r->actual[det->indiceCampo(d.detalle.at(i))] = valor(d.maestro.at(i));
        }
        if (!det->aplicarAltas(a))
            return false;
    }
    return true;
}

// Runs only after the commit. The saved values become the new originals, which the next save
// compares with and searches by; failed rows keep their old originals and their mark.
void ConjuntoDatos::confirmarLog()
{
    // Rows whose statement failed (a save that went on past them) stay pending.
    std::erase_if(m_borrados, [this](const auto &r) { return !m_fallidos.count(r.get()); });
    for (auto &r : m_filas) {
        if (m_fallidos.count(r.get()))
            continue;
        r->original = r->actual;
        r->cambio = Registro::Cambio::Ninguno;
    }
    m_fallidos.clear();
    for (Detalle &d : m_detalles)
        d.conjunto->confirmarLog();
}

// Clears the failure marks after a save that was undone, leaving the rows and their changes
// pending. A mark left behind would make a later confirmarLog() treat a saved row as failed.
void ConjuntoDatos::olvidarFallos()
{
    m_fallidos.clear();
    for (Detalle &d : m_detalles)
        d.conjunto->olvidarFallos();
}

int ConjuntoDatos::aplicarCambios(int maxErrores)
{
    // Open rows are posted before the transaction starts, so a refused post stops the save without
    // touching the database.
    publicar();
    for (Detalle &d : m_detalles)
        d.conjunto->publicar();
    if (!hayCambios())
        return 0;
    if (!m_proveedor || !m_proveedor->conexion())
        throw ErrorConjunto("Missing data provider or data packet");
    bd::Transaccion t(*m_proveedor->conexion());
    Aplicacion a{t, maxErrores, 0};
    bool ok = false;
    try {
        // All deletions, at every level, come before the first insert or update, so a new row can
        // take over the key of a deleted one within the same save.
        ok = aplicarBorrados(a) && aplicarAltas(a);
    } catch (...) {
        olvidarFallos();
        throw; // the transaction rolls back on its way out
    }
    if (!ok) {
        a.t.deshacer();
        olvidarFallos();
        return a.errores;
    }
    // The log is cleared only after the commit has returned; if it throws, the changes are still
    // pending. The result can be above 0 here too: with 10 changes, 2 failures and a limit of 5, 8
    // are saved, 2 stay pending and 2 is returned.
    a.t.confirmar();
    confirmarLog();
    return a.errores;
}

} // namespace datos
