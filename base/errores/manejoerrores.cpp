#include "base/errores/manejoerrores.h"

#include "base/errores/registroerrores.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace errores {

namespace {

const QString kPresento = u"Se presento el siguiente error: "_s;
const QString kRegistroCambiado =
    u"Otro usuario cambió o borró este registro mientras usted lo editaba: vuelva a consultarlo "
    "y repita su cambio."_s;
const QString kSinServidor =
    u"Se perdió la comunicación con el servidor de la base de datos. El programa se vuelve a "
    "conectar solo en cuanto el servidor responda; lo que no alcanzó a grabarse sigue en "
    "pantalla."_s;

/// The text between the first pair of double quotes that follows `despuesDe` in `texto`;
/// empty when `despuesDe` is absent or no such pair follows it.
QString textoEntreComillas(const QString &texto, const QString &despuesDe)
{
    const qsizetype inicio = texto.indexOf(despuesDe);
    if (inicio < 0)
        return {};
    const qsizetype abre = texto.indexOf(QLatin1Char('"'), inicio + despuesDe.size());
    if (abre < 0)
        return {};
    const qsizetype cierra = texto.indexOf(QLatin1Char('"'), abre + 1);
    if (cierra < 0)
        return {};
    return texto.mid(abre + 1, cierra - abre - 1);
}

/// "no permission for INSERT access to TABLE MOVIMIENTO_INVENTARIO" in the user's words:
/// "El usuario OPERARIO no tiene permiso para agregar registros en la tabla
/// MOVIMIENTO_INVENTARIO."
QString textoSinPermiso(const QString &m, const QString &usuario)
{
    static const QRegularExpression re(
        u"no permission for (\\w+) access to (\\w+) \"?([^\"\\s]+)"_s);
    const QRegularExpressionMatch r = re.match(m);
    static const QHash<QString, QString> acciones{
        {u"SELECT"_s, u"leer"_s},
        {u"INSERT"_s, u"agregar registros en"_s},
        {u"UPDATE"_s, u"modificar"_s},
        {u"DELETE"_s, u"borrar registros de"_s},
        {u"EXECUTE"_s, u"ejecutar"_s},
        {u"USAGE"_s, u"usar"_s},
        {u"REFERENCES"_s, u"hacer referencia a"_s},
        {u"ALTER"_s, u"cambiar"_s},
        {u"DROP"_s, u"eliminar"_s},
        {u"CREATE"_s, u"crear"_s},
    };
    static const QHash<QString, QString> objetos{
        {u"TABLE"_s, u"la tabla"_s},
        {u"VIEW"_s, u"la vista"_s},
        {u"PROCEDURE"_s, u"el procedimiento"_s},
        {u"FUNCTION"_s, u"la función"_s},
        {u"EXCEPTION"_s, u"la excepción"_s},
        {u"GENERATOR"_s, u"la secuencia"_s},
        {u"SEQUENCE"_s, u"la secuencia"_s},
        {u"COLUMN"_s, u"la columna"_s},
    };
    const QString quien = usuario.isEmpty() ? u"El usuario"_s : u"El usuario "_s + usuario;
    if (!r.hasMatch())
        return quien + u" no tiene permiso para esta operación en la base de datos."_s;
    return u"%1 no tiene permiso para %2 %3 %4."_s.arg(
        quien,
        acciones.value(r.captured(1), r.captured(1)),
        objetos.value(r.captured(2), r.captured(2).toLower()),
        r.captured(3));
}

/// A document's number stored twice, in the user's words: "El documento 0000 000123 ya fue
/// registrado por otro usuario.", from 'violation of PRIMARY or UNIQUE KEY constraint
/// "UQ_ENTRADAS_NUM" on table "ENTRADAS" - Problematic key value is ("PREF_PRE" = '0000',
/// "ENTR_NUMERO" = '000123')'. Empty for any other key: only the unique keys on the
/// headers' prefix and number are named UQ_..._NUM (or _NUMERO).
QString documentoRepetido(const QString &m)
{
    static const QRegularExpression restriccion(u"UNIQUE KEY constraint \"UQ_\\w+_NUM(ERO)?\""_s);
    static const QRegularExpression valor(u"\"(\\w+)\" = (?:'([^']*)'|([^,)]+))"_s);
    const qsizetype clave = m.indexOf(u"Problematic key value is"_s);
    if (clave < 0 || !restriccion.match(m).hasMatch())
        return {};
    QString prefijo, numero;
    for (auto i = valor.globalMatch(m, clave); i.hasNext();) {
        const QRegularExpressionMatch r = i.next();
        // A text comes quoted; a NULL (or a number) bare.
        const QString bare = r.captured(3).trimmed();
        const QString v = r.hasCaptured(2)    ? r.captured(2).trimmed()
                          : bare == u"NULL"_s ? QString()
                                              : bare;
        if (r.captured(1).contains(u"PREF"_s))
            prefijo = v;
        else if (r.captured(1).contains(u"NUM"_s))
            numero = v;
    }
    if (numero.isEmpty())
        return {};
    const QString documento = prefijo.isEmpty() ? numero : prefijo + QLatin1Char(' ') + numero;
    return u"El documento %1 ya fue registrado por otro usuario."_s.arg(documento);
}

/// The failure is of that kind, or (raised without a kind) carries the server's phrase.
bool esClase(const Fallo &fallo, ClaseFallo clase, const char *frase)
{
    return fallo.tipo == clase ||
           (fallo.tipo == ClaseFallo::Otro && fallo.mensaje.contains(QLatin1String(frase)));
}

} // namespace

ManejoErrores::ManejoErrores(Interlocutor &interlocutor, Avisos &avisos, Servicios servicios)
    : m_interlocutor(interlocutor)
    , m_avisos(avisos)
    , m_servicios(std::move(servicios))
{
}

void ManejoErrores::ManejarError(const QString &conjuntoProveedor, const Fallo &fallo)
{
    registrar(fallo);
    m_avisos.mostrarTexto(fallo.mensaje);
    const QString &m = fallo.mensaje;
    // Data set names are a type letter and the table name: TBodega is table Bodega.
    const QString tabla = conjuntoProveedor.mid(1);
    // By kind; a failure raised elsewhere that carries the server's words counts too.
    QString u = m;
    if (const QString doc = documentoRepetido(m);
        !doc.isEmpty() && esClase(fallo, ClaseFallo::ClaveDuplicada, "violation of PRIMARY"))
        u = doc;
    else if (esClase(fallo, ClaseFallo::ClaveDuplicada, "violation of PRIMARY"))
        u = u"Ya existe el registro en la tabla "_s + tabla + QLatin1Char(' ') + m;
    else if (esClase(fallo, ClaseFallo::ClaveForanea, "violation of FOREIGN"))
        u = u"Está borrando o insertando un registro en la tabla "_s + tabla +
            u" que tiene una relación con otra tabla. "_s + m;
    mostrar(u, fallo);
}

void ManejoErrores::ManejarError(const DatosConjunto &conjunto, const Fallo &fallo)
{
    registrar(fallo);
    m_avisos.mostrarTexto(fallo.mensaje);
    m_avisos.mostrar_advertencia(conjunto.nombre + u": "_s + fallo.mensaje);
    mostrar(mensajeCliente(conjunto, fallo), fallo);
}

void ManejoErrores::ManejarError(const Fallo &fallo)
{
    registrar(fallo);
    const QString mensaje = mensajeAplicacion(fallo, usuario());
    // The database's own words (English, from the client library) stay in the log and
    // behind the dialog's copy and chat buttons; the status line speaks Spanish.
    m_avisos.mostrarTexto(fallo.deBaseDatos ? mensaje : fallo.mensaje);
    mostrar(mensaje, fallo);
}

void ManejoErrores::ManejarError(const QString &conjuntoProveedor, const std::exception &e)
{
    ManejarError(conjuntoProveedor, Fallo::de(e));
}

void ManejoErrores::ManejarClientError(const DatosConjunto &conjunto, const std::exception &e)
{
    ManejarError(conjunto, Fallo::de(e));
}

void ManejoErrores::ENoManejada(const std::exception &e)
{
    if (dynamic_cast<const AbortoSilencioso *>(&e))
        return;
    ManejarError(Fallo::de(e));
}

void ManejoErrores::mensaje_error(const QString &mensaje)
{
    m_interlocutor.errorTemporal(mensaje);
}

void ManejoErrores::mensaje_FE(const QString &mensaje)
{
    m_interlocutor.informacion(mensaje);
}

QString ManejoErrores::usuario() const
{
    return m_servicios.usuario ? m_servicios.usuario() : QString();
}

void ManejoErrores::registrar(const Fallo &fallo)
{
    anotar(fallo.mensaje);
}

void ManejoErrores::anotar(const QString &mensaje)
{
    // The error path never raises: the user still hears of the failure, and a window that
    // reports it goes on. When the install folder's log cannot be written (a read-only
    // share, a full disk) the line goes to the user's own log, with why.
    try {
        registro::anotar(m_servicios.carpetaInstalacion ? m_servicios.carpetaInstalacion()
                                                        : QString(),
                         usuario(),
                         mensaje);
    } catch (const std::exception &e) {
        try {
            registro::anotar(registro::carpetaPropia(), usuario(), mensaje);
            registro::anotar(registro::carpetaPropia(), usuario(), QString::fromUtf8(e.what()));
        } catch (const std::exception &) {
            // nowhere left to write: the message is still shown
        }
    }
}

void ManejoErrores::mostrar(const QString &mensaje, const Fallo &fallo)
{
    m_interlocutor.pitido();
    // Whatever was being done when the server went away, the user hears the one message;
    // a missing right and a row changed by another user are told in the user's words,
    // whatever path reports them.
    QString texto = mensaje;
    if (fallo.tipo == ClaseFallo::ConexionPerdida)
        texto = kSinServidor;
    else if (fallo.tipo == ClaseFallo::SinPermiso)
        texto = textoSinPermiso(fallo.mensaje, usuario());
    else if (fallo.tipo == ClaseFallo::RegistroCambiado)
        texto = kRegistroCambiado; // two users edited one row: the later store finds it changed
    m_interlocutor.dialogoError(texto, fallo.mensaje);
}

QString ManejoErrores::mensajeCliente(const DatosConjunto &conjunto, const Fallo &fallo)
{
    const QString &m = fallo.mensaje;
    const auto nombre = [this](const QString &campo) {
        return m_servicios.nombreCampo ? m_servicios.nombreCampo(campo) : campo;
    };
    // The client data set's own texts: "Cannot delete master record with details",
    // "Field 'X' must have a value", "Key violation.".
    const QString p = m.left(30);
    auto es = [&fallo, &p](ClaseFallo clase, bool frase) {
        return fallo.tipo == clase || (fallo.tipo == ClaseFallo::Otro && frase);
    };
    if (es(ClaseFallo::MaestroConDetalles, p == u"Cannot delete master record wi"_s))
        return u"Error. Borre antes los detalles dependientes del registro."_s;
    if (es(ClaseFallo::CampoRequerido, p.startsWith(u"Fie"_s))) {
        QString lista;
        for (const auto &campo : conjunto.campos)
            if (campo.requerido && campo.nulo)
                lista += nombre(campo.nombre) + u", "_s;
        return u"Los campos "_s + lista + u" son obligatorios."_s;
    }
    if (const QString doc = documentoRepetido(m);
        !doc.isEmpty() && es(ClaseFallo::ClaveDuplicada, m.contains(u"violation of PRIMARY"_s)))
        return doc;
    if (es(ClaseFallo::ClaveDuplicada, p.startsWith(u"key"_s, Qt::CaseInsensitive))) {
        QString lista;
        for (const auto &campo : conjunto.campos)
            if (campo.enIndice)
                lista += nombre(campo.nombre) + QLatin1Char(' ');
        return u"Ya existe un registro con el mismo "_s + lista + u". "_s + m;
    }
    return m;
}

QString mensajeAplicacion(const Fallo &fallo, const QString &usuario)
{
    const QString &m = fallo.mensaje;
    if (!fallo.deBaseDatos)
        return kPresento + m;
    if (fallo.tipo == ClaseFallo::ConexionPerdida)
        return kSinServidor;
    if (fallo.tipo == ClaseFallo::SinPermiso)
        return textoSinPermiso(m, usuario);
    if (fallo.tipo == ClaseFallo::RegistroCambiado)
        return kRegistroCambiado;
    if (fallo.tipo == ClaseFallo::ArchivoDanado) {
        // 'I/O error during "read" operation for file "/x.fdb"' or 'file /x.fdb is not a
        // valid database'.
        static const QRegularExpression noValida(u"file (.+) is not a valid database"_s);
        QString archivo = textoEntreComillas(m, u"for file"_s);
        if (const auto r = noValida.match(m); archivo.isEmpty() && r.hasMatch())
            archivo = r.captured(1);
        return u"El archivo %1 existe, pero está dañado o no es una base de datos."_s.arg(
            archivo.isEmpty() ? u"de la base de datos"_s : archivo);
    }
    if (const QString doc = documentoRepetido(m);
        !doc.isEmpty() && esClase(fallo, ClaseFallo::ClaveDuplicada, "violation of PRIMARY"))
        return doc;
    if (esClase(fallo, ClaseFallo::Acceso, "Your user name and password are not defined"))
        return u"El nombre de Usuario o la clave son incorrectas."_s;
    // Firebird says 'I/O error during "open" operation for file "/x.fdb"': the file is the
    // quoted text after "for file", not the first quoted text of the message.
    const qsizetype io = m.indexOf(u"I/O error"_s);
    if (fallo.tipo == ClaseFallo::ArchivoNoEncontrado ||
        (fallo.tipo == ClaseFallo::Otro && io >= 0 && m.indexOf(u"for file"_s, io) >= 0))
        return u"No se encontró el archivo o la ruta "_s +
               textoEntreComillas(m.mid(std::max<qsizetype>(io, 0)), u"for file"_s);
    if (esClase(fallo, ClaseFallo::Red, "Unable to complete network request") &&
        m.contains(u"Unable to complete network request"_s))
        return u"No se encontró el equipo servidor con nombre "_s +
               textoEntreComillas(m, u"Unable to complete network request"_s);
    return kPresento + m;
}

} // namespace errores
