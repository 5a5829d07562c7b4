#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Thrown by the scanner and the reader built on it, and caught where the reading began.
struct XmlError {
    size_t offset;
    std::string what;
};

/// Cuts UTF-8 text into the tags and texts of XML. Lenient where nothing is lost by it: an "&" that begins no
/// reference and a "<" that begins no tag are text.
class XmlScanner {
public:
    struct Tag {
        enum Kind : std::uint8_t { Opening, Closing, Empty };
        Kind kind;
        std::string_view name;
        size_t offset;
    };

    explicit XmlScanner(std::string_view text) : m_text(text) {}

    /// The next tag, passing over comments, declarations and any text between elements. None at the end.
    /// With `ifText`, text other than blanks is a fault of the file, and that is its reason.
    std::optional<Tag> nextTag(const char* ifText = nullptr);
    /// The decoded text of the element that `tag` opened, which may hold no other element.
    std::string textOf(const Tag& tag);
    /// The next tag inside the element that `tag` opened; none once that element is closed.
    std::optional<Tag> nextTagIn(const Tag& tag, const char* ifText = nullptr);

private:
    std::optional<Tag> readTag();
    bool skipCommentOrInstruction();
    std::optional<std::string_view> readCdata();
    void skipDoctype();
    std::string_view readUntil(std::string_view end, const char* what);
    bool lookingAt(std::string_view start) const;
    void requireClosing(const Tag& opening, const Tag& found) const;
    [[noreturn]] void cutOffIn(const Tag& tag) const;

    std::string_view m_text;
    size_t m_at = 0;
};

/// Decodes the five named entities and character references. A reference to a character that XML does not allow
/// throws, with the offset of its "&" in `text`.
std::string CodeToBrackets(std::string_view text);

/// The first fault in UTF-8 text: a byte that is no part of a valid sequence, or a character that XML does not
/// allow. `controls` lets the control characters pass, all but NUL, and U+FFFE and U+FFFF.
std::optional<XmlError> firstFault(std::string_view text, bool controls);
