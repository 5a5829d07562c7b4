/*
 * Writes a tree of plistDict nodes as XML text, either for a file or as a listing; the style given
 * at construction decides line ends, escapes and key marks. Write and writeValue call each other
 * down the tree, so the recursion is as deep as the nesting. Text gathers in m_out and moves to
 * m_text in pieces; takeText comes last, as it flushes the rest and gives the buffer away.
 */
#include "plist/xml_writer.h"

#include "plist/value_text.h"
#include "plist/xml_scanner.h"

#include <algorithm>

namespace {

// The root element as the header opens it, which may be spelled in capitals, so that the end tag matches.
std::string rootElement(const QByteArray& headers)
{
    // Only the first tag that the scanner returns counts: PLIST is closed as PLIST, while another
    // name leads to the default below.
    try {
        XmlScanner scanner({headers.constData(), size_t(headers.size())});
        if (const auto tag = scanner.nextTag(); tag && equalIgnoringCase(tag->name, "plist"))
            return std::string(tag->name);
    } catch (const XmlError&) {
        // Headers come from a file that was read, or are our own.
    }
    return "plist";
}

// The boot loader's parser is small. It misreads <string/> and <data/> and may stumble over a comment,
// so neither is ever written.
class Writer {
public:
    enum Style : std::uint8_t { File, Listing };

    explicit Writer(Style style) : m_style(style), m_lineEnd(style == File ? '\n' : '\r') {}

    void writeDocument(QByteArray headers, const plistDict& root)
    {
        // headers is this method's own copy, so replacing its line feeds leaves the caller's bytes
        // alone. Only the end tag of the root's dict is written here, so the headers must already
        // open it.
        const std::string closing = "</" + rootElement(headers) + '>';
        m_out += headers.replace('\n', m_lineEnd).toStdString();
        Write(root, 1);
        line(0, "</dict>");
        line(0, closing);
    }

    void Write(const plistDict& node, int level)
    {
        // An array's entries get no key, and the node's own tags are left to whoever called.
        for (const plistDict::Entry& entry : node.entries()) {
            if (!node.isArray())
                writeKey(entry, level);
            writeValue(entry.value, level);
            // Checked after an entry is written, so m_out can pass 16384 bytes by the length of a
            // value.
            if (m_out.size() > pieceSize)
                flush();
        }
    }

    QByteArray takeText()
    {
        flush();
        return std::move(m_text);
    }

private:
    static constexpr size_t pieceSize = 16 << 10;

    // Small appends are much cheaper on a std::string, while a QByteArray grows large without being copied.
    void flush()
    {
        m_text.append(m_out.data(), qsizetype(m_out.size()));
        m_out.clear();
    }

    void writeKey(const plistDict::Entry& entry, int level)
    {
        if (m_style == File)
            return element(level, "key", entry.key);
        line(level, "<key>" + entry.key + "</key>");
        line(level, entry.searched == plistDict::SearchMark::None ? "<nosearch/>" : "<search/>");
    }

    void writeValue(const plistValue& value, int level)
    {
        if (const plistDict* node = value.node()) {
            if (node->count() == 0)
                return line(level, node->isArray() ? "<array/>" : "<dict/>");
            line(level, node->isArray() ? "<array>" : "<dict>");
            Write(*node, level + 1);
            line(level, node->isArray() ? "</array>" : "</dict>");
        } else if (value.type() == ValueType::Boolean) {
            line(level, value.isTrue() ? "<true/>" : "<false/>");
        } else if (value.type() == ValueType::Data) {
            // The text stands on its own line at the tag's depth; empty data thus gives a line of
            // tabs alone between the two tags.
            line(level, "<data>");
            indent(level);
            BracketsToCode(value.utf8());
            m_out += m_lineEnd;
            line(level, "</data>");
        } else if (value.type() == ValueType::Date && m_style == File) {
            element(level, "date", inTForm(value.utf8()));
        } else {
            element(level, value.typeName(), value.utf8());
        }
    }

    // A negative level, turned into size_t, would ask for an enormous run of tabs, so it counts as
    // 0.
    void indent(int level) { m_out.append(size_t(std::max(level, 0)), '\t'); }

    void line(int level, std::string_view text)
    {
        indent(level);
        m_out += text;
        m_out += m_lineEnd;
    }

    void element(int level, std::string_view name, std::string_view text)
    {
        indent(level);
        m_out += '<';
        m_out += name;
        m_out += '>';
        BracketsToCode(text);
        m_out += "</";
        m_out += name;
        m_out += '>';
        m_out += m_lineEnd;
    }

    std::string_view codeFor(char c) const
    {
        // An empty answer means that the character stays as it is, which is how a listing keeps an
        // ampersand or a CR.
        switch (c) {
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '&':
            return m_style == File ? "&amp;" : "";
        case '\r':
            // The one character reference that we write, and only for a file that held it: a bare CR reads as LF.
            return m_style == File ? "&#13;" : "";
        default:
            return {};
        }
    }

    void BracketsToCode(std::string_view text)
    {
        // Runs between coded characters are copied whole: in "a<b" the code is found at 1, so "a"
        // and the code go out, written becomes 2, and "b" follows after the loop. No byte of a
        // multi-byte UTF-8 character equals one of these ASCII ones.
        size_t written = 0;
        for (size_t at = 0; at < text.size(); ++at) {
            if (const std::string_view code = codeFor(text[at]); !code.empty()) {
                m_out += text.substr(written, at - written);
                m_out += code;
                written = at + 1;
            }
        }
        m_out += text.substr(written);
    }

    Style m_style;
    char m_lineEnd;
    std::string m_out;
    QByteArray m_text;
};

} // namespace

QByteArray writeXmlPlist(const QByteArray& headers, const plistDict& root)
{
    Writer writer(Writer::File);
    writer.writeDocument(headers, root);
    return writer.takeText();
}

QString listing(const plistDict& node, int level)
{
    Writer writer(Writer::Listing);
    writer.Write(node, level);
    return QString::fromUtf8(writer.takeText());
}

QString listing(const QByteArray& headers, const plistDict& root)
{
    Writer writer(Writer::Listing);
    writer.writeDocument(headers, root);
    return QString::fromUtf8(writer.takeText());
}
