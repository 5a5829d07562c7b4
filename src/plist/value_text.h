#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// Numbers and dates as the texts that a property list holds. None of this follows the user's locale.

enum class Fraction : std::uint8_t { Cut, Round };

/// The number that `text` begins with, decimal or "0x" hexadecimal; 0 when it begins with none.
double leadingNumber(const QString& text);
/// The same as a whole number, exact over all 64 bits; anything larger gives the nearest end of that range.
qint64 leadingInteger(const QString& text, Fraction fraction);

/// A whole number from -2^63 to 2^64 - 1, every integer that a property list can hold, as its sign and magnitude.
struct WholeNumber {
    /// The magnitude of -2^63, the lowest.
    static constexpr quint64 mostNegative = quint64(1) << 63;

    bool negative = false;
    quint64 magnitude = 0;
    bool operator==(const WholeNumber&) const = default;

    /// The number of that sign and magnitude, or none below -2^63. There is no -0.
    static std::optional<WholeNumber> of(bool negative, quint64 magnitude)
    {
        if (negative && magnitude > mostNegative)
            return std::nullopt;
        return WholeNumber{negative && magnitude != 0, magnitude};
    }
};
/// What leadingInteger() reads, but exact; none beyond the range of a whole number. For what a file holds, which
/// may be spelt in any way that the file's readers take.
std::optional<WholeNumber> wholeNumber(const QString& text);

/// 2013-07-04 09:05:00
QString blankForm(const QDateTime& date);
/// Turns the blank form into 2013-07-04T09:05:00Z, the only one that is valid in a file. Other texts stay.
std::string inTForm(std::string date);
/// Reads either form.
QDateTime dateFromText(const QString& text);
