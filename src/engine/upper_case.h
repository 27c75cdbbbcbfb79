#pragma once
// Upper case of the characters a keyboard layout puts on its keys, for key names.
//
// A layout's unshifted character (MAPVK_VK_TO_CHAR) is one UTF-16 unit below 0x8000.
// The scripts with case among them are Latin (Basic, Latin-1, Extended-A, the
// Vietnamese letters of Extended-B and Extended Additional), Greek and Cyrillic;
// this covers those by the Unicode case tables and leaves every other character as
// it is. Written here because neither build has a Unicode library to hand (the
// Windows build is static and Debian packages none for it).

#include <string>

namespace pentilay {

// The full upper case of `unit` in UTF-8; may be more than one character (U+0149
// becomes U+02BC U+004E). A unit without an upper case comes back as it is.
std::string upper_case_utf8(char16_t unit);

// `character` in UTF-8 (a surrogate or a value beyond Unicode becomes U+FFFD).
std::string utf8_of(char32_t character);

} // namespace pentilay
