/*
 * Makes the widgets' decisions as plain calculations that keep no state. What must last between
 * frames, such as an arrow's next due time, is held by the caller and passed back in.
 */
#include "app/widget_logic.h"

#include <algorithm>
#include <cmath>

namespace pentilay {

namespace {

// value / grid rounded to the nearest whole number, halves away from zero.
std::int64_t grid_steps(std::int64_t value, std::int64_t grid) {
    // Division truncates toward zero, so half the grid is added to the magnitude and the sign put
    // back: -7 on a grid of 5 gives -((7 + 2) / 5) = -1.
    return value >= 0 ? (value + grid / 2) / grid : -((-value + grid / 2) / grid);
}

// The generic key of a left or right Shift, Ctrl or left Alt.
std::uint16_t generic_key(std::uint16_t code) {
    switch (code) {
    case 160:
    case 161: return 16;
    case 162:
    case 163: return 17;
    case 164: return 18;
    default: return code;
    }
}

} // namespace

std::int64_t spin_step(std::int64_t value, int step, std::int64_t grid, std::int64_t minimum, std::int64_t maximum) {
    if (grid < 1) grid = 1;
    const std::int64_t moved = (step + grid_steps(value, grid)) * grid;
    // std::clamp needs its low bound not above its high one; with a maximum below the minimum, the
    // minimum wins.
    return std::clamp(moved, minimum, std::max(minimum, maximum));
}

float spin_step(float value, int step, float grid, float minimum, float maximum) {
    const float moved = (static_cast<float>(step) + std::round(value / grid)) * grid;
    return std::clamp(moved, minimum, std::max(minimum, maximum));
}

ArrowRepeat arrow_repeat(std::optional<double> due, bool pressed, double now) {
    if (!pressed) return {false, std::nullopt};
    if (!due) return {true, now + arrow_first_repeat};
    // Counted from now, not from the old due time, so a slow frame gives one step and no burst
    // afterwards.
    if (now >= *due) return {true, now + arrow_repeat_interval};
    return {false, due};
}

bool keys_equal_loose(std::uint16_t a, std::uint16_t b) {
    if (a == b) return true;
    // 160 and 161 share the generic 16 but are both sided codes, so they differ; 160 and 16 match.
    return generic_key(a) == generic_key(b) && (a < 160 || b < 160);
}

float ribbon_button_width(float label_width, bool has_dropdown) {
    return std::max(60.0f, label_width + 18 + (has_dropdown ? 12.0f : 0.0f));
}

float ribbon_group_padding(float content_height, float item_spacing) {
    if (content_height >= ribbon_button_height) return 0;
    const float space = ribbon_button_height - content_height - item_spacing;
    return std::max(0.0f, std::round(space * 32) / 32);
}

} // namespace pentilay
