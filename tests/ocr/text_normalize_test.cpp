#include "ocr/text_normalize.h"

#include "lang/utf8.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(NormalizeText, FoldsCaseSpacesAccentsAndApostrophes) {
    struct Row {
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {"Café", "cafe"},
        {"CAFE", "cafe"},
        {"Cafè", "cafe"},
        {"naïve", "naive"},
        {"ÀÉÎÕÜÇ", "aeiouc"},                 // upper case first, then the fold
        {"Ÿ", "y"},                           // U+0178 lowers to U+00FF, which folds
        {"l’été", "l'ete"},                   // right single quotation mark
        {"`quoted`", "'quoted'"},             // grave accent
        {"Save As", "saveas"},
        {"\t a\nb\v\f\rc d", "abcd"},
        {"a\u0085b\u00A0c\u1680d\u2000e\u200Af\u2028g\u2029h\u202Fi\u205Fj\u3000k", "abcdefghijk"},
        {"a\u180Eb\u200Bc", "a\u180Eb\u200Bc"}, // not White_Space: kept
        {"ñ", "ñ"},
        {"ÅÆØÝ", "åæøý"},                     // lowered, not folded
        {"İ", "i\u0307"},                      // full mapping: two characters
        {"ΣΑΣ", "σασ"},                       // no final-sigma rule
        {"ＡＢＣ", "ａｂｃ"},                  // full-width letters lower too
        {"\xFF" "A", "\uFFFD" "a"},           // a stray byte stands for U+FFFD
        {"", ""},
        {"   ", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(normalize_text(row.text), row.expected) << row.text;
}

TEST(CharsEqualAt, MatchesOnlyWhereTheWholeQueryFits) {
    const std::vector<char32_t> line = decode_utf8("saveas");
    struct Row {
        const char* query;
        std::size_t offset;
        bool expected;
    };
    const Row rows[] = {
        {"save", 0, true}, {"as", 4, true},  {"as", 5, false}, {"as", 6, false},
        {"as", 99, false}, {"", 6, true},    {"", 7, false},   {"saveasx", 0, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(chars_equal_at(line, decode_utf8(row.query), row.offset), row.expected)
            << row.query << " at " << row.offset;
    }
}

} // namespace
} // namespace pentilay
