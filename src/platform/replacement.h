#pragma once

#include "platform/result.h"

#include <QByteArray>

#include <sys/types.h>

/// A new file beside a target that it is to replace. Where the file system has unnamed files, it has no name until
/// just before the rename, so that a program stopped any earlier leaves nothing behind; elsewhere it has a short
/// hidden name from the start. Short of `putInPlace`, nothing of it is left when it ends.
class Replacement {
public:
    /// First removes what earlier saves of `target` that were cut off left beside it.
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

private:
    Replacement(QByteArray target, QByteArray folder, QByteArray stem);

    Status giveName();

    QByteArray m_target;
    QByteArray m_folder;
    /// A leftover's name is a dot, this, a dash and six digits or small letters.
    QByteArray m_stem;
    /// Empty while it has none.
    QByteArray m_name;
    int m_handle = -1;
};
