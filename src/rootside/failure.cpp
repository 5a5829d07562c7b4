/*
 * Turns a name's bytes, or the current errno, into text fit for a Refusal.
 */
#include "rootside/failure.h"

#include <array>
#include <cerrno>
#include <cstring>

std::string shown(std::string_view name)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    for (const char letter : name) {
        const auto byte = static_cast<unsigned char>(letter);
        // The backslash is coded too, as \x5c, so that a name spelled with a literal \x0a differs
        // from one holding that byte.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            text += letter;
        } else {
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0xf];
        }
    }
    return text;
}

void failWithCause(const std::string& what)
{
    throw Refusal(what + ": " + std::strerror(errno));
}
