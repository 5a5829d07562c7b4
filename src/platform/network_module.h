#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <functional>
#include <memory>

// Qt Network and the Kerberos, proxy and resolver libraries that it brings take a millisecond or more to load and
// relocate, and most runs ask the network for nothing. So what uses Qt Network lies in a module of its own, loaded
// at the first request. Only Qt Network's headers are seen here, for its enumerations, and none of its functions.

namespace network {

/// What a transfer tells of itself as it goes, from the event loop.
struct Events {
    std::function<void()> sent;
    std::function<void()> metaDataChanged;
    std::function<void()> readyRead;
    std::function<void()> finished;
};

/// One GET, as a QNetworkReply does it. Dropping it stops the transfer, and no event follows.
class Transfer {
public:
    virtual ~Transfer() = default;

    virtual QVariant attribute(QNetworkRequest::Attribute code) const = 0;
    virtual QVariant header(QNetworkRequest::KnownHeaders header) const = 0;
    virtual QNetworkReply::NetworkError error() const = 0;
    virtual QString errorString() const = 0;
    virtual bool isOpen() const = 0;
    virtual bool isRunning() const = 0;
    virtual QByteArray readAll() = 0;
    virtual void abort() = 0;
};

/// What the module offers, through the one function that it exports.
struct Module {
    /// Asks for the body as it is, follows no redirect, and reads no more than `readAhead` bytes
    /// beyond what was taken.
    std::unique_ptr<Transfer> (*get)(const QUrl& url, qint64 readAhead, Events events);
    bool (*isLoopback)(const QString& host);
    /// Unknown counts as online.
    bool (*isOnline)();
};

using ModuleEntry = const Module* (*)();
constexpr const char* moduleEntry = "ombrelinNetworkModule";

/// Loads the module at the first call, and keeps it for as long as the program runs.
const Result<const Module*>& module();

} // namespace network
