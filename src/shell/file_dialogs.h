#pragma once

#include <QString>

class QWidget;

// The dialogs for the program's one document type. Each gives the chosen path, or nothing when cancelled.
// They start in the folder of `current`, if there is one.

QString chooseConfigToOpen(QWidget* parent, const QString& current = {});
/// A name without an extension gets ".plist". The user has agreed to replace the file, if it exists.
QString chooseConfigToSave(QWidget* parent, const QString& current);
