#include "plist/node.h"

#include "plist/document.h"

#include <QSet>

#include <algorithm>
#include <charconv>

namespace {

std::optional<size_t> elementNumber(std::string_view key)
{
    size_t number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    return error == std::errc() && end == key.data() + key.size() ? std::optional(number) : std::nullopt;
}

} // namespace

plistDict::plistDict(ValueType type, std::vector<Entry> entries)
    : m_entries(std::move(entries)), m_isArray(type == ValueType::Array)
{
    size_t number = 0;
    for (Entry& entry : m_entries) {
        if (m_isArray)
            entry.key = std::to_string(number++);
        adopt(entry.value);
    }
}

std::unique_ptr<plistDict> plistDict::clone() const
{
    return std::make_unique<plistDict>(m_isArray ? ValueType::Array : ValueType::Dict, m_entries);
}

bool plistDict::means(const plistDict& other) const
{
    if (m_isArray != other.m_isArray || count() != other.count())
        return false;
    for (size_t position = 0; position < m_entries.size(); ++position) {
        const Entry& entry = m_entries[position];
        const auto twin =
            other.m_entries[position].key == entry.key ? position : other.positionOf(entry.key, Match::Exact);
        if (!twin || !entry.value.means(other.m_entries[*twin].value))
            return false;
    }
    return true;
}

QString plistDict::name() const
{
    if (m_parent)
        for (const Entry& entry : m_parent->m_entries)
            if (entry.value.node() == this)
                return QString::fromStdString(entry.key);
    return "root";
}

plist* plistDict::rootClass() const
{
    return m_parent ? m_parent->rootClass() : m_document;
}

void plistDict::SetError(bool isError, const QString& message) const
{
    if (plist* document = rootClass())
        document->reportFromNode(isError, message);
}

std::optional<size_t> plistDict::positionOf(std::string_view key, Match match) const
{
    if (m_isArray)
        if (const auto number = elementNumber(key);
            number && *number < m_entries.size() && m_entries[*number].key == key)
            return number;

    std::optional<size_t> inOtherCase;
    for (size_t position = 0; position < m_entries.size(); ++position) {
        if (m_entries[position].key == key)
            return position;
        if (match == Match::AnyCase && !inOtherCase && equalIgnoringCase(m_entries[position].key, key))
            inOtherCase = position;
    }
    return inOtherCase;
}

const plistValue* plistDict::find(const QString& key) const
{
    const auto position = positionOf(key.toStdString());
    return position ? &m_entries[*position].value : nullptr;
}

QString plistDict::GetType(const QString& key) const
{
    const plistValue* value = find(key);
    return value ? QString::fromUtf8(value->typeName()) : QString();
}

QString plistDict::textOf(const QString& key) const
{
    const plistValue* value = find(key);
    return value ? value->text() : QString();
}

const plistDict* plistDict::findNode(const QString& key, ValueType type) const
{
    const plistValue* value = find(key);
    return value && value->type() == type ? value->node() : nullptr;
}

void plistDict::adopt(plistValue& value)
{
    if (plistDict* node = value.node())
        node->m_parent = this;
}

plistValue& plistDict::add(std::string key, plistValue value, SearchMark mark)
{
    adopt(value);
    return m_entries.emplace_back(Entry{std::move(key), std::move(value), mark}).value;
}

void plistDict::put(const QString& key, plistValue value)
{
    if (const auto position = positionOf(key.toStdString())) {
        adopt(value);
        m_entries[*position].value = std::move(value);
        m_entries[*position].searched = SearchMark::Unvisited;
    } else {
        add(key.toStdString(), std::move(value), SearchMark::Unvisited);
    }
}

void plistDict::append(plistValue value)
{
    add(std::to_string(count()), std::move(value), SearchMark::None);
}

void plistDict::addMissing(const plistDict& other)
{
    const auto folded = [](const Entry& entry) { return QByteArray::fromStdString(entry.key).toLower(); };
    QSet<QByteArray> own;
    for (const Entry& entry : m_entries)
        own.insert(folded(entry));
    for (const Entry& entry : other.m_entries)
        if (!own.contains(folded(entry)))
            add(entry.key, entry.value, SearchMark::Unvisited);
}

plistDict* plistDict::child(const QString& key)
{
    const auto position = positionOf(key.toStdString());
    if (position && m_entries[*position].value.node())
        return m_entries[*position].value.node();
    AddChild(key);
    return position ? nullptr : m_entries.back().value.node();
}

plistDict* plistDict::index(int number)
{
    const auto position = positionOf(std::to_string(number));
    return position ? m_entries[*position].value.node() : nullptr;
}

void plistDict::addContainer(const QString& key, plistValue container, const QString& refusal)
{
    SetError(false);
    if (Exists(key))
        SetError(true, refusal + key + " already exists");
    else
        put(key, std::move(container));
}

void plistDict::AddChild(const QString& key)
{
    addContainer(key, plistValue::dict(), "Child exists: ");
}

void plistDict::AddArray(const QString& key)
{
    addContainer(key, plistValue::array(), "Array exists: ");
}

bool plistDict::CheckArray() const
{
    SetError(false);
    if (!m_isArray)
        SetError(true, name() + " is not an array");
    return m_isArray;
}

void plistDict::erase(size_t position)
{
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(position));
    if (m_isArray)
        for (; position < m_entries.size(); ++position)
            if (elementNumber(m_entries[position].key))
                m_entries[position].key = std::to_string(position);
}

void plistDict::Remove(const QString& key)
{
    if (const auto position = positionOf(key.toStdString()))
        erase(*position);
}

void plistDict::Remove(int number)
{
    if (!CheckArray())
        return;
    if (number < 0 || number >= count())
        SetError(true, "Subscript out of range");
    else
        erase(size_t(number));
}

void plistDict::MoveFirst()
{
    m_currentIndex = 0;
    m_eof = m_entries.empty();
}

void plistDict::MoveNext()
{
    if (++m_currentIndex >= count()) {
        m_currentIndex = 0;
        m_eof = true;
    }
}

void plistDict::MoveLast()
{
    m_currentIndex = count() - 1;
}

QString plistDict::CurrentKey()
{
    if (m_currentIndex >= 0 && m_currentIndex < count())
        return QString::fromStdString(m_entries[size_t(m_currentIndex)].key);
    m_currentIndex = 0;
    m_eof = true;
    return {};
}
