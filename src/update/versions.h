#pragma once

#include <QByteArray>
#include <QVersionNumber>

#include <optional>

struct UpdateOffer {
    /// The list's last line.
    QString latestVersion;
    bool hasChangelog;
};

/// Judges "version.txt", one version a line, in which missing numbers count as 0. There is an update if its first
/// line is newer than the running version, or, without a change log, if it has more lines than the running major
/// version. Anything that is not a list of versions offers none.
std::optional<UpdateOffer> UpdateAvailable(const QByteArray& versionList, const QVersionNumber& running);

/// The SHA-256 that a text in the format of `sha256sum` gives for a file; empty if it gives none.
QByteArray announcedDigest(const QByteArray& sums, const QString& fileName);
