#pragma once
// The platform seam: everything the portable logic needs from the operating system,
// behind one small interface.
//
//   Win32Platform (src/win)        the real thing, in Pentilay.exe and the Windows tests
//   NativeClockPlatform (here)     a real monotonic clock for native benchmarks
//   FakePlatform (tests/support)   virtual time and recorded effects for native tests
//
// The interface grows only by what some logic needs in order to be tested natively;
// Win32 code that is only glue (registry, shell links, message boxes) stays out of it
// and is tested under Wine instead.

#include "platform/input_record.h"
#include "platform/result.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pentilay {

// Monotonic time. Instants are only compared with instants of the same platform.
using Instant = std::chrono::steady_clock::time_point;
using Duration = std::chrono::nanoseconds;

class Platform {
public:
    virtual ~Platform() = default;

    // --- Monotonic clock, sleep and yield ---------------------------------------
    // Every member is safe to call from any thread.

    // Now, on a clock that never goes back.
    virtual Instant now() const = 0;
    // Blocks the calling thread for about `duration` (the system may oversleep).
    virtual void sleep_for(Duration duration) = 0;
    // Gives the rest of the calling thread's time slice away.
    virtual void yield() = 0;

    // --- Screen -----------------------------------------------------------------

    // The whole virtual screen; none when it has no size or cannot be read.
    virtual std::optional<ScreenCapture> capture_screen() = 0;

    // --- Injected input, cursor, key state, keyboard layout, timer, randomness ---
    // Every member is safe to call from any thread.

    // Hands the records to the system in one batch, in order; answers how many it
    // took (fewer than given when it refused some, for instance input blocked by
    // another desktop).
    virtual std::size_t send_inputs(std::span<const InputRecord> records) = 0;
    // Places the cursor at once (no input event carries the own-input marker).
    virtual void set_cursor_pos(ScreenPoint point) = 0;
    // Where the cursor is; none when the system cannot say.
    virtual std::optional<ScreenPoint> cursor_pos() const = 0;
    // Whether the key or mouse button (a virtual-key code) is down right now,
    // system-wide, whichever window has the focus.
    virtual bool is_key_down(std::uint16_t virtual_key) const = 0;
    // The current keyboard layout's translation of `code`; 0 when there is none.
    virtual std::uint32_t map_virtual_key(std::uint32_t code, KeyMapping mapping) const = 0;
    // Asks for the system timer to tick every `period` until the matching
    // `end_timer_period`; answers whether the system agreed (only then must the
    // period be ended).
    virtual bool begin_timer_period(std::chrono::milliseconds period) = 0;
    virtual void end_timer_period(std::chrono::milliseconds period) = 0;
    // A fresh 64-bit seed for one random draw, from the wall clock and the time one
    // monotonic reading takes.
    virtual std::uint64_t random_seed() const = 0;

    // --- Player: keyboard repeat, opening programs, the main window --------------
    // Safe to call from any thread.

    // The system's keyboard repeat delay (0 to 3: 250 ms steps) and repeat speed
    // (0 to 31), as the user set them; none when the system cannot say.
    virtual std::optional<std::uint32_t> keyboard_delay() const = 0;
    virtual std::optional<std::uint32_t> keyboard_speed() const = 0;
    // Asks the shell to open `target` (a program, document, folder or web address)
    // with `arguments` (none when empty). Opening it is the caller's purpose: the
    // target is passed as given, never through a command interpreter. The failure is
    // the system's text.
    virtual Result<void> open_path_or_address(std::string_view target, std::string_view arguments) = 0;
    // Restores the window when minimised, else shows it, then brings it to the front;
    // nothing for 0. `window` is a native window handle as an integer.
    virtual void show_and_focus_window(std::uintptr_t window) = 0;

    // --- Run control and the shortcut poller: the program's own windows ------------
    // Safe to call from any thread. `window` is a native window handle as an integer.

    // The window is visible and not minimised; false for 0.
    virtual bool is_window_shown_and_not_minimized(std::uintptr_t window) const = 0;
    // Minimises the window; nothing for 0.
    virtual void minimize_window(std::uintptr_t window) = 0;
    // The window in front belongs to this process.
    virtual bool is_own_window_foreground() const = 0;
};

} // namespace pentilay
