#pragma once

#include "platform/result.h"
#include "shell/scripts.h"

class plist;

// The two routes to a file whose folder the user may not write. `newFile` says that Save As chose the target, and
// `seen` is then its folder as it was chosen; otherwise it is the file as it was opened. `folder` is the target's
// folder as it was opened or chosen. A save through the administrator's rights replaces only that one, in that folder,
// or nothing, and then gives `seen` the new file.

/// For a target that is itself writable.
Status Save_DirProt(plist& document, const QString& target, bool newFile, SeenFile& seen, SeenFile folder);
/// For a target that is not.
Status Save_FileProt(plist& document, const QString& target, bool newFile, SeenFile& seen, SeenFile folder);

/// The file or folder at `path`, without following a link in its last part; none where there is nothing.
SeenFile seenFile(const QString& path);
