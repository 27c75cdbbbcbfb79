#include "ocr/text_normalize.h"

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

TEST(CollectChars, DecodesUtf8AndReplacesEachInvalidByte) {
    struct Row {
        const char* text;
        std::vector<char32_t> expected;
    };
    const Row rows[] = {
        {"aé€😀", {U'a', 0xE9, 0x20AC, 0x1F600}},
        {"\xC3", {0xFFFD}},                             // truncated
        {"\xC3" "a", {0xFFFD, U'a'}},                   // lead byte without continuation
        {"\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},     // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},     // surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}}, // above U+10FFFF
        {"\x80z", {0xFFFD, U'z'}},
    };
    for (const Row& row : rows) EXPECT_EQ(collect_chars(row.text), row.expected) << row.text;
}

TEST(CharsEqualAt, MatchesOnlyWhereTheWholeQueryFits) {
    const std::vector<char32_t> line = collect_chars("saveas");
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
        EXPECT_EQ(chars_equal_at(line, collect_chars(row.query), row.offset), row.expected)
            << row.query << " at " << row.offset;
    }
}

} // namespace
} // namespace pentilay
