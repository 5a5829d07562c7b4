/*
 * Carries one GET from its start to a single finished signal. The constructor starts the timers,
 * checks the module and the address, and sends; from there the transfer's events drive it. Bytes
 * are taken and bounded as they arrive, and the end of a transfer either follows a redirect, which
 * sends again, or closes the request. Every ending goes through finish(), and the flag m_isOver
 * lets only the first one count, so late events and timers change nothing.
 */
#include "platform/http.h"

#include "platform/files.h"

namespace {

constexpr int statusOk = 200;
constexpr int firstErrorStatus = 400;
constexpr qint64 largestBodyInMemory = 32 << 20;
constexpr qint64 readAhead = 1 << 20;
constexpr int mostRedirects = 20;

QString refusalOf(const QUrl& url)
{
    return "The address \"" + url.toDisplayString() + "\" is not allowed";
}

} // namespace

void HttpGet::Stop::operator()(HttpGet* get) const
{
    // Disconnected first, so that the signal which finish() queues reaches no receiver. The
    // deletion waits for the event loop, since the handle may be dropped from inside a signal of
    // this very object.
    get->disconnect();
    get->finish("Stopped");
    get->deleteLater();
}

HttpGet::Handle HttpGet::start(const HttpRequest& request)
{
    return Handle(new HttpGet(request));
}

HttpGet::HttpGet(const HttpRequest& request) : m_request(request), m_asked(request.url)
{
    m_limit.callOnTimeout(this, [this] { finish("The server did not answer in time"); });
    m_limit.start(request.timeLimit);
    if (request.sink && request.leastRate > 0) {
        m_rateSpan.callOnTimeout(this, &HttpGet::judgeRate);
        // The timer repeats, so each span is judged by itself: a limit of 30 seconds gives spans
        // of 90.
        m_rateSpan.start(3 * request.timeLimit);
    }
    // The module comes first, because mayGoTo() and send() both use it. A failure here still
    // reaches a caller who connects after start() returns, since finish() puts its signal off.
    if (const auto& module = network::module(); !module)
        finish(module.message());
    else if (!mayGoTo(request.url))
        finish(refusalOf(request.url));
    else
        send();
}

void HttpGet::send()
{
    // follow() queues this call, and the time limit or a Stop may have ended the request
    // meanwhile.
    if (m_isOver)
        return;
    // The network is read only as fast as the body is taken, so that a bound stops it where it is reached.
    m_reply = (*network::module())
                  ->get(m_request.url, readAhead,
                        {.sent = [this] { emit connected(); },
                         .metaDataChanged = [this] { judgeAnnouncedLength(); },
                         .readyRead = [this] { receive(); },
                         .finished =
                             [this] {
                                 // Takes what is still buffered and notes the status, both of
                                 // which failureOfReply() needs. If this already ended the
                                 // request, the calls below have no effect.
                                 receive();
                                 const QUrl target =
                                     m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
                                 if (m_reply->error() == QNetworkReply::NoError && target.isValid())
                                     follow(m_request.url.resolved(target));
                                 else
                                     finish(failureOfReply());
                             }});
}

bool HttpGet::mayGoTo(const QUrl& url) const
{
    if (url.scheme() != "http")
        return url.scheme() == "https";
    // At the start m_request.url is `url` itself, so the first test passes for plain HTTP. On a
    // redirect it is the address that redirects, so HTTPS never leads to HTTP, not even on
    // loopback.
    return m_request.url.scheme() != "https" &&
           (!m_request.mustBeSecure || (*network::module())->isLoopback(url.host()));
}

void HttpGet::follow(const QUrl& url)
{
    if (!mayGoTo(url))
        return finish(refusalOf(url));
    // The 20th redirect is still followed and the 21st fails.
    if (++m_redirects > mostRedirects)
        return finish("There were too many redirects for \"" + m_asked.toDisplayString() + '"');
    m_request.url = url;
    // The next answer starts from nothing. Both counts must go back together, or judgeRate() would
    // see a negative difference. The time limit is not started again, so a chain of redirects
    // shares it.
    m_result = {};
    m_received = 0;
    m_receivedBefore = 0;
    // Not from inside the signal of the transfer that the next one replaces.
    QTimer::singleShot(0, this, &HttpGet::send);
}

void HttpGet::judgeAnnouncedLength()
{
    // A missing length reads as 0, so such an answer is bounded only as its bytes arrive.
    const bool isWanted = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == statusOk;
    if (isWanted && m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > m_request.largestBody)
        finish(m_request.tooLarge);
}

void HttpGet::receive()
{
    if (m_isOver)
        return;
    // Set before the return for an empty read, so that an answer without a body still has its
    // status.
    m_result.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = m_reply->isOpen() ? m_reply->readAll() : QByteArray();
    if (bytes.isEmpty())
        return;
    m_received += bytes.size();

    // The body of any other status, such as an error page, stays in memory and never reaches the
    // sink.
    const bool intoSink = m_request.sink && m_result.status == statusOk;
    if (m_result.status == statusOk && m_received > m_request.largestBody) {
        finish(m_request.tooLarge);
    } else if (!intoSink) {
        m_result.body += bytes;
        if (m_received > largestBodyInMemory)
            finish("The answer is too large");
    } else if (const Status stored = writeAll(*m_request.sink, bytes); !stored) {
        finish(stored.message());
    } else {
        // Only bytes that went into the sink start the limit again; without a sink it runs on from
        // the constructor.
        m_limit.start();
        emit progress(m_received, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }
}

void HttpGet::judgeRate()
{
    const std::chrono::milliseconds span = m_rateSpan.intervalAsDuration();
    // At 1024 bytes a second and a span of 90000 ms, 1024 * 90000 / 1000 = 92160 bytes must have
    // come since the last judgement; exactly that many suffice.
    if (m_received - m_receivedBefore >= m_request.leastRate * span.count() / 1000) {
        m_receivedBefore = m_received;
        return;
    }
    const QString rate = m_request.leastRate % 1024 == 0 ? QString::number(m_request.leastRate / 1024) + " KiB"
                                                         : QString::number(m_request.leastRate) + " bytes";
    finish(QString("The server sent less than %1 a second for %2 seconds").arg(rate).arg(double(span.count()) / 1000));
}

QString HttpGet::failureOfReply() const
{
    // Below 400 the status does not say what went wrong, as when the connection failed before or during the answer.
    const bool lostConnection = m_reply->error() != QNetworkReply::NoError && m_result.status < firstErrorStatus;
    // Qt reports a 404 as an error too, but its status is at least 400, so the message names the
    // status.
    if (!lostConnection && m_result.status != statusOk)
        return "The server answered with status " + QString::number(m_result.status);
    if (lostConnection)
        return m_reply->errorString();
    if (m_received < m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong())
        return "The answer was cut off";
    return {};
}

void HttpGet::finish(const QString& error)
{
    if (std::exchange(m_isOver, true))
        return;
    m_limit.stop();
    m_rateSpan.stop();
    m_result.error = error;
    // Not from inside the reply's own signal: the reply cannot be aborted there, and the receiver may open a dialog.
    QTimer::singleShot(0, this, [this] {
        // There is no reply if the request was refused before it was sent.
        if (m_reply && m_reply->isRunning())
            m_reply->abort();
        emit finished(HttpReply(m_result));
    });
}
