#pragma once

#include <QByteArray>

/// A binary property list grown to `length` bytes by room between its objects and its offset table, which no
/// reader looks at. What is not a binary property list, or is long enough already, comes back as it was.
QByteArray padBinaryPlist(const QByteArray& content, qsizetype length);
