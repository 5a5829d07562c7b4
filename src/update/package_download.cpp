#include "update/package_download.h"

#include "platform/files.h"
#include "update/versions.h"

#include <QCryptographicHash>
#include <QSaveFile>

class PackageDownload::SummedFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    QByteArray digest() const { return m_sum.result(); }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        const qint64 written = QSaveFile::writeData(data, size);
        if (written > 0)
            m_sum.addData(QByteArrayView(data, written));
        return written;
    }

private:
    QCryptographicHash m_sum{QCryptographicHash::Sha256};
};

PackageDownload::PackageDownload(const QString& url, const QString& target, std::chrono::milliseconds silenceLimit)
    : m_url(url), m_silenceLimit(silenceLimit), m_file(std::make_unique<SummedFile>(target)),
      m_request(HttpGet::start({.url = url + ".sha256", .timeLimit = silenceLimit, .mustBeSecure = true}))
{
    connect(m_request.get(), &HttpGet::finished, this, &PackageDownload::fetchPackage);
}

PackageDownload::~PackageDownload() = default;

void PackageDownload::fetchPackage(const HttpReply& sums)
{
    m_digest = announcedDigest(sums.body, QUrl(m_url).fileName());
    if (!sums.ok())
        return finish("The package's checksum did not arrive: " + sums.error);
    if (m_digest.isEmpty())
        return finish("The server gives no checksum for the package");
    if (!m_file->open(QIODevice::WriteOnly))
        return finish(causeOf(*m_file));

    m_request = HttpGet::start({.url = m_url,
                                .timeLimit = m_silenceLimit,
                                .mustBeSecure = true,
                                .sink = m_file.get(),
                                .largestBody = largest,
                                .tooLarge = "The package is larger than " + QString::number(largest >> 20) + " MB"});
    connect(m_request.get(), &HttpGet::progress, this, &PackageDownload::progress);
    connect(m_request.get(), &HttpGet::finished, this, [this](const HttpReply& reply) {
        finish(reply.ok() && m_file->digest() != m_digest ? "The package does not match its checksum" : reply.error);
    });
}

void PackageDownload::finish(const QString& error)
{
    m_error = error;
    emit finished();
}

Status PackageDownload::keep()
{
    return m_error.isEmpty() ? commitSafely(*m_file) : Failure{m_error};
}
