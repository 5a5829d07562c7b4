#include "themes/theme_database.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "plist/document.h"

#include <QFile>

namespace {

QString databasePath()
{
    return folders::temporary("themes_db.plist");
}

} // namespace

Status keepThemeDatabase(const QByteArray& content)
{
    if (Status written = writeFileSafely(databasePath(), content); !written)
        return written;
    const auto entries = ScanThemes();
    if (entries)
        return {};
    QFile::remove(databasePath());
    return entries.failure();
}

Result<QList<ThemeDbEntry>> ScanThemes()
{
    const plist database(databasePath());
    const plistDict* array = database.root().findNode("Themes", ValueType::Array);
    if (!array)
        return Failure{database.error() ? database.errorMessage() : "It has no list of themes"};

    QList<ThemeDbEntry> entries;
    for (const plistDict::Entry& element : array->entries())
        if (const plistDict* theme = element.value.node())
            entries.append({theme->textOf("Name"), theme->textOf("Author"), theme->textOf("Year"),
                            theme->textOf("Image"), theme->textOf("Zip")});
    return entries;
}
