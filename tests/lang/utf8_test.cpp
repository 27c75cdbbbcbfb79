#include "lang/utf8.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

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

} // namespace
} // namespace pentilay
