#pragma once

#include "plist/node.h"

#include <QByteArray>

/// A whole file: the header lines, the root's entries and the closing lines.
QByteArray writeXmlPlist(const QByteArray& headers, const plistDict& root);

/// The listing of a node, for people to read: as in a file, but with each key's search mark and CR at line ends.
QString listing(const plistDict& node, int level);
QString listing(const QByteArray& headers, const plistDict& root);
