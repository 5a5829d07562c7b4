#pragma once

#include "platform/result.h"

class plist;

// The two routes to a file whose folder the user may not write. The document goes into a working copy in the
// Temporary folder, and that copy is put in place. `newFile` says that Save As chose the target.

/// For a target that is itself writable.
Status Save_DirProt(plist& document, const QString& target, bool newFile);
/// For a target that is not.
Status Save_FileProt(plist& document, const QString& target, bool newFile);

QString workingCopyPath(bool newFile);
void removeWorkingCopies();
