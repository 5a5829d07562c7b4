#pragma once

/// Swaps the entries `first` and `second` of the folder open as `folder`, in one step that no stop of the program can
/// split. Gives false and sets errno on failure; ENOTSUP says that the file system has no such step, as FAT has none.
bool exchangeEntries(int folder, const char* first, const char* second);
