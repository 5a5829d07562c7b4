#include "platform/text.h"
#include "plist/node.h"

#include <algorithm>

QString plistDict::AbsolutePath() const
{
    QString path = ':' + name();
    for (const plistDict* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (sameText(ancestor->name(), "root"))
            return ":root" + path;
        path.prepend(':' + ancestor->name());
    }
    return path;
}

bool plistDict::isWithin(const plistDict* ancestor) const
{
    return this == ancestor || (m_parent && m_parent->isWithin(ancestor));
}

// Asked before anything changes, so that a container is taken whole or not at all.
bool plistDict::accepts(std::string_view key, const plistValue& value, Match match) const
{
    const auto position = m_isArray ? std::nullopt : positionOf(key, match);
    if (!position)
        return true;
    const plistValue& stored = m_entries[*position].value;
    if (stored.typeName() != value.typeName()) {
        if (value.type() == ValueType::Data && !stored.node())
            return true;
        reportMismatch(QString::fromUtf8(key), stored);
        return false;
    }
    return !value.node() || std::ranges::all_of(value.node()->m_entries, [&](const Entry& entry) {
        return stored.node()->accepts(entry.key, entry.value, Match::Exact);
    });
}

void plistDict::receive(std::string_view key, const plistValue& value, Match match)
{
    if (m_isArray)
        return append(value);
    const auto position = positionOf(key, match);
    if (!position) {
        add(std::string(key), value, SearchMark::Unvisited);
    } else if (!value.node()) {
        m_entries[*position] = {m_entries[*position].key, value, SearchMark::Unvisited};
    } else {
        // Exactly, or two keys that differ only in letter case would become one.
        for (const Entry& entry : value.node()->m_entries)
            m_entries[*position].value.node()->receive(entry.key, entry.value, Match::Exact);
    }
}

void plistDict::Move(const QString& key, plistDict* destination, bool removeSource, const QString& newName)
{
    SetError(false);
    if (!destination)
        return SetError(true, "Destination is nil");
    const auto source = positionOf(key.toStdString());
    if (!source)
        return SetError(true, "Source does not exist.");

    const Entry& entry = m_entries[*source];
    const std::string target = newName.isEmpty() ? entry.key : newName.toStdString();
    if (entry.value.node() && destination->isWithin(entry.value.node()))
        return SetError(true, "Destination lies inside " + key);
    if (const auto taken = destination->m_isArray ? std::nullopt : destination->positionOf(target)) {
        const plistValue& stored = destination->m_entries[*taken].value;
        if (&stored == &entry.value || (stored.node() && isWithin(stored.node())))
            return SetError(true, "Destination holds " + key + " already");
    }

    destination->SetError(false);
    if (!destination->accepts(target, entry.value, Match::AnyCase))
        return;
    destination->receive(target, plistValue(entry.value), Match::AnyCase);
    if (removeSource)
        erase(*source);
}

void plistDict::Rename(const QString& oldKey, const QString& newKey)
{
    if (Exists(newKey))
        SetError(true, "Key " + newKey + " already exists.");
    else
        Move(oldKey, this, true, newKey);
}
