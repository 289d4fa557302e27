/*
 * Interprets the text that says where the databases live, either a plain folder or
 * "host/port:folder", and builds database paths from it. One parser splits host, port and folder,
 * and both the path builders and the check on the stock query setting rely on it. That check
 * accepts a company code or a full path, and throws std::invalid_argument when the path leaves the
 * session's server or climbs folders. A separate step turns raw bytes into location text.
 */
#include "base/bd/ubicacion.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace bd {

namespace {

// "C:\x" or "C:/x": one letter before the colon is a drive, not a host.
bool empiezaConUnidad(const QString &t)
{
    return t.size() >= 2 && t.at(1) == QLatin1Char(':') && t.at(0).isLetter() &&
           t.at(0).unicode() < 128;
}

} // namespace

Ubicacion Ubicacion::leer(const QString &texto)
{
    Ubicacion u;
    const qsizetype dosPuntos = texto.indexOf(QLatin1Char(':'));
    // No colon, or one in first place, leaves no host to read, so the whole text is the folder. A
    // one-letter host would be taken for a drive.
    if (dosPuntos <= 0 || empiezaConUnidad(texto)) {
        u.carpeta = texto;
        return u;
    }
    QString equipo = texto.left(dosPuntos);
    u.carpeta = texto.mid(dosPuntos + 1);
    const qsizetype barra = equipo.indexOf(QLatin1Char('/'));
    if (barra >= 0) {
        bool ok = false;
        // "srv/3051:/bd" gives host "srv", port 3051 and folder "/bd". A port that is not a number
        // becomes 0 instead of raising an error.
        const int p = equipo.mid(barra + 1).toInt(&ok);
        u.puerto = ok ? p : 0;
        equipo.truncate(barra);
    }
    u.host = equipo;
    return u;
}

bool Ubicacion::carpetaWindows() const
{
    return empiezaConUnidad(carpeta) || carpeta.contains(QLatin1Char('\\'));
}

bool Ubicacion::hostLocal() const
{
    return host == u"localhost"_s || host.startsWith(u"127."_s) || host == u"::1"_s;
}

QString rutaGeneral(const QString &ubicacion, bool primeraConexion)
{
    // Backslashes are used only when both conditions hold: "srv:C:\bd" then gives
    // "srv:C:\bd\datos\general.fdb", and otherwise "srv:C:\bd/datos/general.fdb".
    const QChar sep = primeraConexion && Ubicacion::leer(ubicacion).carpetaWindows()
                          ? QLatin1Char('\\')
                          : QLatin1Char('/');
    return ubicacion + sep + u"datos"_s + sep + u"general.fdb"_s;
}

QString rutaCompania(const QString &ubicacion, const QString &compania)
{
    return ubicacion + u"/datos/"_s + compania + u"/tramvel.fdb"_s;
}

namespace {

const QString kAjusteExistencias = u"CODIGO COMPANIA CONSULTA EXISTENCIAS"_s;

[[noreturn]] void rechazar(const QString &valor, const QString &porque)
{
    throw std::invalid_argument(
        u"La configuración %1 ('%2') %3. No se abre la consulta de existencias "
        "en otra compañía; avise al administrador."_s.arg(kAjusteExistencias, valor, porque)
            .toStdString());
}

/// A ".." among the parts of a path, whichever separator it uses.
bool subeCarpetas(const QString &ruta)
{
    static const QRegularExpression separadores(u"[/\\\\]"_s);
    // Compares whole parts, so a folder named "a..b" passes while "a/../b" does not.
    return ruta.split(separadores).contains(u".."_s);
}

/// The server of a location as "host/port" with the default port spelled out, or empty for
/// a local location; `valido` false when the port is not a number.
QString servidor(const QString &texto, bool *valido)
{
    *valido = true;
    const Ubicacion u = Ubicacion::leer(texto);
    if (u.embebida())
        return {};
    // The port is read again from the raw text because the parsed location has already turned a
    // bad one into 0, losing what was written.
    const QString equipo = texto.left(texto.indexOf(QLatin1Char(':')));
    const qsizetype barra = equipo.indexOf(QLatin1Char('/'));
    int puerto = 3050;
    if (barra >= 0) {
        // Digits only: Firebird would take a service name or a sign as something else.
        static const QRegularExpression numero(u"^[0-9]{1,5}$"_s);
        const QString cifras = equipo.mid(barra + 1);
        puerto = cifras.toInt();
        *valido = numero.match(cifras).hasMatch() && puerto > 0 && puerto < 65536;
    }
    // Both spellings of this machine are the same server.
    const QString host = u.hostLocal() ? u"localhost"_s : u.host.toLower();
    // Lower case and an explicit port make "SRV:/a" and "srv/3050:/b" both "srv/3050", so they
    // compare as equal.
    return host + QLatin1Char('/') + QString::number(puerto);
}

} // namespace

QString rutaConsultaExistencias(const QString &valor, const QString &ubicacion)
{
    // Without a colon the value is a company code, placed under the session's own location. The
    // separators and dot names refused here would otherwise make the path point outside that
    // company's folder.
    if (!valor.contains(QLatin1Char(':'))) {
        if (valor.contains(QLatin1Char('/')) || valor.contains(QLatin1Char('\\')) ||
            valor == u"."_s || valor == u".."_s)
            rechazar(valor,
                     u"no es un código de compañía: un código no lleva '/' ni "
                     "'\\', y no es '.' ni '..'"_s);
        return rutaCompania(ubicacion, valor);
    }
    bool puertoValido = true, ignorado = true;
    const QString destino = servidor(valor, &puertoValido);
    const QString propio = servidor(ubicacion, &ignorado); // it did open the session
    // Checked before the servers are compared, so a bad port gets its own message and not one
    // about a different server.
    if (!puertoValido)
        rechazar(valor, u"no indica un puerto válido"_s);
    // An empty name means local, so two local locations match. The first two cases word the local
    // and server mix, and the last covers two different servers.
    if (destino != propio) {
        if (propio.isEmpty())
            rechazar(valor,
                     u"señala el servidor %1, pero esta sesión usa una base de "
                     "datos local de este equipo: solo puede señalar otra base "
                     "local"_s.arg(destino));
        if (destino.isEmpty())
            rechazar(valor,
                     u"señala una base de datos local de este equipo, pero esta "
                     "sesión usa el servidor %1: solo puede señalar una base de "
                     "ese mismo servidor"_s.arg(propio));
        rechazar(valor,
                 u"señala el servidor %1, distinto del de esta sesión (%2): solo "
                 "puede señalar una base del mismo servidor y puerto"_s.arg(destino, propio));
    }
    if (subeCarpetas(Ubicacion::leer(valor).carpeta))
        rechazar(valor, u"sube de carpeta con '..'"_s);
    return valor;
}

QString ubicacionDeConexion(const QByteArray &contenido)
{
    QByteArray linea = contenido;
    // Removes a single line end. Any further one stays in the text and makes it fail the control
    // character test below.
    if (linea.endsWith("\r\n"))
        linea.chop(2);
    else if (linea.endsWith('\n') || linea.endsWith('\r'))
        linea.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(linea);
    // Bytes that are not valid UTF-8 are read as Latin-1, where every byte is a character: "Peña"
    // saved with ñ as F1 takes this way.
    if (utf8.hasError())
        texto = QString::fromLatin1(linea);
    // Text that is too long or holds a control character, tabs included, comes back empty, just as
    // empty content does.
    if (texto.size() > 255)
        return {};
    for (const QChar c : texto)
        if (c.category() == QChar::Other_Control)
            return {};
    return texto;
}

} // namespace bd
