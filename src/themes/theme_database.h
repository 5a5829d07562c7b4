#pragma once

#include "platform/result.h"

#include <QList>

/// As the database gives it: outside input, not yet checked.
struct ThemeDbEntry {
    QString name;
    QString author;
    QString year;
    QString image;
    QString zip;
};

/// Keeps a database that has arrived for the rest of the run, if it is a sound one.
Status keepThemeDatabase(const QByteArray& content);
/// The themes of the database that was kept, in its order.
Result<QList<ThemeDbEntry>> ScanThemes();
