#include "base/datos/conjuntodatos.h"

#include "base/bd/errorbd.h"
#include "base/bd/firebird.h"

#include <QHash>

#include <cmath>
#include <set>
#include <unordered_map>

namespace datos {

namespace {

QString comillas(const QString &identificador)
{
    QString t = identificador;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

[[noreturn]] void lanzarVacio()
{
    throw ErrorConjunto("Cannot perform this operation on an empty dataset");
}

/// Part of the text a row is filed under in the key index. Values that compare equal give
/// the same text (integers of any width and whole doubles alike, as QVariant compares them
/// by value); other types give an empty text, and then the values themselves decide.
QString textoClave(const QVariant &v)
{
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
        if (std::abs(d) < 9e15 && std::trunc(d) == d)
            return QLatin1Char('n') + QString::number(qint64(d));
        return {};
    }
    default:
        return {};
    }
}

} // namespace

struct ConjuntoDatos::Registro
{
    enum class Cambio { Ninguno, Insertado, Modificado };
    QVariantList actual;
    QVariantList original; // as read; empty for an inserted row
    Cambio cambio = Cambio::Ninguno;
};

struct ConjuntoDatos::Cursor
{
    Cursor(bd::Conexion &c, std::shared_ptr<bd::Sentencia> sentencia)
        : t(c, bd::Transaccion::Modo::Lectura)
        , preparada(std::move(sentencia))
        , s(*preparada)
    {
    }
    ~Cursor() { s.cerrar(); }
    bd::Transaccion t;
    std::shared_ptr<bd::Sentencia> preparada; // kept alive even if the cache lets it go
    bd::Sentencia &s;
};

std::shared_ptr<bd::Sentencia> ConjuntoDatos::preparada(const QString &sql)
{
    // Windows run the same few statements again and again (a scanning window several per
    // scan): each is prepared once per connection and kept.
    bd::Conexion &c = *m_proveedor->conexion();
    if (m_generacion != c.generacion()) {
        m_preparadas.clear();
        m_generacion = c.generacion();
    }
    auto &s = m_preparadas[sql];
    if (!s) {
        if (m_preparadas.size() > 32) {
            m_preparadas.clear();
            return preparada(sql);
        }
        s = std::make_shared<bd::Sentencia>(c, sql);
    }
    return s;
}

struct ConjuntoDatos::Detalle
{
    ConjuntoDatos *conjunto;
    QStringList maestro;
    QStringList detalle;
};

ConjuntoDatos::ConjuntoDatos(const QString &nombre, QObject *duenio)
    : QObject(duenio)
{
    setObjectName(nombre);
}

ConjuntoDatos::~ConjuntoDatos() = default;

void ConjuntoDatos::agregarCampoCalculado(const DefCampo &campo)
{
    DefCampo c = campo;
    c.calculado = true;
    c.columna.clear();
    m_calculados.push_back(c);
}

void ConjuntoDatos::agregarDetalle(ConjuntoDatos *detalle,
                                   const QStringList &camposMaestro,
                                   const QStringList &camposDetalle)
{
    detalle->m_maestro = this;
    m_detalles.push_back({detalle, camposMaestro, camposDetalle});
}

// --- opening and fetching ----------------------------------------------------------------

QStringList ConjuntoDatos::clavesDe(const QString &tabla)
{
    // Primary keys do not change while we run: read once per connection and table.
    static QHash<QString, QStringList> cache;
    bd::Conexion *c = m_proveedor->conexion();
    const QString clave = QString::number(quintptr(c)) + QLatin1Char('|') +
                          c->credenciales().baseDatos + QLatin1Char('|') + tabla;
    const auto it = cache.constFind(clave);
    if (it != cache.constEnd())
        return *it;
    QStringList campos;
    for (const QVariantList &f :
         c->filas(QStringLiteral(
                      "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS RC "
                      "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                      "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                      "ORDER BY S.RDB$FIELD_POSITION"),
                  {tabla}))
        campos << f.at(0).toString().trimmed();
    cache.insert(clave, campos);
    return campos;
}

void ConjuntoDatos::definirCampos(const std::vector<bd::Columna> &columnas,
                                  const QStringList &claves)
{
    m_campos.clear();
    for (const bd::Columna &col : columnas) {
        DefCampo c;
        c.nombre = col.nombre;
        c.tipo = tipoDe(col.tipo);
        c.tamano = col.longitud;
        c.escala = col.escala;
        c.blob = col.blob;
        if (!m_tabla.isEmpty() && col.tabla == m_tabla) {
            c.columna = col.campo;
            c.requerido = !col.anulable;
            c.clave = claves.contains(col.campo);
        }
        m_campos.push_back(c);
    }
    for (const DefCampo &c : m_calculados)
        m_campos.push_back(c);
}

void ConjuntoDatos::abrir()
{
    if (abierto())
        return;
    if (!m_proveedor || !m_proveedor->conexion())
        throw ErrorConjunto("Missing data provider or data packet");
    if (!m_comando.isEmpty() && !m_proveedor->permiteComandoCliente())
        throw ErrorConjunto("Remote error: SQL not allowed");
    const QString sql = m_comando.isEmpty() ? m_proveedor->consulta() : m_comando;
    QVariantList parametros = m_parametros;
    bool sinFilas = false;
    if (m_maestro) {
        // A detail shows the rows of its master's current row.
        for (const Detalle &d : m_maestro->m_detalles) {
            if (d.conjunto != this)
                continue;
            parametros.clear();
            for (const QString &c : d.maestro)
                parametros << m_maestro->valor(c);
            sinFilas = m_maestro->m_actual < 0;
        }
    }
    auto cursor = std::make_unique<Cursor>(*m_proveedor->conexion(), preparada(sql));
    const auto &columnas = cursor->s.columnas();
    m_tabla = m_proveedor->tablaActualizacion();
    if (m_tabla.isEmpty()) {
        for (const bd::Columna &c : columnas) {
            if (!c.tabla.isEmpty()) {
                m_tabla = c.tabla;
                break;
            }
        }
    }
    definirCampos(columnas, m_tabla.isEmpty() ? QStringList() : clavesDe(m_tabla));
    emit antesDeReiniciar();
    m_filas.clear();
    m_borrados.clear();
    olvidarClaves();
    m_actual = -1;
    m_estado = Estado::Navegando;
    if (!sinFilas) {
        cursor->s.ejecutar(cursor->t, parametros);
        m_cursor = std::move(cursor);
    }
    emit reiniciado();
    traerPaquete();
    recargarDetalles();
}

void ConjuntoDatos::cerrar()
{
    if (!abierto())
        return;
    for (Detalle &d : m_detalles)
        d.conjunto->cerrar();
    emit antesDeReiniciar();
    m_cursor.reset();
    m_filas.clear();
    m_borrados.clear();
    olvidarClaves();
    m_respaldo.reset();
    m_actual = -1;
    m_estado = Estado::Inactivo;
    emit reiniciado();
}

bool ConjuntoDatos::hayMas() const
{
    return m_cursor != nullptr;
}

int ConjuntoDatos::traerPaquete()
{
    if (!m_cursor)
        return 0;
    if (antesDeTraer)
        antesDeTraer(*this);
    std::vector<std::unique_ptr<Registro>> nuevas;
    const int columnas = int(m_campos.size()) - int(m_calculados.size());
    const int calculados = int(m_calculados.size());
    bool fin = false;
    while (m_paquete < 0 || int(nuevas.size()) < m_paquete) {
        if (!m_cursor->s.siguiente()) {
            fin = true;
            break;
        }
        auto r = std::make_unique<Registro>();
        r->actual = m_cursor->s.fila();
        r->actual.reserve(columnas + calculados);
        for (int i = 0; i < calculados; ++i)
            r->actual.append(QVariant(metaTipo(m_calculados[size_t(i)].tipo)));
        if (calculados > 0 && alCalcularCampos)
            alCalcularCampos(*this, r->actual);
        r->original = r->actual;
        nuevas.push_back(std::move(r));
    }
    if (fin) {
        m_cursor->t.confirmar();
        m_cursor.reset();
    }
    const int n = int(nuevas.size());
    if (n > 0) {
        const int primera = filas();
        emit antesDeAgregarFilas(primera, primera + n - 1);
        for (auto &r : nuevas)
            m_filas.push_back(std::move(r));
        olvidarClaves();
        emit filasAgregadas();
        if (m_actual < 0)
            moverA(0);
    }
    if (despuesDeTraer)
        despuesDeTraer(*this);
    return n;
}

void ConjuntoDatos::traerTodo()
{
    while (hayMas())
        traerPaquete();
}

// --- cursor --------------------------------------------------------------------------------

void ConjuntoDatos::moverA(int fila)
{
    if (fila == m_actual)
        return;
    m_actual = fila;
    emit filaActualCambiada(fila);
    recargarDetalles();
}

void ConjuntoDatos::irA(int fila)
{
    if (m_estado == Estado::Editando || m_estado == Estado::Insertando)
        publicar();
    if (fila < 0 || fila >= filas())
        return;
    moverA(fila);
}

void ConjuntoDatos::primero()
{
    irA(0);
}

void ConjuntoDatos::ultimo()
{
    traerTodo();
    irA(filas() - 1);
}

bool ConjuntoDatos::siguiente()
{
    if (m_actual + 1 >= filas() && hayMas())
        traerPaquete();
    if (m_actual + 1 >= filas())
        return false;
    irA(m_actual + 1);
    return true;
}

bool ConjuntoDatos::anterior()
{
    if (m_actual <= 0)
        return false;
    irA(m_actual - 1);
    return true;
}

bool ConjuntoDatos::localizar(const QStringList &campos, const QVariantList &valores)
{
    QList<int> indices;
    QVariantList buscados;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        indices << indiceCampo(campos.at(i));
        buscados << convertir(campo(campos.at(i)), valores.value(i));
    }
    for (int f = 0;; ++f) {
        if (f >= filas()) {
            if (!hayMas() || traerPaquete() == 0)
                return false;
        }
        bool igual = true;
        for (qsizetype i = 0; i < indices.size() && igual; ++i)
            igual = m_filas[size_t(f)]->actual.at(indices.at(i)) == buscados.at(i);
        if (igual) {
            irA(f);
            return true;
        }
    }
}

// --- fields --------------------------------------------------------------------------------

int ConjuntoDatos::indiceCampo(const QString &nombre) const
{
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const DefCampo &ConjuntoDatos::campo(const QString &nombre) const
{
    const int i = indiceCampo(nombre);
    if (i < 0)
        throw ErrorConjunto(
            QStringLiteral("%1: Field '%2' not found").arg(objectName(), nombre).toStdString());
    return m_campos[size_t(i)];
}

QVariant ConjuntoDatos::valor(const QString &nombre) const
{
    const DefCampo &c = campo(nombre);
    if (m_actual < 0)
        return QVariant(metaTipo(c.tipo));
    return m_filas[size_t(m_actual)]->actual.at(indiceCampo(nombre));
}

QVariant ConjuntoDatos::valor(int fila, int columna) const
{
    if (fila < 0 || fila >= filas() || columna < 0 || columna >= int(m_campos.size()))
        return {};
    return m_filas[size_t(fila)]->actual.at(columna);
}

void ConjuntoDatos::asignar(const QString &nombre, const QVariant &valor)
{
    const int col = indiceCampo(nombre);
    if (col < 0)
        campo(nombre); // throws the "not found" error
    if (!abierto())
        throw ErrorConjunto("Dataset not in edit or insert mode");
    if (m_estado == Estado::Navegando)
        editar();
    const QVariant nuevo = convertir(m_campos[size_t(col)], valor);
    QVariant &actual = m_filas[size_t(m_actual)]->actual[col];
    if (actual == nuevo && actual.isNull() == nuevo.isNull())
        return;
    actual = nuevo;
    emit filaCambiada(m_actual);
    // By value: the handler may save or reopen the data set, which rebuilds the fields.
    if (alCambiarCampo)
        alCambiarCampo(*this, QString(m_campos[size_t(col)].nombre));
}

void ConjuntoDatos::asignarEn(int fila, int columna, const QVariant &valor)
{
    if (fila != m_actual)
        irA(fila);
    asignar(m_campos.at(size_t(columna)).nombre, valor);
}

// --- editing -------------------------------------------------------------------------------

void ConjuntoDatos::llamar(const ManejadorCliente &manejador, const std::exception &e)
{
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
    if (m_estado == Estado::Editando || m_estado == Estado::Insertando)
        publicar();
    if (m_maestro && m_maestro->m_actual < 0)
        throw ErrorConjunto("Cannot insert a detail record without a master record");
    auto r = std::make_unique<Registro>();
    for (const DefCampo &c : m_campos)
        r->actual.append(QVariant(metaTipo(c.tipo)));
    r->cambio = Registro::Cambio::Insertado;
    const int pos = posicion >= 0 ? std::min(posicion, filas()) : m_actual < 0 ? 0 : m_actual;
    emit antesDeAgregarFilas(pos, pos);
    m_filas.insert(m_filas.begin() + pos, std::move(r));
    emit filasAgregadas();
    m_estado = Estado::Insertando;
    m_actual = -2; // forces the notification below
    moverA(pos);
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
        if (m_estado == Estado::Editando || m_estado == Estado::Insertando)
            return;
        if (m_actual < 0)
            lanzarVacio();
    } catch (const std::exception &e) {
        llamar(alErrorEditar, e);
    }
    m_respaldo = std::make_unique<Registro>(*m_filas[size_t(m_actual)]);
    m_estado = Estado::Editando;
}

void ConjuntoDatos::olvidarClaves()
{
    m_clavesAlDia = false;
    m_porClave.clear();
    m_claveDe.clear();
}

void ConjuntoDatos::validarPublicacion(const Registro &r, int fila)
{
    for (size_t i = 0; i < m_campos.size(); ++i) {
        const DefCampo &c = m_campos[i];
        if (c.requerido && r.actual.at(int(i)).isNull())
            throw ErrorConjunto(
                QStringLiteral("Field '%1' must have a value").arg(c.nombre).toStdString(),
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
    if (antesDePublicar && !antesDePublicar(*this)) {
        cancelar();
        return;
    }
    Registro &r = *m_filas[size_t(m_actual)];
    try {
        validarPublicacion(r, m_actual);
    } catch (const std::exception &e) {
        llamar(alErrorPublicar, e);
    }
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
    if (m_estado == Estado::Insertando) {
        cancelar();
        return;
    }
    try {
        if (!abierto() || m_actual < 0)
            lanzarVacio();
        if (m_estado == Estado::Editando)
            cancelar();
        for (const Detalle &d : m_detalles) {
            if (!d.conjunto->vacio() && !(m_proveedor && m_proveedor->borraEnCascada()))
                throw ErrorConjunto("Cannot delete master record with details",
                                    ClaseFallo::MaestroConDetalles);
        }
    } catch (const std::exception &e) {
        llamar(alErrorBorrar, e);
    }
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
    if (r->cambio != Registro::Cambio::Insertado)
        m_borrados.push_back(std::move(r));
    emit filaQuitada();
    m_actual = -2;
    moverA(std::min(fila, filas() - 1));
}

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

// --- change log ----------------------------------------------------------------------------

bool ConjuntoDatos::hayCambios() const
{
    return cambiosPendientes() > 0;
}

int ConjuntoDatos::cambiosPendientes() const
{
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
    cancelar();
    for (Detalle &d : m_detalles)
        d.conjunto->cancelarCambios();
    emit antesDeReiniciar();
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
        ++a.errores;
        m_fallidos.insert(r);
        // A detail is saved by its master's provider, which hears of its failures.
        const ConjuntoDatos *raiz = this;
        while (raiz->m_maestro)
            raiz = raiz->m_maestro;
        Proveedor &p = *raiz->m_proveedor;
        if (!p.alErrorActualizar)
            throw;
        Respuesta resp = Respuesta::Abortar;
        p.alErrorActualizar(p, *this, e, resp);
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
    if (unaFila && s->filasAfectadas() != 1)
        throw bd::ErrorBD(QStringLiteral("Record not found or changed by another user"),
                          {},
                          sql,
                          ClaseFallo::RegistroCambiado);
}

/// The row is located by every stored value it had when it was read.
QString ConjuntoDatos::condicion(const Registro &r, QVariantList &valores) const
{
    QStringList partes;
    for (size_t i = 0; i < m_campos.size(); ++i) {
        const DefCampo &f = m_campos[i];
        if (!f.almacenado() || f.blob)
            continue;
        const QVariant &v = r.original.at(int(i));
        if (v.isNull()) {
            partes << comillas(f.columna) + QStringLiteral(" IS NULL");
        } else {
            partes << comillas(f.columna) + QStringLiteral(" = ?");
            valores << v;
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

bool ConjuntoDatos::aplicarBorrados(Aplicacion &a)
{
    // Details first: their rows refer to the master's.
    for (Detalle &d : m_detalles)
        if (!d.conjunto->aplicarBorrados(a))
            return false;
    if (m_borrados.empty())
        return true;
    if (m_tabla.isEmpty())
        throw ErrorConjunto("Unable to find table name in query");
    for (const auto &r : m_borrados) {
        QVariantList valores;
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                                .arg(comillas(m_tabla), condicion(*r, valores));
        if (!intentar(
                r.get(), [&] { ejecutarCambio(a, sql, valores, true); }, a))
            return false;
    }
    return true;
}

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
                if (!f.almacenado() || r->actual.at(int(i)).isNull())
                    continue;
                cols << comillas(f.columna);
                marcas << QStringLiteral("?");
                valores << r->actual.at(int(i));
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(comillas(m_tabla),
                           cols.join(QStringLiteral(", ")),
                           marcas.join(QStringLiteral(", ")));
        } else {
            QStringList sets;
            for (size_t i = 0; i < m_campos.size(); ++i) {
                const DefCampo &f = m_campos[i];
                const QVariant &nuevo = r->actual.at(int(i));
                const QVariant &viejo = r->original.at(int(i));
                if (!f.almacenado() || (nuevo == viejo && nuevo.isNull() == viejo.isNull()))
                    continue;
                sets << comillas(f.columna) + QStringLiteral(" = ?");
                valores << nuevo;
            }
            if (sets.isEmpty())
                continue;
            const QString w = condicion(*r, valores);
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(comillas(m_tabla), sets.join(QStringLiteral(", ")), w);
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

void ConjuntoDatos::olvidarFallos()
{
    m_fallidos.clear();
    for (Detalle &d : m_detalles)
        d.conjunto->olvidarFallos();
}

int ConjuntoDatos::aplicarCambios(int maxErrores)
{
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
    a.t.confirmar();
    confirmarLog();
    return a.errores;
}

errores::DatosConjunto ConjuntoDatos::datosError() const
{
    errores::DatosConjunto d;
    d.nombre = objectName();
    for (size_t i = 0; i < m_campos.size(); ++i) {
        const DefCampo &c = m_campos[i];
        const bool nulo = m_actual < 0 || m_filas[size_t(m_actual)]->actual.at(int(i)).isNull();
        d.campos.append({c.nombre, c.requerido, nulo, c.clave});
    }
    return d;
}

} // namespace datos
