#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

/// Why the file was not replaced, in words for the user. Every failure of the root side is one of these.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A file's name as the user may read it in a message: bytes outside printable ASCII as \xNN, so that no name can
/// end a line of the answer or pass for another.
std::string shown(std::string_view name);

/// `what`, a colon and the system's words for errno.
[[noreturn]] void failWithCause(const std::string& what);
