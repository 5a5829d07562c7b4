#pragma once

#include <QString>

// Each runs the shell script of its name in the bundle's resources to its end and gives the script's answer.
// A script that is missing, cannot run or ends badly gives the failure answer, never one that counts as success.

/// Put a working copy at a path where the user may not write. "Completed", or a text that begins with "Error".
QString copy_config(const QString& workingCopy, const QString& target);
QString copy_for_prot_config(const QString& workingCopy, const QString& target);
/// Mounts the EFI system partition. "false" when nothing was mounted.
QString mount_efi();
/// "0" when the boot loader is the newest, "1<installed>,<newest>", or "2<newest>" when none is installed.
/// Any other answer means that the script could not tell.
QString check_update();
/// Sets the boot theme in NVRAM. "Completed", or a text that begins with "Error".
QString set_nvram(const QString& theme);

bool isCompleted(const QString& answer);
bool isError(const QString& answer);
