#include "platform/text.h"
#include "plist/document.h"

using SearchMark = plistDict::SearchMark;

bool plist::Find(const QString& text)
{
    foundDict = nullptr;
    foundKey.clear();
    foundValue.clear();
    foundType.clear();
    ClearSearch(*m_root);
    m_lastSearch = text;
    return ReadStructure(*m_root, text);
}

bool plist::FindNext(const QString& text)
{
    if (!sameText(text, m_lastSearch)) {
        ClearSearch(*m_root);
        m_lastSearch = text;
    }
    return ReadStructure(*m_root, text);
}

void plist::ClearSearch(plistDict& node)
{
    for (plistDict::Entry& entry : node.m_entries) {
        if (plistDict* child = entry.value.node())
            ClearSearch(*child);
        else
            entry.searched = SearchMark::Unvisited;
    }
}

bool plist::ReadStructure(plistDict& node, const QString& text)
{
    for (plistDict::Entry& entry : node.m_entries) {
        if (plistDict* child = entry.value.node()) {
            if (ReadStructure(*child, text))
                return true;
        } else if (entry.searched != SearchMark::Visited && entry.value.text().contains(text, Qt::CaseInsensitive)) {
            entry.searched = SearchMark::Visited;
            foundDict = &node;
            foundKey = QString::fromStdString(entry.key);
            foundValue = entry.value.text();
            foundType = QString::fromUtf8(entry.value.typeName());
            return true;
        }
    }
    return false;
}
