#include "hook/recording.h"

#include "keys/key_codes.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace pentilay {

namespace {

// A pause longer than this becomes a Wait; shorter ones add up.
constexpr std::uint64_t kLongestSilentGapMs = 4;
// A press and release closer than this (and without a drag) is one click.
constexpr std::uint64_t kClickLimitMs = 300;
// Cursor moves closer than this in time belong to one path.
constexpr std::uint64_t kPathGapLimitMs = 300;
// How far (on each axis) the cursor may drift during a click and still be a click.
constexpr std::int64_t kClickJitterPx = 4;
// How much relative motion a click may carry.
constexpr std::int64_t kClickRelativeMotion = 4;
// The locked-cursor test: at least this many moves, and 40 % of them within 2 px of
// the most frequent spot.
constexpr std::size_t kLockedCursorMinMoves = 10;
constexpr std::int64_t kLockedSpotPx = 2;
// Points of a path within this distance of the locked spot keep the relative motion.
constexpr std::int64_t kLockedPathPx = 60;

std::uint32_t clamp_u32(std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

bool near(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t distance) {
    return std::llabs(ax - bx) <= distance && std::llabs(ay - by) <= distance;
}

bool is_motion(InputKind kind) { return kind == InputKind::MouseMove || kind == InputKind::RelativeMove; }

// The spot a game holds the cursor on, when most moves sit there.
struct LockedCursor {
    bool locked = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

LockedCursor find_locked_cursor(std::span<const InputEvent> events) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::size_t> counts; // ordered: ties go to the smallest x, y
    std::size_t moves = 0;
    for (const InputEvent& event : events) {
        if (event.kind != InputKind::MouseMove) continue;
        ++counts[{event.x, event.y}];
        ++moves;
    }
    if (moves < kLockedCursorMinMoves) return {};
    auto most = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->second > most->second) most = it;
    }
    const auto [spot_x, spot_y] = most->first;
    std::size_t close = 0;
    for (const auto& [position, count] : counts) {
        if (near(position.first, position.second, spot_x, spot_y, kLockedSpotPx)) close += count;
    }
    return {close * 10 >= moves * 4, spot_x, spot_y};
}

// Step 4 and 5 of a stop: what the user did not mean to record.
void trim_end(std::vector<InputEvent>& events, StopFrom end) {
    if (end == StopFrom::Window) {
        const auto last_press = std::find_if(events.rbegin(), events.rend(),
                                             [](const InputEvent& e) { return e.kind == InputKind::ButtonDown; });
        if (last_press != events.rend()) events.erase(std::prev(last_press.base()), events.end());
    }
    while (!events.empty()) {
        const InputEvent& last = events.back();
        const bool held_modifier = last.kind == InputKind::KeyDown && is_modifier_key(last.vk);
        const bool trailing_move = end == StopFrom::Window && is_motion(last.kind);
        if (!held_modifier && !trailing_move) break;
        events.pop_back();
    }
}

class Converter {
public:
    Converter(std::span<const InputEvent> events, Instant origin)
        : events_(events), origin_(origin), locked_(find_locked_cursor(events)) {
        const auto first = std::find_if(events.begin(), events.end(), [](const InputEvent& e) {
            return e.kind == InputKind::ButtonDown || e.kind == InputKind::ButtonUp || e.kind == InputKind::MouseMove;
        });
        if (first != events.end()) cursor_ = {first->x, first->y};
    }

    ActionList run() {
        std::size_t i = 0;
        while (i < events_.size()) {
            add_gap(events_[i].time);
            i = convert_at(i);
        }
        return std::move(actions_);
    }

private:
    std::uint64_t ms(Instant time) const { return ms_since(origin_, time); }
    std::uint64_t between(Instant a, Instant b) const { return ms_between(origin_, a, b); }

    void add_gap(Instant time) {
        const std::uint64_t at = ms(time);
        const std::uint64_t gap = at > timeline_ ? at - timeline_ : 0;
        if (gap <= kLongestSilentGapMs) return;
        actions_.push_back({Action::Wait{gap, 0}});
        timeline_ = at;
    }

    // Converts the event at `i`; answers the position of the first event not consumed.
    std::size_t convert_at(std::size_t i) {
        const InputEvent& event = events_[i];
        switch (event.kind) {
        case InputKind::KeyDown: {
            if (i + 1 < events_.size() && events_[i + 1].kind == InputKind::KeyUp && events_[i + 1].vk == event.vk) {
                const std::uint64_t hold = between(event.time, events_[i + 1].time);
                actions_.push_back({Action::Key{{event.vk}, KeyMode::Tap, clamp_u32(hold)}});
                timeline_ += hold;
                return i + 2;
            }
            actions_.push_back({Action::Key{{event.vk}, KeyMode::Press, 0}});
            return i + 1;
        }
        case InputKind::KeyUp: actions_.push_back({Action::Key{{event.vk}, KeyMode::Release, 0}}); return i + 1;
        case InputKind::ButtonDown: return convert_press(i);
        case InputKind::ButtonUp:
            actions_.push_back({Action::Click{event.button, ClickMode::Release, Point{event.x, event.y}, 0}});
            cursor_ = {event.x, event.y};
            return i + 1;
        case InputKind::Wheel: actions_.push_back({Action::Scroll{event.x}}); return i + 1;
        case InputKind::MouseMove:
        case InputKind::RelativeMove: return convert_path(i);
        }
        return i + 1;
    }

    // A press and its release close by in time and space are one click; otherwise the
    // press stands alone (a drag, or a long hold).
    std::size_t convert_press(std::size_t i) {
        const InputEvent& press = events_[i];
        std::size_t next = i + 1;
        std::int64_t relative_motion = 0;
        while (next < events_.size()) {
            const InputEvent& e = events_[next];
            if (e.kind == InputKind::MouseMove && near(e.x, e.y, press.x, press.y, kClickJitterPx)) {
                ++next;
            } else if (e.kind == InputKind::RelativeMove &&
                       relative_motion + std::llabs(e.x) + std::llabs(e.y) <= kClickRelativeMotion) {
                relative_motion += std::llabs(e.x) + std::llabs(e.y);
                ++next;
            } else {
                break;
            }
        }
        if (next < events_.size()) {
            const InputEvent& release = events_[next];
            const std::uint64_t hold = between(press.time, release.time);
            if (release.kind == InputKind::ButtonUp && release.button == press.button &&
                near(release.x, release.y, press.x, press.y, kClickJitterPx) && hold < kClickLimitMs) {
                actions_.push_back({Action::Click{press.button, ClickMode::Click, Point{press.x, press.y},
                                                  clamp_u32(hold)}});
                cursor_ = {release.x, release.y};
                timeline_ += hold;
                return next + 1;
            }
        }
        actions_.push_back({Action::Click{press.button, ClickMode::Press, Point{press.x, press.y}, 0}});
        cursor_ = {press.x, press.y};
        return i + 1;
    }

    std::size_t convert_path(std::size_t i) {
        const Instant start = events_[i].time;
        Action::Path path;
        std::size_t next = i;
        while (next < events_.size() && is_motion(events_[next].kind) &&
               (next == i || between(events_[next - 1].time, events_[next].time) < kPathGapLimitMs)) {
            const InputEvent& e = events_[next];
            const PathPoint entry{e.x, e.y, clamp_u32(between(start, e.time))};
            (e.kind == InputKind::MouseMove ? path.points : path.rel).push_back(entry);
            ++next;
        }
        if (path.points.empty()) path.points.push_back({cursor_.x, cursor_.y, 0});
        if (!keeps_relative_motion(path)) path.rel.clear();
        cursor_ = {path.points.back().x, path.points.back().y};
        std::uint32_t length = path.points.back().t;
        if (!path.rel.empty()) length = std::max(length, path.rel.back().t);
        timeline_ += length;
        actions_.push_back({std::move(path)});
        return next;
    }

    // The relative motion is replayed instead of the points only where the cursor
    // itself moved much less than the mouse did (a game that holds the cursor).
    bool keeps_relative_motion(const Action::Path& path) const {
        std::int64_t motion = 0;
        for (const PathPoint& entry : path.rel) motion += std::llabs(entry.x) + std::llabs(entry.y);
        if (motion == 0) return false;
        const bool near_locked_spot =
            std::all_of(path.points.begin(), path.points.end(), [&](const PathPoint& point) {
                return near(point.x, point.y, locked_.x, locked_.y, kLockedPathPx);
            });
        if (locked_.locked && near_locked_spot) return true;
        std::vector<std::int32_t> xs;
        std::vector<std::int32_t> ys;
        for (const PathPoint& point : path.points) {
            xs.push_back(point.x);
            ys.push_back(point.y);
        }
        const std::int64_t spread = std::max(value_range(xs), value_range(ys));
        return spread < 3 || 4 * spread < motion;
    }

    std::span<const InputEvent> events_;
    Instant origin_;
    LockedCursor locked_;
    Point cursor_;
    std::uint64_t timeline_ = 0;
    ActionList actions_;
};

} // namespace

std::uint64_t ms_since(Instant origin, Instant time) {
    if (time <= origin) return 0;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(time - origin).count();
    return (static_cast<std::uint64_t>(us) + 500) / 1000;
}

std::uint64_t ms_between(Instant origin, Instant a, Instant b) {
    const std::uint64_t from = ms_since(origin, a);
    const std::uint64_t to = ms_since(origin, b);
    return to > from ? to - from : 0;
}

std::int64_t value_range(std::span<const std::int32_t> values) {
    if (values.empty()) return 0;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return static_cast<std::int64_t>(*high) - *low;
}

ActionList convert_recording(std::vector<InputEvent> events, Instant origin, StopFrom end) {
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    trim_end(events, end);
    return Converter(events, origin).run();
}

} // namespace pentilay
