#include "editor/config_file.h"

#include "platform/paths.h"
#include "shell/protected_save.h"

#include <QFileInfo>

namespace {

// Where the links really lead; a loop of them, or one that the system would not follow, is refused.
Result<ConfigFile> locate(const QString& path, bool newFile)
{
    const Result<QString> resolved = whereLinksLead(path);
    if (!resolved)
        return resolved.failure();
    const QFileInfo real(*resolved);
    return ConfigFile{.navigationpath = QFileInfo(path).absoluteFilePath(),
                      .pathFile = real.filePath(),
                      .savesDirectly = QFileInfo(real.path()).isWritable() && mayRenameOver(real.filePath()),
                      .isFileWrite = real.isWritable(),
                      .newFile = newFile,
                      .seen = seenFile(newFile ? real.path() : real.filePath()),
                      .seenFolder = seenFile(real.path())};
}

// As the system refuses where it guards such folders: the document would become the other user's.
Status mayMakeAnew(const QString& file)
{
    if (mayOpenToCreate(file))
        return {};
    return Failure{belongsToAnotherUser(file)};
}

} // namespace

OpenedConfig ConfigFile::open(const QString& path)
{
    Result<ConfigFile> located = locate(path, false);
    if (!located) {
        ConfigFile refused{.navigationpath = QFileInfo(path).absoluteFilePath(), .pathFile = path};
        refused.prefs = plist::unreadable(path, located.failure());
        return {std::move(refused), {}};
    }
    ConfigFile file = std::move(*located);
    // Read from the file itself, also where its folder is protected: a save hands the content on from memory, so no
    // copy of it is made in the working folder.
    file.prefs = std::make_unique<plist>(file.pathFile);
    return {std::move(file), {}};
}

Result<ConfigFile> ConfigFile::saveTarget(const QString& path, const plist* content)
{
    Result<ConfigFile> located = locate(path, true);
    if (!located)
        return located.failure();
    ConfigFile file = std::move(*located);
    if (Status taken = mayMakeAnew(file.pathFile); !taken)
        return taken.failure();
    if (const QFileInfo target(file.pathFile); target.exists() && !target.isReadable())
        return Failure{"The file cannot be read, so what only it holds would be lost"};
    const plist existing(file.pathFile);
    file.prefs = std::make_unique<plist>(file.pathFile, content ? *content : existing, existing.isBinary());
    file.prefs->root().addMissing(existing.root());
    return file;
}

ConfigFile ConfigFile::copy() const
{
    return {std::make_unique<plist>(pathFile, *prefs, prefs->isBinary()),
            navigationpath,
            pathFile,
            savesDirectly,
            isFileWrite,
            newFile,
            seen,
            seenFolder};
}

Status ConfigFile::save()
{
    // The file that was opened, not whatever a link that has taken its place since leads to. The write refuses such a
    // link whenever it comes; this names the cause where it came before.
    if (savesDirectly && QFileInfo(pathFile).isSymLink())
        return Failure{"The file " + pathFile +
                       " was replaced by a symbolic link since it was opened, so nothing was written"};
    // Save As asked at first; another user may have made the file since.
    if (Status taken = newFile ? mayMakeAnew(pathFile) : Status(); !taken)
        return taken;
    if (savesDirectly) {
        SeenFile placed;
        const Status saved = prefs->saveUnder({.followsLinks = false,
                                               .onlyWhatTheUserMayMakeAnew = newFile,
                                               .folder = seenFolder,
                                               .file = newFile ? SeenFile() : seen,
                                               .placed = [&placed](const SeenFile& file) { placed = file; }});
        // Made or replaced, it is now the file that later saves replace.
        if (saved) {
            seen = placed;
            newFile = false;
        }
        return saved;
    }
    const SeenFile earlier = seen;
    const Status saved = isFileWrite ? Save_DirProt(*prefs, pathFile, newFile, seen, seenFolder)
                                     : Save_FileProt(*prefs, pathFile, newFile, seen, seenFolder);
    // Made or replaced, it is now the file that later saves replace.
    if (saved && seen != earlier)
        newFile = false;
    return saved;
}
