#pragma once

#include "platform/result.h"

#include <QByteArray>

#include <sys/types.h>

/// A new file beside a target that it is to replace. Where the file system has unnamed files, it has no name until
/// just before the rename; elsewhere it has a hidden name from the start. That name is the target's, marked as the
/// program's own (".config.plist.ombrelin-0ab12z"). Short of `putInPlace`, nothing of it is left when it ends; a
/// program stopped between naming it and the rename leaves it, on any file system, until a later save.
class Replacement {
public:
    /// First removes what earlier saves of `target` that were cut off left beside it: plain files of exactly that
    /// form, a minute old or older.
    static Result<Replacement> beside(const QByteArray& target, mode_t mode);

    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&&) = delete;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();

    int handle() const { return m_handle; }
    /// Closes the file and renames it over the target, then syncs the folder, so that a save that says it saved is
    /// on the disk after a power loss.
    Status putInPlace();
    /// After a failed `putInPlace`: the folder takes no new file in the target's place, since a file is mounted
    /// over the target or it lies on another device.
    bool wasRefusedByTheFolder() const { return m_refusedByTheFolder; }

private:
    Replacement(QByteArray target, QByteArray folder, QByteArray stem);

    Status giveName();

    QByteArray m_target;
    QByteArray m_folder;
    /// A leftover's name is a dot, this, the mark and six digits or small letters.
    QByteArray m_stem;
    /// Empty while it has none.
    QByteArray m_name;
    int m_handle = -1;
    bool m_refusedByTheFolder = false;
};
