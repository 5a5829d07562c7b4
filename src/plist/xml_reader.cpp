/*
 * Turns the bytes of an XML property list into a header text and a tree of nodes. readXmlPlist()
 * converts to UTF-8, settles the line ends and checks the characters before Reader parses, so
 * offsets and line numbers refer to the converted text. Reader drives one scanner forward: Load()
 * gathers the children of a node, and readValue() calls it again for a nested container. Faults of
 * the markup travel as XmlError, whose offset becomes a line number at the end.
 */
#include "plist/xml_reader.h"

#include "plist/value_text.h"
#include "plist/xml_scanner.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

using Tag = XmlScanner::Tag;
using Entry = plistDict::Entry;

// Reading, writing, copying and dropping a tree all recurse.
constexpr int maxDepth = 512;

QString atLine(std::string_view before)
{
    return "line " + QString::number(std::ranges::count(before, '\n') + 1) + ": ";
}

// We write UTF-8 only, so a file in another encoding is decoded and its declaration changed to match.
Result<QByteArray> inUtf8(const QByteArray& content)
{
    static const QRegularExpression declaration(R"(^\x{FEFF}?\s*<\?xml[^>]*encoding\s*=\s*["']([\w.-]+)["'])");
    const auto marked = QStringConverter::encodingForData(content, u'<');
    // Latin-1 takes any byte, so this search cannot fail on a strange encoding. A UTF-16
    // declaration does not match here; such a file is known by its byte order mark or its first
    // character.
    const QByteArray declared =
        declaration.match(QString::fromLatin1(content.left(content.indexOf('>')))).captured(1).toLatin1();
    // A declaration that was legible byte by byte cannot itself be UTF-16 or UTF-32, so any
    // declared name that starts with UTF passes unconverted.
    if (marked.value_or(QStringConverter::Utf8) == QStringConverter::Utf8 &&
        (declared.isEmpty() || declared.toUpper().startsWith("UTF")))
        return content;

    // What the bytes show outranks what the declaration says.
    const bool byMark = marked && *marked != QStringConverter::Utf8;
    const QByteArray encoding = byMark ? QByteArray(QStringConverter::nameForEncoding(*marked)) : declared;
    const auto decoderFor = [&] { return byMark ? QStringDecoder(*marked) : QStringDecoder(encoding.constData()); };
    QStringDecoder decoder = decoderFor();
    if (!decoder.isValid())
        return Failure{"its text encoding cannot be read"};
    // decode() does its work only when its result becomes a QString, so hasError() tells nothing
    // before this line.
    QString text = decoder.decode(content);
    const auto fault = [&](QStringView before) {
        return Failure{atLine(before.toUtf8().toStdString()) + "the text is not valid " + encoding};
    };
    if (decoder.hasError()) {
        // Once more, to find where: a decoder reports no place.
        QStringDecoder again = decoderFor();
        // The decoder keeps an unfinished sequence between calls, so it can be fed single bytes.
        // The line breaks decoded until the error shows give the line.
        QString before;
        for (qsizetype at = 0; at < content.size() && !again.hasError(); ++at)
            before += again.decode(content.mid(at, 1));
        return fault(before);
    }
    // The decoder lets a surrogate that has no partner pass, and UTF-8 cannot hold one.
    for (qsizetype at = 0; at < text.size(); ++at) {
        // The low half of a pair is skipped together with its high half, or it would look
        // partnerless on the next round.
        const bool paired = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        if (paired)
            ++at;
        else if (text[at].isSurrogate())
            return fault(QStringView(text).left(at));
    }
    // Matched anew, since the first match was made on raw bytes and its positions need not fit the
    // decoded text. A declared ISO-8859-1 becomes UTF-8; a text without a declaration gets none.
    if (const auto match = declaration.match(text); match.hasMatch())
        text.replace(match.capturedStart(1), match.capturedLength(1), "UTF-8");
    return text.toUtf8();
}

// A repeated key keeps its first place and its last value.
void mergeRepeatedKeys(std::vector<Entry>& entries)
{
    // Comparing all pairs is quadratic but allocates nothing, so it is kept to small dictionaries.
    // Larger ones go straight to the map, repeated keys or not.
    constexpr size_t fewEnoughToCompare = 16;
    const auto isRepeated = [&](const Entry& entry) { return std::ranges::count(entries, entry.key, &Entry::key) > 1; };
    if (entries.size() <= fewEnoughToCompare && std::ranges::none_of(entries, isRepeated))
        return;

    std::vector<Entry> merged;
    merged.reserve(entries.size());
    std::unordered_map<std::string, size_t> positions;
    for (Entry& entry : entries) {
        // merged.size() is the place that push_back() is about to fill. The map copies the key, so
        // the entry can be moved away. Keys a=1, b=2, a=3 end as a=3, b=2.
        if (const auto [known, isNew] = positions.try_emplace(entry.key, merged.size()); isNew)
            merged.push_back(std::move(entry));
        else
            merged[known->second].value = std::move(entry.value);
    }
    entries = std::move(merged);
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text), m_scanner(text) {}

    // Accepts a dictionary inside a plist element or a bare one. Comments may stand around it, but
    // after the root no text and no further element may follow.
    XmlPlist readDocument()
    {
        constexpr auto textBefore = "there is text before the root element";
        constexpr auto textAfter = "there is text after the end of the root dictionary";
        const auto first = m_scanner.nextTag(textBefore);
        const bool wrapped = first && first->kind != Tag::Closing && equalIgnoringCase(first->name, "plist");
        // No text reason is passed here, so text between the plist tag and the root is no fault;
        // it stays in the headers.
        const auto rootTag = wrapped ? m_scanner.nextTagIn(*first) : first;
        if (!rootTag || rootTag->kind == Tag::Closing || typeOfElement(rootTag->name) != ValueType::Dict)
            throw XmlError{rootTag ? rootTag->offset : m_text.size(), "there is no dictionary at the root"};

        XmlPlist document{headersBefore(*rootTag, wrapped), Load(*rootTag, ValueType::Dict, 1)};
        // Inside a plist element this returns none at its closing tag, and the next call then
        // checks the rest of the file.
        auto extra = wrapped ? m_scanner.nextTagIn(*first, textAfter) : std::nullopt;
        if (!extra)
            extra = m_scanner.nextTag(textAfter);
        // A bare dictionary may be followed by one closing plist tag that was never opened.
        if (extra && !wrapped && extra->kind == Tag::Closing && equalIgnoringCase(extra->name, "plist"))
            extra = m_scanner.nextTag(textAfter);
        if (extra)
            throw XmlError{extra->offset, "there is more after the end of the root dictionary"};
        return document;
    }

private:
    // Keeps everything before the root tag, less the indentation in front of it, and writes the
    // dict line itself. A root on the same line as the plist tag thus moves to a line of its own,
    // and a bare root gains a plist line.
    QByteArray headersBefore(const Tag& rootTag, bool wrapped) const
    {
        QByteArray headers(m_text.data(), qsizetype(rootTag.offset));
        while (headers.endsWith(' ') || headers.endsWith('\t'))
            headers.chop(1);
        if (!headers.isEmpty() && !headers.endsWith('\n'))
            headers += '\n';
        return headers + (wrapped ? "<dict>\n" : "<plist version=\"1.0\">\n<dict>\n");
    }

    std::unique_ptr<plistDict> Load(const Tag& opening, ValueType type, int depth)
    {
        if (depth > maxDepth)
            throw XmlError{opening.offset, "the nesting is too deep"};
        // Entries from here on belong to this node. A nested call adds its own above them and
        // removes them before it returns, so the parent's next entry lands in the right place.
        const size_t start = m_pending.size();
        while (const auto tag = m_scanner.nextTagIn(opening)) {
            if (type == ValueType::Array) {
                // Array entries have an empty key.
                m_pending.push_back({{}, readValue(*tag, depth)});
                continue;
            }
            if (!isKey(*tag))
                throw XmlError{tag->offset, "a value has no key"};
            std::string key = m_scanner.textOf(*tag);
            // textOf() has already consumed the key's closing tag, so this is the next tag of the
            // dictionary itself. None means that the dictionary ended.
            const auto valueTag = m_scanner.nextTagIn(opening);
            if (!valueTag || isKey(*valueTag))
                throw XmlError{tag->offset, "a key has no value"};
            m_pending.push_back({std::move(key), readValue(*valueTag, depth)});
        }

        // Taken only after the loop, because push_back() invalidates the iterators of a deque.
        const auto own = m_pending.begin() + std::ptrdiff_t(start);
        std::vector<Entry> entries(std::make_move_iterator(own), std::make_move_iterator(m_pending.end()));
        m_pending.erase(own, m_pending.end());
        // The entries of an array share the empty key and would be merged into one.
        if (type == ValueType::Dict)
            mergeRepeatedKeys(entries);
        return std::make_unique<plistDict>(type, std::move(entries));
    }

    // Consumes the whole element that the tag opened, closing tag included, which nextTagIn()
    // relies on in the caller.
    plistValue readValue(const Tag& tag, int depth)
    {
        const ValueType type = typeOfElement(tag.name);
        if (type == ValueType::Dict || type == ValueType::Array)
            return plistValue(Load(tag, type, depth + 1));

        std::string text = m_scanner.textOf(tag);
        if (type == ValueType::Data)
            std::erase_if(text, [](char c) { return c == '\n' || c == '\t' || c == ' ' || c == '\r'; });
        if (type == ValueType::Date)
            return {type, inTForm(std::move(text))};
        if (type != ValueType::Other)
            return {type, std::move(text)};
        // A dictionary rejects a key in this place before calling, so only an array gets here.
        if (isKey(tag))
            throw XmlError{tag.offset, "an array holds a key"};
        if (const bool isTrue = equalIgnoringCase(tag.name, "true"); isTrue || equalIgnoringCase(tag.name, "false"))
            return plistValue::boolean(isTrue);
        return plistValue::other(tag.name, std::move(text));
    }

    static bool isKey(const Tag& tag) { return equalIgnoringCase(tag.name, "key"); }

    // Tag names are views into this text, so it must outlive the Reader.
    std::string_view m_text;
    XmlScanner m_scanner;
    // The entries of all nodes still open, so that each node is allocated once and at its final size.
    std::deque<Entry> m_pending;
};

} // namespace

Result<XmlPlist> readXmlPlist(const QByteArray& content, LineEnds lineEnds)
{
    Result<QByteArray> text = inUtf8(content);
    if (!text)
        return text.failure();
    // CR LF goes first, or it would become two line breaks. References are decoded later, so a CR
    // written as a character reference survives.
    if (lineEnds == LineEnds::Normalise && text->contains('\r'))
        text->replace("\r\n", "\n").replace('\r', '\n');

    // Made after the replacements, which may move the bytes.
    const std::string_view view(text->constData(), size_t(text->size()));
    const auto failure = [&](const XmlError& error) {
        return Failure{atLine(view.substr(0, error.offset)) + QString::fromStdString(error.what)};
    };
    // The converter writes control characters as they are.
    if (const auto fault = firstFault(view, lineEnds == LineEnds::Keep))
        return failure(*fault);
    try {
        return Reader(view).readDocument();
    } catch (const XmlError& error) {
        return failure(error);
    }
}
