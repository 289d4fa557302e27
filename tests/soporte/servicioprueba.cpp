/*
 * Runs openssl to make short-lived certificates and uses them to serve HTTPS on a loopback port
 * picked by the system. Bytes from a connection go through leer, which cuts complete requests out
 * of the stream, records them in recibidas and asks responder for an answer. contestar writes that
 * answer at once, unless it is marked to be held; then it waits in m_retenidas until soltar sends
 * it. The certificate files must be on disk before the service is constructed, because the
 * constructor reads them.
 */
#include "servicioprueba.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace prueba {

namespace {

// A failed start, a run over 60 seconds or a nonzero exit ends the whole test program through
// qFatal. The channels are merged so that the message includes what openssl wrote to its error
// output.
void openssl(const QStringList &argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"openssl"_s, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qFatal("openssl %s: %s",
               qPrintable(argumentos.join(QLatin1Char(' '))),
               p.readAll().constData());
}

} // namespace

Certificados hacerCertificados(const QString &carpeta, const QString &nombre)
{
    const QDir d(carpeta);
    // File names begin with the authority's name, so two authorities can share one folder.
    const auto f = [&](const char *sufijo) { return d.filePath(nombre + QLatin1String(sufijo)); };
    const QStringList ec = {
        u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s};
    openssl(QStringList{u"req"_s, u"-x509"_s} + ec +
            QStringList{u"-keyout"_s,
                        f("-ca.key"),
                        u"-out"_s,
                        f("-ca.pem"),
                        u"-days"_s,
                        u"2"_s,
                        u"-subj"_s,
                        u"/CN="_s + nombre});
    openssl(
        QStringList{u"req"_s} + ec +
        QStringList{u"-keyout"_s, f(".key"), u"-out"_s, f(".csr"), u"-subj"_s, u"/CN=127.0.0.1"_s});
    // The signing step below takes its extensions from this file. The address goes in as an IP
    // entry because clients compare the host they connect to with the subject alternative names.
    QFile ext(f(".ext"));
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
              "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
    ext.close();
    openssl({u"x509"_s,
             u"-req"_s,
             u"-in"_s,
             f(".csr"),
             u"-CA"_s,
             f("-ca.pem"),
             u"-CAkey"_s,
             f("-ca.key"),
             u"-CAcreateserial"_s,
             u"-out"_s,
             f(".pem"),
             u"-days"_s,
             u"2"_s,
             u"-extfile"_s,
             f(".ext")});
    return {f("-ca.pem"), f(".pem"), f(".key")};
}

QByteArray PeticionRecibida::cabecera(const QByteArray &nombre) const
{
    // Splitting on LF leaves a CR at the end of a line, which trimmed() removes. The first match
    // wins, and a missing header gives an empty array.
    for (const QByteArray &l : cabeceras.split('\n')) {
        const qsizetype dos = l.indexOf(':');
        if (dos > 0 && l.left(dos).trimmed().compare(nombre, Qt::CaseInsensitive) == 0)
            return l.mid(dos + 1).trimmed();
    }
    return {};
}

ServicioPrueba::ServicioPrueba(const Certificados &c)
{
    QFile cert(c.certificado), clave(c.clave);
    cert.open(QIODevice::ReadOnly);
    clave.open(QIODevice::ReadOnly);
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
    conf.setPrivateKey(QSslKey(&clave, QSsl::Ec, QSsl::Pem));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_servidor.setSslConfiguration(conf);
    connect(&m_servidor, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (auto *s = qobject_cast<QSslSocket *>(m_servidor.nextPendingConnection())) {
            s->setParent(this);
            connect(s, &QSslSocket::readyRead, this, [this, s] { leer(s); });
            connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
            // Data may have arrived before readyRead was connected, so the socket is read once by
            // hand.
            leer(s);
        }
    });
    if (!m_servidor.listen(QHostAddress::LocalHost))
        qFatal("no se pudo escuchar en 127.0.0.1");
}

QUrl ServicioPrueba::url() const
{
    return QUrl(u"https://127.0.0.1:%1"_s.arg(m_servidor.serverPort()));
}

void ServicioPrueba::leer(QSslSocket *s)
{
    QByteArray datos = s->property("datos").toByteArray() + s->readAll();
    for (;;) {
        const qsizetype fin = datos.indexOf("\r\n\r\n");
        if (fin < 0)
            break;
        PeticionRecibida p;
        const QByteArray cabeza = datos.left(fin);
        const qsizetype salto = cabeza.indexOf("\r\n");
        p.linea = cabeza.left(salto);
        p.cabeceras = salto < 0 ? QByteArray() : cabeza.mid(salto + 2);
        const qsizetype largo = p.cabecera("Content-Length").toLongLong();
        // The blank line takes 4 bytes: with fin at 100 and a length of 20, the buffer must hold
        // 124. A missing Content-Length counts as 0.
        if (datos.size() < fin + 4 + largo)
            break;
        p.cuerpo = datos.mid(fin + 4, largo);
        datos.remove(0, fin + 4 + largo);
        recibidas << p;
        const RespuestaPrueba r = responder ? responder(p) : RespuestaPrueba{};
        if (r.retener)
            m_retenidas.append({QPointer<QSslSocket>(s), r});
        else
            contestar(s, r);
    }
    // An incomplete request stays with its own socket until more bytes arrive.
    s->setProperty("datos", datos);
}

void ServicioPrueba::contestar(QSslSocket *s, const RespuestaPrueba &r)
{
    QByteArray cuerpo = r.cuerpo;
    QByteArray cabeceras = r.otrasCabeceras;
    if (r.comprimir) {
        cuerpo = qCompress(cuerpo).mid(4); // a zlib stream, without Qt's length prefix
        cabeceras += "Content-Encoding: deflate\r\n";
    }
    // The length is taken after compression, so it matches the bytes sent.
    s->write("HTTP/1.1 " + QByteArray::number(r.estado) + ' ' + r.razon + "\r\nContent-Type: " +
             r.tipo + "\r\nContent-Length: " + QByteArray::number(cuerpo.size()) + "\r\n" +
             cabeceras + "\r\n" + cuerpo);
    s->flush();
}

void ServicioPrueba::soltar()
{
    // The list is emptied before writing, so an answer goes out once. Sockets already deleted are
    // skipped.
    for (const auto &[s, r] : std::exchange(m_retenidas, {}))
        if (s)
            contestar(s, r);
}

} // namespace prueba
