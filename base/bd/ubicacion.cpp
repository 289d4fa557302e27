#include "base/bd/ubicacion.h"

#include <QStringDecoder>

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
    if (dosPuntos <= 0 || empiezaConUnidad(texto)) {
        u.carpeta = texto;
        return u;
    }
    QString equipo = texto.left(dosPuntos);
    u.carpeta = texto.mid(dosPuntos + 1);
    const qsizetype barra = equipo.indexOf(QLatin1Char('/'));
    if (barra >= 0) {
        bool ok = false;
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
    return host == QLatin1String("localhost") || host.startsWith(QLatin1String("127.")) ||
           host == QLatin1String("::1");
}

QString rutaGeneral(const QString &ubicacion, bool primeraConexion)
{
    const QChar sep = primeraConexion && Ubicacion::leer(ubicacion).carpetaWindows()
                          ? QLatin1Char('\\')
                          : QLatin1Char('/');
    return ubicacion + sep + QStringLiteral("datos") + sep + QStringLiteral("general.fdb");
}

QString rutaCompania(const QString &ubicacion, const QString &compania)
{
    return ubicacion + QStringLiteral("/datos/") + compania + QStringLiteral("/tramvel.fdb");
}

QString rutaConsultaExistencias(const QString &valor, const QString &ubicacion)
{
    return valor.contains(QLatin1Char(':')) ? valor : rutaCompania(ubicacion, valor);
}

QString ubicacionDeConexion(const QByteArray &contenido)
{
    QByteArray linea = contenido;
    if (linea.endsWith("\r\n"))
        linea.chop(2);
    else if (linea.endsWith('\n') || linea.endsWith('\r'))
        linea.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(linea);
    if (utf8.hasError())
        texto = QString::fromLatin1(linea);
    if (texto.size() > 255)
        return {};
    for (const QChar c : texto)
        if (c.category() == QChar::Other_Control)
            return {};
    return texto;
}

} // namespace bd
