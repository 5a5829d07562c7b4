/*
 * Reads numbers and dates out of loosely written text. numberAtStart() cuts out the leading
 * number, and the number readers then differ in range and exactness; whatever follows the number
 * is ignored, and a text without one counts as 0. Dates change between the blank form and the T
 * form by the position of their characters.
 */
#include "plist/value_text.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

constexpr auto blankFormat = "yyyy-MM-dd HH:mm:ss";
constexpr size_t dateLength = 10;
constexpr size_t dateTimeLength = 19;

QString numberAtStart(const QString& text)
{
    // Hexadecimal is tried first, or 0x1F would match as a plain 0. An exponent without digits is
    // left off, so 1e gives 1.
    static const QRegularExpression number(R"(^\s*([+-]?(?:0[xX][[:xdigit:]]+|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)))");
    return number.match(text).captured(1);
}

bool isHexadecimal(const QString& number)
{
    return number.contains('x', Qt::CaseInsensitive);
}

} // namespace

double leadingNumber(const QString& text)
{
    const QString number = numberAtStart(text);
    return isHexadecimal(number) ? std::strtod(qPrintable(number), nullptr) : number.toDouble();
}

qint64 leadingInteger(const QString& text, Fraction fraction)
{
    const QString number = numberAtStart(text);
    bool isExact = false;
    // Tried before any double, whose 53 bits would turn 9007199254740993 into 9007199254740992.
    const qint64 exact = number.toLongLong(&isExact, isHexadecimal(number) ? 16 : 10);
    if (isExact)
        return exact;

    using Limits = std::numeric_limits<qint64>;
    const double value = leadingNumber(number);
    // double(max) rounds up to 2^63, which qint64 cannot hold, so the bound itself is clamped too.
    if (std::abs(value) >= double(Limits::max()))
        return value < 0 ? Limits::min() : Limits::max();
    return qint64(fraction == Fraction::Round ? std::round(value) : value);
}

std::optional<WholeNumber> wholeNumber(const QString& text)
{
    QString number = numberAtStart(text);
    const bool negative = number.startsWith('-');
    // Without its sign the number can use all 64 bits of the magnitude.
    if (negative || number.startsWith('+'))
        number.remove(0, 1);
    bool isWhole = false;
    quint64 magnitude = number.isEmpty() ? 0 : number.toULongLong(&isWhole, isHexadecimal(number) ? 16 : 10);
    if (!isWhole && !number.isEmpty()) {
        // A fraction or an exponent, cut as leadingInteger() cuts it.
        const double value = std::trunc(leadingNumber(number));
        // From 2^64 on, the cast below would be undefined.
        if (value >= 0x1p64)
            return std::nullopt;
        magnitude = quint64(value);
    }
    return WholeNumber::of(negative, magnitude);
}

QString blankForm(const QDateTime& date)
{
    return date.toString(blankFormat);
}

std::string inTForm(std::string date)
{
    // The T form has 20 characters, so a second conversion changes nothing.
    if (date.size() == dateTimeLength && date[dateLength] == ' ') {
        date[dateLength] = 'T';
        date += 'Z';
    }
    return date;
}

QDateTime dateFromText(const QString& text)
{
    // Cutting at 19 characters drops the Z, so one format reads both forms.
    return QDateTime::fromString(text.left(dateTimeLength).replace('T', ' '), blankFormat);
}
