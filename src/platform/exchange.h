#pragma once

// Renames inside the folder open as `folder` in which the check of what stands at the destination and the rename are
// one step, that no stop of the program can split and no other program can come between. Each gives false and sets
// errno on failure; ENOTSUP says that the file system has no such step, as FAT has none.

/// Swaps the entries `first` and `second`.
bool exchangeEntries(int folder, const char* first, const char* second);
/// Renames `from` to `to` only where nothing has that name; EEXIST where something has.
bool renameWithoutReplacing(int folder, const char* from, const char* to);
