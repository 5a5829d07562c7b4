#pragma once

#include "platform/result.h"

#include <QList>

#include <functional>
#include <memory>

class QIODevice;
struct zip;

/// A ZIP archive, open for reading. Its names and sizes are what the archive claims, and deserve no trust.
class ZipArchive {
public:
    struct Entry {
        enum Kind : std::uint8_t { File, Folder, Special };

        quint64 index;
        QString name;
        quint64 size;
        /// Links and devices are Special.
        Kind kind;
    };

    static Result<ZipArchive> open(const QString& path);

    const QList<Entry>& entries() const { return m_entries; }
    /// Fails unless just the announced bytes come out, with the right checksum. `writing` hears of each piece before
    /// it is written, and may stop the extraction by failing.
    Status extract(const Entry& entry, QIODevice& target, const std::function<Status(qint64)>& writing) const;

private:
    std::shared_ptr<zip> m_archive;
    QList<Entry> m_entries;
};
