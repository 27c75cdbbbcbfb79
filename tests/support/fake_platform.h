#pragma once
// The platform of the native tests: a virtual clock that only moves when the code
// under test sleeps or yields (or a test advances it), so timings are exact and
// tests never wait for real time.

#include "platform/platform.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pentilay::testing {

class FakePlatform final : public Platform {
public:
    // How far one yield() moves the clock, so that a loop that yields towards a
    // deadline reaches it.
    static constexpr Duration yield_step = std::chrono::microseconds(50);

    Instant now() const override { return Instant(Duration(now_ns_.load())); }
    void sleep_for(Duration duration) override;
    void yield() override;

    // Moves the virtual clock forward (negative durations are ignored).
    void advance(Duration duration);
    // Back to the state of a new fake: time zero, counters cleared.
    void reset();

    long long sleeps() const { return sleeps_.load(); }
    long long yields() const { return yields_.load(); }

    // --- Screen: what capture_screen returns (none until a test sets one) -------
    std::optional<ScreenCapture> capture_screen() override;
    void set_screen(std::optional<ScreenCapture> screen);

private:
    std::mutex screen_mutex_;
    std::optional<ScreenCapture> screen_;

    // Starts well after the clock's epoch so that "now minus a few seconds" is valid.
    static constexpr long long start_ns = 1'000'000'000'000LL;

    std::atomic<long long> now_ns_{start_ns};
    std::atomic<long long> sleeps_{0};
    std::atomic<long long> yields_{0};

public:
    // --- Injected input, cursor, key state, layout, timer, randomness ----------
    // Every record the code under test sends, and every cursor placement, lands on
    // one tape with its virtual time; player tests compare tapes exactly.
    struct CursorPlacement {
        ScreenPoint point;
        friend bool operator==(const CursorPlacement&, const CursorPlacement&) = default;
    };
    struct TapeEntry {
        Duration time; // since the fake's time zero
        std::variant<InputRecord, CursorPlacement> event;
        friend bool operator==(const TapeEntry&, const TapeEntry&) = default;
        friend std::ostream& operator<<(std::ostream& out, const TapeEntry& entry) {
            out << std::chrono::duration_cast<std::chrono::microseconds>(entry.time).count() << " us ";
            if (const auto* record = std::get_if<InputRecord>(&entry.event)) return out << *record;
            const ScreenPoint point = std::get<CursorPlacement>(entry.event).point;
            return out << "cursor to " << point.x << ", " << point.y;
        }
    };

    std::size_t send_inputs(std::span<const InputRecord> records) override;
    void set_cursor_pos(ScreenPoint point) override;
    std::optional<ScreenPoint> cursor_pos() const override;
    // Injected keys and buttons update the table as the system would (a generic
    // Shift, Ctrl or Alt goes down as its left key); a test may also set keys.
    bool is_key_down(std::uint16_t virtual_key) const override;
    // A US keyboard layout, with whatever a test put over it.
    std::uint32_t map_virtual_key(std::uint32_t code, KeyMapping mapping) const override;
    bool begin_timer_period(std::chrono::milliseconds period) override;
    void end_timer_period(std::chrono::milliseconds period) override;
    // first, first + step, first + 2 step, ... (see set_random_seed).
    std::uint64_t random_seed() const override;

    // The time since the fake's time zero, as the tape writes it.
    Duration elapsed() const { return now() - Instant(Duration(start_ns)); }
    std::vector<TapeEntry> tape() const;
    void clear_tape();
    // From now on each send takes at most `accepted` records (0: refuses all);
    // none restores normal service.
    void limit_sends(std::optional<std::size_t> accepted);
    void set_key_down(std::uint16_t virtual_key, bool down);
    // What MAPVK_VK_TO_CHAR answers for `virtual_key` (another layout's key).
    void set_layout_char(std::uint16_t virtual_key, std::uint32_t result);
    // How many timer periods are in force (begun and not yet ended).
    int timer_periods_in_force() const { return timer_periods_.load(); }
    void set_random_seed(std::uint64_t first);
    static constexpr std::uint64_t random_seed_step = 0x9E3779B97F4A7C15ULL;
    // Runs `action` once when the virtual clock reaches `when` (inside the sleep,
    // yield or advance that gets there, on that thread), for instance to request a
    // stop in the middle of a wait.
    void at(Instant when, std::function<void()> action);

private:
    void run_due_actions();
    void apply_to_key_state(const InputRecord& record);

    mutable std::mutex input_mutex_;
    std::vector<TapeEntry> tape_;
    std::optional<std::size_t> send_limit_;
    ScreenPoint cursor_;
    std::array<bool, 256> keys_down_{};
    std::map<std::uint16_t, std::uint32_t> layout_chars_;
    std::multimap<long long, std::function<void()>> due_actions_;
    std::atomic<int> timer_periods_{0};
    mutable std::atomic<std::uint64_t> next_seed_{1};

public:
    // --- Player: keyboard repeat, opening programs, the main window ------------
    // The repeat settings answer what a test set (none: the system "cannot say").
    // Every open and every window shown is recorded; opens fail on request.
    struct OpenRequest {
        std::string target;
        std::string arguments;
        Duration time; // since the fake's time zero
        friend bool operator==(const OpenRequest&, const OpenRequest&) = default;
    };
    std::optional<std::uint32_t> keyboard_delay() const override;
    std::optional<std::uint32_t> keyboard_speed() const override;
    Result<void> open_path_or_address(std::string_view target, std::string_view arguments) override;
    void show_and_focus_window(std::uintptr_t window) override;

    void set_keyboard_repeat(std::optional<std::uint32_t> delay, std::optional<std::uint32_t> speed);
    // From now on every open fails with `error`; none lets them succeed again.
    void fail_opens(std::optional<std::string> error);
    std::vector<OpenRequest> opens() const;
    std::vector<std::uintptr_t> windows_shown() const;
    // How many send_inputs calls (batches) reached the fake.
    long long send_batches() const { return send_batches_.load(); }

private:
    mutable std::mutex player_mutex_;
    std::optional<std::uint32_t> keyboard_delay_;
    std::optional<std::uint32_t> keyboard_speed_;
    std::optional<std::string> open_error_;
    std::vector<OpenRequest> opens_;
    std::vector<std::uintptr_t> windows_shown_;
    std::atomic<long long> send_batches_{0};

public:
    // --- Run control and the shortcut poller: the program's own windows --------
    // One main window a test can show; minimising it is recorded. No window of the
    // process is in front until a test says so.
    bool is_window_shown_and_not_minimized(std::uintptr_t window) const override;
    void minimize_window(std::uintptr_t window) override;
    bool is_own_window_foreground() const override { return own_window_foreground_.load(); }

    void set_window_shown(std::uintptr_t window, bool shown_and_not_minimized);
    void set_own_window_foreground(bool in_front) { own_window_foreground_ = in_front; }
    std::vector<std::uintptr_t> windows_minimized() const;

private:
    void reset_own_windows();
    std::atomic<std::uintptr_t> shown_window_{0};
    std::atomic<bool> own_window_foreground_{false};
    std::vector<std::uintptr_t> windows_minimized_; // under player_mutex_
};

} // namespace pentilay::testing
