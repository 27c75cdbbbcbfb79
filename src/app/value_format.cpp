/*
 * Turns action values into text. Durations and clock times are split with the same three
 * millisecond constants: the remainder of the larger unit, divided by the smaller one. Decimal
 * numbers go through to_chars, which ignores the locale, so the point stays a point in every
 * language. The translated words are looked up with tr at each call and nothing is kept here.
 */
#include "app/value_format.h"

#include "lang/tr.h"

#include <cassert>
#include <charconv>

namespace pentilay {

namespace {

constexpr std::uint64_t ms_per_second = 1000;
constexpr std::uint64_t ms_per_minute = 60 * ms_per_second;
constexpr std::uint64_t ms_per_hour = 60 * ms_per_minute;

// `value` in decimal, at least `width` digits with leading zeros.
void append_padded(std::string& out, std::uint64_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    // The test guards the unsigned subtraction: with three digits and a width of 2 it would wrap
    // to a huge count.
    if (digits.size() < width) out.append(width - digits.size(), '0');
    out += digits;
}

} // namespace

std::string format_duration_ms(std::uint64_t ms) {
    // Without this, no part below would apply and the text would be empty.
    if (ms == 0) return "0 ms";
    std::string out;
    const auto part = [&out](std::uint64_t value, std::string_view unit) {
        if (!out.empty()) out += ' ';
        out += std::to_string(value);
        out += ' ';
        out += unit;
    };
    if (ms >= ms_per_hour) part(ms / ms_per_hour, "h");
    // 3,723,004 % 3,600,000 leaves 123,004, and that / 60,000 gives 2 min. Each part tests its own
    // remainder, so a zero unit in the middle drops out: 3,601,000 reads "1 h 1 s".
    if (ms % ms_per_hour >= ms_per_minute) part(ms % ms_per_hour / ms_per_minute, "min");
    if (ms % ms_per_minute >= ms_per_second) part(ms % ms_per_minute / ms_per_second, "s");
    if (ms % ms_per_second != 0) part(ms % ms_per_second, "ms");
    return out;
}

std::string format_clock(std::uint64_t ms) {
    std::string out;
    append_padded(out, ms / ms_per_hour, 2);
    out += ':';
    append_padded(out, ms % ms_per_hour / ms_per_minute, 2);
    out += ':';
    append_padded(out, ms % ms_per_minute / ms_per_second, 2);
    if (ms % ms_per_second != 0) {
        out += '.';
        // Three digits keep the fraction's place value: 5 ms is ".005", not ".5".
        append_padded(out, ms % ms_per_second, 3);
    }
    return out;
}

std::string format_times(double factor) { return "\u00D7 " + format_fixed(factor, 2); }

std::string format_fixed(double value, int decimals) {
    // Room for any double in fixed notation (309 integer digits) and the decimals the
    // header allows.
    char buffer[360];
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // The longest result is a sign, 309 integer digits, the point and 20 decimals: 331 characters,
    // within the 360.
    assert(end.ec == std::errc{} && "format_fixed: at most 20 decimals");
    return std::string(buffer, end.ptr);
}

std::string literal_format(std::string_view text) {
    std::string format;
    for (const char c : text) {
        format.push_back(c);
        // A '%' byte never occurs inside a multi-byte UTF-8 character, so going byte by byte
        // leaves other text intact.
        if (c == '%') format.push_back('%');
    }
    return format;
}

std::string_view mouse_button_name(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return tr("Left");
    case MouseButton::Right: return tr("Right");
    case MouseButton::Middle: return tr("Middle");
    case MouseButton::X1: return tr("Back button");
    case MouseButton::X2: return tr("Forward button");
    }
    return tr("Left");
}

std::string timeout_text(std::uint64_t ms) {
    if (ms == 0) return std::string(tr("searched once"));
    return "max " + format_duration_ms(ms);
}

std::string_view on_found_name(OnFound on_found) {
    switch (on_found) {
    case OnFound::Nothing: return tr("continue");
    case OnFound::Move: return tr("move the mouse there");
    case OnFound::Click: return tr("click on it");
    case OnFound::DoubleClick: return tr("double-click");
    case OnFound::RightClick: return tr("right-click");
    case OnFound::Block: return tr("play the actions inside");
    case OnFound::ExitLoop: return tr("leave the loop");
    }
    return tr("continue");
}

} // namespace pentilay
