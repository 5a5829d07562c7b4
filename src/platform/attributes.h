#pragma once

#include "platform/result.h"

#include <sys/stat.h>

/// Gives the new file open as `handle` what the earlier file open as `earlier`, described by `status`, had besides its
/// content: its owner and group; every mode bit; its extended attributes; its access list, and none where it had
/// none, whatever its folder gives a new file; the flags of the file system that a new file can carry (see
/// haveSameFlags). Each is read from the descriptor, never by a name. What the file
/// system cannot hold, or the user may not give, is left out; any other failure is reported. A new file that could
/// not take the owner or the group shows it in its own `fstat`.
///
/// With `Privileges::Dropped`, the capabilities that the earlier file gives whoever runs it (`security.capability`)
/// are not carried over, as the system drops them when anyone but root writes a file.
enum class Privileges { Kept, Dropped };
Status keepAttributes(int handle, int earlier, const struct stat& status, Privileges privileges = Privileges::Kept);

/// Whether the two files open as `one` and `other` carry the same of the flags that the file system keeps beside the
/// mode and that a file that is written may have (`chattr`'s and `chflags`'s: no dump, no access time, synchronous,
/// compressed, no copy on write and the like). Where it keeps none, they do.
bool haveSameFlags(int one, int other);
