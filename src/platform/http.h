#pragma once

#include "platform/network_module.h"

#include <QByteArray>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

struct HttpReply {
    /// 0 when no answer came.
    int status = 0;
    /// Empty when it went into a sink.
    QByteArray body;
    /// Empty only for a whole body that came with status 200.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

struct HttpRequest {
    QUrl url;
    /// For the whole request, or with a sink for each silence.
    std::chrono::milliseconds timeLimit;
    /// HTTPS only, and plain HTTP only to a loopback address.
    bool mustBeSecure = false;
    /// Takes the body of a large download as it comes. It must live as long as the request.
    QIODevice* sink = nullptr;
    /// With a sink, the least that must arrive in each span of three times `timeLimit`, in bytes a second, so that a
    /// server that sends a trickle, never silent for long, cannot hold the download for ever. None while 0.
    qint64 leastRate = 0;
    /// The most that a body of status 200 may hold, and what the failure says of a larger one. The length that the
    /// server announces is held against it at once, and so is what arrives, before it goes further. A body in
    /// memory holds 32 MB at most.
    qint64 largestBody = 32 << 20;
    QString tooLarge = "The answer is too large";
};

/// One GET over HTTP or HTTPS. Certificates are verified, no redirect leads from HTTPS to plain HTTP, and more than
/// 20 redirects fail.
class HttpGet : public QObject {
    Q_OBJECT

public:
    struct Stop {
        void operator()(HttpGet* get) const;
    };
    /// Dropping it stops the request, at any time, and no signal follows.
    using Handle = std::unique_ptr<HttpGet, Stop>;

    static Handle start(const HttpRequest& request);

signals:
    void connected();
    /// `total` is 0 or less when the server announced none.
    void progress(qint64 received, qint64 total);
    /// Comes exactly once, from the event loop.
    void finished(const HttpReply& reply);

private:
    explicit HttpGet(const HttpRequest& request);

    void send();
    bool mayGoTo(const QUrl& url) const;
    void follow(const QUrl& url);
    void judgeAnnouncedLength();
    void receive();
    void judgeRate();
    void finish(const QString& error);
    QString failureOfReply() const;

    /// Its `url` is where the last redirect led.
    HttpRequest m_request;
    const QUrl m_asked;
    int m_redirects = 0;
    std::unique_ptr<network::Transfer> m_reply;
    QTimer m_limit;
    QTimer m_rateSpan;
    HttpReply m_result;
    qint64 m_received = 0;
    /// What had arrived when the span began.
    qint64 m_receivedBefore = 0;
    bool m_isOver = false;
};
