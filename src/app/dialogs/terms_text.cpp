/*
 * Picks the terms of use for the current language and cuts them into headed paragraphs as views,
 * copying no text.
 */
#include "app/dialogs/terms_text.h"

#include "lang/terms.h"
#include "lang/tr.h"

namespace pentilay {

std::string_view current_terms() {
    const std::string_view translated = tr(terms_key);
    // Getting the key itself back counts as having no translation.
    return translated == terms_key ? english_terms : translated;
}

// "A\nB\nC\n\nD" gives A with the body "B\nC", then D with an empty body. Empty text still gives
// one paragraph, with both views empty.
std::vector<TermsParagraph> split_terms(std::string_view text) {
    std::vector<TermsParagraph> paragraphs;
    constexpr std::string_view blank_line = "\n\n";
    while (true) {
        const std::size_t end = text.find(blank_line);
        const std::string_view paragraph = text.substr(0, end);
        const std::size_t line_end = paragraph.find('\n');
        TermsParagraph split{paragraph.substr(0, line_end), {}};
        if (line_end != std::string_view::npos) split.body = paragraph.substr(line_end + 1);
        paragraphs.push_back(split);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + blank_line.size());
    }
    return paragraphs;
}

} // namespace pentilay
