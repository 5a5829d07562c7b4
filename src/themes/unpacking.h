#pragma once

#include "platform/result.h"

#include <functional>

/// Unpacks an archive, which holds a theme's folder or just its files, into the folder `name` of `themesFolder`.
/// All or nothing: an earlier copy of the theme gives way only to a whole new one, and stays wherever the install
/// stops. An archive with an entry that is a link, would land elsewhere or lies more than 32 folders deep, or whose
/// entries and their names would take more than 256 MiB of the volume's blocks or leave it less than 16 MiB free, is
/// refused before anything is written; and the unpacking stops and is undone before a file or a folder would take the
/// volume below those 16 MiB, whoever else writes to it. A failure names the entry and its cause. First finishes what
/// stopped installs left. May run on any thread.
Status unpackTheme(const QString& archivePath, const QString& themesFolder, const QString& name,
                   const std::function<void(int percent)>& progress);
