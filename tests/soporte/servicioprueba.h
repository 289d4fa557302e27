#pragma once

// A small HTTPS service on 127.0.0.1 for the chat's tests: it keeps every request as it
// arrived and answers as the test says, now or when the test releases it. Its
// certificates come from test authorities made with openssl for the run.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslServer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

class QSslSocket;

namespace prueba {

/// A test authority and a certificate it signed for 127.0.0.1.
struct Certificados
{
    QString autoridad; ///< the authority's certificate (PEM)
    QString certificado, clave;
};

/// Makes an authority named `nombre` and a server certificate under `carpeta`.
Certificados hacerCertificados(const QString &carpeta, const QString &nombre);

struct PeticionRecibida
{
    QByteArray linea; ///< "POST /chatBot/login HTTP/1.1"
    QByteArray cabeceras;
    QByteArray cuerpo;
    QByteArray ruta() const { return linea.split(' ').value(1); }
    QByteArray cabecera(const QByteArray &nombre) const;
};

struct RespuestaPrueba
{
    int estado = 200;
    QByteArray razon = "OK";
    QByteArray tipo = "application/json";
    QByteArray cuerpo;
    QByteArray otrasCabeceras; ///< extra lines, each ending in CR LF
    bool comprimir = false;    ///< deflate, announced with Content-Encoding
    bool retener = false;      ///< kept until soltar()
};

class ServicioPrueba : public QObject
{
    Q_OBJECT
public:
    explicit ServicioPrueba(const Certificados &c);
    QUrl url() const;

    std::function<RespuestaPrueba(const PeticionRecibida &)> responder;
    QList<PeticionRecibida> recibidas;
    /// Sends the answers held back.
    void soltar();
    int retenidas() const { return int(m_retenidas.size()); }

private:
    void leer(QSslSocket *s);
    void contestar(QSslSocket *s, const RespuestaPrueba &r);
    QSslServer m_servidor;
    QList<QPair<QPointer<QSslSocket>, RespuestaPrueba>> m_retenidas;
};

} // namespace prueba
