/*
 * Simulates the system on a clock that is just an atomic number. Sleeping and yielding both go
 * through `advance`, which moves the clock and then runs the actions that have come due. Injected
 * records go onto a tape stamped with virtual time and also update the key table and the cursor,
 * which the query methods read back. Screen, input and player state each have their own mutex,
 * while clock and counters are atomics. None of these mutexes is recursive, so a helper that locks
 * must be called with its mutex free.
 */
#include "support/fake_platform.h"

#include "support/fake_us_layout.h"

#include <algorithm>

namespace pentilay::testing {

void FakePlatform::advance(Duration duration) {
    // A zero or negative duration leaves the clock alone, but actions already due still run below.
    if (duration > Duration::zero()) now_ns_ += duration.count();
    run_due_actions();
}

void FakePlatform::sleep_for(Duration duration) {
    ++sleeps_;
    advance(duration);
}

void FakePlatform::yield() {
    ++yields_;
    advance(yield_step);
}

void FakePlatform::reset() {
    now_ns_ = start_ns;
    sleeps_ = 0;
    yields_ = 0;
    set_screen(std::nullopt);
    {
        std::lock_guard lock(input_mutex_);
        tape_.clear();
        send_limit_.reset();
        cursor_ = {};
        keys_down_ = {};
        layout_chars_.clear();
        due_actions_.clear();
    }
    timer_periods_ = 0;
    next_seed_ = 1;
    {
        std::lock_guard lock(player_mutex_);
        keyboard_delay_.reset();
        keyboard_speed_.reset();
        open_error_.reset();
        opens_.clear();
        windows_shown_.clear();
    }
    send_batches_ = 0;
    // Takes `player_mutex_` itself, so it has to stay outside the block above or it would
    // deadlock.
    reset_own_windows();
}

std::optional<ScreenCapture> FakePlatform::capture_screen() {
    std::lock_guard lock(screen_mutex_);
    return screen_;
}

void FakePlatform::set_screen(std::optional<ScreenCapture> screen) {
    std::lock_guard lock(screen_mutex_);
    screen_ = std::move(screen);
}

// --- Injected input, cursor, key state, layout, timer, randomness --------------

std::size_t FakePlatform::send_inputs(std::span<const InputRecord> records) {
    // Counts the call even when the limit then refuses every record.
    ++send_batches_;
    std::lock_guard lock(input_mutex_);
    // Without a limit all records are taken. With a limit of 3, a batch of 5 puts the first 3 on
    // the tape and returns 3; the other 2 leave no trace on tape or keys.
    const std::size_t taken = std::min(records.size(), send_limit_.value_or(records.size()));
    for (const InputRecord& record : records.first(taken)) {
        tape_.push_back({elapsed(), record});
        apply_to_key_state(record);
    }
    return taken;
}

// Expects the caller to hold `input_mutex_`; `send_inputs` calls it once for each accepted record,
// in order.
void FakePlatform::apply_to_key_state(const InputRecord& record) {
    switch (record.type) {
    case InputRecord::Type::Keyboard: {
        // A unicode record carries a character instead of a key, and a code above 255 would index
        // past the 256-entry table. Both stay on the tape but change no key.
        if ((record.flags & key_flags::unicode) != 0 || record.vk > 255) return;
        // The system reports an injected generic modifier as its left key.
        std::uint16_t key = record.vk;
        if (key == 16) key = 160;
        if (key == 17) key = 162;
        if (key == 18) key = 164;
        keys_down_[key] = (record.flags & key_flags::key_up) == 0;
        return;
    }
    case InputRecord::Type::Mouse: {
        if ((record.flags & mouse_flags::move) != 0) {
            // The offsets add up without clamping to any screen: from (0, 0), two moves of (3, -2)
            // end at (6, -4).
            cursor_.x += record.dx;
            cursor_.y += record.dy;
        }
        const std::uint16_t x_key = record.mouse_data == xbutton2 ? 6 : 5;
        const struct {
            std::uint32_t flag;
            std::uint16_t key;
            bool down;
        } buttons[] = {
            {mouse_flags::left_down, 1, true},    {mouse_flags::left_up, 1, false},
            {mouse_flags::right_down, 2, true},   {mouse_flags::right_up, 2, false},
            {mouse_flags::middle_down, 4, true},  {mouse_flags::middle_up, 4, false},
            {mouse_flags::x_down, x_key, true},   {mouse_flags::x_up, x_key, false},
        };
        // One record may carry several button flags, so the whole table is checked. A down comes
        // before its up, so a record with both leaves the button released.
        for (const auto& button : buttons) {
            if ((record.flags & button.flag) != 0) keys_down_[button.key] = button.down;
        }
        return;
    }
    }
}

void FakePlatform::set_cursor_pos(ScreenPoint point) {
    std::lock_guard lock(input_mutex_);
    cursor_ = point;
    tape_.push_back({elapsed(), CursorPlacement{point}});
}

std::optional<ScreenPoint> FakePlatform::cursor_pos() const {
    std::lock_guard lock(input_mutex_);
    return cursor_;
}

bool FakePlatform::is_key_down(std::uint16_t virtual_key) const {
    std::lock_guard lock(input_mutex_);
    // Codes outside the table count as not down. The generic codes below are true if the generic,
    // left or right entry is set, so holding 161 alone also answers for 16.
    const auto down = [&](std::uint16_t key) { return key < keys_down_.size() && keys_down_[key]; };
    switch (virtual_key) {
    case 16: return down(16) || down(160) || down(161);
    case 17: return down(17) || down(162) || down(163);
    case 18: return down(18) || down(164) || down(165);
    default: return down(virtual_key);
    }
}

void FakePlatform::set_key_down(std::uint16_t virtual_key, bool down) {
    std::lock_guard lock(input_mutex_);
    // Writes exactly the given entry and no tape record. Unlike an injected 16, setting 16 here
    // does not mark 160 as down.
    if (virtual_key < keys_down_.size()) keys_down_[virtual_key] = down;
}

std::uint32_t FakePlatform::map_virtual_key(std::uint32_t code, KeyMapping mapping) const {
    if (mapping == KeyMapping::VkToChar) {
        std::lock_guard lock(input_mutex_);
        // The overlay affects only character lookups; other mappings go straight to the US table,
        // as do keys no test has changed.
        if (const auto found = layout_chars_.find(static_cast<std::uint16_t>(code)); found != layout_chars_.end())
            return found->second;
    }
    return us_layout_map_virtual_key(code, mapping);
}

void FakePlatform::set_layout_char(std::uint16_t virtual_key, std::uint32_t result) {
    std::lock_guard lock(input_mutex_);
    layout_chars_[virtual_key] = result;
}

bool FakePlatform::begin_timer_period(std::chrono::milliseconds) {
    ++timer_periods_;
    return true;
}

void FakePlatform::end_timer_period(std::chrono::milliseconds) { --timer_periods_; }

// `fetch_add` returns the value before the addition, so the first call yields the starting seed
// itself. The sum wraps around as unsigned arithmetic.
std::uint64_t FakePlatform::random_seed() const { return next_seed_.fetch_add(random_seed_step); }

void FakePlatform::set_random_seed(std::uint64_t first) { next_seed_ = first; }

std::vector<FakePlatform::TapeEntry> FakePlatform::tape() const {
    std::lock_guard lock(input_mutex_);
    return tape_;
}

void FakePlatform::clear_tape() {
    std::lock_guard lock(input_mutex_);
    tape_.clear();
}

void FakePlatform::limit_sends(std::optional<std::size_t> accepted) {
    std::lock_guard lock(input_mutex_);
    send_limit_ = accepted;
}

void FakePlatform::at(Instant when, std::function<void()> action) {
    {
        std::lock_guard lock(input_mutex_);
        // The multimap sorts by virtual time and keeps actions for the same instant in the order
        // they were added.
        due_actions_.emplace(std::chrono::duration_cast<Duration>(when.time_since_epoch()).count(), std::move(action));
    }
    // Must follow the block above, since it takes the same mutex. An action whose instant has
    // passed runs before `at` returns.
    run_due_actions();
}

// Takes one action per turn and looks at the map afresh each time, so an action may schedule
// another that is already due. The clock has already made its full jump: with actions at 10 ms and
// 20 ms, a sleep of 30 ms runs both in that order, and both read 30 ms.
void FakePlatform::run_due_actions() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(input_mutex_);
            if (due_actions_.empty() || due_actions_.begin()->first > now_ns_.load()) return;
            action = std::move(due_actions_.begin()->second);
            // Erased before it runs, so an action that itself sleeps, and thereby re-enters this
            // loop, is not started twice.
            due_actions_.erase(due_actions_.begin());
        }
        action(); // outside the lock: it may inject or move the clock
    }
}

// --- Player: keyboard repeat, opening programs, the main window ----------------

std::optional<std::uint32_t> FakePlatform::keyboard_delay() const {
    std::lock_guard lock(player_mutex_);
    return keyboard_delay_;
}

std::optional<std::uint32_t> FakePlatform::keyboard_speed() const {
    std::lock_guard lock(player_mutex_);
    return keyboard_speed_;
}

void FakePlatform::set_keyboard_repeat(std::optional<std::uint32_t> delay, std::optional<std::uint32_t> speed) {
    std::lock_guard lock(player_mutex_);
    keyboard_delay_ = delay;
    keyboard_speed_ = speed;
}

Result<void> FakePlatform::open_path_or_address(std::string_view target, std::string_view arguments) {
    std::lock_guard lock(player_mutex_);
    // Recorded before the error check, so `opens` lists failed requests too.
    opens_.push_back({std::string(target), std::string(arguments), elapsed()});
    if (open_error_) return Failure{*open_error_};
    return {};
}

void FakePlatform::fail_opens(std::optional<std::string> error) {
    std::lock_guard lock(player_mutex_);
    open_error_ = std::move(error);
}

std::vector<FakePlatform::OpenRequest> FakePlatform::opens() const {
    std::lock_guard lock(player_mutex_);
    return opens_;
}

void FakePlatform::show_and_focus_window(std::uintptr_t window) {
    if (window == 0) return;
    std::lock_guard lock(player_mutex_);
    windows_shown_.push_back(window);
}

std::vector<std::uintptr_t> FakePlatform::windows_shown() const {
    std::lock_guard lock(player_mutex_);
    return windows_shown_;
}

// --- Run control and the shortcut poller: the program's own windows ---------------

bool FakePlatform::is_window_shown_and_not_minimized(std::uintptr_t window) const {
    // Zero in `shown_window_` means that no window is shown, so a zero handle must be ruled out or
    // it would match.
    return window != 0 && shown_window_.load() == window;
}

void FakePlatform::minimize_window(std::uintptr_t window) {
    if (window == 0) return;
    std::uintptr_t expected = window; // a failed exchange writes the current value here
    // Clears the slot only if it holds this window: minimising 7 while 9 is shown leaves 9 shown,
    // yet 7 is still recorded below.
    shown_window_.compare_exchange_strong(expected, 0);
    std::lock_guard lock(player_mutex_);
    windows_minimized_.push_back(window);
}

void FakePlatform::set_window_shown(std::uintptr_t window, bool shown_and_not_minimized) {
    shown_window_ = shown_and_not_minimized ? window : 0;
}

std::vector<std::uintptr_t> FakePlatform::windows_minimized() const {
    std::lock_guard lock(player_mutex_);
    return windows_minimized_;
}

void FakePlatform::reset_own_windows() {
    shown_window_ = 0;
    own_window_foreground_ = false;
    std::lock_guard lock(player_mutex_);
    windows_minimized_.clear();
}

} // namespace pentilay::testing
