#include "platform/zip_archive.h"

#include "platform/files.h"

#include <QFile>

#include <sys/stat.h>
#include <zip.h>

namespace {

Failure damaged(const QString& detail)
{
    return {"The archive is damaged (" + detail + ')'};
}

ZipArchive::Entry::Kind kindOf(zip_t* archive, zip_uint64_t index, const QString& name)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, index, 0, &system, &attributes);
    const auto type = system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X ? (attributes >> 16) & S_IFMT : 0;
    if (type != 0 && type != S_IFREG && type != S_IFDIR)
        return ZipArchive::Entry::Special;
    return name.endsWith('/') ? ZipArchive::Entry::Folder : ZipArchive::Entry::File;
}

} // namespace

Result<ZipArchive> ZipArchive::open(const QString& path)
{
    int code = 0;
    zip_t* opened = zip_open(QFile::encodeName(path), ZIP_RDONLY, &code);
    if (!opened) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const Failure failure = damaged(zip_error_strerror(&error));
        zip_error_fini(&error);
        return failure;
    }

    ZipArchive archive;
    archive.m_archive.reset(opened, zip_discard);
    for (zip_uint64_t index = 0, count = zip_get_num_entries(opened, 0); index < count; ++index) {
        zip_stat_t entry;
        if (zip_stat_index(opened, index, 0, &entry) != 0)
            return damaged(zip_strerror(opened));
        archive.m_entries.append({index, entry.name, entry.size, kindOf(opened, index, entry.name)});
    }
    return archive;
}

Status ZipArchive::extract(const Entry& entry, QIODevice& target, const std::function<void(qint64)>& written) const
{
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_archive.get(), entry.index, 0),
                                                                  zip_fclose);
    if (!file)
        return damaged(zip_strerror(m_archive.get()));

    QByteArray piece(64 << 10, Qt::Uninitialized);
    quint64 total = 0;
    while (const zip_int64_t count = zip_fread(file.get(), piece.data(), piece.size())) {
        if (count < 0)
            return damaged(zip_file_strerror(file.get()));
        total += count;
        if (total > entry.size)
            break;
        if (Status stored = writeAll(target, {piece.constData(), count}); !stored)
            return stored;
        written(count);
    }
    return total == entry.size ? Status() : damaged(entry.name + " has the wrong size");
}
