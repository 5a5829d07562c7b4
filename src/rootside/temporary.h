#pragma once

#include <string>

#include <sys/types.h>

class Folder;

/// The new file, beside the target in its folder, under the target's name marked as the program's own
/// (".config.plist.ombrelin-0ab12z"). It holds a lock on itself for as long as it lives, so that no other save's sweep
/// takes it; short of `putInPlace`, it is removed when it ends. A run that is killed leaves it, unlocked, for a later
/// save to remove.
class Temporary {
public:
    /// First removes what earlier runs that were cut off left beside `name`: see removeLeftovers.
    Temporary(const Folder& folder, const std::string& name, mode_t mode, uid_t targetOwner);
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary();

    int handle() const { return m_handle; }
    /// Renames it over the target. With `replacing` false, a file that has come there in the meantime stays, and the
    /// rename fails.
    void putInPlace(bool replacing);

private:
    const Folder& m_folder;
    std::string m_target;
    /// Empty once it has taken the target's place.
    std::string m_name;
    int m_handle = -1;
};

/// Removes the leftovers of `name` in `folder`: plain files of exactly the temporary's form with one link, owned by
/// root or by `targetOwner`, whom the new file is given, and locked by no run that is still going.
void removeLeftovers(const Folder& folder, const std::string& name, uid_t targetOwner);
