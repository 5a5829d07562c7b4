/*
 * Keeps the theme database as a file in the working folder and accepts new content only if
 * ScanThemes, the reader that later callers use too, can make a list of it.
 */
#include "themes/theme_database.h"

#include "platform/folders.h"
#include "platform/plutil.h"
#include "plist/xml_reader.h"

namespace {

// In the working folder, for the rest of the run.
constexpr auto databaseName = "themes_db.plist";

Result<XmlPlist> readDatabase(const QByteArray& content)
{
    // Binary plists open with the bytes "bplist", as in "bplist00", and are converted to XML
    // first; other content goes to the XML reader as it is.
    if (content.left(6).toLower() != "bplist")
        return readXmlPlist(content);
    const Result<QByteArray> xml = convertPlist(content, PlistFormat::Xml);
    return xml ? readXmlPlist(*xml, LineEnds::Keep) : xml.failure();
}

} // namespace

Status keepThemeDatabase(const QByteArray& content)
{
    if (Status written = workingFolder::put(databaseName, content); !written)
        return written;
    const auto entries = ScanThemes();
    if (entries)
        return {};
    // The file was written before it was judged, so a rejected one must go, or later scans would
    // find it.
    workingFolder::remove(databaseName);
    return entries.failure();
}

Result<QList<ThemeDbEntry>> ScanThemes()
{
    const Result<QByteArray> content = workingFolder::read(databaseName);
    if (!content)
        return content.failure();
    const Result<XmlPlist> database = readDatabase(*content);
    if (!database)
        return Failure{"Not a plist file: " + database.message()};
    const plistDict* array = database->root->findNode("Themes", ValueType::Array);
    if (!array)
        return Failure{"It has no list of themes"};

    QList<ThemeDbEntry> entries;
    // Elements that are not nodes are skipped, so the result can be shorter than the array.
    for (const plistDict::Entry& element : array->entries())
        if (const plistDict* theme = element.value.node())
            entries.append({theme->textOf("Name"), theme->textOf("Author"), theme->textOf("Year"),
                            theme->textOf("Image"), theme->textOf("Zip")});
    return entries;
}
