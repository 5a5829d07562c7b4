#pragma once

#include "platform/seen_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Each runs the shell script of its name in the bundle's resources to its end and gives the script's answer.
// A script that is missing, cannot run or ends badly gives the failure answer, never one that counts as success.

/// Put `content` in the place of `target`, where the user may not write, through the administrator's rights; only
/// while it is still the file `seen` in the folder `folder`, as they were opened, and only where all of `content`
/// reaches root. `target` is the path as it was resolved at opening: no link on the way is followed. "Completed"
/// and the device and inode of the new file, or a text that begins with "Error".
QString copy_config(const QByteArray& content, const QString& target, SeenFile folder, SeenFile seen);
/// For Save As: `folder` is the target's folder as it was chosen, and a new file is made under `umask`.
QString copy_for_prot_config(const QByteArray& content, const QString& target, SeenFile folder, unsigned umask);
/// The new file that an answer of those two names, when it is one of success.
std::optional<SeenFile> replacedFile(const QString& answer);
/// Mounts the EFI system partition. "false" when nothing was mounted.
QString mount_efi();
/// "0" when the boot loader is the newest, "1<installed>,<newest>", or "2<newest>" when none is installed.
/// Any other answer means that the script could not tell.
QString check_update();
/// Sets the boot theme in NVRAM. "Completed", or a text that begins with "Error".
QString set_nvram(const QString& theme);

bool isCompleted(const QString& answer);
bool isError(const QString& answer);
