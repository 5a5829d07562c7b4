#pragma once

#include "platform/result.h"

/// The file that a write to `path` reaches: every symbolic link on the way is followed as the system follows it,
/// its text taken from the link's real folder, so that `..` in it climbs from there. The file itself need not
/// exist, and a dangling link leads to the file that it names. Fails on a loop of links, and on a link that the
/// system would refuse to follow where its setting guards the folders that anyone may write: one of another user's
/// in such a folder with the sticky bit, unless it belongs to the folder's owner.
Result<QString> whereLinksLead(const QString& path);

/// Whether a new file may take the place of `file`, which stands in a folder that the user may write: a folder with
/// the sticky bit lets only the owner of the file or of the folder rename over it.
bool mayRenameOver(const QString& file);
