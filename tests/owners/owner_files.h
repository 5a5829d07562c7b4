#pragma once

// What the tests that keep root's rights share: the configuration that they start from, and how they look at files.

#include "platform/process.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

constexpr auto earlier = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CPU</key>
	<dict>
		<key>QPI</key>
		<integer>1</integer>
	</dict>
</dict>
</plist>
)";

inline QByteArray contentOf(const QString& file)
{
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : "(unreadable)";
}

/// Every name in `folder`, hidden ones too, in order.
inline QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

/// The command of a save by `user`, whose home, working folder and temporary folder is `home`.
inline QStringList saveAsUserCommand(uid_t user, const QString& home, const QString& file, const QString& note)
{
    return {"setpriv",
            "--reuid",
            QString::number(user),
            "--regid",
            QString::number(user),
            "--clear-groups",
            "--",
            "env",
            "HOME=" + home,
            "TMPDIR=" + home,
            "XDG_RUNTIME_DIR=" + home,
            TEST_PROGRAM,
            "--save-once",
            file,
            note,
            home};
}

inline ProcessOutcome saveAsUser(uid_t user, const QString& home, const QString& file, const QString& note)
{
    const QStringList command = saveAsUserCommand(user, home, file, note);
    return runProcess(command.first(), command.sliced(1));
}

inline void giveTo(const QString& item, uid_t user, mode_t mode)
{
    EXPECT_EQ(lchown(qPrintable(item), user, user), 0) << item.toStdString();
    if (!QFileInfo(item).isSymLink()) {
        EXPECT_EQ(chmod(qPrintable(item), mode), 0) << item.toStdString();
    }
}
