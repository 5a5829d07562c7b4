#pragma once

#include "platform/result.h"
#include "platform/seen_file.h"

#include <QByteArray>

#include <functional>

class QIODevice;
class QSaveFile;

/// Makes a write beyond the user's file-size limit fail like any other, instead of ending the program.
void surviveFileSizeLimit();

/// Why a file failed, in Qt's words, or in the system's where Qt has none. Asked at once, before errno changes.
QString causeOf(const QIODevice& device);

Result<QByteArray> readFile(const QString& path);
Status writeAll(QIODevice& device, QByteArrayView bytes);
/// The same on a descriptor: as many writes as the system takes part of `bytes` in.
Status writeAllTo(int handle, QByteArrayView bytes);
/// All that the file open as `handle` holds, from its start, whatever the descriptor's offset.
Result<QByteArray> readAllFrom(int handle);

/// How a file's format lets it be made longer without changing what it holds: `content` grown to `length` bytes.
using Padding = std::function<QByteArray(const QByteArray& content, qsizetype length)>;
/// Line ends after the end, which text formats take as nothing.
QByteArray padWithBlanks(const QByteArray& content, qsizetype length);

/// What a write may find in the target's place.
struct WriteRules {
    /// Symbolic links on the way are followed as the system follows them. Otherwise the path names the file itself, as
    /// the program found it when it followed them, and a link that has taken its place since is refused.
    bool followsLinks = true;
    /// Only a file that the user could open to make anew (see mayOpenToCreate), as Save As must, judged on the file
    /// that the write opens. Otherwise any.
    bool onlyWhatTheUserMayMakeAnew = false;
    /// The folder as it was when the file was opened or chosen: the write happens in it, or, where the path leads to
    /// another folder now, not at all. None: whichever folder the path leads to.
    SeenFile folder;
    /// The file as it was opened: only it is replaced, and a file put in its place or its absence is refused. None:
    /// whichever file has the name, or none.
    SeenFile file;
    /// Told of the file that holds the content once it is in place, which later writes then take for the one opened.
    std::function<void(const SeenFile&)> placed;
};

/// Replaces or creates a file, all or nothing, and refuses one that may not be written. Symbolic links on the way are
/// followed as the system follows them and survive (see whereLinksLead); the file that they lead to is then opened
/// once, without following a link, and every later step goes through that descriptor and inside its folder's, so
/// that a file put in its place meanwhile is refused, named, and left as it is; so is a folder or a file that is no
/// longer the one that `rules` name. The check of what stands in the file's place and the rename are one step. What
/// the file had besides its content is kept (see keepAttributes). Where a new file in its place could not keep the
/// earlier one's owner, group and flags, or the folder takes no new file there (a file mounted over it), the earlier
/// file is written in its place instead (see overwriteInPlace), with `pad`. A write that is cut off leaves nothing
/// beside the file, but for the instant between naming the new file and putting it in place; a later write of the same
/// file removes what that left.
Status writeFileSafely(const QString& path, const QByteArray& content, const Padding& pad = padWithBlanks,
                       const WriteRules& rules = {});
/// The last step of the same, for a file that was written piece by piece.
Status commitSafely(QSaveFile& file);

/// Writes into an existing file, for when its folder takes no new one. A symbolic link in the last part of `path` is
/// refused, and so is a file that is put in its place between the check and the opening, and a folder or a file that
/// is no longer the one that `rules` name (of which only those and `placed` count here). Before the file is written,
/// its earlier content is written and synced to a copy, beside it where its folder takes one, else in the temporary
/// folder where the copy beside it would leave too little room for the write, which goes once the file holds the new
/// content. Whenever the program may stop, the file holds the earlier
/// content or the new one, perhaps padded, and a program stopped meanwhile leaves the copy. After a failure the
/// earlier content is put back; where even that fails, as it can on a full volume that copies on write, the failure
/// says that the file is damaged and names the copy, which stays.
Status overwriteInPlace(const QString& path, const QByteArray& content, const Padding& pad = padWithBlanks,
                        const WriteRules& rules = {});

/// Fails, naming the volume, when the file system that holds `path`, or would hold it, is mounted read-only.
Status volumeTakesWrites(const QString& path);

/// Copies a file, or a whole folder tree, into `destination` under its own name.
Status CopyFileorFolder(const QString& source, const QString& destination);

/// Keeps a file out of the file manager's sight, without renaming it.
Status hideFile(const QString& path);
