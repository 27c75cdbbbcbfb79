#pragma once
// The platform seam's real implementation, for Pentilay.exe and the Windows tests.

#include "platform/platform.h"

namespace pentilay {

// The step of a screen capture that copies the screen (memory DC, screen DC, left, top,
// width, height) into the capture's bitmap; answers whether the system did.
using ScreenCopy = bool (*)(void* memory_dc, void* screen_dc, int left, int top, int width, int height);
// BitBlt with SRCCOPY | CAPTUREBLT: what Win32Platform::capture_screen copies with.
bool copy_screen(void* memory_dc, void* screen_dc, int left, int top, int width, int height);
// The whole virtual screen read back through GDI, `copy` copying it into the bitmap.
// None only when the screen has no size or the bitmap cannot be read back; a copy that
// fails (as on the secure desktop) leaves the bitmap as it was and is no failure.
std::optional<ScreenCapture> capture_virtual_screen(ScreenCopy copy);

class Win32Platform final : public Platform {
public:
    Win32Platform();

    Instant now() const override;
    void sleep_for(Duration duration) override;
    void yield() override;
    std::optional<ScreenCapture> capture_screen() override;

private:
    long long counts_per_second_;

public:
    // --- Injected input, cursor, key state, layout, timer, randomness ----------
    // SendInput, SetCursorPos, GetCursorPos, GetAsyncKeyState, MapVirtualKeyW,
    // timeBeginPeriod and timeEndPeriod.
    std::size_t send_inputs(std::span<const InputRecord> records) override;
    void set_cursor_pos(ScreenPoint point) override;
    std::optional<ScreenPoint> cursor_pos() const override;
    bool is_key_down(std::uint16_t virtual_key) const override;
    std::uint32_t map_virtual_key(std::uint32_t code, KeyMapping mapping) const override;
    bool begin_timer_period(std::chrono::milliseconds period) override;
    void end_timer_period(std::chrono::milliseconds period) override;
    std::uint64_t random_seed() const override;

    // --- Player: keyboard repeat, opening programs, the main window ------------
    // SystemParametersInfoW, and shell_open and show_and_focus_window (win/shell.h).
    std::optional<std::uint32_t> keyboard_delay() const override;
    std::optional<std::uint32_t> keyboard_speed() const override;
    Result<void> open_path_or_address(std::string_view target, std::string_view arguments) override;
    void show_and_focus_window(std::uintptr_t window) override;

    // --- Run control and the shortcut poller: the program's own windows --------
    bool is_window_shown_and_not_minimized(std::uintptr_t window) const override;
    void minimize_window(std::uintptr_t window) override;
    bool is_own_window_foreground() const override;
};

} // namespace pentilay
