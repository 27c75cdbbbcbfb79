/*
 * Converts between the fractions that sound settings hold and the whole percentages and bar
 * positions shown for them. Each conversion that can leave its range is clamped, and NaN is caught
 * first because std::clamp would let it through.
 */
#include "app/sound_levels.h"

#include <algorithm>
#include <cmath>

namespace pentilay {

namespace {

// round(fraction x 100) as a whole percent; NaN counts as 0.
int percent_of(float fraction) {
    if (std::isnan(fraction)) return 0;
    // Limits infinities and huge values before lround, whose result must fit a long; callers then
    // narrow it to their own range.
    const float percent = std::clamp(fraction * 100.0f, -1e6f, 1e6f);
    return static_cast<int>(std::lround(percent));
}

} // namespace

int match_level_percent(float match_level) {
    return std::clamp(percent_of(match_level), match_percent_min, match_percent_max);
}

int match_percent_after_arrows(int percent, int steps) {
    // From 63 the nearest grid step is 13, so one up gives 70 and one down 60.
    const long grid = std::lround(static_cast<double>(percent) / match_percent_step);
    const long moved = (steps + grid) * match_percent_step;
    return static_cast<int>(std::clamp<long>(moved, match_percent_min, match_percent_max));
}

int level_percent(float level) { return std::clamp(percent_of(level), level_percent_min, level_percent_max); }

float fraction_from_percent(int percent) { return static_cast<float>(percent) / 100.0f; }

float level_bar_threshold_at(float pointer_x, float left, float width) {
    const float ratio = width > 0 ? (pointer_x - left) / width : 0.0f;
    const float held = std::isnan(ratio) ? 0.01f : std::clamp(ratio, 0.01f, 1.0f);
    return std::round(held * 100.0f) / 100.0f;
}

float level_bar_fill_width(float value, float bar_width) {
    const float held = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // A bar narrower than 2 gives 0 instead of a negative width.
    return held * std::max(bar_width - 2.0f, 0.0f);
}

bool level_bar_reached(float value, std::optional<float> threshold) { return threshold && value >= *threshold; }

std::uint64_t recorded_duration_ms(std::size_t frames) { return static_cast<std::uint64_t>(frames) * 10; }

} // namespace pentilay
