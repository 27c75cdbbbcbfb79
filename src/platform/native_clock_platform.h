#pragma once
// A platform with the real monotonic clock of the machine that runs the native build;
// benchmarks use it. Everything beyond the clock and the random seed belongs to
// Windows: nothing is injected, no key is down, the layout has no keys and the timer
// period cannot be changed. A benchmark that needs a clock of its own derives from it
// and replaces now, sleep_for and yield.

#include "platform/platform.h"

namespace pentilay {

class NativeClockPlatform : public Platform {
public:
    Instant now() const override;
    void sleep_for(Duration duration) override;
    void yield() override;
    std::optional<ScreenCapture> capture_screen() override { return std::nullopt; }

    // --- Injected input, cursor, key state, layout, timer, randomness ----------
    std::size_t send_inputs(std::span<const InputRecord>) override { return 0; }
    void set_cursor_pos(ScreenPoint) override {}
    std::optional<ScreenPoint> cursor_pos() const override { return std::nullopt; }
    bool is_key_down(std::uint16_t) const override { return false; }
    std::uint32_t map_virtual_key(std::uint32_t, KeyMapping) const override { return 0; }
    bool begin_timer_period(std::chrono::milliseconds) override { return false; }
    void end_timer_period(std::chrono::milliseconds) override {}
    std::uint64_t random_seed() const override;

    // --- Player: keyboard repeat, opening programs, the main window ------------
    std::optional<std::uint32_t> keyboard_delay() const override { return std::nullopt; }
    std::optional<std::uint32_t> keyboard_speed() const override { return std::nullopt; }
    Result<void> open_path_or_address(std::string_view, std::string_view) override {
        return Failure{"opening programs is a Windows service"};
    }
    void show_and_focus_window(std::uintptr_t) override {}

    // --- Run control and the shortcut poller: the program's own windows --------
    bool is_window_shown_and_not_minimized(std::uintptr_t) const override { return false; }
    void minimize_window(std::uintptr_t) override {}
    bool is_own_window_foreground() const override { return false; }
};

} // namespace pentilay
