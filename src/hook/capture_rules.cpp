#include "hook/capture_rules.h"

#include <algorithm>
#include <chrono>

namespace pentilay {

std::int32_t wheel_notches(std::int16_t delta) {
    if (delta >= 120 || delta <= -120) return delta / 120;
    return (delta > 0) - (delta < 0);
}

std::int32_t split_share(std::size_t k, std::size_t m, std::int32_t total) {
    const auto whole = static_cast<std::int64_t>(total);
    const auto parts = static_cast<std::int64_t>(m);
    const auto index = static_cast<std::int64_t>(k);
    return static_cast<std::int32_t>(whole * (index + 1) / parts - whole * index / parts);
}

bool less_than_a_second_since(Instant now, Instant instant) { return instant > now - std::chrono::seconds(1); }

void take_recent_moves(std::deque<Instant>& move_times, Instant now, std::vector<Instant>& out) {
    out.clear();
    for (const Instant instant : move_times) {
        if (less_than_a_second_since(now, instant)) out.push_back(instant);
    }
    move_times.clear();
}

void settle_motion_instants(std::optional<Instant>& last_relative_time, Instant now, std::vector<Instant>& out) {
    if (out.empty()) {
        out.push_back(last_relative_time && less_than_a_second_since(now, *last_relative_time) ? *last_relative_time
                                                                                               : now);
    }
    last_relative_time = out.back();
}

void append_relative_motion(std::vector<InputEvent>& events, Instant time, std::int32_t dx, std::int32_t dy) {
    if (!events.empty()) {
        InputEvent& last = events.back();
        if (last.kind == InputKind::RelativeMove && last.time <= time && time - last.time < std::chrono::milliseconds(1)) {
            last.x += dx;
            last.y += dy;
            return;
        }
    }
    events.push_back({time, InputKind::RelativeMove, MouseButton::Left, 0, dx, dy});
}

void capture_press(std::vector<VirtualKey>& held, std::vector<VirtualKey>& seen, VirtualKey key) {
    if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    if (std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
}

bool capture_release(std::vector<VirtualKey>& held, const std::vector<VirtualKey>& seen, VirtualKey key) {
    const auto removed = std::erase(held, key);
    return removed > 0 && held.empty() && !seen.empty();
}

} // namespace pentilay
