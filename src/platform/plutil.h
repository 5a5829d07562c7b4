#pragma once

#include "platform/result.h"

#include <QByteArray>

enum class PlistFormat { Xml, Binary };

/// Gives the property list at `path` in the other format, through the system's `plutil` or else `plistutil`.
/// The latter reports no failure, so the caller must judge what comes out.
Result<QByteArray> convertPlist(const QString& path, PlistFormat format);
