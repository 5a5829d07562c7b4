#pragma once

// Installs of the theme "T" in a process of their own, killed at each system call that renames or removes, each
// followed by an install of another theme in this process. Shared by the tests of a volume that can exchange two
// folders in one step and of one that cannot.

#include "platform/process.h"
#include "themes/unpacking.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <functional>

#include <gmock/gmock.h>

namespace killed {

/// The archive of the new theme holds these files, each with the text "new".
inline const QString newTheme = "{'x/theme.plist': 'new', 'x/icons/a.png': 'new', 'x/icons/b.png': 'new'}";
inline const QString otherTheme = "{'theme.plist': 'other'}";

/// An archive at `file`, from a Python literal of names and texts.
inline QString zipOf(const QString& file, const QString& entries)
{
    constexpr auto code = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as archive:
    for name, text in eval(sys.argv[2]).items():
        archive.writestr(name, text)
)";
    EXPECT_TRUE(runProcess("python3", {"-Ic", code, file, entries}).succeeded());
    return file;
}

inline void putEarlier(const QString& themes)
{
    for (const QString& name : QDir(themes).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir(themes + '/' + name).removeRecursively();
        QFile::remove(themes + '/' + name);
    }
    QDir().mkpath(themes + "/T/icons");
    for (const char* name : {"theme.plist", "icons/a.png"}) {
        QFile file(themes + "/T/" + QString(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("earlier") == 7);
    }
}

/// "earlier" or "new" for either theme, whole; what is there otherwise.
inline QString stateOf(const QString& theme)
{
    QStringList files;
    QSet<QByteArray> texts;
    for (QDirIterator file(theme, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         file.hasNext();) {
        files << QDir(theme).relativeFilePath(file.next());
        QFile read(file.filePath());
        texts << (read.open(QIODevice::ReadOnly) ? read.readAll() : "(unreadable)");
    }
    files.sort();
    if (texts == QSet<QByteArray>{"earlier"} && files == QStringList{"icons/a.png", "theme.plist"})
        return "earlier";
    if (texts == QSet<QByteArray>{"new"} && files == QStringList{"icons/a.png", "icons/b.png", "theme.plist"})
        return "new";
    return QFileInfo::exists(theme) ? files.join(", ") + " of " + QStringList(texts.begin(), texts.end()).join(", ")
                                    : "none";
}

inline std::string entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names.join(' ').toStdString();
}

inline ProcessOutcome installOnce(const QString& program, const QStringList& strace, const QString& archive,
                                  const QString& themes)
{
    // The leak checker cannot work in a traced process.
    return runProcess("env", QStringList{"ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq"} + strace +
                                 QStringList{program, "--unpack-once", archive, themes, "T"});
}

/// The calls among `calls` (strace's names, with commas between) that an install of `archive` over an earlier "T" in
/// `themes` makes in its own process, in order.
inline QStringList callsOfInstall(const QString& program, const QString& calls, const QString& archive,
                                  const QString& themes, const QString& trace)
{
    putEarlier(themes);
    EXPECT_TRUE(installOnce(program, {"-o", trace, "-e", "trace=" + calls}, archive, themes).succeeded());
    EXPECT_EQ(stateOf(themes + "/T").toStdString(), "new");
    QFile traced(trace);
    EXPECT_TRUE(traced.open(QIODevice::ReadOnly));
    static const QRegularExpression call(R"(^(\d+) +(\w+)\()", QRegularExpression::MultilineOption);
    QStringList names;
    QString process;
    for (const QRegularExpressionMatch& match : call.globalMatch(QString::fromUtf8(traced.readAll()))) {
        if (process.isEmpty())
            process = match.captured(1);
        if (match.captured(1) == process)
            names << match.captured(2);
    }
    return names;
}

/// What an install gave in which one call was made to fail.
using Check = std::function<void(const QString& injection, const ProcessOutcome& install)>;

/// For each of the calls among `calls` that an install of `archive` over an earlier "T" in `themes` makes, in turn:
/// an install in which just that call does `fault`, as strace injects it ("signal=KILL", "error=EIO"), which `check`
/// hears of; then an install of `other` in this process, after which "T" must be whole, earlier or new, and nothing
/// else be there but "U". Gives how many calls there were.
inline int faultAtEveryCall(const QString& program, const QString& calls, const QString& fault, const QString& archive,
                            const QString& other, const QString& themes, const QString& trace, const Check& check)
{
    const QStringList names = callsOfInstall(program, calls, archive, themes, trace);
    QHash<QString, int> seen;
    for (const QString& name : names) {
        const QString inject = "inject=" + name + ':' + fault + ":when=" + QString::number(++seen[name]);
        putEarlier(themes);
        check(inject, installOnce(program, {"-o", "/dev/null", "-e", inject}, archive, themes));

        EXPECT_EQ(unpackTheme(other, themes, "U", [](int) {}).message(), "") << inject.toStdString();
        const QString recovered = stateOf(themes + "/T");
        EXPECT_TRUE(recovered == "earlier" || recovered == "new")
            << inject.toStdString() << ": " << recovered.toStdString();
        EXPECT_EQ(entriesOf(themes), "T U") << inject.toStdString();
    }
    return int(names.size());
}

struct Outcome {
    /// The calls at which the process was killed.
    int kills = 0;
    /// Those after which the theme was missing until the next install put its earlier copy back.
    int missing = 0;
    /// Those after which the earlier or the new theme lay in a staging folder until the next install removed it.
    int leftovers = 0;
};

/// Kills an install of `archive` over an earlier "T" in `themes` at each call that renames or removes, and checks
/// that the next install of `other` leaves "T" whole, earlier or new, and nothing else but "U".
inline Outcome killAtEveryCall(const QString& program, const QString& archive, const QString& other,
                               const QString& themes, const QString& trace)
{
    Outcome outcome;
    const int calls =
        faultAtEveryCall(program, "rename,renameat,renameat2,unlink,unlinkat,rmdir", "signal=KILL", archive, other,
                         themes, trace, [&](const QString& inject, const ProcessOutcome& killed) {
                             EXPECT_EQ(killed.exitCode, -1)
                                 << inject.toStdString() << ": " << killed.errors.toStdString();
                             outcome.kills += killed.exitCode == -1 ? 1 : 0;
                             outcome.missing += stateOf(themes + "/T") == "none" ? 1 : 0;
                             outcome.leftovers += entriesOf(themes) != "T" ? 1 : 0;
                         });
    EXPECT_GE(calls, 8);
    return outcome;
}

} // namespace killed
