#pragma once

#include <sys/stat.h>

/// Gives the new file open as `made` what the earlier file open as `earlier`, described by `status`, had besides its
/// content: its owner and group, every mode bit, its extended attributes, and its access list, or none where it had
/// none, whatever the folder gives a new file. Each is read through the descriptor. What the file system cannot
/// hold is left out; any other failure, and an owner, group or mode that did not stay, is a refusal.
void keepAttributes(int earlier, int made, const struct stat& status);
