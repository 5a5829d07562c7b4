#pragma once

#include <QList>
#include <QString>

#include <optional>

// A Mac's serial number is location, year, week, unit and model code. A model code of three characters takes the
// 11-character layout and one of four the 12-character layout.

struct SerialLocation {
    QString code;
    QString place;
};

struct SerialParts {
    QString location;
    int year;
    QString week;
    QString unit;
    QString model;
};

QList<SerialLocation> locationsFor(const QString& model);
/// 1 to 53.
bool isValidWeek(const QString& week);
/// Three digits or letters other than I and O, in either case.
bool isValidUnit(const QString& unit);
/// None if a part is malformed, or the year cannot be written in the model's layout.
std::optional<QString> composeSerial(const SerialParts& parts);

QString randomWeek();
QString randomUnit();
