/*
 * Reads ZIP archives through libzip, which is loaded at run time and called through a table of
 * function pointers. Opening an archive lists its entries with their claimed sizes and their
 * kinds; extraction then streams one of them by the index noted in that list, and holds what comes
 * out against the claimed size. The outcome of loading, good or bad, is kept for the whole run.
 * Copies of an archive share one handle, which is discarded with the last of them.
 */
#include "platform/zip_archive.h"

#include "platform/files.h"

#include <QFile>

#include <dlfcn.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

// libzip and the cryptography library that it stands on take a millisecond or more to load, and only installing a
// theme reads an archive, so the library is loaded when the first archive is opened rather than at every start.
struct Libzip {
    // decltype takes each signature from zip.h without using the function itself, so these fields
    // need no linking to the library.
    decltype(&zip_open) open;
    decltype(&zip_discard) discard;
    decltype(&zip_error_init_with_code) errorInitWithCode;
    decltype(&zip_error_strerror) errorText;
    decltype(&zip_error_fini) errorFini;
    decltype(&zip_get_num_entries) entryCount;
    decltype(&zip_stat_index) stat;
    decltype(&zip_file_get_external_attributes) externalAttributes;
    decltype(&zip_strerror) archiveErrorText;
    decltype(&zip_fopen_index) openEntry;
    decltype(&zip_fread) read;
    decltype(&zip_fclose) close;
    decltype(&zip_file_strerror) entryErrorText;
};

Result<Libzip> loadLibzip()
{
    // The library stays loaded for as long as the program runs.
    void* const library = dlopen(LIBZIP_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return Failure{"ZIP archives cannot be read: " + QString::fromLocal8Bit(dlerror())};
    // Gathered rather than failed on at once, so that one message names every function that the
    // library lacks.
    QStringList missing;
    // dlsym gives a bare address, which is cast to the type of the field passed in. The compiler
    // cannot tell whether the name beside the field is the matching one, so the pairs below must
    // be kept right by hand.
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        if (!function)
            missing << name;
    };
    Libzip zip{};
    find(zip.open, "zip_open");
    find(zip.discard, "zip_discard");
    find(zip.errorInitWithCode, "zip_error_init_with_code");
    find(zip.errorText, "zip_error_strerror");
    find(zip.errorFini, "zip_error_fini");
    find(zip.entryCount, "zip_get_num_entries");
    find(zip.stat, "zip_stat_index");
    find(zip.externalAttributes, "zip_file_get_external_attributes");
    find(zip.archiveErrorText, "zip_strerror");
    find(zip.openEntry, "zip_fopen_index");
    find(zip.read, "zip_fread");
    find(zip.close, "zip_fclose");
    find(zip.entryErrorText, "zip_file_strerror");
    if (!missing.isEmpty())
        return Failure{QString("ZIP archives cannot be read, since %1 lacks %2").arg(LIBZIP_FILE, missing.join(", "))};
    return zip;
}

const Result<Libzip>& libzip()
{
    // Initialised at the first call, by one thread alone if several arrive together. A failed load
    // is not tried again.
    static const Result<Libzip> loaded = loadLibzip();
    return loaded;
}

Failure damaged(const QString& detail)
{
    return {"The archive is damaged (" + detail + ')'};
}

// Archives made on Unix or OS X hold the file mode in the upper 16 bits of the attributes:
// 0xA1FF0000 gives 0xA1FF, whose type bits say link, so the entry is Special. For other systems,
// or a mode without type bits, the type is 0 and the name alone decides.
ZipArchive::Entry::Kind kindOf(const Libzip& zip, zip_t* archive, zip_uint64_t index, const QString& name)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    zip.externalAttributes(archive, index, 0, &system, &attributes);
    const auto type = system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X ? (attributes >> 16) & S_IFMT : 0;
    if (type != 0 && type != S_IFREG && type != S_IFDIR)
        return ZipArchive::Entry::Special;
    return name.endsWith('/') ? ZipArchive::Entry::Folder : ZipArchive::Entry::File;
}

} // namespace

Result<ZipArchive> ZipArchive::open(const QString& path)
{
    const Result<Libzip>& zip = libzip();
    if (!zip)
        return zip.failure();
    int code = 0;
    zip_t* opened = zip->open(QFile::encodeName(path), ZIP_RDONLY, &code);
    if (!opened) {
        zip_error_t error;
        zip->errorInitWithCode(&error, code);
        // The text belongs to the error, so it is copied into the failure before the error is
        // ended.
        const Failure failure = damaged(zip->errorText(&error));
        zip->errorFini(&error);
        return failure;
    }

    ZipArchive archive;
    // The handle takes its deleter along, so a return from the loop below discards it as well.
    archive.m_archive.reset(opened, zip->discard);
    for (zip_uint64_t index = 0, count = zip->entryCount(opened, 0); index < count; ++index) {
        zip_stat_t entry;
        if (zip->stat(opened, index, 0, &entry) != 0)
            return damaged(zip->archiveErrorText(opened));
        archive.m_entries.append({index, entry.name, entry.size, kindOf(*zip, opened, index, entry.name)});
    }
    return archive;
}

Status ZipArchive::extract(const Entry& entry, QIODevice& target, const std::function<Status(qint64)>& writing) const
{
    // An archive is open, so the library is there.
    const Libzip& zip = *libzip();
    const std::unique_ptr<zip_file_t, decltype(zip.close)> file(zip.openEntry(m_archive.get(), entry.index, 0),
                                                                zip.close);
    if (!file)
        return damaged(zip.archiveErrorText(m_archive.get()));

    QByteArray piece(64 << 10, Qt::Uninitialized);
    quint64 total = 0;
    // 0 is the end and stops the loop; a negative count is a failure and still enters it. Reading
    // has to go on to the end, since libzip compares the checksum only there.
    while (const zip_int64_t count = zip.read(file.get(), piece.data(), piece.size())) {
        if (count < 0)
            return damaged(zip.entryErrorText(file.get()));
        total += count;
        // Checked before the piece is stored: for a claimed size of 100000, pieces of 65536 and
        // 40000 make 105536, and the target keeps just the first.
        if (total > entry.size)
            break;
        // A refusal or a failed write leaves the earlier pieces in the target, so after a failure
        // it may hold part of the entry.
        if (Status allowed = writing(count); !allowed)
            return allowed;
        if (Status stored = writeAll(target, {piece.constData(), count}); !stored)
            return stored;
    }
    return total == entry.size ? Status() : damaged(entry.name + " has the wrong size");
}
