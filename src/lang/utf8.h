#pragma once
// UTF-8 checks for texts that come from outside the program, and character counts for
// texts that are shown cut to a number of characters.
//
// A "character" here is one code point; an invalid sequence counts as the characters
// `replace_invalid_utf8` would turn it into (one per maximal invalid subpart), so a cut
// never splits a valid sequence.

#include <cstddef>
#include <string>
#include <string_view>

namespace pentilay {

// `text` with every invalid UTF-8 sequence replaced by U+FFFD (one per maximal invalid
// subpart, as Unicode recommends). Overlong forms and surrogates are invalid.
std::string replace_invalid_utf8(std::string_view text);

// The number of characters in `text`.
std::size_t utf8_length(std::string_view text);

// The byte length of the first `count` characters of `text` (all of it when it holds
// fewer).
std::size_t utf8_prefix_size(std::string_view text, std::size_t count);

} // namespace pentilay
