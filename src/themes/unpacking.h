#pragma once

#include "platform/result.h"

#include <functional>

/// Unpacks an archive, which holds a theme's folder or just its files, into the folder `name` of `themesFolder`.
/// All or nothing: an earlier copy of the theme gives way only to a whole new one. An archive with an entry that
/// is a link or would land elsewhere, or whose entries would take more than 256 MiB of the volume's blocks or leave it
/// less than 16 MiB free, is refused before anything is written. Removes the folders that installs cut off a day or
/// more ago left behind. May run on any thread.
Status unpackTheme(const QString& archivePath, const QString& themesFolder, const QString& name,
                   const std::function<void(int percent)>& progress);
