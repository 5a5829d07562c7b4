#pragma once

#include "platform/result.h"

#include <QByteArray>

enum class PlistFormat { Xml, Binary };

/// Gives the property list `content` in the other format, through the system's `plutil` or else `plistutil`, which
/// read it on their standard input, so that it touches no disk. The latter reports no failure, so the caller must
/// judge what comes out.
Result<QByteArray> convertPlist(const QByteArray& content, PlistFormat format);
