#include "config/conversions.h"

#include <QRegularExpression>

#include <limits>

Result<plistValue> stringValue(const QString& typed)
{
    static const QRegularExpression unfit(R"([\x00-\x08\x0B\x0C\x0E-\x1F\x{FFFE}\x{FFFF}])");
    if (typed.contains(unfit))
        return Failure{"the text holds a control character"};
    return plistValue::string(QString(typed).replace("\r\n", "\n").replace('\r', '\n'));
}

Result<plistValue> integerValue(const QString& typed)
{
    // [0-9] rather than \d, which would take the digits of every script.
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(R"(([+-]?)(?:0[xX]([0-9A-Fa-f]+)|([0-9]+)))"));
    const QRegularExpressionMatch match = whole.match(typed.trimmed());
    constexpr qsizetype longestShown = 40;
    const QString quoted = '"' + (typed.size() > longestShown ? typed.left(longestShown) + "…" : typed) + '"';
    if (!match.hasMatch())
        return Failure{quoted + " is not a whole number"};

    const bool isHexadecimal = match.hasCaptured(2);
    const bool negative = match.captured(1) == "-";
    bool fits = false;
    const quint64 magnitude = match.captured(isHexadecimal ? 2 : 3).toULongLong(&fits, isHexadecimal ? 16 : 10);
    constexpr auto largest = quint64(std::numeric_limits<qint64>::max());
    if (!fits || magnitude > largest + (negative ? 1 : 0))
        return Failure{quoted + " is beyond the 64 bits of an integer"};
    return plistValue::integer(qint64(negative ? 0 - magnitude : magnitude));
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

QString hexadecimalText(const plistValue& data)
{
    return QString::fromLatin1(data.toBytes().toHex().toUpper());
}
