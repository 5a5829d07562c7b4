#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>

// Numbers and dates as the texts that a property list holds. None of this follows the user's locale.

enum class Fraction : std::uint8_t { Cut, Round };

/// The number that `text` begins with, decimal or "0x" hexadecimal; 0 when it begins with none.
double leadingNumber(const QString& text);
/// The same as a whole number, exact over all 64 bits; anything larger gives the nearest end of that range.
qint64 leadingInteger(const QString& text, Fraction fraction);

/// 2013-07-04 09:05:00
QString blankForm(const QDateTime& date);
/// Turns the blank form into 2013-07-04T09:05:00Z, the only one that is valid in a file. Other texts stay.
std::string inTForm(std::string date);
/// Reads either form.
QDateTime dateFromText(const QString& text);
