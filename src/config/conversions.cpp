#include "config/conversions.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr quint64 largest = std::numeric_limits<quint64>::max();

// |from| + |by|, or `limit` if that is larger.
quint64 grown(quint64 from, quint64 by, quint64 limit)
{
    return from > limit || by > limit - from ? limit : from + by;
}

// The default-ignorable code points of Unicode, which a font draws as nothing, whatever their category.
constexpr std::pair<char32_t, char32_t> ignorable[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

// A character that the reader of a message could not tell from another, or from none, or that breaks the line.
bool showsNoMarkOrBreaks(char32_t character)
{
    constexpr char32_t blankPattern = 0x2800;
    if (character == ' ')
        return false;
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return character == blankPattern || std::ranges::any_of(ignorable, [character](const auto& range) {
                   return range.first <= character && character <= range.second;
               });
    }
}

} // namespace

Result<plistValue> stringValue(const QString& typed)
{
    static const QRegularExpression unfit(R"([\x00-\x08\x0B\x0C\x0E-\x1F\x{FFFE}\x{FFFF}])");
    if (typed.contains(unfit))
        return Failure{"the text holds a control character"};
    return plistValue::string(QString(typed).replace("\r\n", "\n").replace('\r', '\n'));
}

Result<WholeNumber> typedWholeNumber(const QString& typed)
{
    // [0-9] rather than \d, which would take the digits of every script.
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(R"(([+-]?)(?:0[xX]([0-9A-Fa-f]+)|([0-9]+)))"));
    const QRegularExpressionMatch match = whole.match(typed.trimmed());
    if (!match.hasMatch())
        return Failure{quotedForMessage(typed) + " is not a whole number"};

    const bool isHexadecimal = match.hasCaptured(2);
    const bool negative = match.captured(1) == "-";
    bool fits = false;
    const quint64 magnitude = match.captured(isHexadecimal ? 2 : 3).toULongLong(&fits, isHexadecimal ? 16 : 10);
    const std::optional<WholeNumber> number = fits ? WholeNumber::of(negative, magnitude) : std::nullopt;
    if (!number)
        return Failure{quotedForMessage(typed) + " is beyond the 64 bits of an integer"};
    return *number;
}

Result<plistValue> integerValue(const QString& typed)
{
    const Result<WholeNumber> number = typedWholeNumber(typed);
    if (!number)
        return number.failure();
    return plistValue(ValueType::Integer, decimalText(*number));
}

Result<plistValue> dataValue(const QString& typed)
{
    QByteArray digits = typed.simplified().toUtf8().toLower();
    if (digits.startsWith("0x"))
        digits.remove(0, 2);
    digits.replace(" ", "");
    const QByteArray bytes = QByteArray::fromHex(digits);
    if (bytes.isEmpty() || bytes.toHex() != digits)
        return Failure{"the text is not hexadecimal, with two digits for each byte"};
    return plistValue::data(bytes);
}

QString decimalText(const WholeNumber& number)
{
    return (number.negative ? "-" : "") + QString::number(number.magnitude);
}

WholeNumber steppedBy(const WholeNumber& number, qint64 by)
{
    const bool down = by < 0;
    const quint64 step = down ? 0 - quint64(by) : quint64(by);
    // None of these leaves the range: a step is at most 2^63.
    if (number.negative == down)
        return *WholeNumber::of(down, grown(number.magnitude, step, down ? WholeNumber::mostNegative : largest));
    if (number.magnitude >= step)
        return *WholeNumber::of(number.negative, number.magnitude - step);
    return *WholeNumber::of(down, step - number.magnitude);
}

QString hexadecimalText(const plistValue& data)
{
    return QString::fromLatin1(data.toBytes().toHex().toUpper());
}

QString quotedForMessage(const QString& text, qsizetype longest)
{
    QString quoted = "\"";
    qsizetype count = 0;
    for (const char32_t character : text.toUcs4()) {
        if (count++ == longest)
            return quoted + "…\"";
        if (showsNoMarkOrBreaks(character))
            quoted += QString("<U+%1>").arg(uint(character), 4, 16, QChar('0')).toUpper();
        else
            quoted += QStringView(QChar::fromUcs4(character));
    }
    return quoted + '"';
}
