#pragma once

#include "platform/result.h"

#include <sys/stat.h>

/// Gives the new file open as `handle` what the earlier file open as `earlier`, described by `status`, had besides its
/// content: its owner and group; every mode bit; its extended attributes; its access list, and none where it had
/// none, whatever its folder gives a new file. Each is read from the descriptor, never by a name. What the file
/// system cannot hold, or the user may not give, is left out; any other failure is reported. A new file that could
/// not take the owner or the group shows it in its own `fstat`.
///
/// With `Privileges::Dropped`, the capabilities that the earlier file gives whoever runs it (`security.capability`)
/// are not carried over, as the system drops them when anyone but root writes a file.
enum class Privileges { Kept, Dropped };
Status keepAttributes(int handle, int earlier, const struct stat& status, Privileges privileges = Privileges::Kept);
