#pragma once

#include "platform/descriptor.h"
#include "platform/result.h"

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

/// A new file that is to take the place of a target, made and renamed inside a folder that the caller holds open, so
/// that every step happens in the folder that was checked, whatever is renamed on the way to it meanwhile.
///
/// Where the file system has unnamed files, it has no name until just before the rename; elsewhere it has a hidden
/// name from the start. That name is the target's, marked as the program's own (".config.plist.ombrelin-0ab12z").
/// The file is locked (`flock`) for as long as it lives, which tells a sweep that a save still uses it. Short of
/// `putInPlace`, nothing of it is left when it ends; a program stopped between naming it and the rename leaves it, on
/// any file system, until a later save of the same target.
class Replacement {
public:
    /// In the folder open as `folder`, which must stay open while this lives, for the target `name` in it, with the
    /// mode `mode` under the umask. `earlierOwner` owns the file that it replaces, if any: a save by root gives him its
    /// temporaries. First removes what earlier saves of the target that were cut off left beside it: plain files of
    /// exactly that form with a single link, a minute old or older, that belong to the user or to `earlierOwner` and
    /// that no save under way holds.
    static Result<Replacement> inFolder(int folder, const QByteArray& name, mode_t mode, uid_t earlierOwner);

    Replacement(Replacement&& other) noexcept;
    Replacement& operator=(Replacement&&) = delete;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();

    int handle() const { return m_handle.get(); }
    /// Puts the file in the target's place in its folder, then syncs the folder, so that a save that says it saved is
    /// on the disk after a power loss. Only while the target is `earlier`, the file that was checked: the two are
    /// exchanged in one step, and exchanged back where what came out is another file, which then stays as it was;
    /// `earlier` goes once it is out. Where `earlier` is null, only while no file has the name. A file system that has
    /// no such step is checked just before a plain rename.
    Status putInPlace(const struct stat* earlier);
    /// After a failed `putInPlace`: the target is a mount point, or lies on another device than its folder, so no new
    /// file can take its place; it may still be written in place.
    bool renameCrossesAMount() const { return m_crossesAMount; }
    /// After a failed `putInPlace`: another file than the one checked held the target's place, and is left there.
    bool foundAnotherFile() const { return m_foundAnotherFile; }

private:
    Replacement(int folder, QByteArray target, QByteArray stem);

    Status giveName();
    Status exchange(const struct stat& earlier);
    Status renameChecked(const struct stat* earlier);
    Status refusedFor(const char* what);
    void forget();

    int m_folder;
    QByteArray m_target;
    /// A leftover's name is a dot, this, the mark and six digits or small letters.
    QByteArray m_stem;
    /// In the folder; empty while it has none.
    QByteArray m_name;
    Descriptor m_handle;
    bool m_crossesAMount = false;
    bool m_foundAnotherFile = false;
};

/// The name of a temporary of the program's own for `target` in the folder open as `folder`, as `Replacement` names
/// its files: the target's name, the mark, `kind` (empty for a replacement) and six random digits or small letters.
QByteArray temporaryName(int folder, const QByteArray& target, const QByteArray& kind = {});
