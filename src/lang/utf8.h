#pragma once
// UTF-8 checks for texts that come from outside the program.

#include <string>
#include <string_view>

namespace pentilay {

// `text` with every invalid UTF-8 sequence replaced by U+FFFD (one per maximal invalid
// subpart, as Unicode recommends). Overlong forms and surrogates are invalid.
std::string replace_invalid_utf8(std::string_view text);

} // namespace pentilay
