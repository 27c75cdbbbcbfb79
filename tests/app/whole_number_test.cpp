/*
 * Checks strict parsing of whole numbers, trimming of blanks, and arithmetic that stops at the
 * largest value instead of wrapping. Parsing does not trim, so text with blanks around it has to
 * go through trim_ascii_space first.
 */
#include "app/whole_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

constexpr std::int64_t i64_min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t i64_max = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

TEST(ParseWhole, AcceptsAnOptionalSignAndDigitsOnly) {
    struct Row {
        const char* text;
        std::optional<std::int64_t> as_signed;
        std::optional<std::uint64_t> as_unsigned;
    };
    // The same text goes through both parsers. Leading zeros stay decimal, and a number out of
    // range gives no value rather than the nearest bound: 9223372036854775808 is one above
    // i64_max, so only the unsigned parser takes it.
    const Row rows[] = {
        {"0", 0, 0},
        {"42", 42, 42},
        {"+42", 42, 42},
        {"-42", -42, std::nullopt},
        {"007", 7, 7},
        {"", std::nullopt, std::nullopt},
        {"+", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"+-1", std::nullopt, std::nullopt},
        {"--1", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"9223372036854775807", i64_max, 9223372036854775807ULL},
        {"-9223372036854775808", i64_min, std::nullopt},
        {"9223372036854775808", std::nullopt, 9223372036854775808ULL},
        {"18446744073709551615", std::nullopt, u64_max},
        {"18446744073709551616", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(parse_signed_whole(row.text), row.as_signed) << row.text;
        EXPECT_EQ(parse_unsigned_whole(row.text), row.as_unsigned) << row.text;
    }
}

TEST(TrimAsciiSpace, RemovesSpacesTabsAndLineBreaksAtBothEnds) {
    EXPECT_EQ(trim_ascii_space("  a b \t\r\n"), "a b");
    EXPECT_EQ(trim_ascii_space(" \t "), "");
    EXPECT_EQ(trim_ascii_space(""), "");
    EXPECT_EQ(trim_ascii_space("x"), "x");
}

TEST(Saturating, StopsAtTheLargestValue) {
    EXPECT_EQ(saturating_add(u64_max - 1, 1), u64_max);
    EXPECT_EQ(saturating_add(u64_max, 1), u64_max);
    // The largest value is odd, so half of it, rounded down, times 2 is one less and still fits.
    // One more in the first factor gives 2^64, which overflows and is held at the limit.
    EXPECT_EQ(saturating_multiply(u64_max / 2, 2), u64_max - 1);
    EXPECT_EQ(saturating_multiply(u64_max / 2 + 1, 2), u64_max);
    EXPECT_EQ(saturating_multiply(0, u64_max), 0u);
}

} // namespace
} // namespace pentilay
