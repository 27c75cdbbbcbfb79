/*
 * Checks the texts that stand for values: durations, clock times, fixed decimals, speed factors,
 * buttons, found actions and search limits. Most tests are tables of an input and its exact text,
 * so a change of wording or rounding shows up as a failed row. The functions keep no state between
 * calls, and the rows can be extended in any order.
 */
#include "app/value_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

TEST(FormatDurationMs, ShowsEachNonZeroUnitJoinedBySpaces) {
    struct Row {
        std::uint64_t ms;
        const char* text;
    };
    // Units that are zero are left out, even between others: 3'600'001 ms is 1 h and 1 ms with no
    // minutes or seconds. Zero as a whole still needs a text, "0 ms". Hours are the largest unit
    // and keep growing, so 90'000'000 ms reads 25 h. The last row guards the arithmetic at the top
    // of the range.
    const Row rows[] = {
        {0, "0 ms"},
        {1, "1 ms"},
        {999, "999 ms"},
        {1000, "1 s"},
        {1500, "1 s 500 ms"},
        {60'000, "1 min"},
        {61'000, "1 min 1 s"},
        {3'600'000, "1 h"},
        {3'600'001, "1 h 1 ms"},
        {3'723'004, "1 h 2 min 3 s 4 ms"},
        {90'000'000, "25 h"},
        {std::numeric_limits<std::uint64_t>::max(), "5124095576030 h 25 min 51 s 615 ms"},
    };
    for (const Row& row : rows) EXPECT_EQ(format_duration_ms(row.ms), row.text) << row.ms;
}

TEST(FormatClock, PadsToTwoDigitsAndAddsMillisecondsOnlyWhenThereAreSome) {
    struct Row {
        std::uint64_t ms;
        const char* text;
    };
    // Two digits are a minimum, not a limit: 360'000'000 ms is 100 hours and takes three.
    // Milliseconds always have three digits when shown, so 5 becomes ".005".
    const Row rows[] = {
        {0, "00:00:00"},
        {5, "00:00:00.005"},
        {61'500, "00:01:01.500"},
        {3'600'000, "01:00:00"},
        {3'723'004, "01:02:03.004"},
        {360'000'000, "100:00:00"},
    };
    for (const Row& row : rows) EXPECT_EQ(format_clock(row.ms), row.text) << row.ms;
}

// "{:.0}" means no decimals here, not one significant digit: 85 must not read "9e+01".
TEST(FormatFixed, WritesExactlyTheAskedDecimalsRoundedToNearest) {
    struct Row {
        double value;
        int decimals;
        const char* text;
    };
    // A float widened to double brings its error along: 0.85f * 100.0 is slightly above 85 and
    // must still read "85".
    const Row rows[] = {
        {84.6, 0, "85"},
        {static_cast<double>(0.85f) * 100.0, 0, "85"},
        {100.0, 0, "100"},
        {0.4, 0, "0"},
        {12.5, 0, "12"}, // an exact tie goes to the even digit, as printf does
        {13.5, 0, "14"},
        {1.25, 2, "1.25"},
        {4.0, 2, "4.00"},
        {0.3, 2, "0.30"},
    };
    for (const Row& row : rows) EXPECT_EQ(format_fixed(row.value, row.decimals), row.text) << row.value;
}

TEST(FormatTimes, ShowsTheFactorWithTwoDecimals) {
    EXPECT_EQ(format_times(1.25), "\u00D7 1.25");
    EXPECT_EQ(format_times(0.25f), "\u00D7 0.25");
    EXPECT_EQ(format_times(4.0), "\u00D7 4.00");
}

TEST(LiteralFormat, DoublesEveryPercentSignAndKeepsTheRest) {
    // The result is meant to be used as a printf format, where "%%" prints one sign. Signs are
    // doubled one by one, without recognising pairs, so "100%%" gets four and prints as it was
    // written.
    const std::pair<const char*, const char*> rows[] = {
        {"", ""},
        {"85 %", "85 %%"},
        {"%d%s", "%%d%%s"},
        {"100%%", "100%%%%"},
        {"\u00D7 1.25", "\u00D7 1.25"},
    };
    for (const auto& [text, format] : rows) EXPECT_EQ(literal_format(text), format) << text;
}

TEST(ValueNames, NameEveryButtonAndEveryFoundAction) {
    const std::pair<MouseButton, const char*> buttons[] = {
        {MouseButton::Left, "Left"},          {MouseButton::Right, "Right"}, {MouseButton::Middle, "Middle"},
        {MouseButton::X1, "Back button"}, {MouseButton::X2, "Forward button"},
    };
    for (const auto& [button, name] : buttons) EXPECT_EQ(mouse_button_name(button), name);
    const std::pair<OnFound, const char*> found[] = {
        {OnFound::Nothing, "continue"},
        {OnFound::Move, "move the mouse there"},
        {OnFound::Click, "click on it"},
        {OnFound::DoubleClick, "double-click"},
        {OnFound::RightClick, "right-click"},
        {OnFound::Block, "play the actions inside"},
        {OnFound::ExitLoop, "leave the loop"},
    };
    for (const auto& [on_found, name] : found) EXPECT_EQ(on_found_name(on_found), name);
}

TEST(TimeoutText, ZeroIsASingleSearch) {
    // Zero gets its own wording instead of "max 0 ms"; other limits are written like durations.
    EXPECT_EQ(timeout_text(0), "searched once");
    EXPECT_EQ(timeout_text(1500), "max 1 s 500 ms");
    EXPECT_EQ(timeout_text(60'000), "max 1 min");
}

} // namespace
} // namespace pentilay
