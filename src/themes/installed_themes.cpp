#include "themes/installed_themes.h"

#include "plist/node.h"

#include <QDir>
#include <QRegularExpression>

namespace {

constexpr std::array componentKeys{"Banner", "Functions", "Label", "Revision"};

plistDict* dictionaryIn(plistDict* parent, const QString& key)
{
    plistDict* node = parent ? parent->child(key) : nullptr;
    return node && !node->isArray() ? node : nullptr;
}

} // namespace

QList<Volume> themeVolumes()
{
    QList<Volume> found = volumes();
    found.removeIf([](const Volume& volume) { return !QFileInfo(themesFolderOf(volume.path)).isDir(); });
    return found;
}

QString themesFolderOf(const QString& volumePath)
{
    return QDir(volumePath).filePath("EFI/CLOVER/themes");
}

QStringList installedThemes(const QString& volumePath)
{
    return QDir(themesFolderOf(volumePath)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

Status checkThemeName(const QString& name)
{
    // FAT drops a trailing dot or blank, which would make the name that of another theme.
    static const QRegularExpression unfit(R"(^[. ]|[. ]$|[\x00-\x1F/\\:*?"<>|])");
    if (name.isEmpty() || name.contains(unfit))
        return Failure{'"' + name + "\" is no plain folder name"};
    return {};
}

ThemeComponents GetThemeComponents(const plistDict& root)
{
    const plistDict* theme = root.findNode("Theme", ValueType::Dict);
    const plistDict* components = theme ? theme->findNode("Components", ValueType::Dict) : nullptr;
    ThemeComponents shown = allComponents;
    for (size_t number = 0; components && number < shown.size(); ++number)
        if (const plistValue* stored = components->find(componentKeys.at(number)))
            shown.at(number) = stored->isTrue();
    return shown;
}

Status SetThemeComponents(plistDict& root, const ThemeComponents& shown)
{
    plistDict* components = dictionaryIn(dictionaryIn(&root, "Theme"), "Components");
    if (!components)
        return Failure{R"("Theme" or "Components" is not a dictionary)"};
    // A value of another type reads as unticked, and stays until its box is ticked.
    for (size_t number = 0; number < shown.size(); ++number)
        if (const plistValue* stored = components->find(componentKeys.at(number));
            !stored || stored->isTrue() != shown.at(number))
            components->put(componentKeys.at(number), plistValue::boolean(shown.at(number)));
    return {};
}
