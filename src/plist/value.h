#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class plistDict;

enum class ValueType : std::uint8_t { String, Integer, Real, Boolean, Date, Data, Dict, Array, Other };

/// One value of a property list. A leaf holds its text as the file gave it, byte for byte, so that a value
/// which nobody sets is written back exactly. A container holds a node. A copy is deep and belongs to no tree.
class plistValue {
public:
    plistValue(ValueType type, std::string utf8);
    plistValue(ValueType type, const QString& text);
    explicit plistValue(std::unique_ptr<plistDict> node);
    plistValue(const plistValue& other);
    plistValue(plistValue&& other) noexcept;
    plistValue& operator=(const plistValue& other);
    plistValue& operator=(plistValue&& other) noexcept;
    ~plistValue();

    static plistValue string(const QString& text);
    static plistValue integer(qint64 number);
    static plistValue boolean(bool value);
    static plistValue data(const QByteArray& bytes);
    static plistValue dict();
    static plistValue array();
    /// A leaf whose element name is no type that we know.
    static plistValue other(std::string_view elementName, std::string utf8);

    ValueType type() const { return m_type; }
    std::string_view typeName() const;
    const std::string& utf8() const { return m_utf8; }

    /// None for a leaf.
    plistDict* node() { return m_node.get(); }
    const plistDict* node() const { return m_node.get(); }

    /// The text of any leaf; empty for a container.
    QString text() const;
    /// The number that the text begins with, cut to a whole one; -1 for a date, 0 for a container.
    qint64 toInteger() const;
    /// Only the boolean true is true.
    bool isTrue() const;
    /// The bytes that the text stands for as Base64.
    QByteArray toBytes() const;

    /// Whether both stand for the same thing, however it is spelled.
    bool means(const plistValue& other) const;

private:
    std::string m_utf8;
    std::unique_ptr<plistDict> m_node;
    std::shared_ptr<const std::string> m_otherType;
    ValueType m_type;
};

/// The type that an element name stands for, in any letter case.
ValueType typeOfElement(std::string_view name);

bool equalIgnoringCase(std::string_view one, std::string_view other);
