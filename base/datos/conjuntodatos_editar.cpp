// ConjuntoDatos: editing the rows in memory and posting a row, with the checks a post makes.

#include "base/datos/conjuntodatos.h"

#include "base/datos/conjuntodatos_interno.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace datos {

namespace {

[[noreturn]] void lanzarVacio()
{
    throw ErrorConjunto("Cannot perform this operation on an empty dataset");
}

/// Part of the text a row is filed under in the key index. Values that compare equal give
/// the same text (integers of any width and whole doubles alike, as QVariant compares them
/// by value); other types give an empty text, and then the values themselves decide.
QString textoClave(const QVariant &v)
{
    // The leading letter keeps types apart: the text "5" gives "s5", while the integer 5 and the
    // double 5.0 both give "n5". An empty result costs only extra comparisons, since
    // validarPublicacion() compares the values themselves before it reports a duplicate.
    switch (v.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('s') + v.toString();
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QLatin1Char('n') + QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Below 9e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow.
        // 2.5 fails the second test and NaN the first, so both fall through to the empty text.
        if (std::abs(d) < 9e15 && std::trunc(d) == d)
            return QLatin1Char('n') + QString::number(qint64(d));
        return {};
    }
    default:
        return {};
    }
}

} // namespace

// --- editing -------------------------------------------------------------------------------

void ConjuntoDatos::llamar(const ManejadorCliente &manejador, const std::exception &e)
{
    // A bare throw passes on the exception being handled with its own type, so this method may
    // only be called from inside a catch block. It never returns normally: with a handler set,
    // Abortado follows the call. The code after the catch blocks in editar(), publicar() and
    // borrar() relies on that.
    if (!manejador)
        throw;
    Respuesta r = Respuesta::Abortar;
    manejador(*this, e, r);
    throw Abortado();
}

void ConjuntoDatos::insertar()
{
    insertarEn(-1);
}

void ConjuntoDatos::agregar()
{
    insertarEn(abierto() ? filas() : -1);
}

void ConjuntoDatos::insertarEn(int posicion)
{
    if (!abierto())
        throw ErrorConjunto("Dataset not in edit or insert mode");
    // The row in progress is posted first, because only one row can be in edit or insert mode. If
    // its checks fail, the exception leaves here before a new row exists.
    if (m_estado == Estado::Editando || m_estado == Estado::Insertando)
        publicar();
    if (m_maestro && m_maestro->m_actual < 0)
        throw ErrorConjunto("Cannot insert a detail record without a master record");
    // The row starts with one null per field, each carrying the field's type, so that indexes into
    // actual match those of m_campos.
    auto r = std::make_unique<Registro>();
    for (const DefCampo &c : m_campos)
        r->actual.append(QVariant(metaTipo(c.tipo)));
    r->cambio = Registro::Cambio::Insertado;
    // The position is worked out after publicar(), which may have dropped a cancelled insert. If
    // agregar() asked for 5 and that row went, 4 rows remain and the new one goes to 4. A negative
    // request means the current row's place, or 0 when there is none.
    const int pos = posicion >= 0 ? std::min(posicion, filas()) : m_actual < 0 ? 0 : m_actual;
    emit antesDeAgregarFilas(pos, pos);
    m_filas.insert(m_filas.begin() + pos, std::move(r));
    emit filasAgregadas();
    m_estado = Estado::Insertando;
    m_actual = -2; // forces the notification below
    moverA(pos);
    // The link values are written straight into the row, not through asignar(), and before
    // despuesDeInsertar runs, so that handler already finds the master's values in place.
    if (m_maestro) {
        for (const Detalle &d : m_maestro->m_detalles)
            if (d.conjunto == this)
                for (qsizetype i = 0; i < d.maestro.size(); ++i)
                    m_filas[size_t(pos)]->actual[indiceCampo(d.detalle.at(i))] =
                        m_maestro->valor(d.maestro.at(i));
    }
    if (despuesDeInsertar)
        despuesDeInsertar(*this);
}

void ConjuntoDatos::editar()
{
    try {
        if (!abierto())
            throw ErrorConjunto("Dataset not in edit or insert mode");
        // A second call leaves the mode and the backup alone; taking a new copy here would lose
        // the values cancelar() has to restore.
        if (m_estado == Estado::Editando || m_estado == Estado::Insertando)
            return;
        if (m_actual < 0)
            lanzarVacio();
    } catch (const std::exception &e) {
        llamar(alErrorEditar, e);
    }
    // This is a full copy of the row, its change mark included, so cancelling an edit also brings
    // back whether the row was already pending.
    m_respaldo = std::make_unique<Registro>(*m_filas[size_t(m_actual)]);
    m_estado = Estado::Editando;
}

// The index holds raw pointers to rows, so it must be emptied whenever a row is destroyed, leaves
// m_filas or has its values replaced. The next post with a key builds it again.
void ConjuntoDatos::olvidarClaves()
{
    m_clavesAlDia = false;
    m_porClave.clear();
    m_claveDe.clear();
}

// Required fields are checked first, then the key against the rows held in memory; rows not yet
// fetched are not compared. On success the row is filed under its new key. On failure it is left
// out of the index, and the next attempt copes with that.
void ConjuntoDatos::validarPublicacion(const Registro &r, int fila)
{
    for (size_t i = 0; i < m_campos.size(); ++i) {
        const DefCampo &c = m_campos[i];
        if (c.requerido && r.actual.at(int(i)).isNull())
            throw ErrorConjunto(u"Field '%1' must have a value"_s.arg(c.nombre).toStdString(),
                                ClaseFallo::CampoRequerido);
    }
    // The primary key is the data set's unique index.
    QList<int> clave;
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].clave)
            clave << int(i);
    if (clave.isEmpty())
        return;
    // Looked up in an index of the other rows: a window that adds line after line (a
    // count of thousands of units) must not compare each new one with all the others.
    const auto texto = [&clave](const Registro &x) {
        QString t;
        for (int i : clave)
            t += textoClave(x.actual.at(i)) + QChar(0x1F);
        return t;
    };
    if (!m_clavesAlDia) {
        for (int f = 0; f < filas(); ++f) {
            // The row being posted is left out, or it would be found as a duplicate of itself.
            if (f == fila)
                continue;
            const Registro *x = m_filas[size_t(f)].get();
            const QString t = texto(*x);
            m_porClave.insert(t, x);
            m_claveDe.insert(x, t);
        }
        m_clavesAlDia = true;
    }
    // The row may still be filed under the key it had before this edit.
    if (const auto it = m_claveDe.constFind(&r); it != m_claveDe.cend()) {
        m_porClave.remove(*it, &r);
        m_claveDe.erase(it);
    }
    const QString t = texto(r);
    const auto [desde, hasta] = m_porClave.equal_range(t);
    // Equal texts only make rows candidates. Values without a text of their own, such as 2.5 and
    // 3.5, share the empty one, so each key field is compared before the post is refused.
    for (auto it = desde; it != hasta; ++it) {
        bool igual = true;
        for (int i : clave)
            igual = igual && (*it)->actual.at(i) == r.actual.at(i);
        if (igual)
            throw ErrorConjunto("Key violation.", ClaseFallo::ClaveDuplicada);
    }
    m_porClave.insert(t, &r);
    m_claveDe.insert(&r, t);
}

void ConjuntoDatos::publicar()
{
    if (m_estado != Estado::Editando && m_estado != Estado::Insertando)
        return;
    // The question comes before validation, so the handler can still fill in fields that the
    // checks below require.
    if (antesDePublicar && !antesDePublicar(*this)) {
        cancelar();
        return;
    }
    Registro &r = *m_filas[size_t(m_actual)];
    try {
        validarPublicacion(r, m_actual);
    } catch (const std::exception &e) {
        // A refused post leaves by exception here with the mode and the backup untouched, so the
        // row can be corrected and posted again, or cancelled.
        llamar(alErrorPublicar, e);
    }
    // An inserted row keeps its mark however often it is edited, so it is saved as a single
    // INSERT. An edit that ends with the values last read or saved leaves an unmarked row
    // unmarked.
    if (r.cambio == Registro::Cambio::Ninguno && r.actual != r.original)
        r.cambio = Registro::Cambio::Modificado;
    m_respaldo.reset();
    m_estado = Estado::Navegando;
}

void ConjuntoDatos::cancelar()
{
    if (m_estado == Estado::Insertando) {
        const int fila = m_actual;
        m_estado = Estado::Navegando;
        emit antesDeQuitarFila(fila);
        m_filas.erase(m_filas.begin() + fila);
        olvidarClaves();
        emit filaQuitada();
        // No real position is -2, and neither is the -1 of an empty set, so moverA() sees a change
        // even when the cursor lands on the same number. Cancelling row 4 of 5 rows moves to 3;
        // cancelling the only row moves to -1.
        m_actual = -2;
        moverA(std::min(fila, filas() - 1));
    } else if (m_estado == Estado::Editando) {
        *m_filas[size_t(m_actual)] = *m_respaldo;
        m_respaldo.reset();
        olvidarClaves();
        m_estado = Estado::Navegando;
        emit filaCambiada(m_actual);
    }
}

void ConjuntoDatos::borrar()
{
    // A row still being inserted has nothing to delete in the database, so dropping it is enough.
    if (m_estado == Estado::Insertando) {
        cancelar();
        return;
    }
    try {
        if (!abierto() || m_actual < 0)
            lanzarVacio();
        if (m_estado == Estado::Editando)
            cancelar();
        // Every detail is checked before any row is removed, so a refusal leaves master and
        // details as they were.
        for (const Detalle &d : m_detalles) {
            if (!d.conjunto->vacio() && !(m_proveedor && m_proveedor->borraEnCascada()))
                throw ErrorConjunto("Cannot delete master record with details",
                                    ClaseFallo::MaestroConDetalles);
        }
    } catch (const std::exception &e) {
        llamar(alErrorBorrar, e);
    }
    // Each detail deletes its own rows, which logs them in its own m_borrados and reaches its own
    // details in turn. This must happen while the master row is still current.
    for (const Detalle &d : m_detalles) {
        ConjuntoDatos *det = d.conjunto;
        while (!det->vacio()) {
            det->irA(0);
            det->borrar();
        }
    }
    const int fila = m_actual;
    emit antesDeQuitarFila(fila);
    auto r = std::move(m_filas[size_t(fila)]);
    m_filas.erase(m_filas.begin() + fila);
    olvidarClaves();
    // A row the database never received is simply destroyed here; the others are kept, because
    // their original values are needed to locate them when saving.
    if (r->cambio != Registro::Cambio::Insertado)
        m_borrados.push_back(std::move(r));
    emit filaQuitada();
    m_actual = -2;
    moverA(std::min(fila, filas() - 1));
}

// Closing and opening a detail runs its statement again with the values of the master's current
// row. hayCambios() also counts changes in deeper levels, so a pending grandchild keeps its parent
// from being reloaded.
void ConjuntoDatos::recargarDetalles()
{
    for (Detalle &d : m_detalles) {
        ConjuntoDatos *det = d.conjunto;
        // Pending changes of a detail belong to the master row they were made under.
        if (det->hayCambios())
            continue;
        if (det->abierto()) {
            det->cerrar();
            det->abrir();
        }
    }
}

} // namespace datos
