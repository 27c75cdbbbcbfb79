#pragma once
// The texts that the action table, the status bar and the action forms show for an
// action's values: durations, clock times, speed factors, mouse buttons and what a wait
// does. Each returns a finished text; the translated ones follow the current language.
//
// Numbers are written in plain decimal without digit grouping, in every language.

#include "model/action.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pentilay {

// The parts "{} h", "{} min", "{} s" and "{} ms" that are not zero, joined by one space;
// "0 ms" for 0. 3,723,004 reads "1 h 2 min 3 s 4 ms", 60,000 reads "1 min". Not
// translated (the units read the same in every pack).
std::string format_duration_ms(std::uint64_t ms);

// "hh:mm:ss", then ".mmm" when the milliseconds are not 0: 61,500 reads "00:01:01.500",
// 3,600,000 reads "01:00:00". Hours go past 99 with more digits.
std::string format_clock(std::uint64_t ms);

// A printf-style format (as Dear ImGui's sliders and fields take) that shows `text` as
// it is: each '%' is doubled. "85 %" gives "85 %%".
std::string literal_format(std::string_view text);

// "× " and the factor with two decimals: 1.25 reads "× 1.25".
std::string format_times(double factor);

// `value` with exactly `decimals` digits after the point (none and no point for 0),
// rounded to nearest from its exact binary value, a tie to the even digit: 84.6 with 0
// decimals reads "85". What a "{:.0f}" format gives. `decimals` is 0 to 20.
std::string format_fixed(double value, int decimals);

// "Left", "Right", "Middle", "Back button" (X1) or "Forward button" (X2), translated.
std::string_view mouse_button_name(MouseButton button);

// How long an image or text wait searches: "searched once" (translated) for 0, else
// "max " and `format_duration_ms`.
std::string timeout_text(std::uint64_t ms);

// What a wait does at the found point, translated: "continue", "move the mouse there",
// "click on it", "double-click", "right-click", "play the actions inside", "leave the
// loop".
std::string_view on_found_name(OnFound on_found);

} // namespace pentilay
