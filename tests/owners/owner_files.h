#pragma once

// What the tests that keep root's rights share: the configuration that they start from, and how they look at files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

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
