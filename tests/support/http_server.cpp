#include "support/http_server.h"

#include "platform/process.h"

#include <QSslKey>
#include <QSslServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray head(int status, const QByteArray& field = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nConnection: close\r\n" + field + "\r\n";
}

QByteArray lengthOf(const QByteArray& body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
}

} // namespace

HttpServer::HttpServer(const std::optional<QSslConfiguration>& tls)
    : m_server(tls ? std::make_unique<QSslServer>() : std::make_unique<QTcpServer>())
{
    if (tls)
        qobject_cast<QSslServer*>(m_server.get())->setSslConfiguration(*tls);
    EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost));
    QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
        QTcpSocket* client = m_server->nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, [this, client] { answer(client); });
    });
}

QString HttpServer::url(const QString& path) const
{
    return QString(m_server->inherits("QSslServer") ? "https" : "http") +
           "://127.0.0.1:" + QString::number(m_server->serverPort()) + path;
}

void HttpServer::serve(const QString& path, const QByteArray& body, int status)
{
    serveRaw(path, head(status, lengthOf(body)) + body);
}

void HttpServer::redirect(const QString& path, const QString& location)
{
    serveRaw(path, head(302, "Location: " + location.toUtf8() + "\r\n" + lengthOf({})));
}

void HttpServer::stall(const QString& path, const QByteArray& body, qsizetype count, bool announcesLength)
{
    m_answers[path] = {head(200, announcesLength ? lengthOf(body) : "") + body.left(count), true};
    m_rest = body.mid(count);
}

void HttpServer::serveLarge(const QString& path, qint64 size, std::optional<qint64> announced)
{
    m_answers[path] = {head(200, announced ? "Content-Length: " + QByteArray::number(*announced) + "\r\n" : ""), false,
                       size};
}

void HttpServer::sendFiller(QTcpSocket* client, qint64 size)
{
    sentOfLarge = 0;
    const auto more = [this, client, size] {
        static const QByteArray chunk(1 << 20, 'x');
        // Only as much as the client takes, so that the count tells when it stopped taking.
        while (client->state() == QAbstractSocket::ConnectedState && client->bytesToWrite() < chunk.size() &&
               sentOfLarge < size) {
            const qint64 written = client->write(chunk.left(size - sentOfLarge));
            if (written <= 0)
                return;
            sentOfLarge += written;
        }
        if (sentOfLarge == size)
            client->disconnectFromHost();
    };
    QObject::connect(client, &QTcpSocket::bytesWritten, client, more);
    more();
}

void HttpServer::trickle(const QString& path, const QByteArray& body, std::chrono::milliseconds interval)
{
    m_answers[path] = {head(200, lengthOf(body)), false, 0, body, interval};
}

void HttpServer::sendTrickle(QTcpSocket* client, const QByteArray& body, std::chrono::milliseconds interval)
{
    auto* timer = new QTimer(client);
    QObject::connect(timer, &QTimer::timeout, client, [client, timer, body, sent = qsizetype(0)]() mutable {
        if (client->state() != QAbstractSocket::ConnectedState)
            return timer->stop();
        client->write(body.sliced(sent++, 1));
        if (sent == body.size()) {
            timer->stop();
            client->disconnectFromHost();
        }
    });
    timer->start(interval);
}

void HttpServer::resume()
{
    ASSERT_TRUE(m_waiting);
    m_waiting->write(m_rest);
    m_waiting->disconnectFromHost();
}

void HttpServer::answer(QTcpSocket* client)
{
    if (!client->peek(1 << 16).contains("\r\n\r\n"))
        return;
    requests << client->readAll().split(' ').value(1);
    const Answer found = m_answers.value(requests.last(), {head(404, lengthOf("Not here")) + "Not here", false});
    client->write(found.bytes);
    if (found.filler > 0)
        sendFiller(client, found.filler);
    else if (!found.trickled.isEmpty())
        sendTrickle(client, found.trickled, found.interval);
    else if (found.waits)
        m_waiting = client;
    else
        client->disconnectFromHost();
}

QSslConfiguration selfSignedIdentity()
{
    const QString arguments = "req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test "
                              "-addext subjectAltName=IP:127.0.0.1 -keyout - -out -";
    const QByteArray pem = runProcess("openssl", arguments.split(' ')).output;
    QSslConfiguration identity = QSslConfiguration::defaultConfiguration();
    identity.setLocalCertificate(QSslCertificate(pem));
    identity.setPrivateKey(QSslKey(pem, QSsl::Rsa));
    identity.setPeerVerifyMode(QSslSocket::VerifyNone);
    return identity;
}
