#pragma once
// Which scripts a text holds, for choosing the fonts it needs.

#include <string_view>

namespace pentilay {

// True when a character of the UTF-8 `text` is Hangul Jamo (U+1100..U+11FF), a CJK
// radical, kana or unified ideograph (U+2E80..U+9FFF), a Hangul syllable
// (U+AC00..U+D7AF), a CJK compatibility ideograph (U+F900..U+FAFF) or a half- or
// full-width form (U+FF00..U+FFEF). Malformed bytes are no character.
bool contains_cjk(std::string_view text);

} // namespace pentilay
