/*
 * Works byte by byte on ASCII ranges, whatever the locale, so a multi-byte character counts as
 * several bytes.
 */
#include "platform/Text.h"

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string Quoted(std::string_view text, std::size_t most) {
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    }
    return shown + (text.size() > most ? "...\"" : "\"");
}

std::string Printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        // Without the cast, bytes from 128 up would be negative where char is signed and turn into
        // '?'.
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    }
    return shown;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    const std::string_view end = text.substr(text.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // Only text is lowered: "A.TMX" ends in ".tmx", but never in ".TMX".
        if (Lower(end[i]) != tail[i]) return false;
    }
    return true;
}
