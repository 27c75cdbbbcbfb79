#pragma once
// Whole numbers read from what the user typed, and 64-bit sums that stop at the top
// instead of wrapping (a duration of "a huge number of hours" is the longest one, not a
// short one).

#include <cstdint>
#include <optional>
#include <string_view>

namespace pentilay {

// An optional "+" or "-" and at least one decimal digit, nothing else (no spaces), that
// fits 64 signed bits.
std::optional<std::int64_t> parse_signed_whole(std::string_view text);
// An optional "+" and at least one decimal digit, nothing else, that fits 64 unsigned
// bits.
std::optional<std::uint64_t> parse_unsigned_whole(std::string_view text);

// `text` without spaces, tabs and line breaks at either end.
std::string_view trim_ascii_space(std::string_view text);

inline constexpr std::uint64_t saturated_u64 = UINT64_MAX;

constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > saturated_u64 - b ? saturated_u64 : a + b;
}
constexpr std::uint64_t saturating_multiply(std::uint64_t a, std::uint64_t b) {
    return a != 0 && b > saturated_u64 / a ? saturated_u64 : a * b;
}

} // namespace pentilay
