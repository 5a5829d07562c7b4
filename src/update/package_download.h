#pragma once

#include "platform/http.h"
#include "platform/result.h"

/// Downloads a package and holds it against the SHA-256 in the file beside it whose name ends in ".sha256".
/// Nothing is at the target until keep() has put it there, and dropping the object leaves no trace.
class PackageDownload : public QObject {
    Q_OBJECT

public:
    /// A larger package fails as soon as it is announced or has arrived.
    static constexpr qint64 largest = qint64(512) << 20;

    PackageDownload(const QString& url, const QString& target, std::chrono::milliseconds silenceLimit);
    ~PackageDownload() override;

    /// Once `finished` has come: puts the package in place if it arrived whole and with the right digest.
    Status keep();

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    /// Sums up what is written to it.
    class SummedFile;

    void fetchPackage(const HttpReply& sums);
    void finish(const QString& error);

    QString m_url;
    std::chrono::milliseconds m_silenceLimit;
    std::unique_ptr<SummedFile> m_file;
    HttpGet::Handle m_request;
    QByteArray m_digest;
    QString m_error = "The download has not ended";
};
