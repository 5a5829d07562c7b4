// The module that holds what uses Qt Network; network_module.h says why.
#include "platform/network_module.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>

namespace {

// One transfer with a network manager of its own. The manager owns the reply, so the reply goes
// when the manager is destroyed with this object.
class ReplyTransfer : public network::Transfer {
public:
    ReplyTransfer(const QUrl& url, qint64 readAhead, network::Events events) : m_events(std::move(events))
    {
        QNetworkRequest get(url);
        // Each redirect is a request of its own: where Qt 6.4 follows them itself, it loses the answer after two or
        // three of them, and reports no error.
        get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Uncompressed, so that the announced length and the bytes counted on arrival measure the
        // same thing.
        get.setRawHeader("Accept-Encoding", "identity");
        m_reply = m_network.get(get);
        // Once this much lies unread, Qt stops reading from the network until readAll() makes
        // room.
        m_reply->setReadBufferSize(readAhead);
        // The manager is the context of all four connections, so that the destructor can cut them
        // with one call.
        QObject::connect(m_reply, &QNetworkReply::requestSent, &m_network, [this] { m_events.sent(); });
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &m_network, [this] { m_events.metaDataChanged(); });
        QObject::connect(m_reply, &QNetworkReply::readyRead, &m_network, [this] { m_events.readyRead(); });
        QObject::connect(m_reply, &QNetworkReply::finished, &m_network, [this] { m_events.finished(); });
    }
    // Must come before the members are destroyed, so that a reply torn down while running calls no
    // handler.
    ~ReplyTransfer() override { m_reply->disconnect(&m_network); }
    Q_DISABLE_COPY_MOVE(ReplyTransfer)

    QVariant attribute(QNetworkRequest::Attribute code) const override { return m_reply->attribute(code); }
    QVariant header(QNetworkRequest::KnownHeaders header) const override { return m_reply->header(header); }
    QNetworkReply::NetworkError error() const override { return m_reply->error(); }
    QString errorString() const override { return m_reply->errorString(); }
    bool isOpen() const override { return m_reply->isOpen(); }
    bool isRunning() const override { return m_reply->isRunning(); }
    QByteArray readAll() override { return m_reply->readAll(); }
    void abort() override { m_reply->abort(); }

private:
    network::Events m_events;
    QNetworkAccessManager m_network;
    QNetworkReply* m_reply;
};

std::unique_ptr<network::Transfer> get(const QUrl& url, qint64 readAhead, network::Events events)
{
    return std::make_unique<ReplyTransfer>(url, readAhead, std::move(events));
}

bool isLoopback(const QString& host)
{
    return host == "localhost" || QHostAddress(host).isLoopback();
}

bool isOnline()
{
    // The order matters, since instance() is null until a backend has been loaded.
    return !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability) ||
           QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

const network::Module functions{get, isLoopback, isOnline};

} // namespace

// C linkage keeps the name unmangled, so that dlsym() finds it by the text in moduleEntry.
extern "C" Q_DECL_EXPORT const network::Module* ombrelinNetworkModule()
{
    return &functions;
}
