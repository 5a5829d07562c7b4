#pragma once

#include <functional>
#include <string>

#include <sys/stat.h>

/// What the program asks of the root side.
struct Request {
    /// Save As: the target may be made, and `device` and `inode` are its folder's. Otherwise they are those of the
    /// file that the program opened, and only that file is replaced.
    bool mayMake = false;
    /// Absolute, with no link in its last part, as bytes.
    std::string target;
    dev_t device = 0;
    ino_t inode = 0;
    /// Under which a file that Save As makes is made.
    mode_t umask = 022;
    /// The user who asked, where the system says so; a file of his in a shared folder may be replaced.
    uid_t caller = uid_t(-1);
};

/// Puts `content` in the place of the request's target, all or nothing, and calls `placed` with the new file's
/// description once it is there, even where its folder could not be synced after the rename. Throws a Refusal
/// otherwise, with the earlier file as it was.
void replaceFile(const Request& request, const std::string& content,
                 const std::function<void(const struct stat&)>& placed);
