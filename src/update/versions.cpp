#include "update/versions.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

QStringList linesOf(const QByteArray& text)
{
    static const QRegularExpression lineEnd("[ \t]*(?:\r\n|\r|\n)[ \t]*");
    return QString::fromUtf8(text).trimmed().split(lineEnd);
}

std::array<int, 3> numbersOf(const QVersionNumber& version)
{
    return {version.majorVersion(), version.minorVersion(), version.microVersion()};
}

} // namespace

std::optional<UpdateOffer> UpdateAvailable(const QByteArray& versionList, const QVersionNumber& running)
{
    static const QRegularExpression versionOrBlank(R"(^(\d{1,9}(\.\d{1,9})*)?$)");
    const QStringList lines = linesOf(versionList);
    if (lines.first().isEmpty() ||
        !std::ranges::all_of(lines, [](const QString& line) { return line.contains(versionOrBlank); }))
        return std::nullopt;

    const bool isNewer = numbersOf(QVersionNumber::fromString(lines.first())) > numbersOf(running);
    if (isNewer || lines.size() > running.majorVersion())
        return UpdateOffer{lines.last(), isNewer};
    return std::nullopt;
}

QByteArray announcedDigest(const QByteArray& sums, const QString& fileName)
{
    static const QRegularExpression sum(R"(^([[:xdigit:]]{64})(?:\s+\*?(.*))?$)");
    const QStringList lines = linesOf(sums);
    for (const QString& line : lines)
        if (const auto match = sum.match(line);
            match.hasMatch() && (lines.size() == 1 || QFileInfo(match.captured(2)).fileName() == fileName))
            return QByteArray::fromHex(match.captured(1).toLatin1());
    return {};
}
