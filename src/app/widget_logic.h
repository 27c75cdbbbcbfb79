#pragma once
// What the own widgets decide, apart from their drawing (widgets.h draws).

#include <cstdint>
#include <optional>

namespace pentilay {

// An arrow step of a spin box on its grid q:
// clamp((step + round(value / q)) x q, minimum, maximum), halves away from zero, so a
// value off the grid first lands on it.
std::int64_t spin_step(std::int64_t value, int step, std::int64_t grid, std::int64_t minimum, std::int64_t maximum);
float spin_step(float value, int step, float grid, float minimum, float maximum);

// A held spin arrow: it steps at the press, again 0.4 s later, then every 0.06 s, at
// most once per frame.
inline constexpr double arrow_first_repeat = 0.4;
inline constexpr double arrow_repeat_interval = 0.06;

struct ArrowRepeat {
    bool step = false;
    std::optional<double> next_due; // seconds of Dear ImGui's clock; none: not held
};
// One frame of an arrow half: `due` is what the last frame scheduled (none: it was
// not pressed then).
ArrowRepeat arrow_repeat(std::optional<double> due, bool pressed, double now);

// True when the virtual-key codes name the same key, a left or right Shift, Ctrl or
// Alt (160 to 164) also matching its generic code (16 to 18) but not its other hand.
// The right Alt (165) matches only itself.
bool keys_equal_loose(std::uint16_t a, std::uint16_t b);

// max(60, label width + 18, plus 12 with a dropdown arrow).
float ribbon_button_width(float label_width, bool has_dropdown);

inline constexpr float ribbon_button_height = 66;

// The space that lines a ribbon group's caption up with the 66-high buttons when its
// content is lower: 66 - content - the vertical item spacing, to 1/32 point.
float ribbon_group_padding(float content_height, float item_spacing);

} // namespace pentilay
