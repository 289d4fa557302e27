/*
 * Runs one HTTP POST at a time on the caller's event loop and reports its end through `terminada`.
 * `enviar` sets up the request, starts the time limit and stores the reply in `m_respuesta`, which
 * doubles as the busy flag. The time limit and the size limit both end the exchange through
 * `abortar`, so that timeouts, oversized answers, network errors and normal answers all meet in
 * `terminar`. Along the way `anotar` gathers the log text in `m_eventos`, which is handed over
 * with the result.
 */
#include "soporte/reglas/peticion.h"

#include "base/plataforma/confianza.h"
#include "soporte/reglas/protocolo.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace soporte {

namespace {

/// The request's headers as the log shows them: one comma-separated text, the bearer
/// token masked.
QString textoCabeceras(const QNetworkRequest &peticion)
{
    // Header names are compared without regard to case, so "authorization" is masked too. The
    // result contains entries such as `Accept: *.*` and `Authorization: ***`.
    QStringList r;
    for (const QByteArray &nombre : peticion.rawHeaderList()) {
        const bool secreta = nombre.compare("Authorization", Qt::CaseInsensitive) == 0;
        r << QString::fromLatin1(nombre) + u": "_s +
                 (secreta ? u"***"_s : QString::fromUtf8(peticion.rawHeader(nombre)));
    }
    return r.join(QLatin1Char(','));
}

// Looks for fragments anywhere in the type, so `application/json; charset=utf-8` counts through
// "json" and `image/svg+xml` through "xml". The comparison is case-sensitive, and an empty type
// counts as not textual.
bool textual(const QString &tipo)
{
    for (const char *t : {"text/", "xml", "json", "java"})
        if (tipo.contains(QLatin1String(t)))
            return true;
    return false;
}

} // namespace

PeticionChat::PeticionChat(QObject *padre)
    : QObject(padre)
    , m_red(new QNetworkAccessManager(this))
    , m_limite(new QTimer(this))
{
    // One shot per request; `enviar` starts it again. The message uses whole seconds: 90000 ms
    // reads as 90.
    m_limite->setSingleShot(true);
    connect(m_limite, &QTimer::timeout, this, [this] {
        abortar(u"El servicio no respondió en %1 segundos."_s.arg(m_tiempoLimite / 1000));
    });
}

// `abort()` emits `finished` at once. Without disconnecting first, `terminar` would run and emit
// `terminada` from an object being destroyed. A request cut off this way therefore reports no
// outcome.
PeticionChat::~PeticionChat()
{
    if (m_respuesta) {
        m_respuesta->disconnect(this);
        m_respuesta->abort();
    }
}

// The line break goes in front, so the gathered text can be appended directly to a log line.
void PeticionChat::anotar(const QString &linea)
{
    m_eventos += u"\r\n"_s + linea;
}

bool PeticionChat::enviar(const QUrl &url, const QByteArray &cuerpo, const QString &token)
{
    if (ocupada())
        return false;
    // A reason left from an earlier request would make `abortar` ignore the new limits and
    // `terminar` treat a good answer as failed.
    m_eventos.clear();
    m_motivoAborto.clear();

    QNetworkRequest peticion(url);
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    peticion.setRawHeader("Accept", "*.*");
    peticion.setRawHeader("User-Agent", "Mozilla/4.0");
    if (!token.isEmpty())
        peticion.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // Accept-Encoding is left to Qt, which then also undoes the compression.
    peticion.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          QNetworkRequest::NoLessSafeRedirectPolicy);
    peticion.setMaximumRedirectsAllowed(kRedirecciones);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QString desconfianza;
    if (!m_raices.isEmpty() && QFileInfo::exists(m_raices)) {
        // Whoever can replace the bundle chooses whom the chat believes, and the chat sends
        // the user's password: a bundle others can write is not used.
        desconfianza = plataforma::motivoDesconfianza(m_raices);
        // This replaces the list of roots instead of adding to it: with a bundle in use, the
        // system's roots no longer count.
        if (desconfianza.isEmpty())
            tls.setCaCertificates(QSslCertificate::fromPath(m_raices, QSsl::Pem));
    }
    peticion.setSslConfiguration(tls);

    // The two-argument `arg` fills both places in one pass, so a "%2" inside the path is not taken
    // for a placeholder.
    if (!desconfianza.isEmpty())
        anotar(u"No se usa el archivo de certificados raíz %1: %2. Se usan los "
               "certificados raíz del sistema."_s.arg(QDir::toNativeSeparators(m_raices),
                                                      desconfianza));
    anotar(u"Headers:"_s + textoCabeceras(peticion));
    m_respuesta = m_red->post(peticion, cuerpo);
    QNetworkReply *r = m_respuesta;
    connect(r, &QNetworkReply::redirected, this, [this](const QUrl &destino) {
        anotar(u"Redirect: "_s + destino.toString());
    });
    // The errors are only noted. As nothing tells the reply to ignore them, the request still
    // fails and reaches `terminar`.
    connect(r, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errores) {
        for (const QSslError &e : errores)
            anotar(u"TLS: "_s + e.errorString());
    });
    // `total` is -1 when the server announces no length, so the bytes received are tested as well.
    // An announced 100,000,001 stops the request at the first progress signal; exactly 100,000,000
    // passes.
    connect(r, &QNetworkReply::downloadProgress, this, [this](qint64 recibidos, qint64 total) {
        if (recibidos > kTamanoMaximo || total > kTamanoMaximo)
            abortar(u"La respuesta supera %1 bytes."_s.arg(kTamanoMaximo));
    });
    connect(r, &QNetworkReply::finished, this, &PeticionChat::terminar);
    // Started once and not renewed by progress or redirects, so it bounds the whole exchange.
    m_limite->start(m_tiempoLimite);
    return true;
}

// The first reason wins, and later calls return early. It must be stored before `abort()`, because
// `terminar` runs inside that call and reads it.
void PeticionChat::abortar(const QString &motivo)
{
    if (!m_respuesta || !m_motivoAborto.isEmpty())
        return;
    m_motivoAborto = motivo;
    m_respuesta->abort(); // finishes the reply, which calls terminar()
}

void PeticionChat::terminar()
{
    m_limite->stop();
    QNetworkReply *r = m_respuesta;
    if (!r)
        return;
    // Clearing the pointer before the signal makes `ocupada()` false, so a slot of `terminada` can
    // send the next request. The reply is still emitting here, hence `deleteLater`; `r` remains
    // usable for the rest of the method.
    m_respuesta = nullptr;
    r->deleteLater();

    Respuesta resp;
    const QVariant estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An HTTP status that comes with an error of the connection (too many redirects, a
    // redirect to plain HTTP) is a failed request, not an answer.
    const QNetworkReply::NetworkError e = r->error();
    // Relies on Qt's numbering of its error codes, where the content errors and the server errors
    // are contiguous ranges. A 404 or a 500 that the service sent thus counts as an answer, with
    // its status and body, while a timeout or a refused connection does not.
    const bool deLaRespuesta =
        e == QNetworkReply::NoError || e == QNetworkReply::ProtocolInvalidOperationError ||
        (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
        (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
    if (m_motivoAborto.isEmpty() && estado.isValid() && deLaRespuesta) {
        resp.estado = estado.toInt();
        resp.razon = r->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        resp.tipoContenido = r->header(QNetworkRequest::ContentTypeHeader).toString();
        resp.cuerpo = r->readAll();
        anotar(u"Request done, StatusCode %1"_s.arg(resp.estado));
        // Only the copy for the log is masked; `resp.cuerpo` keeps the bytes received, from which
        // the caller can still read the token.
        const QString cuerpo = QString::fromUtf8(ocultarSecretos(resp.cuerpo));
        if (resp.estado == 401 || textual(resp.tipoContenido))
            anotar(cuerpo);
        else
            anotar(u"<Non-textual content received: %1>"_s.arg(resp.tipoContenido));
    } else {
        // The reason for an abort takes precedence over Qt's text for a cancelled operation.
        // `estado` and `razon` still have their defaults here, so the log line shows status 0.
        resp.error = m_motivoAborto.isEmpty() ? r->errorString() : m_motivoAborto;
        anotar(u"Request failed: Error: %1 - %2 %3"_s.arg(resp.error)
                   .arg(resp.estado)
                   .arg(resp.razon));
    }
    // Copied before the signal, since a slot that calls `enviar` clears `m_eventos`.
    resp.eventos = m_eventos;
    emit terminada(resp);
}

} // namespace soporte
