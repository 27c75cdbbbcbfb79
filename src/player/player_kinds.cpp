// How the player plays each kind of action (player_run.h).

#include "lang/tr.h"
#include "lang/utf8.h"
#include "player/player_run.h"
#include "player/precise_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pentilay::player_detail {

using namespace std::chrono_literals;

namespace {

constexpr auto settle_after_cursor_jump = 10ms;
constexpr std::uint64_t shortest_eased_move_ms = 20;
constexpr auto move_step = 8ms;
constexpr auto between_tapped_keys = 8ms;
constexpr auto tap_hold = 20ms;
constexpr VirtualKey return_key = 13;

// Compares by subtracting, which cannot overflow itself: with a at 5 below the maximum, a b of 5
// gives the maximum exactly and a b of 6 is limited to it.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// A double holds both 32-bit bounds exactly, so after the clamp the cast stays in range.
std::int32_t clamp_to_int32(double value) {
    return static_cast<std::int32_t>(std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                                static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// The end counts only for a wait that was reached; a stopped one drops it along with the next
// index.
Step wait_result(WaitOutcome outcome, std::size_t next, std::optional<Instant> end = std::nullopt) {
    switch (outcome) {
    case WaitOutcome::Reached: return Step::go_on(next, end);
    case WaitOutcome::Stopped: return Step::stopped();
    }
    return Step::stopped();
}

} // namespace

// Mapped name by name, so the result does not depend on the order of either enumeration.
InputButton input_button(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return InputButton::Left;
    case MouseButton::Right: return InputButton::Right;
    case MouseButton::Middle: return InputButton::Middle;
    case MouseButton::X1: return InputButton::X1;
    case MouseButton::X2: return InputButton::X2;
    }
    return InputButton::Left;
}

// Returns a view into the caller's text, which must outlive it. For two spaces, "a b" and one
// space, first is 2 and last is 4, so 4 - 2 + 1 = 3 characters remain. Text of nothing but white
// space gives an empty view.
std::string_view trim_white_space(std::string_view text) {
    constexpr std::string_view white = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(white);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(white) - first + 1);
}

void Run::press_key(VirtualKey key) {
    inject_key(platform_, key, InputDirection::Down);
    // Listed even if the press was refused, so a run that ends before release_key still sends the
    // key's release.
    held_keys_.add(key);
}

void Run::release_key(VirtualKey key) {
    inject_key(platform_, key, InputDirection::Up);
    held_keys_.remove(key);
}

Step Run::play_click(const Action::Click& click, std::size_t i, Instant anchor, float factor) {
    if (click.pos) {
        const ScreenPoint target{click.pos->x, click.pos->y};
        // A cursor already on the target saves the jump and its pause. A position that cannot be
        // read compares unequal, so the cursor is placed then too.
        if (platform_.cursor_pos() != target) {
            place_cursor(platform_, target);
            platform_.sleep_for(settle_after_cursor_jump);
        }
    }
    const InputButton button = input_button(click.button);
    switch (click.mode) {
    // These three modes ignore hold_ms and hand the anchor back, so the time they take does not
    // push the schedule on.
    case ClickMode::Double: click_button(platform_, button, ClickCount::Double); return Step::go_on(i + 1, anchor);
    case ClickMode::Press: press_and_hold(platform_, held_buttons_, button); return Step::go_on(i + 1, anchor);
    case ClickMode::Release: release_held(platform_, held_buttons_, button); return Step::go_on(i + 1, anchor);
    case ClickMode::Click: break;
    }
    const std::uint64_t hold = scaled_duration(factor, click.hold_ms);
    // The schedule grows by the hold alone, while the button stays down for the whole hold from
    // its press. Anchored at 1000 and pressed at 1010 with a scaled hold of 100, it goes up at
    // about 1110, yet the next action counts from 1100.
    const Instant end = deadline_after(anchor, hold);
    if (click.hold_ms == 0) {
        click_button(platform_, button, ClickCount::Single);
        return Step::go_on(i + 1, end);
    }
    press_and_hold(platform_, held_buttons_, button);
    // Released even when stopped, before the run's end lets go of the keys and buttons
    // that Press actions hold: a Shift+click ends with the button up while Shift is down.
    const WaitOutcome held = sleep_ms(platform_, engine_.stop_requested, hold);
    release_held(platform_, held_buttons_, button);
    if (held == WaitOutcome::Stopped) return Step::stopped();
    return Step::go_on(i + 1, end);
}

Step Run::play_move(const Action::Move& move, std::size_t i, float factor) {
    const std::uint64_t d = scaled_duration(factor, move.duration_ms);
    const ScreenPoint target{move.x, move.y};
    if (d < shortest_eased_move_ms) {
        place_cursor(platform_, target);
        return Step::go_on(i + 1);
    }
    // If the position cannot be read, the move starts at its own target: the cursor jumps there
    // and the duration still passes.
    const ScreenPoint from = platform_.cursor_pos().value_or(target);
    const Instant start = platform_.now();
    for (;;) {
        if (stop_seen()) return Step::stopped();
        const auto elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(platform_.now() - start).count();
        // d is at least 20 here, so the division is defined. The cap at 1 makes the last step land
        // on the target however late it comes.
        const double p = std::min(static_cast<double>(elapsed_ms) / static_cast<double>(d), 1.0);
        // At p = 0.25 this gives 0.0625 * 2.5 = 0.15625, so a move from 0 to 100 stands at 16
        // after a quarter of its time; p = 0.5 gives 0.5 and p = 1 gives exactly 1.
        const double e = p * p * (3 - 2 * p); // eases in and out
        // In double and limited once at the end, so that a move across the whole
        // coordinate range neither overflows nor misses its target.
        const auto along = [e](std::int32_t a, std::int32_t b) {
            return clamp_to_int32(static_cast<double>(a) + std::round((static_cast<double>(b) - a) * e));
        };
        place_cursor(platform_, {along(from.x, target.x), along(from.y, target.y)});
        // Tested after placing the cursor, so the target itself has been set before the move ends.
        if (p >= 1.0) return Step::go_on(i + 1);
        platform_.sleep_for(move_step);
    }
}

Step Run::play_path(const Action::Path& path, std::size_t i, Instant anchor, float factor) {
    // With both lists filled only the relative one is played; the other then counts only towards
    // the end time below.
    const bool relative = !path.rel.empty();
    for (const PathPoint& point : relative ? path.rel : path.points) {
        // Each point is due at its own time from the anchor and not from the point before, so
        // lateness at one point is not carried on to the rest.
        const WaitOutcome due =
            sleep_until(platform_, engine_.stop_requested, deadline_after(anchor, scaled_duration(factor, point.t)));
        if (due == WaitOutcome::Stopped) return Step::stopped();
        if (relative) inject_motion(platform_, point.x, point.y);
        else place_cursor(platform_, {point.x, point.y});
    }
    const std::uint32_t last_point = path.points.empty() ? 0 : path.points.back().t;
    const std::uint32_t last_rel = path.rel.empty() ? 0 : path.rel.back().t;
    // The later of the two last times ends the path, and an empty list counts as 0. The scheduled
    // end is handed on, not the time at which the last point was really played.
    return Step::go_on(i + 1, deadline_after(anchor, scaled_duration(factor, std::max(last_point, last_rel))));
}

Step Run::play_key(const Action::Key& key, std::size_t i, Instant anchor, float factor) {
    switch (key.mode) {
    case KeyMode::Tap: return key.hold_ms == 0 ? tap_keys(key, i, anchor, factor) : hold_keys(key, i, anchor, factor);
    case KeyMode::Press:
        // Pressed in list order and left down for a later Release action or the end of the run.
        // Release walks its list backwards, so the same list of Ctrl, Shift, S lets go of S first
        // and Ctrl last.
        for (const VirtualKey k : key.keys) press_key(k);
        return Step::go_on(i + 1, anchor);
    case KeyMode::Release:
        for (auto k = key.keys.rbegin(); k != key.keys.rend(); ++k) release_key(*k);
        return Step::go_on(i + 1, anchor);
    }
    return Step::go_on(i + 1, anchor);
}

// hold_ms 0: the keys one after another, a short hold, released in reverse. Plain
// sleeps: a tap is always finished.
Step Run::tap_keys(const Action::Key& key, std::size_t i, Instant anchor, float) {
    for (const VirtualKey k : key.keys) {
        press_key(k);
        platform_.sleep_for(between_tapped_keys);
    }
    platform_.sleep_for(tap_hold);
    for (auto k = key.keys.rbegin(); k != key.keys.rend(); ++k) {
        release_key(*k);
        platform_.sleep_for(between_tapped_keys);
    }
    // Two keys take 8 + 8 + 20 + 8 + 8 = 52 ms of pauses, yet the anchor goes back unchanged, so a
    // wait that follows absorbs them.
    return Step::go_on(i + 1, anchor);
}

// hold_ms above 0: the keys held that long, the last one repeating as a held key
// repeats on a keyboard (the system's delay and rate), unless it is a modifier.
Step Run::hold_keys(const Action::Key& key, std::size_t i, Instant anchor, float factor) {
    for (const VirtualKey k : key.keys) press_key(k);
    const std::uint64_t hold = scaled_duration(factor, key.hold_ms);
    const Instant pressed = platform_.now();
    const Instant end = deadline_after(pressed, hold);
    // Windows counts the delay from 0 to 3 in steps of 250 ms and the speed from 0 to 31. An
    // unreadable delay becomes 1, so the first repeat comes after 500 ms; an unreadable speed
    // becomes 31, so 31 * 0.887 + 2.5 makes about 30 repeats a second, one every 33 ms.
    const std::uint32_t delay = std::min<std::uint32_t>(platform_.keyboard_delay().value_or(1), 3);
    const std::uint32_t speed = std::min<std::uint32_t>(platform_.keyboard_speed().value_or(31), 31);
    const auto period = std::chrono::duration_cast<Duration>(
        std::chrono::duration<double>(1.0 / (speed * 0.8870967741935484 + 2.5)));
    Instant next_repeat = pressed + std::chrono::milliseconds(250 * (delay + 1));
    // 0 stands for an empty key list, which then just waits out the hold.
    const VirtualKey repeated = key.keys.empty() ? VirtualKey{0} : key.keys.back();
    const bool repeats = repeated != 0 && !is_modifier_key(repeated);
    bool stopped = false;
    for (;;) {
        if (stop_seen()) {
            stopped = true;
            break;
        }
        const Instant now = platform_.now();
        if (now >= end) break;
        if (now >= next_repeat && repeats) {
            inject_key(platform_, repeated, InputDirection::Down);
            // Moved on by one period from the planned time and not from now, so a late wake-up
            // does not slow the average rate.
            next_repeat += period;
        }
        const Duration left = std::min(end - now, next_repeat - now);
        // At most 5 ms, so a stop request is noticed soon. For a key that does not repeat,
        // next_repeat stays in the past and the difference turns negative; the lower limit of 1 ms
        // then keeps the loop from spinning.
        platform_.sleep_for(std::clamp<Duration>(left, 1ms, 5ms));
    }
    // Stopped, the keys stay listed as held: the run's end releases them, in reverse
    // order of pressing, in one batch with everything else still down.
    if (stopped) return Step::stopped();
    for (auto k = key.keys.rbegin(); k != key.keys.rend(); ++k) release_key(*k);
    // The keys were held from the moment they were down, but the schedule counts the hold from the
    // anchor, so the time spent pressing them does not add up.
    return Step::go_on(i + 1, deadline_after(anchor, hold));
}

Step Run::play_text(const Action::Text& text, std::size_t i, float factor) {
    for (const char32_t c : decode_utf8(text.text)) {
        if (stop_seen()) return Step::stopped();
        // A line feed is typed as the Return key and a carriage return is dropped, so a CR LF pair
        // gives one Return. The delay below still follows both characters.
        if (c == U'\n') {
            press_key(return_key);
            release_key(return_key);
        } else if (c != U'\r') {
            std::vector<char16_t> units;
            if (c < 0x10000) {
                units.push_back(static_cast<char16_t>(c));
            } else {
                // Characters above 0xFFFF need a surrogate pair. For U+1F600 the offset is 0xF600:
                // its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
                units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            }
            std::vector<InputRecord> records;
            // Both halves of a pair go down before either goes up, and all in one call, so that no
            // other input comes between them.
            for (const char16_t unit : units) records.push_back(typed_unit_records(unit)[0]);
            for (const char16_t unit : units) records.push_back(typed_unit_records(unit)[1]);
            send_inputs(platform_, records);
        }
        if (text.delay_ms != 0 &&
            sleep_ms(platform_, engine_.stop_requested, scaled_duration(factor, text.delay_ms)) == WaitOutcome::Stopped)
            return Step::stopped();
    }
    return Step::go_on(i + 1);
}

Step Run::play_wait(const Action::Wait& wait, std::size_t i, Instant anchor, float factor) {
    // The random part is added before scaling, so the speed applies to the whole wait.
    const std::uint64_t ms = saturating_add(wait.ms, random_upto(platform_, wait.random_ms));
    const Instant deadline = deadline_after(anchor, scaled_duration(factor, ms));
    // The deadline itself is handed on as the end, not the moment of waking, so small delays do
    // not pile up over many waits.
    return wait_result(sleep_until(platform_, engine_.stop_requested, deadline), i + 1, deadline);
}

Step Run::play_loop_end(std::size_t i) {
    const std::optional<std::size_t> partner = partners_[i];
    // A LoopEnd with no partner, or one paired with a block opener of another kind, is passed
    // over.
    if (!partner || actions_[*partner].kind() != ActionKind::LoopStart) return Step::go_on(i + 1);
    const std::size_t j = *partner;
    const std::uint32_t count = std::get<Action::LoopStart>(actions_[j].value).count;
    std::uint32_t& counter = loop_counters_[j];
    if (counter < std::numeric_limits<std::uint32_t>::max()) ++counter; // an endless loop does not wrap
    // The body has already played once when its end is first reached. With a count of 3 the
    // counter goes to 1 and 2, jumping back each time, and at 3 play goes on: three passes. A
    // count of 0 never gets in here and loops until stopped.
    if (count != 0 && counter >= count) {
        // Reset so that an enclosing loop that comes back to this one plays it in full again.
        counter = 0;
        return Step::go_on(i + 1);
    }
    // Jumps behind the LoopStart and sets no end, so each new pass is anchored at the current
    // time.
    return Step::go_on(j + 1);
}

Step Run::play_run(const Action::Run& run, std::size_t i) {
    const std::string_view path = trim_white_space(run.path);
    // A blank path is skipped and play goes on, whereas a path that cannot be opened ends the
    // whole run with an error.
    if (path.empty()) return Step::go_on(i + 1);
    const Result<void> opened = platform_.open_path_or_address(path, trim_white_space(run.args));
    if (!opened) return Step::failed(trf("cannot start {}: {}", {run.path, opened.error()}));
    return Step::go_on(i + 1);
}

} // namespace pentilay::player_detail
