#include "config/conversions.h"

#include <QRegularExpression>

#include <limits>

namespace {

constexpr quint64 largest = std::numeric_limits<quint64>::max();
// The magnitude of -2^63.
constexpr quint64 mostNegative = quint64(1) << 63;

WholeNumber withSign(bool negative, quint64 magnitude)
{
    return {negative && magnitude != 0, magnitude};
}

// |from| + |by|, or `limit` if that is larger.
quint64 grown(quint64 from, quint64 by, quint64 limit)
{
    return from > limit || by > limit - from ? limit : from + by;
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
    if (!fits || (negative && magnitude > mostNegative))
        return Failure{quotedForMessage(typed) + " is beyond the 64 bits of an integer"};
    return withSign(negative, magnitude);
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
    if (number.negative == down)
        return withSign(down, grown(number.magnitude, step, down ? mostNegative : largest));
    if (number.magnitude >= step)
        return withSign(number.negative, number.magnitude - step);
    return withSign(down, step - number.magnitude);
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
        const QChar::Category category = QChar::category(character);
        if (category == QChar::Other_Format || category == QChar::Other_Control)
            quoted += QString("<U+%1>").arg(uint(character), 4, 16, QChar('0')).toUpper();
        else
            quoted += QStringView(QChar::fromUcs4(character));
    }
    return quoted + '"';
}
