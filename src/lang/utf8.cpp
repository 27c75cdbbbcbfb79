/*
 * Walks texts character by character on top of decode_utf8_char. The loops advance by the length
 * the decoder reports, which is at least one byte even for invalid input, so they always end, and
 * the functions agree on where one character stops and the next begins. append_utf8 goes the
 * opposite way and also writes the U+FFFD that replace_invalid_utf8 puts in.
 */
#include "lang/utf8.h"

namespace pentilay {

std::vector<char32_t> decode_utf8(std::string_view text) {
    std::vector<char32_t> characters;
    characters.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        characters.push_back(c.code);
        text.remove_prefix(c.length);
    }
    return characters;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // State files are mostly ASCII: eight bytes at a time while no high bit is set.
        while (text.size() - at >= 8) {
            unsigned char any_high = 0;
            for (std::size_t i = 0; i < 8; ++i) any_high |= static_cast<unsigned char>(text[at + i]);
            // `at` stays put here: the decoder below takes one character, then the block test is
            // tried again from the new position.
            if (any_high & 0x80) break;
            at += 8;
        }
        // The block loop can stop exactly at the end, and decode_utf8_char must not be given an
        // empty text.
        if (at == text.size()) break;
        const Utf8Char c = decode_utf8_char(text.substr(at));
        if (!c.valid) return false;
        at += c.length;
    }
    return true;
}

std::string replace_invalid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        if (c.valid) {
            out.append(text.substr(0, c.length));
        } else {
            // U+FFFD takes three bytes, so the result can outgrow the reserved size: a lone "\xFF"
            // becomes EF BF BD.
            append_utf8(out, replacement_character);
        }
        text.remove_prefix(c.length);
    }
    return out;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at; // the common case, without the full check
            continue;
        }
        at += decode_utf8_char(text.substr(at)).length;
    }
    return count;
}

std::size_t utf8_prefix_size(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    // For "aéb" and a count of 2 the steps are 1 and 2 bytes, so the result is 3.
    for (; at < text.size() && count > 0; --count) at += decode_utf8_char(text.substr(at)).length;
    return at;
}

void append_utf8(std::string& out, char32_t code) {
    // This comes before the length is chosen, so a replaced code takes the three-byte branch.
    if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = replacement_character;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC splits into 0x2, 0x02 and 0x2C, which gives E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string utf8_of(char32_t code) {
    std::string out;
    append_utf8(out, code);
    return out;
}

} // namespace pentilay
