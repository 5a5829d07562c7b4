#pragma once

#include "platform/descriptor.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

/// The named pipe at `path`, opened with the rights of `caller` alone, and only where it is a pipe of his: root opens
/// nothing of his by name, so that no file, device or other user's pipe that he could not open himself is read for him.
Descriptor pipeOf(const std::string& path, uid_t caller);

/// All that comes on `input` until its end, where it is the whole document that the program sent: exactly `length`
/// bytes whose SHA-256 is `digest` (in small hexadecimal letters). A writer that dies on the way leaves less, which is
/// refused as any other content. The writer may open the pipe late, and may pause, each within a bound that no
/// machine that works reaches.
std::string documentFrom(int input, std::size_t length, std::string_view digest);
