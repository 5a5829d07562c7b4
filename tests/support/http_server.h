#pragma once

#include <QHash>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <memory>

/// An HTTP server on loopback. A path that was given no answer gets a 404 page.
class HttpServer {
public:
    /// With a configuration it speaks HTTPS.
    explicit HttpServer(const std::optional<QSslConfiguration>& tls = std::nullopt);

    QString url(const QString& path = {}) const;
    void serve(const QString& path, const QByteArray& body, int status = 200);
    void redirect(const QString& path, const QString& location);
    /// Sends just these bytes and hangs up.
    void serveRaw(const QString& path, const QByteArray& bytes) { m_answers[path] = {bytes, false}; }
    /// Sends a body of `size` bytes as fast as the client takes it, and then hangs up. The head announces `announced`
    /// as its length, or no length.
    void serveLarge(const QString& path, qint64 size, std::optional<qint64> announced);
    /// Sends the first `count` bytes of the body and keeps the client waiting, until resume().
    void stall(const QString& path, const QByteArray& body, qsizetype count, bool announcesLength = true);
    void resume();
    /// Sends the head, which announces the body's length, and then a byte of the body every `interval`, for as long
    /// as the client stays.
    void trickle(const QString& path, const QByteArray& body, std::chrono::milliseconds interval);

    QStringList requests;
    /// How much of the last large body has gone out.
    qint64 sentOfLarge = 0;

private:
    struct Answer {
        QByteArray bytes;
        bool waits;
        /// Bytes that follow, made up.
        qint64 filler = 0;
        /// Bytes that follow one by one, each after this interval.
        QByteArray trickled = {};
        std::chrono::milliseconds interval{};
    };

    void answer(QTcpSocket* client);
    void sendFiller(QTcpSocket* client, qint64 size);
    static void sendTrickle(QTcpSocket* client, const QByteArray& body, std::chrono::milliseconds interval);

    QHash<QString, Answer> m_answers;
    QPointer<QTcpSocket> m_waiting;
    QByteArray m_rest;
    std::unique_ptr<QTcpServer> m_server;
};

/// A new self-signed certificate for 127.0.0.1 and its key.
QSslConfiguration selfSignedIdentity();
