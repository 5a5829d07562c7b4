#pragma once

#include <QtGlobal>

#include <sys/stat.h>

/// A file or folder by its device and inode, as the program saw it; none where both are 0.
struct SeenFile {
    quint64 device = 0;
    quint64 inode = 0;

    static SeenFile of(const struct stat& status) { return {quint64(status.st_dev), quint64(status.st_ino)}; }
    bool isNone() const { return device == 0 && inode == 0; }
    /// Whether `status` describes it.
    bool is(const struct stat& status) const
    {
        return device == quint64(status.st_dev) && inode == quint64(status.st_ino);
    }
    bool operator==(const SeenFile&) const = default;
};
