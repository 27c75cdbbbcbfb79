#include "app/text_scripts.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(ContainsCjkTest, FindsEachRangeAndNothingOutsideThem) {
    struct Row {
        const char* text;
        bool cjk;
    };
    const Row rows[] = {
        {"", false},
        {"Only Latin letters, digits 123 and punctuation!", false},
        {"Grüße, Привет, Ελλάδα, مرحبا", false},
        {"● ▶ ■ ♪ ⏎ ✔ ✖ ⚠ ← ≈ — … ±", false}, // symbols the window draws
        {"\xE1\x84\x80", true},                 // U+1100, the first Hangul Jamo
        {"\xE1\x87\xBF", true},                 // U+11FF, the last
        {"\xE1\x88\x80", false},                // U+1200, Ethiopic
        {"\xE2\xBA\x80", true},                 // U+2E80, the first CJK radical
        {"\xE2\xBA\x7F", false},                // a broken sequence, not U+2E80
        {"Macro ひらがな", true},               // kana
        {"漢字", true},
        {"\xE9\xBF\xBF", true},  // U+9FFF
        {"\xEA\x80\x80", false}, // U+A000, Yi
        {"한국어", true},         // Hangul syllables
        {"\xED\x9E\xAF", true},  // U+D7AF
        {"\xED\x9E\xB0", false}, // U+D7B0
        {"\xEF\xA4\x80", true},  // U+F900, a compatibility ideograph
        {"\xEF\xBC\xA1", true},  // U+FF21, a full-width Latin letter
        {"\xEF\xBF\xAF", true},  // U+FFEF
        {"\xEF\xBF\xB0", false}, // U+FFF0
        {"\xE0\xA0\x80", false}, // U+0800
        {"\xF0\x9F\x98\x80", false}, // an emoji outside the ranges
        {"\xE6\xBC", false},         // cut short
    };
    for (const Row& row : rows) EXPECT_EQ(contains_cjk(row.text), row.cjk) << row.text;
}

} // namespace
} // namespace pentilay
