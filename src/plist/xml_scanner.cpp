#include "plist/xml_scanner.h"

#include "plist/value.h"

#include <QString>

#include <array>
#include <charconv>

namespace {

constexpr auto npos = std::string_view::npos;

bool startsName(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (c & 0x80) != 0;
}

bool continuesName(char c)
{
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What the reference between an "&" and a ";" stands for, if anything.
std::optional<std::string> referenced(std::string_view name)
{
    constexpr std::array<std::pair<std::string_view, char>, 5> entities{
        {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
    for (const auto& [entity, character] : entities)
        if (equalIgnoringCase(name, entity))
            return std::string(1, character);
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;

    const bool hexadecimal = name[1] == 'x' || name[1] == 'X';
    name.remove_prefix(hexadecimal ? 2 : 1);
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number, hexadecimal ? 16 : 10);
    const char32_t code = number;
    const bool isText =
        code >= ' ' ? code <= QChar::LastValidCodePoint && !QChar::isSurrogate(code) : isBlank(char(code));
    if (error != std::errc() || end != name.data() + name.size() || !isText)
        return std::nullopt;
    return QStringView(QChar::fromUcs4(code)).toString().toStdString();
}

} // namespace

std::string CodeToBrackets(std::string_view text)
{
    std::string decoded;
    for (size_t ampersand = text.find('&'); ampersand != npos; ampersand = text.find('&')) {
        decoded += text.substr(0, ampersand);
        text.remove_prefix(ampersand + 1);
        const size_t end = text.find_first_of(";&");
        const auto character = end != npos && text[end] == ';' ? referenced(text.substr(0, end)) : std::nullopt;
        decoded += character.value_or("&");
        if (character)
            text.remove_prefix(end + 1);
    }
    decoded += text;
    return decoded;
}

bool XmlScanner::lookingAt(std::string_view start) const
{
    return equalIgnoringCase(m_text.substr(m_at, start.size()), start);
}

std::string_view XmlScanner::readUntil(std::string_view end, const char* what)
{
    const size_t found = m_text.find(end, m_at);
    if (found == npos)
        throw XmlError{m_at, std::string("the file ends inside ") + what};
    const std::string_view text = m_text.substr(m_at, found - m_at);
    m_at = found + end.size();
    return text;
}

bool XmlScanner::skipCommentOrInstruction()
{
    if (lookingAt("<!--")) {
        m_at += 4;
        readUntil("-->", "a comment");
    } else if (lookingAt("<?")) {
        m_at += 2;
        readUntil("?>", "a declaration");
    } else {
        return false;
    }
    return true;
}

std::optional<std::string_view> XmlScanner::readCdata()
{
    constexpr std::string_view start = "<![CDATA[";
    if (!lookingAt(start))
        return std::nullopt;
    m_at += start.size();
    return readUntil("]]>", "a CDATA section");
}

void XmlScanner::skipDoctype()
{
    const size_t start = m_at;
    for (bool inSubset = false; m_at < m_text.size();) {
        if (lookingAt("<!ENTITY"))
            throw XmlError{m_at, "a property list may declare no entities"};
        if (skipCommentOrInstruction())
            continue;
        const char c = m_text[m_at++];
        if (c == '"' || c == '\'')
            readUntil({&c, 1}, "the DOCTYPE");
        else if (c == '[' || c == ']')
            inSubset = c == '[';
        else if (c == '>' && !inSubset)
            return;
    }
    throw XmlError{start, "the file ends inside the DOCTYPE"};
}

// Reads the tag that begins at the "<" here. If none does, nothing is consumed.
std::optional<XmlScanner::Tag> XmlScanner::readTag()
{
    const size_t size = m_text.size();
    size_t at = m_at + 1;
    const bool closing = at < size && m_text[at] == '/';
    const size_t nameStart = closing ? ++at : at;
    if (at >= size || !startsName(m_text[at]))
        return std::nullopt;
    while (at < size && continuesName(m_text[at]))
        ++at;
    const std::string_view name = m_text.substr(nameStart, at - nameStart);
    if (at < size && m_text[at] != '>' && m_text[at] != '/' && !isBlank(m_text[at]))
        return std::nullopt;

    for (char quote = 0; at < size && m_text[at] != '<'; ++at) {
        const char c = m_text[at];
        if (quote) {
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            const Tag tag{closing ? Tag::Closing : m_text[at - 1] == '/' ? Tag::Empty : Tag::Opening, name, m_at};
            m_at = at + 1;
            return tag;
        }
    }
    return std::nullopt;
}

std::optional<XmlScanner::Tag> XmlScanner::nextTag()
{
    for (;;) {
        while (m_at < m_text.size() && m_text[m_at] != '<')
            ++m_at;
        if (m_at == m_text.size())
            return std::nullopt;
        if (const auto tag = readTag())
            return tag;
        if (lookingAt("<!DOCTYPE"))
            skipDoctype();
        else if (!skipCommentOrInstruction() && !readCdata())
            throw XmlError{m_at, "a tag is malformed or cut off"};
    }
}

void XmlScanner::cutOffIn(const Tag& tag) const
{
    throw XmlError{m_text.size(), "the file ends before </" + std::string(tag.name) + '>'};
}

void XmlScanner::requireClosing(const Tag& opening, const Tag& found) const
{
    if (found.kind != Tag::Closing || !equalIgnoringCase(found.name, opening.name))
        throw XmlError{found.offset,
                       "expected </" + std::string(opening.name) + "> but found " +
                           std::string(m_text.substr(found.offset, std::min<size_t>(m_at - found.offset, 40)))};
}

std::optional<XmlScanner::Tag> XmlScanner::nextTagIn(const Tag& tag)
{
    if (tag.kind == Tag::Empty)
        return std::nullopt;
    const auto next = nextTag();
    if (!next)
        cutOffIn(tag);
    if (next->kind != Tag::Closing)
        return next;
    requireClosing(tag, *next);
    return std::nullopt;
}

std::string XmlScanner::textOf(const Tag& tag)
{
    std::string text;
    while (tag.kind != Tag::Empty) {
        const size_t bracket = m_text.find('<', m_at);
        if (bracket == npos)
            cutOffIn(tag);
        std::string piece = CodeToBrackets(m_text.substr(m_at, bracket - m_at));
        if (text.empty())
            text = std::move(piece);
        else
            text += piece;
        m_at = bracket;

        if (const auto found = readTag()) {
            requireClosing(tag, *found);
            break;
        }
        if (const auto cdata = readCdata())
            text += *cdata;
        else if (!skipCommentOrInstruction())
            text += m_text[m_at++];
    }
    return text;
}
