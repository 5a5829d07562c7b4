/*
 * Builds, copies and compares the values of a property list. A leaf keeps its text and a container
 * keeps a node; nothing parsed is stored, so each reading method works from the text again. The
 * factories write text in the forms that toInteger(), isTrue() and toBytes() read back.
 * typeOfElement() sorts element names into types, and other() keeps the name of an element that
 * has none.
 */
#include "plist/value.h"

#include "plist/node.h"
#include "plist/value_text.h"

#include <algorithm>
#include <array>

namespace {

// In the order of ValueType.
constexpr std::array<std::string_view, 8> typeNames{"string", "integer", "real", "boolean",
                                                    "date",   "data",    "dict", "array"};

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

bool equalIgnoringCase(std::string_view one, std::string_view other)
{
    return std::ranges::equal(one, other, [](char a, char b) { return a == b || lowered(a) == lowered(b); });
}

ValueType typeOfElement(std::string_view name)
{
    // An element named "boolean" gives Other, because a boolean is written as an element named
    // true or false, which the XML reader picks out itself.
    for (size_t type = 0; type < typeNames.size(); ++type)
        if (equalIgnoringCase(name, typeNames[type]))
            return ValueType(type) == ValueType::Boolean ? ValueType::Other : ValueType(type);
    return ValueType::Other;
}

plistValue::plistValue(ValueType type, std::string utf8) : m_utf8(std::move(utf8)), m_type(type) {}

plistValue::plistValue(ValueType type, const QString& text) : plistValue(type, text.toStdString()) {}

// The node must not be null. m_node is declared before m_type, so it already holds the node when
// the type is read from it.
plistValue::plistValue(std::unique_ptr<plistDict> node)
    : m_node(std::move(node)), m_type(m_node->isArray() ? ValueType::Array : ValueType::Dict)
{
}

plistValue::plistValue(const plistValue& other)
    : m_utf8(other.m_utf8), m_node(other.m_node ? other.m_node->clone() : nullptr), m_otherType(other.m_otherType),
      m_type(other.m_type)
{
}

// Copies first and then moves, so a clone that throws leaves this value as it was, and
// self-assignment works.
plistValue& plistValue::operator=(const plistValue& other)
{
    return *this = plistValue(other);
}

// Defaulted here and not in the header, where plistDict is incomplete and its unique_ptr could not
// be destroyed.
plistValue::plistValue(plistValue&& other) noexcept = default;
plistValue& plistValue::operator=(plistValue&& other) noexcept = default;
plistValue::~plistValue() = default;

plistValue plistValue::string(const QString& text)
{
    return {ValueType::String, text};
}

plistValue plistValue::integer(qint64 number)
{
    return {ValueType::Integer, std::to_string(number)};
}

plistValue plistValue::boolean(bool value)
{
    return {ValueType::Boolean, std::string(value ? "true" : "false")};
}

plistValue plistValue::data(const QByteArray& bytes)
{
    // 60 bytes make 80 Base64 characters, so one line of 76 and one of 4. No bytes give an empty
    // text.
    constexpr qsizetype lineLength = 76;
    const QByteArray base64 = bytes.toBase64();
    QByteArrayList lines;
    for (qsizetype start = 0; start < base64.size(); start += lineLength)
        lines << base64.mid(start, lineLength);
    return {ValueType::Data, lines.join('\n').toStdString()};
}

plistValue plistValue::dict()
{
    return plistValue(std::make_unique<plistDict>());
}

plistValue plistValue::array()
{
    return plistValue(std::make_unique<plistDict>(ValueType::Array));
}

plistValue plistValue::other(std::string_view elementName, std::string utf8)
{
    plistValue value(ValueType::Other, std::move(utf8));
    value.m_otherType = std::make_shared<const std::string>(elementName);
    return value;
}

std::string_view plistValue::typeName() const
{
    // typeNames has no entry for Other, so a value of that type must carry m_otherType, or at()
    // throws.
    return m_otherType ? *m_otherType : typeNames.at(size_t(m_type));
}

QString plistValue::text() const
{
    return QString::fromStdString(m_utf8);
}

qint64 plistValue::toInteger() const
{
    // Without the exception a date such as 2013-07-04 would read as 2013.
    return m_type == ValueType::Date ? -1 : leadingInteger(text(), Fraction::Cut);
}

bool plistValue::isTrue() const
{
    return m_type == ValueType::Boolean && equalIgnoringCase(m_utf8, "true");
}

QByteArray plistValue::toBytes() const
{
    return QByteArray::fromBase64(QByteArray::fromStdString(m_utf8));
}

bool plistValue::means(const plistValue& other) const
{
    if (typeName() != other.typeName())
        return false;
    if (m_node)
        return m_node->means(*other.m_node);
    // Integers 0x10 and 16 are equal, as are reals 1.5 and 1.50. An integer beyond the range of
    // WholeNumber equals only the same text.
    switch (m_type) {
    case ValueType::Integer: {
        const auto number = wholeNumber(text());
        return number ? number == wholeNumber(other.text()) : m_utf8 == other.m_utf8;
    }
    case ValueType::Real:
        return leadingNumber(text()) == leadingNumber(other.text());
    case ValueType::Data:
        return toBytes() == other.toBytes();
    case ValueType::Date:
        return inTForm(m_utf8) == inTForm(other.m_utf8);
    default:
        return m_utf8 == other.m_utf8;
    }
}
