// ConjuntoDatos: its fields, opening, fetching in packets and the cursor.

#include "base/datos/conjuntodatos.h"

#include "base/datos/conjuntodatos_interno.h"

#include <QHash>

#include <set>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace datos {

// One running query with its own read transaction. The member order matters: s refers to the
// statement that preparada holds, so preparada must be initialised first.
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
    // Statements kept from an earlier generation of the connection are dropped before the look-up,
    // so none of them is handed out.
    if (m_generacion != c.generacion()) {
        m_preparadas.clear();
        m_generacion = c.generacion();
    }
    auto &s = m_preparadas[sql];
    if (!s) {
        // The size already counts the slot just created, so the 33rd text empties the cache. That
        // leaves s dangling, hence the second call, which finds a single slot and goes on to
        // prepare.
        if (m_preparadas.size() > 32) {
            m_preparadas.clear();
            return preparada(sql);
        }
        s = std::make_shared<bd::Sentencia>(c, sql);
    }
    return s;
}

ConjuntoDatos::ConjuntoDatos(const QString &nombre, QObject *duenio)
    : QObject(duenio)
{
    setObjectName(nombre);
}

ConjuntoDatos::~ConjuntoDatos() = default;

// Takes effect at the next abrir, when definirCampos appends the calculated fields. Clearing
// columna keeps the field out of what almacenado() accepts.
void ConjuntoDatos::agregarCampoCalculado(const DefCampo &campo)
{
    DefCampo c = campo;
    c.calculado = true;
    c.columna.clear();
    m_calculados.push_back(c);
}

// The order of the lists counts: abrir passes the values of camposMaestro, in this order, as the
// parameters of the detail's query, in place of the detail's own.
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
    // The cache is shared by all data sets, so the key holds the connection's address and also its
    // database, in case another connection later gets the same address.
    const QString clave = QString::number(quintptr(c)) + QLatin1Char('|') +
                          c->credenciales().baseDatos + QLatin1Char('|') + tabla;
    const auto it = cache.constFind(clave);
    if (it != cache.constEnd())
        return *it;
    QStringList campos;
    for (const QVariantList &f :
         c->filas(u"SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS RC "
                  "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                  "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                  "ORDER BY S.RDB$FIELD_POSITION"_s,
                  {tabla}))
        campos << f.at(0).toString().trimmed();
    cache.insert(clave, campos);
    return campos;
}

// Query columns come first and calculated fields after them; traerPaquete builds its rows in the
// same order, so an index into m_campos is also an index into a row.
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
        // Only columns of the update table can be stored. A joined column keeps an empty columna
        // and is neither required nor part of the key.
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
            // Without a current master row the query is prepared but not run: the detail is open,
            // with its fields and no rows.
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
    // moverA(0) has reloaded the details if there is a first row; this call also reaches them when
    // the result is empty.
    recargarDetalles();
}

// Discards an edit in progress: the backup and the rows go without a call to publicar.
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

// True says only that the end has not been met: when the last packet was exactly full, the next
// one brings no rows.
bool ConjuntoDatos::hayMas() const
{
    return m_cursor != nullptr;
}

// Fetches up to m_paquete rows, or all when it is negative, and returns how many came. With
// packets of 50, 120 rows arrive as 50, 50 and 20; 100 rows need a third call, which brings 0 and
// ends the cursor.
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
        // The row is not in m_filas yet, so valor() cannot see it; the handler has to work on the
        // list it is given.
        if (calculados > 0 && alCalcularCampos)
            alCalcularCampos(*this, r->actual);
        // Copied after the calculated fields are filled, so a fresh row shows no difference from
        // its original.
        r->original = r->actual;
        nuevas.push_back(std::move(r));
    }
    // The read transaction is confirmed once the end of the rows is met; dropping the cursor then
    // makes hayMas() false.
    if (fin) {
        m_cursor->t.confirmar();
        m_cursor.reset();
    }
    const int n = int(nuevas.size());
    if (n > 0) {
        const int primera = filas();
        // Announced before the rows are added, with first and last index inclusive: 50 rows
        // present and 20 new give 50 and 69.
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
    // Comes after m_actual changes, because a detail reads its parameters from the master's
    // current row.
    recargarDetalles();
}

void ConjuntoDatos::irA(int fila)
{
    // A pending row is posted before the move, even if the target then proves out of range; if
    // publicar throws, the move does not happen.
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
        // Converted to the field's type, so the text "15" finds the integer 15; a missing value
        // becomes a typed null. An unknown field throws in campo(), before its index of -1 is
        // used.
        buscados << convertir(campo(campos.at(i)), valores.value(i));
    }
    for (int f = 0;; ++f) {
        if (f >= filas()) {
            // Rows are fetched as the search needs them, so a value that is not found costs
            // reading all of them.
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
    // The first match wins, so a query column hides a calculated field of the same name.
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const DefCampo &ConjuntoDatos::campo(const QString &nombre) const
{
    const int i = indiceCampo(nombre);
    if (i < 0)
        throw ErrorConjunto(u"%1: Field '%2' not found"_s.arg(objectName(), nombre).toStdString());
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
    // Null is compared apart, because QVariant can find a null equal to 0 or to an empty text. An
    // unchanged value returns without signal or handler, so a handler may assign the same value
    // again without looping.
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

errores::DatosConjunto ConjuntoDatos::datosError() const
{
    errores::DatosConjunto d;
    d.nombre = objectName();
    for (size_t i = 0; i < m_campos.size(); ++i) {
        const DefCampo &c = m_campos[i];
        // With no current row, each field counts as null.
        const bool nulo = m_actual < 0 || m_filas[size_t(m_actual)]->actual.at(int(i)).isNull();
        d.campos.append({c.nombre, c.requerido, nulo, c.clave});
    }
    return d;
}

} // namespace datos
