// Installs of themes onto a small volume of their own, and beside the folders of another user. Both need root: to
// mount the volume, in a mount namespace of this process's own, and to make folders that belong to another user.

#include "platform/process.h"
#include "themes/killed_install.h"
#include "themes/unpacking.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const std::string noRoom = "The archive would leave less than 16 MiB free on the volume";
constexpr qint64 keptFree = 16 << 20;

/// From a Python expression that gives a list of (name, size): a name that ends in "/" makes a folder.
QString zipOf(const QString& folder, const QString& entries)
{
    constexpr auto code = R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as archive:
    for name, size in eval(sys.argv[2]):
        archive.writestr(name, bytes(size))
)";
    const QString file = folder + "/theme.zip";
    EXPECT_TRUE(runProcess("python3", {"-Ic", code, file, entries}).succeeded());
    return file;
}

std::string namesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names.join(' ').toStdString();
}

std::string unpack(const QString& archive, const QString& themes)
{
    return unpackTheme(archive, themes, "T", [](int) {}).message().toStdString();
}

struct Room {
    qint64 block;
    qint64 available;
};

Room roomOn(const QString& folder)
{
    struct statvfs volume {};
    EXPECT_EQ(statvfs(qPrintable(folder), &volume), 0);
    return {qint64(volume.f_frsize), qint64(volume.f_bavail * volume.f_frsize)};
}

class Unpacking : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "Only root can mount a volume and make folders that belong to other users";
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(themes()));
    }

    void TearDown() override
    {
        if (m_mounted)
            umount2(qPrintable(themes()), MNT_DETACH);
        if (!m_device.isEmpty())
            runProcess("losetup", {"--detach", m_device});
        umount2(qPrintable(m_root.filePath("images")), MNT_DETACH);
    }

    /// A volume of 64 MiB, which only this process sees.
    void mountSmallVolume()
    {
        ASSERT_EQ(unshare(CLONE_NEWNS), 0);
        ASSERT_EQ(mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        ASSERT_EQ(mount("ombrelin-test", qPrintable(themes()), "tmpfs", 0, "size=64m"), 0);
        m_mounted = true;
    }

    /// An exFAT volume of 64 MiB, which only this process and its children see. Like FAT, it cannot exchange two
    /// folders in one step. The kernel here may lack it, so a program of the system's mounts it.
    void mountExfat()
    {
        const QString image = imageIn(72 << 20);
        ASSERT_TRUE(runProcess("truncate", {"-s", "64M", image}).succeeded());
        ASSERT_TRUE(runProcess("mkfs.exfat", {image}).succeeded());
        const ProcessOutcome device = runProcess("losetup", {"--find", "--show", image});
        ASSERT_TRUE(device.succeeded()) << device.errors.toStdString();
        m_device = QString::fromUtf8(device.output.trimmed());
        const ProcessOutcome mounted = runProcess("mount.exfat-fuse", {m_device, themes()});
        ASSERT_TRUE(mounted.succeeded()) << mounted.errors.toStdString();
        m_mounted = true;
    }

    /// An ext4 volume of 4 KiB blocks with `room` bytes free, which only this process sees.
    void mountExt4(qint64 room)
    {
        const QString image = imageIn(room + (136 << 20));
        ASSERT_TRUE(runProcess("truncate", {"-s", QString::number(room + (128 << 20)), image}).succeeded());
        ASSERT_TRUE(runProcess("mkfs.ext4", {"-q", "-b", "4096", "-m", "0", image}).succeeded());
        const ProcessOutcome mounted = runProcess("mount", {"-o", "loop", image, themes()});
        ASSERT_TRUE(mounted.succeeded()) << mounted.errors.toStdString();
        m_mounted = true;
        const QString filler = themes() + "/filler";
        const qint64 beyond = roomOn(themes()).available - room;
        ASSERT_GT(beyond, 0);
        ASSERT_TRUE(runProcess("fallocate", {"-l", QString::number(beyond), filler}).succeeded());
        ASSERT_EQ(roomOn(themes()).available, room);
    }

    /// The path of a volume's image, in a new mount namespace of this process's own, on a volume in memory of `size`
    /// bytes, so that the volume of the other tests' folders keeps its free room while this one fills.
    QString imageIn(qint64 size)
    {
        const QString images = m_root.filePath("images");
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            !QDir().mkpath(images) ||
            mount("ombrelin-images", qPrintable(images), "tmpfs", 0, qPrintable(QString("size=%1").arg(size))) != 0)
            ADD_FAILURE() << "No volume in memory for the image: " << std::strerror(errno);
        return images + "/volume.img";
    }

    QString themes() const { return m_root.filePath("themes"); }
    QString file(const QString& name) const { return m_root.filePath(name); }
    QString archive(const QString& entries) const { return zipOf(m_root.path(), entries); }

    /// Puts an earlier copy of the theme "T" in place.
    void installEarlier() const
    {
        QDir(themes() + "/T").removeRecursively();
        QDir().mkpath(themes() + "/T");
        QFile earlier(themes() + "/T/earlier");
        EXPECT_TRUE(earlier.open(QIODevice::WriteOnly));
    }

private:
    QTemporaryDir m_root;
    bool m_mounted = false;
    QString m_device;
};

} // namespace

TEST_F(Unpacking, AnArchiveIsMeasuredByTheBlocksThatItsEntriesTake)
{
    mountSmallVolume();
    const std::pair<const char*, const char*> cases[] = {
        {"18,000 files of one byte", "[(f'{i}', 1) for i in range(18000)]"},
        {"20,000 empty folders", "[(f'{i}/', 0) for i in range(20000)] + [('theme.plist', 1)]"},
        {"9,000 files, each in a folder that only its path names", "[(f'{i}/a', 1) for i in range(9000)]"},
    };
    for (const auto& [what, entries] : cases) {
        installEarlier();
        EXPECT_EQ(unpack(archive(entries), themes()), noRoom) << what;
        EXPECT_EQ(namesIn(themes()), "T") << what;
        EXPECT_EQ(namesIn(themes() + "/T"), "earlier") << what;
    }

    // Just as many files of one byte as leave the room that must stay free, besides the theme's folder, which each
    // name takes 64 bytes of twice over, and the one in which it is unpacked with the file that names the theme; and
    // one more.
    installEarlier();
    const Room room = roomOn(themes());
    const qint64 blocks = (room.available - keptFree) / room.block - 2;
    const qint64 namesPerBlock = room.block / 128;
    qint64 fitting = blocks * namesPerBlock / (namesPerBlock + 1) - 2;
    while (fitting + 1 + (fitting + namesPerBlock) / namesPerBlock <= blocks)
        ++fitting;
    ASSERT_GT(fitting, 1000);
    const QString files = "[(f'{i}', 1) for i in range(%1)]";
    EXPECT_EQ(unpack(archive(files.arg(fitting + 1)), themes()), noRoom);
    EXPECT_EQ(namesIn(themes() + "/T"), "earlier");
    EXPECT_EQ(unpack(archive(files.arg(fitting)), themes()), "");
    EXPECT_EQ(QDir(themes() + "/T").entryList(QDir::Files).size(), fitting);
    EXPECT_GE(roomOn(themes()).available, keptFree);
}

TEST_F(Unpacking, AnInstallLeavesTheFoldersOfAnotherUserAlone)
{
    constexpr uid_t other = 1234;
    const std::pair<QString, uid_t> leftovers[] = {{".ombrelin-unpacking-AbCdEf", other},
                                                   {".ombrelin-unpacking-GhIjKl", geteuid()}};
    for (const auto& [name, owner] : leftovers) {
        const QString folder = themes() + '/' + name;
        ASSERT_TRUE(QDir().mkpath(folder + "/new"));
        ASSERT_EQ(chown(qPrintable(folder + "/new"), owner, owner), 0);
        ASSERT_EQ(chown(qPrintable(folder), owner, owner), 0);
        const QString twoDaysAgo = '@' + QString::number(QDateTime::currentSecsSinceEpoch() - 48 * 3600);
        ASSERT_TRUE(runProcess("touch", {"-m", "-d", twoDaysAgo, folder}).succeeded());
    }
    EXPECT_EQ(unpack(archive("[('theme.plist', 1)]"), themes()), "");
    EXPECT_EQ(namesIn(themes()), ".ombrelin-unpacking-AbCdEf T");
}

TEST_F(Unpacking, WithoutExchangeAnInstallKilledAtAnyRenameOrRemovalLeavesTheThemeOrPutsItBackAtTheNext)
{
    mountExfat();
    const killed::Outcome outcome =
        killed::killAtEveryCall(TEST_PROGRAM, killed::zipOf(file("new.zip"), killed::newTheme),
                                killed::zipOf(file("other.zip"), killed::otherTheme), themes(), file("trace"));
    // Between moving the earlier copy aside and the new one in, the theme is missing until the next install.
    EXPECT_GE(outcome.missing, 1);
    EXPECT_GE(outcome.leftovers, 4);
}

TEST_F(Unpacking, WhatNamesTakeIsCountedSoThatTheRoomKeptFreeHolds)
{
    // 60,000 files of one byte with names of 240 bytes, in 20 folders; and room for their blocks, one for each
    // folder, and 17 MiB.
    const QString entries = "[(f'{i % 20}/{i:0240}', 1) for i in range(60000)]";
    mountExt4((60000 + 20 + 2) * 4096 + keptFree + (1 << 20));
    installEarlier();
    qint64 least = roomOn(themes()).available;
    const QString message = unpackTheme(archive(entries), themes(), "T", [&](int) {
                                least = std::min(least, roomOn(themes()).available);
                            }).message();
    EXPECT_GE(least, keptFree);
    EXPECT_GE(roomOn(themes()).available, keptFree);
    if (message.isEmpty()) {
        EXPECT_EQ(namesIn(themes()), "T filler lost+found");
    } else {
        EXPECT_EQ(message.toStdString(), noRoom);
        EXPECT_EQ(namesIn(themes()), "T filler lost+found");
        EXPECT_EQ(namesIn(themes() + "/T"), "earlier");
    }
}

TEST_F(Unpacking, AnInstallStopsBeforeAVolumeThatOthersFillFallsBelowTheRoomKeptFree)
{
    // Each folder takes a block on ext4, as it does not in memory.
    mountExt4(48 << 20);
    const qint64 block = roomOn(themes()).block;
    struct Case {
        const char* what;
        QString entries;
        /// The room that others leave above what must stay free, once the first entry is unpacked.
        qint64 left;
    };
    const Case cases[] = {
        {"files", "[(f'{i}.png', 512 << 10) for i in range(40)]", 4 << 20},
        // A path of more new folders than the blocks that are left.
        {"folders", "[('theme.plist', 1), ('" + QString("d/").repeated(30) + "', 0)]", 10 * block},
    };
    for (const auto& [what, entries, left] : cases) {
        installEarlier();
        const QString file = archive(entries);
        qint64 least = roomOn(themes()).available;
        bool filled = false;
        const QString message =
            unpackTheme(file, themes(), "T", [&](int) {
                if (!filled) {
                    const qint64 beyond = roomOn(themes()).available - keptFree - left;
                    filled = runProcess("fallocate", {"-l", QString::number(beyond), themes() + "/others"}).succeeded();
                }
                least = std::min(least, roomOn(themes()).available);
            }).message();
        ASSERT_TRUE(filled) << what;
        EXPECT_THAT(message.toStdString(),
                    testing::MatchesRegex("The archive's entry \".+\" would leave less than 16 MiB free on " +
                                          themes().toStdString()))
            << what;
        EXPECT_GE(least, keptFree) << what;
        EXPECT_EQ(namesIn(themes()), "T filler lost+found others") << what;
        EXPECT_EQ(namesIn(themes() + "/T"), "earlier") << what;
        QFile::remove(themes() + "/others");
    }
}
