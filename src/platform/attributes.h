#pragma once

#include "platform/result.h"

#include <QByteArray>

#include <sys/stat.h>

/// Gives the new file open as `handle` what the earlier file at `earlier`, described by `status`, had besides its
/// content: its owner, or else at least its group; every mode bit; its extended attributes; its access list, and none
/// where it had none, whatever its folder gives a new file. What the file system cannot hold, or the user may not
/// give, is left out; any other failure is reported.
Status keepAttributes(int handle, const QByteArray& earlier, const struct stat& status);
