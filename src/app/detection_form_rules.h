#pragma once
// What the Image, FindText and Sound forms decide apart from drawing: the "If found"
// choices each form offers and the extra row a value outside them gets, when the click
// spot shows, the spread that ticking "Random" starts from, the time limit's spin, and
// when "Test now" may start.

#include "model/action.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pentilay {

// --- "If found" -------------------------------------------------------------------------

struct FoundOption {
    OnFound value = OnFound::Nothing;
    std::string_view label; // English; translated where it is shown
};

enum class FoundTable : std::uint8_t {
    Image,      // Click, Move, Block ("Play another macro"), ExitLoop
    Text,       // Click, DoubleClick, RightClick, Move, Nothing
    OtherImage, // Click, Move, Nothing ("Do nothing")
};
std::span<const FoundOption> found_options(FoundTable table);

// The label of the first row with that value in the additional-image table, else in the
// text table, else "Do nothing" (English).
std::string_view option_label(OnFound value);

// The rows of the radio list in order: the table's rows and, when `value` equals none of
// them (a DoubleClick Image read from a file), one more row with option_label(value).
std::vector<FoundOption> found_rows_shown(FoundTable table, OnFound value);

// The offset spins and their heading follow only the values that act at the point:
// Move, Click, DoubleClick and RightClick.
bool found_acts_at_point(OnFound value);

// --- The click spot -----------------------------------------------------------------------

// The spin range of x and y: -5000 to 5000 as an offset, 0 to 5000 as a random spread.
inline constexpr std::int32_t offset_limit = 5000;
std::int32_t offset_minimum(bool random);

// The spread "Random" starts from for a picture of that size: (max(1, w / 3),
// max(1, h / 3)), in whole pixels.
Point default_random_spread(std::uint32_t w, std::uint32_t h);

// "Random" just ticked: an offset of (0, 0) becomes the default spread; any other
// offset its absolute values.
Point offset_when_random_ticked(Point offset, Point default_spread);

// --- Time limit ("Give up after") -------------------------------------------------------------

inline constexpr std::int64_t timeout_minimum_ms = 100;
inline constexpr std::int64_t timeout_maximum_ms = 3'600'000;
inline constexpr std::int64_t timeout_grid_ms = 500;
inline constexpr std::uint64_t timeout_ticked_ms = 5000;

// The limit after its box was clicked: 5000 ms when it became ticked, 0 when cleared.
std::uint64_t timeout_after_toggle(bool ticked);

// --- "Go to action no." --------------------------------------------------------------------------

inline constexpr std::int64_t goto_minimum = 1;
inline constexpr std::int64_t goto_maximum = 100'000;

// --- "Test now" ---------------------------------------------------------------------------------

// Enabled while no test runs and the text is not only white space (the text is then
// searched as typed, untrimmed).
bool text_test_enabled(bool busy, std::string_view text);

} // namespace pentilay
