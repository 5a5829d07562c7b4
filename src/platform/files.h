#pragma once

#include "platform/result.h"

#include <QByteArray>

class QIODevice;
class QSaveFile;

/// Makes a write beyond the user's file-size limit fail like any other, instead of ending the program.
void surviveFileSizeLimit();

Result<QByteArray> readFile(const QString& path);
Status writeAll(QIODevice& device, QByteArrayView bytes);

/// Replaces or creates a file, all or nothing. A symbolic link and the file's mode survive.
Status writeFileSafely(const QString& path, const QByteArray& content);
/// The last step of the same, for a file that was written piece by piece.
Status commitSafely(QSaveFile& file);

/// Writes into an existing file, for when its folder takes no new one. After a failure the earlier content is back.
Status overwriteInPlace(const QString& path, const QByteArray& content);

/// Copies a file, or a whole folder tree, into `destination` under its own name.
Status CopyFileorFolder(const QString& source, const QString& destination);

/// Keeps a file out of the file manager's sight, without renaming it.
Status hideFile(const QString& path);
