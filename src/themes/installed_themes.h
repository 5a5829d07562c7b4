#pragma once

#include "platform/machine.h"
#include "platform/result.h"

#include <QStringList>

#include <array>

class plistDict;

/// The volumes that hold a themes folder.
QList<Volume> themeVolumes();
QString themesFolderOf(const QString& volumePath);
QStringList installedThemes(const QString& volumePath);

/// A name from outside must be that of one visible folder, which a FAT volume can hold.
Status checkThemeName(const QString& name);

/// Banner, Functions, Label and Revision, which a theme shows unless it says otherwise.
using ThemeComponents = std::array<bool, 4>;
constexpr ThemeComponents allComponents{true, true, true, true};

/// Both work on the root of a "theme.plist", and touch no other key.
ThemeComponents GetThemeComponents(const plistDict& root);
Status SetThemeComponents(plistDict& root, const ThemeComponents& shown);
