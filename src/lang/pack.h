#pragma once
// A language pack: the translations of the program's English texts into one language,
// and the reader of its file format.
//
// A pack file is UTF-8 JSON holding one object with exactly one each of the keys "app"
// (must be "Pentilay"), "code", "name" and "texts" (an object of strings, English text
// to translation; a repeated text keeps its last translation). Other keys are ignored,
// any number of leading byte-order marks are skipped and only white space may follow
// the object. Pack files come from outside the program and are untrusted: anything
// else is not a pack.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pentilay {

struct Pack {
    std::string app;
    std::string code;
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
};

// The pack that `text` holds, or none when it is not a valid pack.
std::optional<Pack> parse_pack(std::string_view text);

// Whether `code` may name a language pack, and with it the file "<code>.json": 1 to 12
// ASCII letters, digits or "-", not "en", and not a reserved Windows device name (CON,
// PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 in any case), which would make the file name
// a device. Every code from outside (a pack, the saved settings) passes this check
// before it becomes part of a path.
bool is_valid_language_code(std::string_view code);

// True unless `code` is exactly "en".
bool is_not_english(std::string_view code);

} // namespace pentilay
