#pragma once

#include "platform/descriptor.h"

#include <string>

#include <sys/stat.h>

/// The target's folder, held open: every later step names its entries through this descriptor, so that no change of
/// a folder on the way to it, after it was opened, leads a step elsewhere. It is reached from `/` without following a
/// link on the way, and only where it is still the folder that the program opened: `device` and `inode`.
class Folder {
public:
    Folder(const std::string& path, dev_t device, ino_t inode);

    int handle() const { return m_handle.get(); }
    const struct stat& status() const { return m_status; }

private:
    Descriptor m_handle;
    struct stat m_status {};
};
