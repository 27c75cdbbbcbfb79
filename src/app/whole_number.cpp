#include "app/whole_number.h"

#include <charconv>

namespace pentilay {

namespace {

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The whole of `text` as a number of type T; none when it is not only that number.
template <typename T> std::optional<T> read_all(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<std::int64_t> parse_signed_whole(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (!all_digits(digits)) return std::nullopt;
    // from_chars reads a leading "-" itself (the lowest value has no positive twin) but
    // not a "+".
    return read_all<std::int64_t>(text.front() == '+' ? digits : text);
}

std::optional<std::uint64_t> parse_unsigned_whole(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (!all_digits(text)) return std::nullopt;
    return read_all<std::uint64_t>(text);
}

std::string_view trim_ascii_space(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace pentilay
