#pragma once

#include "plist/document.h"
#include "shell/scripts.h"

struct OpenedConfig;

/// A configuration, the file it belongs in, and the route by which a save gets it there.
struct ConfigFile {
    /// Reads `path`, through a working copy if its folder is protected. A file that fails to load gives a damaged
    /// `prefs`.
    static OpenedConfig open(const QString& path);
    /// For Save As: all of `content`, if there is any, and the root keys that only a file already at `path` has.
    static Result<ConfigFile> saveTarget(const QString& path, const plist* content);

    /// A save works on a copy, so that one which fails leaves the open document as it was.
    ConfigFile copy() const;
    /// Through the administrator's rights, it then knows the new file as the one that was opened.
    Status save();

    std::unique_ptr<plist> prefs;
    /// As the user chose it.
    QString navigationpath;
    /// With symbolic links followed.
    QString pathFile;
    /// The program writes the file with the user's own rights and needs no working copy: its folder may be written,
    /// and no sticky bit keeps a new file from its place. The save then replaces it, or writes it in its place where
    /// a new file could not keep its owner and group.
    bool savesDirectly = false;
    bool isFileWrite = false;
    /// Save As chose the file.
    bool newFile = false;
    /// The file as it was opened, or for Save As its folder as it was chosen: the administrator's rights replace
    /// only that one.
    SeenFile seen;
    /// The folder of `pathFile` as it was opened or chosen: a save writes in that folder or nowhere.
    SeenFile seenFolder;
};

/// What opening gives: the file, and what the user should hear of a working copy that could not be made.
struct [[nodiscard]] OpenedConfig {
    ConfigFile file;
    Status workingCopy;
};
