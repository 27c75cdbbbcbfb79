#pragma once
// What the Sound form decides about its numbers: the percentages its two threshold
// spins show and store, where a click on the live bar puts the threshold, how much of
// the bar is filled and in which colour, and the recorder's elapsed time.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pentilay {

// --- "Continue the macro when it matches at least" ---------------------------------
inline constexpr int match_percent_min = 10;
inline constexpr int match_percent_max = 100;
inline constexpr int match_percent_step = 5;

// round(match_level x 100), held to 10 to 100.
int match_level_percent(float match_level);
// After `steps` arrow presses (negative: down) from `percent`: the value rounded to
// the 5 grid first, then moved, held to 10 to 100. 62 and one up give 65.
int match_percent_after_arrows(int percent, int steps);

// --- "Continue the macro when the sound goes above" --------------------------------
inline constexpr int level_percent_min = 1;
inline constexpr int level_percent_max = 100;

// round(level x 100), held to 1 to 100. Showing it changes nothing: a stored 0.004
// shows 1 % and stays 0.004 until the spin is changed.
int level_percent(float level);

// What either spin stores once the user changed it: percent / 100.
float fraction_from_percent(int percent);

// --- The live bar ---------------------------------------------------------------------

// The threshold a click at `pointer_x` sets on a bar starting at `left`:
// (pointer_x - left) / width held to 0.01 to 1 and rounded to a multiple of 0.01, so a
// click at the very left edge gives 0.01, never 0.
float level_bar_threshold_at(float pointer_x, float left, float width);

// The filled width for a live value: clamp(value, 0, 1) x (bar width - 2); the fill is
// drawn only when wider than half a pixel.
float level_bar_fill_width(float value, float bar_width);

// Whether the fill is drawn in the "reached" green: the value is at or above the
// threshold. Never without a threshold (the recording bar).
bool level_bar_reached(float value, std::optional<float> threshold);

// --- The recorder ---------------------------------------------------------------------

// The recorded time of `frames` analysis frames (10 ms each), for the Stop button.
std::uint64_t recorded_duration_ms(std::size_t frames);

} // namespace pentilay
