#include "config/conversions.h"

#include "plist/value_text.h"

#include <QRegularExpression>

Result<plistValue> stringValue(const QString& typed)
{
    static const QRegularExpression unfit(R"([\x00-\x08\x0B\x0C\x0E-\x1F\x{FFFE}\x{FFFF}])");
    if (typed.contains(unfit))
        return Failure{"the text holds a control character"};
    return plistValue::string(QString(typed).replace("\r\n", "\n").replace('\r', '\n'));
}

Result<plistValue> integerValue(const QString& typed)
{
    return plistValue::integer(leadingInteger(typed, Fraction::Round));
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
