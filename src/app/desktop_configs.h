#pragma once

#include <QString>

class QWidget;

// The two configurations that the program can put on the Desktop. Each function asks the user first, tells of
// a failure, and gives the file to open, or nothing.

/// A sample that is on the Desktop already is given without a question.
QString provideSampleConfig(QWidget* parent);
/// What the boot loader's tool `generator` prints. An earlier file is replaced only once the tool has succeeded.
QString generateConfig(QWidget* parent, const QString& generator);
