#pragma once
// UTF-8, the one decoder and encoder of the program's texts, and character counts for
// texts that are shown cut to a number of characters.
//
// Well-formed means what Unicode calls it: no overlong forms, no surrogates, nothing
// above U+10FFFF. Where a text is not well-formed, each maximal invalid subpart (the
// longest start of a sequence that could still have become valid, at least one byte)
// counts as one U+FFFD, as Unicode recommends; so "\xE2\x82" is one U+FFFD and
// "\xC0\x80" two. A "character" is one code point or one such subpart, so a cut never
// splits a valid sequence.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

inline constexpr char32_t replacement_character = 0xFFFD;

// One character read from the start of a text.
struct Utf8Char {
    char32_t code = replacement_character; // U+FFFD when not valid
    std::size_t length = 1;                // bytes read: the sequence or its invalid subpart
    bool valid = false;
};

// The character at the start of `text`, which must not be empty.
inline Utf8Char decode_utf8_char(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // above U+10FFFF
    } else {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return {replacement_character, i, false};
        const unsigned char next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {replacement_character, i, false};
        code = (code << 6) | (next & 0x3Fu);
    }
    return {code, length, true};
}

// Every character of `text` in order, each invalid subpart as U+FFFD.
std::vector<char32_t> decode_utf8(std::string_view text);

// Whether `text` is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// `text` with every invalid subpart replaced by U+FFFD.
std::string replace_invalid_utf8(std::string_view text);

// The number of characters in `text`.
std::size_t utf8_length(std::string_view text);

// The byte length of the first `count` characters of `text` (all of it when it holds
// fewer).
std::size_t utf8_prefix_size(std::string_view text, std::size_t count);

// Appends `code` in UTF-8; a surrogate or a value above U+10FFFF is appended as U+FFFD.
void append_utf8(std::string& out, char32_t code);
// `code` in UTF-8, as append_utf8 writes it.
std::string utf8_of(char32_t code);

} // namespace pentilay
