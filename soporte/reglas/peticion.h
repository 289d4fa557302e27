#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;

namespace soporte {

/// How one request to the assistant service ended.
struct Respuesta
{
    int estado = 0; ///< HTTP status; 0 when no answer came (a transport error)
    QString razon;
    QString tipoContenido;
    QByteArray cuerpo;
    QString error; ///< the transport error; empty when the service answered
    /// What the request adds to the exchange's log record, as the log lays it out.
    QString eventos;

    bool aceptada() const { return estado == 200 || estado == 201; }
};

/// One POST to the assistant service at a time, without blocking: the caller's event loop
/// keeps turning (timers, repaints) and `terminada` reports the outcome.
///
/// HTTP/1.1, JSON body, accept "*.*", user agent "Mozilla/4.0", compressed answers accepted,
/// up to 5 redirects (never from HTTPS down to HTTP), 90 seconds for the whole exchange and
/// answers up to 100,000,000 bytes. The server's chain and host name are verified against
/// the root bundle file when there is one, else against the system's roots; a failed
/// verification fails the request like any other transport error.
class PeticionChat : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTiempoLimiteMs = 90000;
    static constexpr qint64 kTamanoMaximo = 100000000;
    static constexpr int kRedirecciones = 5;

    explicit PeticionChat(QObject *padre = nullptr);
    ~PeticionChat() override;

    /// The root certificates to trust: the PEM bundle at `archivo` when that file exists.
    void setArchivoRaices(const QString &archivo) { m_raices = archivo; }
    void setTiempoLimite(int ms) { m_tiempoLimite = ms; }

    /// Sends `cuerpo`; with `token`, under "Authorization: Bearer " + token. Does nothing
    /// (and returns false) while another request of this object runs.
    bool enviar(const QUrl &url, const QByteArray &cuerpo, const QString &token = {});
    bool ocupada() const { return m_respuesta != nullptr; }

signals:
    void terminada(const soporte::Respuesta &respuesta);

private:
    void anotar(const QString &linea);
    void terminar();
    void abortar(const QString &motivo);

    QNetworkAccessManager *m_red;
    QTimer *m_limite;
    QPointer<QNetworkReply> m_respuesta;
    QString m_raices;
    int m_tiempoLimite = kTiempoLimiteMs;
    QString m_eventos;
    QString m_motivoAborto;
};

} // namespace soporte
