#pragma once

#include <string>

#include <sys/stat.h>

/// A folder held open: every later step names its entries through this descriptor, so that no change of a folder on
/// the way to it, after it was opened, leads a step elsewhere.
class Folder {
public:
    explicit Folder(const std::string& path);
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    int handle() const { return m_handle; }
    const struct stat& status() const { return m_status; }
    /// Whatever a user other than its owner may add or remove in it, he may only where it has the sticky bit.
    bool isSharedAndSticky() const { return (m_status.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH); }

private:
    int m_handle = -1;
    struct stat m_status {};
};
