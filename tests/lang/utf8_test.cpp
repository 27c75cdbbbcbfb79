/*
 * Checks decoding, encoding, validating, repairing, counting and cutting of UTF-8. The tests share
 * one rule for bad input: the longest start of a valid sequence counts as one invalid part, and a
 * byte that cannot start or continue anything is a part by itself. The functions must agree on
 * where these parts end, since a length or prefix counted one way would not match text repaired
 * another way. The same difficult inputs therefore come back in several tables.
 */
#include "lang/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pentilay {
namespace {

// The UTF-8 form of U+FFFD, the replacement character.
constexpr std::string_view fffd = "\xEF\xBF\xBD";

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(ReplaceInvalidUtf8, KeepsValidTextAndReplacesEachMaximalInvalidPart) {
    struct Row {
        const char* why;
        std::string_view input;
        std::string expected;
    };
    // E2 82 is a proper start of a three-byte character, so it becomes one replacement. E0 must be
    // followed by A0 to BF, so in E0 80 80 the lead byte stands alone and the two others are
    // stray: three replacements. ED A0 80 and F4 90 80 80 break up in the same way.
    const Row rows[] = {
        {"valid text", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"stray continuation", "a\x80z", "a" + std::string(fffd) + "z"},
        {"overlong two bytes", "\xC0\x80", repeated(fffd, 2)},
        {"overlong three bytes", "\xE0\x80\x80", repeated(fffd, 3)},
        {"surrogate", "\xED\xA0\x80", repeated(fffd, 3)},
        {"above U+10FFFF", "\xF4\x90\x80\x80", repeated(fffd, 4)},
        {"cut at the end", "x\xE2\x82", "x" + std::string(fffd)},
        {"cut before ASCII", "\xF0\x9F\x98z", std::string(fffd) + "z"},
        {"NUL is valid", std::string_view("\0", 1), std::string(1, '\0')},
    };
    for (const Row& row : rows) EXPECT_EQ(replace_invalid_utf8(row.input), row.expected) << row.why;
}

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
    struct Row {
        std::string bytes;
        bool valid;
    };
    // Validity is stricter than having the right number of continuation bytes: overlong forms,
    // surrogates and values above U+10FFFF have them and still fail.
    const Row rows[] = {
        {"", true},
        {"plain ASCII", true},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true}, // é, €, an emoji
        {"\xEF\xBB\xBF{}", true},                                   // a byte order mark
        {"\xC3", false},                                            // cut short
        {"\xC0\xAF", false},                                        // overlong "/"
        {"\xE0\x80\xAF", false},                                    // overlong, three bytes
        {"\xED\xA0\x80", false},                                    // a surrogate
        {"\xF4\x90\x80\x80", false},                                // above U+10FFFF
        {"\x80", false},                                            // a lone continuation byte
        {"\xFF", false},
        {"ok\xE2\x82", false},
    };
    // PrintToString escapes the bytes, so a failure message does not carry broken UTF-8.
    for (const Row& row : rows) EXPECT_EQ(is_valid_utf8(row.bytes), row.valid) << ::testing::PrintToString(row.bytes);
}

// The decoder every text reader shares: each invalid subpart is one U+FFFD, so a
// character after a cut sequence is not swallowed.
TEST(DecodeUtf8, GivesEachCharacterAndOneReplacementPerInvalidSubpart) {
    struct Row {
        const char* why;
        std::string_view input;
        std::vector<char32_t> expected;
    };
    // "\xC3" and "a" are separate literals because "a" is a hex digit and would otherwise join the
    // escape; "z" is not one and can follow directly.
    const Row rows[] = {
        {"empty", "", {}},
        {"one to four bytes", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {U'a', 0xE9, 0x4E2D, 0x1F600}},
        {"cut at the end", "\xC3", {0xFFFD}},
        {"cut three-byte sequence", "\xE2\x82", {0xFFFD}},
        {"lead byte without continuation", "\xC3" "a", {0xFFFD, U'a'}},
        {"cut before ASCII", "\xF0\x9F\x98z", {0xFFFD, U'z'}},
        {"stray continuation", "\x80z", {0xFFFD, U'z'}},
        {"overlong", "\xC0\x80", {0xFFFD, 0xFFFD}},
        {"overlong three bytes", "\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"surrogate", "\xED\xA0\x80x", {0xFFFD, 0xFFFD, 0xFFFD, U'x'}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"NUL", std::string_view("\0", 1), {0}},
    };
    for (const Row& row : rows) EXPECT_EQ(decode_utf8(row.input), row.expected) << row.why;
}

TEST(AppendUtf8, EncodesEveryCharacterAndReplacesWhatIsNone) {
    struct Row {
        char32_t code;
        std::string expected;
    };
    // D800 is a surrogate and 110000 is one past the last code point, so neither has an encoding
    // and both become U+FFFD.
    const Row rows[] = {
        {U'A', "A"},          {0x00E9, "\xC3\xA9"},         {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"}, {0xD800, std::string(fffd)}, {0x110000, std::string(fffd)},
    };
    for (const Row& row : rows) EXPECT_EQ(utf8_of(row.code), row.expected) << std::hex << static_cast<std::uint32_t>(row.code);
}

TEST(Utf8Length, CountsCodePointsAndEachInvalidPartOnce) {
    struct Row {
        const char* why;
        std::string_view text;
        std::size_t length;
    };
    const Row rows[] = {
        {"empty", "", 0},
        {"ASCII", "abc", 3},
        {"two, three and four bytes", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", 3},
        {"stray continuation", "a\x80z", 3},
        {"overlong counts per byte, as its replacement does", "\xC0\x80", 2},
        {"cut at the end", "x\xE2\x82", 2},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(utf8_length(row.text), row.length) << row.why;
        // The count must be the same before and after repair: "x" with a cut E2 82 counts 2, and
        // so does "x" with one U+FFFD.
        EXPECT_EQ(utf8_length(row.text), utf8_length(replace_invalid_utf8(row.text))) << row.why;
    }
}

TEST(Utf8PrefixSize, NeverSplitsASequence) {
    struct Row {
        std::string_view text;
        std::size_t count;
        std::string_view prefix;
    };
    // The count is in characters and the result in bytes: one character of "été" gives 2 bytes. A
    // stray 80 counts as a character, so two characters of the Chinese row take 3 + 1 = 4 bytes. A
    // count beyond the end gives the whole text.
    const Row rows[] = {
        {"abc", 2, "ab"},
        {"abc", 0, ""},
        {"abc", 9, "abc"},
        {"\xC3\xA9t\xC3\xA9", 1, "\xC3\xA9"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},
        {"\xE4\xB8\xAD\x80\xE4\xB8\xAD", 2, "\xE4\xB8\xAD\x80"},
    };
    for (const Row& row : rows) EXPECT_EQ(row.text.substr(0, utf8_prefix_size(row.text, row.count)), row.prefix);
}

} // namespace
} // namespace pentilay
