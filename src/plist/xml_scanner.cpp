/*
 * Splits XML text into tags and decoded texts in one forward pass. m_at is the only state: a
 * reading method leaves it behind what it consumed, or where it was if nothing matched, so the
 * callers can try one kind of markup after another. The reader asks for a tag and then takes its
 * content with textOf() or, for a container, with nextTagIn() until that gives none. A fault is
 * thrown as XmlError with a byte offset. firstFault() stands apart and checks the characters
 * beforehand.
 */
#include "plist/xml_scanner.h"

#include "plist/value.h"

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr auto npos = std::string_view::npos;

bool startsName(char c)
{
    // A byte of 0x80 or more belongs to a UTF-8 character outside ASCII, and such characters are
    // all taken as letters.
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

// XML's Char: what a file may hold, as such or as a reference.
bool isAllowed(char32_t code)
{
    return code >= ' ' ? (code < 0xD800 || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF))
                       : isBlank(char(code));
}

bool isDigitIn(char c, bool hexadecimal)
{
    return (c >= '0' && c <= '9') || (hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// What the reference between an "&" and a ";" stands for. None if it is no reference, so that the "&" is text;
// a reference to a character that XML does not allow is a fault of the file.
std::optional<std::string> referenced(std::string_view name, size_t offset)
{
    constexpr std::array<std::pair<std::string_view, char>, 5> entities{
        {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
    // Entity names match in any letter case, so &LT; counts as well.
    for (const auto& [entity, character] : entities)
        if (equalIgnoringCase(name, entity))
            return std::string(1, character);
    if (name.size() < 2 || name[0] != '#')
        return std::nullopt;

    const bool hexadecimal = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hexadecimal ? 2 : 1);
    // from_chars() would stop quietly at the first wrong character and read &#12z; as 12, so the
    // digits are checked first.
    if (digits.empty() || !std::ranges::all_of(digits, [&](char c) { return isDigitIn(c, hexadecimal); }))
        return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number, hexadecimal ? 16 : 10);
    // A number too large for 32 bits ends up here as an error and does not wrap round.
    if (error != std::errc() || !isAllowed(number))
        throw XmlError{offset, "&" + std::string(name) + "; stands for a character that XML does not allow"};
    return QStringView(QChar::fromUcs4(number)).toString().toStdString();
}

} // namespace

// Works from left to right and never looks at its own output again, so &amp;lt; gives the text
// &lt; and no bracket.
std::string CodeToBrackets(std::string_view text)
{
    const char* const start = text.data();
    std::string decoded;
    for (size_t ampersand = text.find('&'); ampersand != npos; ampersand = text.find('&')) {
        decoded += text.substr(0, ampersand);
        text.remove_prefix(ampersand + 1);
        // A second "&" before any ";" means that the first one is plain text. In "a & b &lt; c"
        // the first stays and only the second is decoded.
        const size_t end = text.find_first_of(";&");
        const auto character = end != npos && text[end] == ';'
                                   ? referenced(text.substr(0, end), size_t(text.data() - start) - 1)
                                   : std::nullopt;
        decoded += character.value_or("&");
        if (character)
            text.remove_prefix(end + 1);
    }
    decoded += text;
    return decoded;
}

bool XmlScanner::lookingAt(std::string_view start) const
{
    // m_at may equal the size of the text, which compares as no match, but substr() throws if it
    // lies beyond.
    return equalIgnoringCase(m_text.substr(m_at, start.size()), start);
}

std::string_view XmlScanner::readUntil(std::string_view end, const char* what)
{
    // The end mark is consumed but not returned. If it is missing, the offset reported is where
    // the content began.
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
        // The opening is passed whole, so that its own dashes cannot serve as part of the end
        // mark.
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
    // Returned as it stands: references inside CDATA are not decoded.
    return readUntil("]]>", "a CDATA section");
}

// A closing bracket ends the DOCTYPE only outside quotes, comments and the square brackets of the
// internal subset.
void XmlScanner::skipDoctype()
{
    const size_t start = m_at;
    for (bool inSubset = false; m_at < m_text.size();) {
        // CodeToBrackets() knows the five named entities alone, so a declared one would stay
        // undecoded in the values.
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
    // m_at moves only once the whole tag has been read, so every early return leaves the text for
    // another attempt.
    const size_t size = m_text.size();
    size_t at = m_at + 1;
    const bool closing = at < size && m_text[at] == '/';
    const size_t nameStart = closing ? ++at : at;
    if (at >= size || !startsName(m_text[at]))
        return std::nullopt;
    while (at < size && continuesName(m_text[at]))
        ++at;
    const std::string_view name = m_text.substr(nameStart, at - nameStart);
    // The name must end at a blank, a slash or the end of the tag, so an address in angle
    // brackets, with an @ after its first word, is no tag.
    if (at < size && m_text[at] != '>' && m_text[at] != '/' && !isBlank(m_text[at]))
        return std::nullopt;

    // A tag end inside a quoted attribute is passed over, but a new "<" stops the search even
    // inside quotes, so an unclosed quote cannot swallow the following tags.
    for (char quote = 0; at < size && m_text[at] != '<'; ++at) {
        const char c = m_text[at];
        if (quote) {
            quote = c == quote ? '\0' : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // The slash of an empty element is recognised as the character just before the end of
            // the tag. A closing tag stays Closing even with such a slash.
            const Tag tag{closing ? Tag::Closing : m_text[at - 1] == '/' ? Tag::Empty : Tag::Opening, name, m_at};
            m_at = at + 1;
            return tag;
        }
    }
    return std::nullopt;
}

std::optional<XmlScanner::Tag> XmlScanner::nextTag(const char* ifText)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Skipped before the loop, where its bytes would count as text before the first tag.
    if (m_at == 0 && m_text.starts_with(byteOrderMark))
        m_at = byteOrderMark.size();
    for (;;) {
        for (; m_at < m_text.size() && m_text[m_at] != '<'; ++m_at)
            if (ifText && !isBlank(m_text[m_at]))
                throw XmlError{m_at, ifText};
        if (m_at == m_text.size())
            return std::nullopt;
        if (const auto tag = readTag())
            return tag;
        const size_t start = m_at;
        // If text is no fault, readCdata() may have moved m_at past a section. The comparison with
        // start tells that from markup that nothing could read.
        if (lookingAt("<!DOCTYPE"))
            skipDoctype();
        else if (readCdata() && ifText)
            throw XmlError{start, ifText};
        else if (m_at == start && !skipCommentOrInstruction())
            throw XmlError{m_at, "a tag is malformed or cut off"};
    }
}

void XmlScanner::cutOffIn(const Tag& tag) const
{
    throw XmlError{m_text.size(), "the file ends before </" + std::string(tag.name) + '>'};
}

void XmlScanner::requireClosing(const Tag& opening, const Tag& found) const
{
    // The excerpt runs from the found tag to m_at, so this must be called right after that tag was
    // read. It is cut at 40 bytes.
    if (found.kind != Tag::Closing || !equalIgnoringCase(found.name, opening.name))
        throw XmlError{found.offset,
                       "expected </" + std::string(opening.name) + "> but found " +
                           std::string(m_text.substr(found.offset, std::min<size_t>(m_at - found.offset, 40)))};
}

// Compares only the very next tag, so each child must have been read to its end before the next
// call.
std::optional<XmlScanner::Tag> XmlScanner::nextTagIn(const Tag& tag, const char* ifText)
{
    // An empty element has no content and no closing tag, so nothing is consumed.
    if (tag.kind == Tag::Empty)
        return std::nullopt;
    const auto next = nextTag(ifText);
    if (!next)
        cutOffIn(tag);
    if (next->kind != Tag::Closing)
        return next;
    requireClosing(tag, *next);
    return std::nullopt;
}

// Joins the pieces between comments and CDATA sections, so a comment in the middle of a word
// leaves no gap. Any tag other than the element's own closing tag is a fault.
std::string XmlScanner::textOf(const Tag& tag)
{
    std::string text;
    while (tag.kind != Tag::Empty) {
        const size_t bracket = m_text.find('<', m_at);
        if (bracket == npos)
            cutOffIn(tag);
        std::string piece;
        try {
            piece = CodeToBrackets(m_text.substr(m_at, bracket - m_at));
        } catch (XmlError& error) {
            // The offset counts from the start of the piece. m_at still points there, since it
            // advances only after decoding.
            error.offset += m_at;
            throw;
        }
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

std::optional<XmlError> firstFault(std::string_view text, bool controls)
{
    const auto notAllowed = [](size_t at, char32_t code) {
        const QString name = QString("U+%1").arg(uint(code), 4, 16, QChar('0')).toUpper();
        return XmlError{at, "the text holds " + name.toStdString() + ", which XML does not allow"};
    };
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            // NUL is refused even when controls may pass.
            if (lead == 0 || !(controls || isAllowed(lead)))
                return notAllowed(at, lead);
            ++at;
            continue;
        }
        const auto invalid = [at] { return XmlError{at, "the text is not valid UTF-8"}; };
        // The lead byte gives the length. Bytes below 0xC2 either continue a character or could
        // only spell ASCII in two bytes, and those above 0xF4 lie beyond U+10FFFF.
        const size_t length = lead > 0xF4 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || at + length > text.size())
            return invalid();
        // The shift leaves the payload bits of the lead byte. For C3 A9 the mask is 0x1F, which
        // leaves 3, and the next byte adds six bits to make 0xE9.
        char32_t code = lead & (0x7F >> length);
        for (size_t next = 1; next < length; ++next) {
            const auto following = static_cast<unsigned char>(text[at + next]);
            if ((following & 0xC0) != 0x80)
                return invalid();
            code = code << 6 | (following & 0x3F);
        }
        // Indexed by length, this refuses characters spelt longer than needed: E0 80 80 decodes to
        // 0, below the 0x800 that three bytes must reach.
        constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest.at(length) || code > 0x10FFFF || QChar::isSurrogate(code))
            return invalid();
        if (!controls && !isAllowed(code))
            return notAllowed(at, code);
        at += length;
    }
    return std::nullopt;
}
