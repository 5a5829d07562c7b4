#pragma once

#include <QByteArray>
#include <QString>

// Python's plistlib is the independent reader and writer of the tests, and values are given as Python literals.

QByteArray xmlPlist(const QString& literal);
QByteArray binaryPlist(const QString& literal);

/// What plistlib reads in `file`, in a form that shows every type and sorts the keys. `at` leads into the tree,
/// as in "GUI/Mouse/Speed"; "absent" stands for a key that is not there.
QString stored(const QString& file, const QString& at = {});
/// A literal in the form that stored() gives.
QString value(const QString& literal);

/// Hand-written entries as a whole file.
QByteArray withEntries(const QByteArray& entries);
