#include "plist/node.h"
#include "plist/value_text.h"

#include <QLocale>

namespace {

plistValue roundedReal(double value)
{
    return {ValueType::Real, QString::number(value, 'f', 1)};
}

} // namespace

void plistDict::reportMismatch(const QString& key, const plistValue& stored) const
{
    SetError(true, "Type Mismatch: " + key + " is a " + QString::fromUtf8(stored.typeName()));
}

bool plistDict::CheckType(const QString& key, const plistValue& value) const
{
    SetError(false);
    const plistValue* stored = find(key);
    if (!stored || stored->type() == value.type())
        return true;
    reportMismatch(key, *stored);
    return false;
}

bool plistDict::TypeOK(const QString& key, const plistValue& stored) const
{
    SetError(false);
    if (stored.node())
        SetError(true, "Illegal Type: " + key + " is a " + QString::fromUtf8(stored.typeName()));
    return !stored.node();
}

const plistValue& plistDict::storedOr(const QString& key, plistValue fallback)
{
    if (const plistValue* stored = find(key))
        return *stored;
    SetError(false);
    return add(key.toStdString(), std::move(fallback), SearchMark::Unvisited);
}

// What a number getter answers for a value that cannot be a number.
std::optional<double> plistDict::numberRefusal(const QString& key, const plistValue& stored) const
{
    if (!TypeOK(key, stored))
        return 0;
    if (stored.type() != ValueType::Date)
        return std::nullopt;
    reportMismatch(key, stored);
    return -1;
}

QString plistDict::GetValue(const QString& key, const QString& fallback)
{
    const plistValue& stored = storedOr(key, plistValue::string(fallback));
    SetError(false);
    if (stored.node())
        SetError(true, "Key " + key + " does not exist");
    return stored.text();
}

qint64 plistDict::GetInteger(const QString& key, qint64 fallback)
{
    const plistValue& stored = storedOr(key, plistValue::integer(fallback));
    const auto refusal = numberRefusal(key, stored);
    return refusal ? qint64(*refusal) : stored.toInteger();
}

double plistDict::GetDouble(const QString& key, double fallback)
{
    const plistValue& stored = storedOr(key, roundedReal(fallback));
    return numberRefusal(key, stored).value_or(leadingNumber(stored.text()));
}

bool plistDict::GetBoolean(const QString& key, bool fallback)
{
    const plistValue& stored = storedOr(key, plistValue::boolean(fallback));
    if (stored.type() != ValueType::Boolean)
        reportMismatch(key, stored);
    return stored.isTrue();
}

QDateTime plistDict::GetDate(const QString& key, const QDateTime& fallback)
{
    const plistValue& stored = storedOr(key, {ValueType::Date, blankForm(fallback)});
    const QDateTime date = TypeOK(key, stored) ? dateFromText(stored.text()) : QDateTime();
    return date.isValid() ? date : QDateTime::currentDateTime();
}

void plistDict::setChecked(const QString& key, plistValue value)
{
    if (CheckType(key, value))
        put(key, std::move(value));
}

void plistDict::SetString(const QString& key, const QString& value)
{
    setChecked(key, plistValue::string(value));
}

void plistDict::SetInteger(const QString& key, qint64 value)
{
    setChecked(key, plistValue::integer(value));
}

void plistDict::SetDouble(const QString& key, double value)
{
    setChecked(key, roundedReal(value));
}

void plistDict::SetBoolean(const QString& key, bool value)
{
    setChecked(key, plistValue::boolean(value));
}

void plistDict::SetDate(const QString& key, const QDateTime& value)
{
    setChecked(key, {ValueType::Date, blankForm(value)});
}

void plistDict::SetData(const QString& key, const QString& base64)
{
    put(key, {ValueType::Data, base64});
}

void plistDict::appendChecked(plistValue value)
{
    if (CheckArray())
        append(std::move(value));
}

void plistDict::AppendInteger(qint64 value)
{
    appendChecked(plistValue::integer(value));
}

void plistDict::AppendDouble(double value)
{
    appendChecked({ValueType::Real, QString::number(value, 'g', QLocale::FloatingPointShortest)});
}

void plistDict::AppendBoolean(bool value)
{
    appendChecked(plistValue::boolean(value));
}

void plistDict::AppendString(const QString& value)
{
    appendChecked(plistValue::string(value));
}

void plistDict::AppendData(const QString& base64)
{
    appendChecked({ValueType::Data, base64});
}

void plistDict::AppendDate(const QDateTime& value)
{
    appendChecked({ValueType::Date, inTForm(blankForm(value).toStdString())});
}

void plistDict::AppendDict()
{
    appendChecked(plistValue::dict());
}

void plistDict::AppendArray()
{
    appendChecked(plistValue::array());
}
