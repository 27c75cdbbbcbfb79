#pragma once
// Character properties from the Unicode Character Database, generated at build time
// from Debian's unicode-data package (unicode_tables.cmake): White_Space and the full
// case mappings (the simple mappings, replaced by the unconditional entries of
// SpecialCasing.txt; the conditional ones, for a language or a context, are left out).

#include <array>
#include <cstddef>

namespace pentilay {

bool is_white_space(char32_t c);

// One to three characters a character maps to.
struct CaseMapping {
    std::array<char32_t, 3> chars{};
    std::size_t size = 0;

    const char32_t* begin() const { return chars.data(); }
    const char32_t* end() const { return chars.data() + size; }
};

// The full lower case of `c` ("İ" becomes "i" and a combining dot); `c` itself when it
// has none.
CaseMapping full_lower_case(char32_t c);
// The full upper case of `c` ("ß" becomes "SS", "ŉ" "ʼN"); `c` itself when it has none.
CaseMapping full_upper_case(char32_t c);

} // namespace pentilay
