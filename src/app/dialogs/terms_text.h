#pragma once
// The terms of use as the terms window and the first-start screen lay them out.

#include <string_view>
#include <vector>

namespace pentilay {

// One paragraph: its first line, drawn as a heading, and the lines after it.
struct TermsParagraph {
    std::string_view heading;
    std::string_view body; // the lines after it, with their line breaks; may be empty
    friend bool operator==(const TermsParagraph&, const TermsParagraph&) = default;
};

// The terms in the current language: the translation of "@terms", or the English text
// when the language has none. Valid for the life of the process.
std::string_view current_terms();

// `text` split at every blank line ("\n\n"), each part into its heading and body.
// Views into `text`.
std::vector<TermsParagraph> split_terms(std::string_view text);

} // namespace pentilay
