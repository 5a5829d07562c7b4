#pragma once

#include "platform/result.h"

#include <sys/stat.h>
#include <unistd.h>

/// The file that a write to `path` reaches: every symbolic link on the way is followed as the system follows it,
/// its text taken from the link's real folder, so that `..` in it climbs from there. The file itself need not
/// exist, and a dangling link leads to the file that it names. Fails on a loop of links, and on a link in the last
/// part of the path, or of a path that such a link names, that the system refuses to follow where its setting
/// guards the folders that anyone may write: one of another user's in such a folder with the sticky bit, unless it
/// belongs to the folder's owner. As there, the links in the folders on the way are followed without that check.
/// What it gives is a name, true at the moment it was looked at: whatever writes there opens it without following a
/// link and checks what it opened.
Result<QString> whereLinksLead(const QString& path);

/// Whether a new file may take the place of `file`, which stands in a folder that the user may write: a folder with
/// the sticky bit lets only the owner of the file or of the folder rename over it.
bool mayRenameOver(const QString& file);

/// Whether the system, at its strictest setting of the guard of the files in shared folders, would let the user open
/// the existing `file` to make it anew, as Save As does, whatever this machine's setting: in a folder with the sticky
/// bit that its group or anyone may write, only a file of the user's own or of the folder's owner. Otherwise the
/// user's document would become another user's file, which that user may read and change.
bool mayOpenToCreate(const QString& file);
/// The same, of a file and its folder as the system describes them, for `user`, by default the effective one.
bool mayOpenToCreate(const struct stat& folder, const struct stat& file, uid_t user = geteuid());
/// Why `file` is not made anew, where `mayOpenToCreate` says no.
QString belongsToAnotherUser(const QString& file);
