#pragma once
// The terms of use in English. Packs translate them under the symbolic key "@terms":
// when `tr(terms_key)` comes back unchanged, no translation exists and this text is
// shown instead. Paragraphs are separated by a blank line; the first line of each is
// its heading (the first heading is the title), the lines after it its text.

#include <string_view>

namespace pentilay {

inline constexpr std::string_view terms_key = "@terms";

inline constexpr std::string_view english_terms =
    "Pentilay terms of use\n"
    "By using Pentilay you accept these terms.\n"
    "\n"
    "No warranty\n"
    "Pentilay is provided as is, without warranty of any kind. Its authors are not liable for any damage "
    "or loss that comes from using it.\n"
    "\n"
    "Macros act with your rights\n"
    "A macro can click, type, start programs and change files just as you "
    "can. Only run macros that you made yourself or that come from someone you trust, and check what a "
    "macro does before you start it.\n"
    "\n"
    "Your responsibility\n"
    "You are responsible for how you use Pentilay. Follow the rules of the programs, games and websites "
    "you automate.\n"
    "\n"
    "Your data\n"
    "Pentilay collects no data about you. The only thing it sends over the internet is the update check, "
    "which asks the Pentilay website whether a newer version exists. Your macros and settings stay on "
    "your computer.";

} // namespace pentilay
