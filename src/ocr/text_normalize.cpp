#include "ocr/text_normalize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

namespace pentilay {
namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

// One character's full lower-case mapping: one to three characters, unused ones 0.
struct LowerCaseMapping {
    char32_t from;
    std::array<char32_t, 3> to;
};

#include "ocr/unicode_tables.inc" // white_space_ranges, lower_case_mappings

constexpr char32_t replacement_character = 0xFFFD;

bool is_white_space(char32_t c) {
    return std::any_of(std::begin(white_space_ranges), std::end(white_space_ranges),
                       [c](const CodePointRange& range) { return c >= range.first && c <= range.last; });
}

// The accents and apostrophes that compare equal to their plain forms; every other
// character is its own fold.
char32_t fold(char32_t c) {
    if (c == 0x0060 || c == 0x2019) return U'\'';
    if (c >= 0x00E0 && c <= 0x00E4) return U'a';
    if (c == 0x00E7) return U'c';
    if (c >= 0x00E8 && c <= 0x00EB) return U'e';
    if (c >= 0x00EC && c <= 0x00EF) return U'i';
    if (c >= 0x00F2 && c <= 0x00F6) return U'o';
    if (c >= 0x00F9 && c <= 0x00FC) return U'u';
    if (c == 0x00FF) return U'y';
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the character that starts at `text[at]` and moves `at` past it. Overlong
// forms, surrogates, values above U+10FFFF and truncated sequences give U+FFFD and
// consume one byte.
char32_t next_char(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return replacement_character;
    }
    if (text.size() - at < length) {
        ++at;
        return replacement_character;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t continuation = byte(at + i);
        if ((continuation & 0xC0) != 0x80) {
            ++at;
            return replacement_character;
        }
        c = (c << 6) | (continuation & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++at;
        return replacement_character;
    }
    at += length;
    return c;
}

const LowerCaseMapping* lower_case_mapping(char32_t c) {
    const auto found = std::lower_bound(std::begin(lower_case_mappings), std::end(lower_case_mappings), c,
                                        [](const LowerCaseMapping& entry, char32_t key) { return entry.from < key; });
    if (found == std::end(lower_case_mappings) || found->from != c) return nullptr;
    return found;
}

} // namespace

std::string normalize_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = next_char(text, at);
        if (is_white_space(c)) continue;
        if (const LowerCaseMapping* mapping = lower_case_mapping(c)) {
            for (char32_t lower : mapping->to) {
                if (lower != 0) append_utf8(out, fold(lower));
            }
        } else {
            append_utf8(out, fold(c));
        }
    }
    return out;
}

std::vector<char32_t> collect_chars(std::string_view text) {
    std::vector<char32_t> chars;
    chars.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) chars.push_back(next_char(text, at));
    return chars;
}

bool chars_equal_at(const std::vector<char32_t>& line, const std::vector<char32_t>& query, std::size_t offset) {
    if (offset > line.size() || line.size() - offset < query.size()) return false;
    return std::equal(query.begin(), query.end(), line.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace pentilay
