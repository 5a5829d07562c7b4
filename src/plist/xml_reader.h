#pragma once

#include "platform/result.h"
#include "plist/node.h"

#include <QByteArray>

struct XmlPlist {
    /// Everything up to and including the root's "<dict>" line, in UTF-8.
    QByteArray headers;
    std::unique_ptr<plistDict> root;
};

enum class LineEnds : std::uint8_t {
    Normalise, ///< CR LF and CR count as LF, as XML has it.
    Keep,      ///< For the converter's output, in which a CR is part of a value.
};

/// Reads an XML property list with a dictionary at its root. A failure names the line and what is wrong.
Result<XmlPlist> readXmlPlist(const QByteArray& content, LineEnds lineEnds = LineEnds::Normalise);
