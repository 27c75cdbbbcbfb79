#pragma once
// The comparison form of recognised and wanted texts, and the character-list
// comparison of the line search (the lists are decode_utf8's, lang/utf8.h).
//
// Texts are UTF-8. A byte sequence that is not valid UTF-8 stands for U+FFFD, one per
// maximal invalid subpart (lang/utf8.h), so that any input compares without failing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// Drops every White_Space character, applies the full Unicode lower-case mapping and
// folds a few accents and apostrophes: "Café" and "CAFE" both become "cafe",
// "l’été" becomes "l'ete". U+00E5, U+00E6, U+00F1, U+00F8 and U+00FD stay as they are.
std::string normalize_text(std::string_view text);

// Whether `query` equals the characters of `line` that start at `offset` (false when
// the line ends before the query does).
bool chars_equal_at(const std::vector<char32_t>& line, const std::vector<char32_t>& query, std::size_t offset);

} // namespace pentilay
