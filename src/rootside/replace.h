#pragma once

#include <functional>
#include <string>

#include <sys/stat.h>

/// What the program asks of the root side.
struct Request {
    /// Save As: the target may be made. Otherwise only the file that the program opened, `device` and `inode`, is
    /// replaced.
    bool mayMake = false;
    /// Absolute, as the program resolved it when it opened or chose the file, with no link on the way; as bytes.
    std::string target;
    /// The target's folder as the program opened or chose it.
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    dev_t device = 0;
    ino_t inode = 0;
    /// Under which a file that Save As makes is made.
    mode_t umask = 022;
    /// The user who asked: root gives his bytes no more than his own write would keep.
    uid_t caller = uid_t(-1);
};

/// Puts `content` in the place of the request's target, all or nothing, and calls `placed` with the new file's
/// description once it is there, even where its folder could not be synced after the rename. Throws a Refusal
/// otherwise, with the earlier file as it was and nothing beside it.
void replaceFile(const Request& request, const std::string& content,
                 const std::function<void(const struct stat&)>& placed);
