/*
 * Normalizing is one pass in which each character is decoded, dropped if it is white space,
 * lower-cased and then folded; folding comes last because fold lists only lower-case letters.
 */
#include "ocr/text_normalize.h"

#include "lang/unicode_data.h"
#include "lang/utf8.h"

#include <algorithm>

namespace pentilay {
namespace {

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

} // namespace

std::string normalize_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Char c = decode_utf8_char(text);
        text.remove_prefix(c.length);
        if (is_white_space(c.code)) continue;
        // One character can lower to several: U+0130 gives i and U+0307, and fold keeps both.
        for (const char32_t lower : full_lower_case(c.code)) append_utf8(out, fold(lower));
    }
    return out;
}

bool chars_equal_at(const std::vector<char32_t>& line, const std::vector<char32_t>& query, std::size_t offset) {
    // The offset is tested first because the unsigned subtraction would wrap. With 5 characters,
    // offset 3 and a query of 3, 2 < 3 gives false.
    if (offset > line.size() || line.size() - offset < query.size()) return false;
    return std::equal(query.begin(), query.end(), line.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace pentilay
