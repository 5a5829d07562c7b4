/*
 * Lists the volumes and reads NVRAM variables, choosing the source by platform, by setting and by
 * which tools are installed.
 */
#include "platform/machine.h"

#include "platform/files.h"
#include "platform/process.h"
#include "platform/settings.h"

#include <QDir>
#include <QStorageInfo>

namespace {

QList<Volume> childrenOf(const QString& folder)
{
    QList<Volume> children;
    for (const QFileInfo& child : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        children.append({child.fileName(), child.absoluteFilePath()});
    return children;
}

// The command prints the name, a tab and the value, with each unprintable byte as %XX.
QByteArray fromNvramCommand(const QString& name)
{
    const ProcessOutcome outcome = runProcess("nvram", {name});
    // Trimmed before it is decoded, so that only the command's line end goes and an encoded blank
    // in the value stays: "name\t-v%20\n" gives "-v ". Without a tab, value(1) is empty.
    return outcome.succeeded() ? QByteArray::fromPercentEncoding(outcome.output.split('\t').value(1).trimmed()) : "";
}

QByteArray fromEfivarfs(const QString& name)
{
    constexpr auto vendor = "7c436110-ab2a-4bbb-a880-fe41995c9f82";
    // Each file in efivarfs begins with four bytes of attributes, before the value itself.
    constexpr qsizetype attributeBytes = 4;
    // Empty when no efivarfs is mounted, and also when findmnt cannot be run.
    const QString folder = runProcess("findmnt", {"-fn", "-t", "efivarfs", "-o", "TARGET"}).output.trimmed();
    if (folder.isEmpty())
        return {};
    const Result<QByteArray> content = readFile(folder + '/' + name + '-' + vendor);
    return content ? content->mid(attributeBytes) : QByteArray();
}

} // namespace

QList<Volume> volumes()
{
    if (const QString folder = settings::volumesDir(); !folder.isEmpty())
        return childrenOf(folder);
#ifdef Q_OS_MACOS
    return childrenOf("/Volumes");
#else
    QList<Volume> mounted;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        mounted.append({storage.rootPath(), storage.rootPath()});
    return mounted;
#endif
}

QString nvramVariable(const QString& name)
{
    const QByteArray value = isOnPath("nvram") ? fromNvramCommand(name) : fromEfivarfs(name);
    // A value may end in a zero byte or hold more after one; the text stops there. Splitting an
    // empty value still gives one part, so first() has something to return.
    return QString::fromUtf8(value.split('\0').first());
}
